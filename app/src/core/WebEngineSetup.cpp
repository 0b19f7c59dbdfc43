/*
 * Sets two Chromium environment defaults, leaving any value already set, then initialises Qt
 * WebEngine for Qt Quick. The sandbox switch is set only when the effective user id is 0.
 */
#include "core/WebEngineSetup.h"

#include <QByteArray>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace WebEngineSetup {

namespace {

void setUnlessSet(const char* name, const char* value)
{
    if (!qEnvironmentVariableIsSet(name))
        qputenv(name, QByteArray(value));
}

}   // namespace

void initialize()
{
    if (::geteuid() == 0)
        setUnlessSet("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setUnlessSet("QTWEBENGINE_CHROMIUM_FLAGS", "--ignore-gpu-blocklist");
    QtWebEngineQuick::initialize();
}

}   // namespace WebEngineSetup

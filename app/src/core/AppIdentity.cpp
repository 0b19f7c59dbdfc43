/*
 * Sets the organisation name, application name and version that Qt reads, including for placing
 * preferences.
 */
#include "core/AppIdentity.h"

#include <QCoreApplication>

void configureApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kolavia"));
    QCoreApplication::setApplicationName(QStringLiteral("kolavia"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOLAVIA_VERSION));
}

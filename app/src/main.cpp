#include "core/AppIdentity.h"
#include "core/AppTheme.h"
#include "core/ScreenReadyReporter.h"
#include "core/WebEngineSetup.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KolaviaPlugin)

namespace {

// The app prints nothing in normal use; debug builds keep Qt's messages for development.
void silenceMessages()
{
#ifdef NDEBUG
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
#endif
}

}   // namespace

int main(int argc, char* argv[])
{
    silenceMessages();
    WebEngineSetup::initialize();
    QGuiApplication app(argc, argv);
    configureApplicationIdentity();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/Kolavia/assets/icon/app_icon.png")));
    AppTheme::installFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kolavia/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    ScreenReadyReporter::attachIfAsked(engine);
    return QGuiApplication::exec();
}

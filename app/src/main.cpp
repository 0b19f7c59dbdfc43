/*
 * Starts the app. Message capture and WebEngine setup run before the QGuiApplication is built.
 * Then identity, window icon, fonts and the Material style are set, and the QML engine loads the
 * main view from resources. An empty list of root objects means the load failed; the exit code of
 * the failure window is then returned instead of running the event loop.
 */
#include "core/AppIdentity.h"
#include "core/AppTheme.h"
#include "core/ScreenReadyReporter.h"
#include "core/StartFailure.h"
#include "core/WebEngineSetup.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

// Links in the app's statically built QML module, so that its import in Main.qml resolves.
Q_IMPORT_QML_PLUGIN(KolaviaPlugin)

int main(int argc, char* argv[])
{
    // The app prints nothing in normal use (debug builds keep Qt's messages for development); what Qt
    // reports is kept in case the start fails.
    StartFailure::collectMessages();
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
        return StartFailure::show(QStringLiteral("Kolavia n'a pas pu démarrer : son écran principal ne s'est pas "
                                                 "chargé. / Kolavia could not start: its main screen did not load."));
    ScreenReadyReporter::attachIfAsked(engine);
    return QGuiApplication::exec();
}

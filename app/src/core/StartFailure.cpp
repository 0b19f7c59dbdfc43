/*
 * Keeps Qt's warnings and critical messages in a short list guarded by a mutex, and on a failed
 * start shows them with a reason in a QML window that stands alone. collectMessages installs the
 * capturing handler only in builds with NDEBUG, so in debug builds the list stays empty and Qt
 * prints as usual. show reads the list, echoes both strings to standard error, and hands them to
 * an inline view as context properties. It runs the event loop only when that view loaded, and
 * returns 1 in every case.
 */
#include "core/StartFailure.h"

#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QQmlContext>

#include <cstdio>

namespace StartFailure {

namespace {

// Once the list passes this size, the oldest message is dropped, so the 21st warning pushes out
// the first and at most the last 20 remain.
constexpr qsizetype keptMessages = 20;

// These are function-local statics, built on first call, so the lock and the list exist whenever
// the handler first runs.
QMutex& messagesLock()
{
    static QMutex lock;
    return lock;
}

QStringList& messages()
{
    static QStringList kept;
    return kept;
}

void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Fatal messages skip the list and are flushed at once, because Qt ends the process right
    // after a fatal message is handled.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "kolavia: %s\n", qPrintable(text));
        std::fflush(stderr);
        return;
    }
    // Debug and info messages are dropped without being kept.
    if (type != QtWarningMsg && type != QtCriticalMsg)
        return;
    QMutexLocker locker(&messagesLock());
    QStringList& kept = messages();
    kept.append(text);
    if (kept.size() > keptMessages)
        kept.removeFirst();
}

// Plain Qt Quick only: the app's own module may be what failed.
constexpr char failureView[] = R"(
import QtQuick
import QtQuick.Window
Window {
    visible: true
    width: 560
    height: 360
    title: "Kolavia"
    color: "#0F2418"
    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: column.height
        clip: true
        Column {
            id: column
            width: parent.width
            spacing: 12
            Text {
                width: parent.width
                text: failureReason
                color: "white"
                font.pixelSize: 18
                font.bold: true
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "startFailureDetails"
                width: parent.width
                text: failureDetails
                color: "#C8E6C9"
                font.pixelSize: 13
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }
}
)";

}   // namespace

void collectMessages()
{
#ifdef NDEBUG
    qInstallMessageHandler(keep);
#endif
}

QStringList collectedMessages()
{
    QMutexLocker locker(&messagesLock());
    return messages();
}

int show(const QString& reason)
{
    const QString details = collectedMessages().join(QLatin1Char('\n'));
    std::fprintf(stderr, "kolavia: %s\n%s\n", qPrintable(reason), qPrintable(details));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("failureReason"), reason);
    engine.rootContext()->setContextProperty(QStringLiteral("failureDetails"), details);
    engine.loadData(QByteArray(failureView));
    if (!engine.rootObjects().isEmpty())
        QGuiApplication::exec();
    return 1;
}

}   // namespace StartFailure

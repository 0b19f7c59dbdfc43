#include "core/ScreenReadyReporter.h"

#include <QByteArray>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <unistd.h>

namespace {

// The first screen lies inside the start-up page (its loader's item); pushed pages are screens themselves.
QQuickItem* screenOf(QQuickItem* page)
{
    if (!page)
        return nullptr;
    if (auto* content = page->findChild<QQuickItem*>(QStringLiteral("bootstrapContent"))) {
        if (auto* item = content->property("item").value<QQuickItem*>())
            return item;
    }
    return page;
}

// Checked after every frame: a screen seen current (with no transition running) before a frame was
// drawn has been drawn in that frame.
class Reporter : public QObject
{
public:
    Reporter(int fd, QQuickWindow* window, QQuickItem* stack)
        : QObject(window)
        , m_fd(fd)
        , m_window(window)
        , m_stack(stack)
    {
        // Emitted by the render thread; handled on the GUI thread once the frame is out.
        connect(window, &QQuickWindow::frameSwapped, this, [this] { frameShown(); }, Qt::QueuedConnection);
    }

private:
    void frameShown()
    {
        if (m_pending) {
            m_shown = m_pending;
            m_pending = nullptr;
            const QByteArray line = "ready " + m_shown->objectName().toUtf8() + '\n';
            [[maybe_unused]] const auto written = ::write(m_fd, line.constData(), size_t(line.size()));
        }
        if (m_stack->property("busy").toBool())
            return;
        QQuickItem* screen = screenOf(m_stack->property("currentItem").value<QQuickItem*>());
        if (screen && screen != m_shown) {
            m_pending = screen;
            m_window->update();
        }
    }

    int m_fd;
    QQuickWindow* m_window;
    QQuickItem* m_stack;
    QPointer<QQuickItem> m_shown;
    QPointer<QQuickItem> m_pending;
};

} // namespace

void ScreenReadyReporter::attachIfAsked(QQmlApplicationEngine& engine)
{
    bool isNumber = false;
    const int fd = qEnvironmentVariableIntValue("KOLAVIA_READY_FD", &isNumber);
    if (!isNumber || fd < 0 || engine.rootObjects().isEmpty())
        return;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    auto* stack = window ? window->findChild<QQuickItem*>(QStringLiteral("stack")) : nullptr;
    if (stack)
        new Reporter(fd, window, stack);
}

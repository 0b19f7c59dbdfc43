/*
 * Restores the window's saved rectangle and maximised flag from QSettings when its QML declaration
 * completes, then watches moves, resizes and state changes. Each change restarts a 500 ms
 * single-shot timer, so a drag saves once, after it stops. A close event stops that timer and
 * saves at once. takeWindowPlace updates the rectangle and flag held in memory from the window,
 * and save writes both.
 */
#include "core/WindowGeometry.h"

#include "core/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>

#include <memory>

namespace {

constexpr auto geometryKey = "window/geometry";
constexpr auto maximizedKey = "window/maximized";
constexpr int settleMs = 500;

QList<QRect> screensAvailable()
{
    QList<QRect> areas;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        areas.append(screen->availableGeometry());
    return areas;
}

QRect primaryAvailable()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

}   // namespace

WindowGeometry::WindowGeometry(QObject* parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        takeWindowPlace();
        save();
    });
}

QQuickWindow* WindowGeometry::window() const
{
    return m_window;
}

void WindowGeometry::setWindow(QQuickWindow* window)
{
    // Setting the same window again emits nothing. restore runs only from componentComplete, so a
    // window set after that is neither placed nor watched.
    if (window == m_window)
        return;
    m_window = window;
    Q_EMIT windowChanged();
}

void WindowGeometry::componentComplete()
{
    restore();
}

void WindowGeometry::restore()
{
    if (!m_window)
        return;
    const QSettings settings;
    const QRect saved = WindowPlacement::restoredGeometry(settings.value(QLatin1String(geometryKey)).toRect(),
                                                          screensAvailable(), primaryAvailable());
    // A null result means nothing valid was saved. In that case the first geometry is used and the
    // window never opens maximised, whatever flag is stored.
    m_normalGeometry = saved.isNull() ? WindowPlacement::firstGeometry(primaryAvailable()) : saved;
    m_maximized = !saved.isNull() && settings.value(QLatin1String(maximizedKey)).toBool();
    m_window->setGeometry(m_normalGeometry);
    if (m_maximized)
        maximizeOnceShown();

    // The watchers are connected only after the geometry above is set, so restoring does not
    // itself start the save timer.
    const auto settleLater = [this] { m_settle.start(); };
    connect(m_window, &QWindow::xChanged, this, settleLater);
    connect(m_window, &QWindow::yChanged, this, settleLater);
    connect(m_window, &QWindow::widthChanged, this, settleLater);
    connect(m_window, &QWindow::heightChanged, this, settleLater);
    connect(m_window, &QWindow::windowStateChanged, this, settleLater);
    // The filter sees the close event before the window handles it, so the place is taken while
    // the window still has its geometry.
    m_window->installEventFilter(this);
}

// Showing a window puts it in its normal state first, so a maximised one is maximised once it is on screen.
void WindowGeometry::maximizeOnceShown()
{
    if (m_window->isVisible()) {
        m_window->setWindowStates(Qt::WindowMaximized);
        return;
    }
    // The connection is shared with its own lambda, so the lambda can disconnect itself the first
    // time the window becomes visible.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_window, &QWindow::visibleChanged, this, [this, connection](bool visible) {
        if (!visible)
            return;
        disconnect(*connection);
        m_window->setWindowStates(Qt::WindowMaximized);
    });
}

bool WindowGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        m_settle.stop();
        takeWindowPlace();
        save();
    }
    return QObject::eventFilter(watched, event);
}

void WindowGeometry::takeWindowPlace()
{
    if (!m_window)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // A minimised window keeps the last place taken, so minimising and then closing saves the
    // rectangle it had before.
    if (states & Qt::WindowMinimized)
        return;
    m_maximized = states & Qt::WindowMaximized;
    // Full screen keeps the previous normal rectangle and does not count as maximised.
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_normalGeometry = m_window->geometry();
}

// A failed write keeps the window as it is; the next start opens at the last place written.
void WindowGeometry::save() const
{
    QSettings settings;
    settings.setValue(QLatin1String(geometryKey), m_normalGeometry);
    settings.setValue(QLatin1String(maximizedKey), m_maximized);
    settings.sync();
}

/*
 * Rectangle arithmetic with no side effects: the first window size, and a check of a saved
 * rectangle against the screens connected now.
 */
#include "core/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace WindowPlacement {

namespace {

QRect centred(QSize size, const QRect& area)
{
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(area.center());
    return rect;
}

// The part of the top edge a person grabs: its middle, at most `reachableTitleWidth` wide.
QRect titleGrip(const QRect& window)
{
    const int width = std::min(window.width(), reachableTitleWidth);
    return QRect(window.x() + (window.width() - width) / 2, window.y(), width, 1);
}

}   // namespace

QRect firstGeometry(const QRect& available)
{
    // For example, an available area of 1920x1040 wants 1280x860 and caps at 1728x936, so 1280x860
    // is centred. An 800x600 area wants 400x800, capped at 720x540, which gives 400x540.
    const QSize wanted = available.width() < smallScreenWidth ? phoneSize : dashboardSize;
    const QSize cap(int(std::floor(available.width() * maxScreenShare)),
                    int(std::floor(available.height() * maxScreenShare)));
    return centred(wanted.boundedTo(cap), available);
}

QRect restoredGeometry(const QRect& saved, const QList<QRect>& screensAvailable, const QRect& primaryAvailable)
{
    if (!saved.isValid())
        return {};
    const QRect grip = titleGrip(saved);
    const auto reachable = std::find_if(screensAvailable.begin(), screensAvailable.end(),
                                        [&grip](const QRect& screen) { return screen.contains(grip); });
    if (reachable == screensAvailable.end())
        return centred(saved.size().boundedTo(primaryAvailable.size()), primaryAvailable);
    // The saved top-left is kept as it is; only the size is bounded by that screen's size.
    return QRect(saved.topLeft(), saved.size().boundedTo(reachable->size()));
}

}   // namespace WindowPlacement

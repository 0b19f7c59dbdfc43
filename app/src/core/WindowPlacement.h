#pragma once

#include <QList>
#include <QRect>

// Where the app window goes: the first size chosen from the screen, and a saved place checked against
// the screens connected now. Pure rules on rectangles, in logical pixels.
namespace WindowPlacement {

// A screen narrower than this (available width) gets the phone layout, a wider one the dashboard.
inline constexpr int smallScreenWidth = 900;
inline constexpr QSize phoneSize{400, 800};
inline constexpr QSize dashboardSize{1280, 860};
// The first window never takes more of the available area than this, in each direction.
inline constexpr double maxScreenShare = 0.9;
// How much of a saved window's top edge must lie on a screen for its position to be kept: enough
// to grab the title bar.
inline constexpr int reachableTitleWidth = 100;

// The first window on a screen whose free area (without panels) is `available`: the dashboard on a
// desktop screen, the phone layout on a small one, at most 90 % of the area, centred in it.
QRect firstGeometry(const QRect& available);

// The saved window rectangle as it can be shown now: null when nothing valid was saved; moved to the
// centre of `primaryAvailable` when its title bar would not be on any of `screensAvailable`; never
// larger than the screen it ends up on.
QRect restoredGeometry(const QRect& saved, const QList<QRect>& screensAvailable, const QRect& primaryAvailable);

}   // namespace WindowPlacement

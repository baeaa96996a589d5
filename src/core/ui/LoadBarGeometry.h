#pragma once

#include <QRect>
#include <QSize>

// The main window's small load bar sits at the right end of its bottom bar.
namespace LoadBarGeometry {

constexpr int Width = 100;
constexpr int RightReserve = 135; // from the window's right edge to the bar's left edge
constexpr int StandardBottomBarHeight = 24;

// The bar's rectangle in window coordinates for a bottom bar at `bottomBar`.
QRect place(int windowWidth, const QRect& bottomBar);

// The same for a window whose bottom bar spans its full width along the bottom.
QRect placeInWindow(const QSize& windowSize, int bottomBarHeight = StandardBottomBarHeight);

} // namespace LoadBarGeometry

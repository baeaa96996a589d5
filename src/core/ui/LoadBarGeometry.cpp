#include "core/ui/LoadBarGeometry.h"

#include <QtMath>

namespace LoadBarGeometry {

QRect place(int windowWidth, const QRect& bottomBar)
{
    const int height = bottomBar.height() / 4;
    // The bar sits a little above the bottom bar's middle: 0.7 of its own
    // height, rounded to the nearest pixel.
    const int top = bottomBar.top() + bottomBar.height() / 2 - qRound(0.7 * height);
    return QRect(windowWidth - RightReserve, top, Width, height);
}

QRect placeInWindow(const QSize& windowSize, int bottomBarHeight)
{
    const QRect bottomBar(0, windowSize.height() - bottomBarHeight, windowSize.width(), bottomBarHeight);
    return place(windowSize.width(), bottomBar);
}

} // namespace LoadBarGeometry

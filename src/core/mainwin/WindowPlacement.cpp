#include "core/mainwin/WindowPlacement.h"

#include "core/mainwin/PaneDesign.h"
#include "core/prefs/PrefsValues.h"

#include <algorithm>

namespace {

int withinLimits(int value, int minimum, int maximum)
{
    // Out of range gives the minimum, also above the maximum.
    return value < minimum || value > maximum ? minimum : value;
}

// Moves `start` so that [start, start + length) lies in [low, high); where it
// does not fit, it starts at low.
int fitted(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint WindowPlacement::storedPlace(const QString& mainWinLoc)
{
    const int top = PrefsValues::leadingInt(mainWinLoc.section(QLatin1Char(','), 0, 0));
    const int left = PrefsValues::leadingInt(mainWinLoc.section(QLatin1Char(','), 1, 1));
    return QPoint(std::max(left, LowestLeft), std::max(top, LowestTop));
}

bool WindowPlacement::sizeRecordUsable(const QList<int>& windowDimensions)
{
    return windowDimensions.size() >= 3;
}

QSize WindowPlacement::storedSize(const QList<int>& windowDimensions)
{
    if (!sizeRecordUsable(windowDimensions)) {
        return QSize(PaneDesign::WindowWidth, PaneDesign::WindowHeight);
    }
    return QSize(withinLimits(windowDimensions.at(1), PaneDesign::MinWidth, PaneDesign::MaxWidth),
                 withinLimits(windowDimensions.at(2), PaneDesign::MinHeight, PaneDesign::MaxHeight));
}

QPoint WindowPlacement::ontoScreen(const QPoint& topLeft,
                                   const QSize& size,
                                   const QList<QRect>& availableScreens,
                                   const QMargins& frame)
{
    if (availableScreens.isEmpty()) {
        return topLeft;
    }
    const QRect window = QRect(topLeft, size).marginsAdded(frame);
    QRect screen = availableScreens.first();
    int overlap = 0;
    for (const QRect& candidate : availableScreens) {
        if (candidate.contains(topLeft)) {
            screen = candidate;
            break;
        }
        const QRect common = candidate.intersected(window);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > overlap) {
            overlap = area;
            screen = candidate;
        }
    }
    const int frameLeft = fitted(window.left(), window.width(), screen.left(), screen.left() + screen.width());
    const int frameTop = fitted(window.top(), window.height(), screen.top(), screen.top() + screen.height());
    return QPoint(frameLeft + frame.left(), frameTop + frame.top());
}

WindowPlacement::Opening WindowPlacement::opening(const QString& mainWinLoc,
                                                  const QList<int>& windowDimensions,
                                                  const QList<QRect>& availableScreens,
                                                  const QMargins& frame)
{
    Opening result;
    result.size = storedSize(windowDimensions);
    result.topLeft = ontoScreen(storedPlace(mainWinLoc), result.size, availableScreens, frame);
    result.sizeRecord = sizeRecordUsable(windowDimensions) ? windowDimensions : sizeRecord(result.size);
    return result;
}

QList<int> WindowPlacement::sizeRecord(const QSize& size)
{
    return { 0, size.width(), size.height() };
}

int WindowPlacement::topAfterMinimize(int top)
{
    return top < 0 ? 1 : top;
}

/*
 * Turns the stored place and size records into an opening position, size and record, using only
 * its arguments. Each value is bounded on its own first, and then WindowFit moves the place onto a
 * screen. opening() keeps that order because the fitting needs the bounded size.
 */
#include "core/mainwin/WindowPlacement.h"

#include "core/mainwin/PaneDesign.h"
#include "core/prefs/PrefsValues.h"
#include "core/ui/WindowFit.h"

#include <algorithm>

namespace {

// A width of 40000 with limits 780 and 32000 gives 780, not 32000.
int withinLimits(int value, int minimum, int maximum)
{
    // Out of range gives the minimum, also above the maximum.
    return value < minimum || value > maximum ? minimum : value;
}

} // namespace

QPoint WindowPlacement::storedPlace(const QString& mainWinLoc)
{
    // The record has the top first but QPoint takes x first, so "52,7" becomes QPoint(7, 52), and
    // "10,-30" is raised to QPoint(0, 50).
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
    // The stored size stands here; the window's opening fits it to the screen.
    const WindowFit::Request request { QRect(topLeft, size), frame, size };
    // Only the position is taken from the fitted rectangle; a changed size in it is dropped.
    return WindowFit::fitted(request, availableScreens).topLeft();
}

WindowPlacement::Opening WindowPlacement::opening(const QString& mainWinLoc,
                                                  const QList<int>& windowDimensions,
                                                  const QList<QRect>& availableScreens,
                                                  const QMargins& frame)
{
    Opening result;
    result.size = storedSize(windowDimensions);
    result.topLeft = ontoScreen(storedPlace(mainWinLoc), result.size, availableScreens, frame);
    // A record of three or more entries is passed on even where storedSize replaced a value: { 0,
    // 500, 478 } opens 780 wide and still says 500.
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

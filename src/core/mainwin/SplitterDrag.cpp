/*
 * Computes the new control places for one mouse step of a drag from the values passed in, keeping
 * nothing between steps. Both steps bound the mouse first, subtract the grab offset to place the
 * splitter, and then fit the neighbouring controls to it.
 */
#include "core/mainwin/SplitterDrag.h"

#include <algorithm>

namespace {

int bounded(int value, int lower, int upper)
{
    // Not std::clamp: the upper bound has to win when the bounds cross.
    return std::min(std::max(value, lower), upper);
}

} // namespace

SplitterDrag::Result SplitterDrag::leftStep(const LeftStep& step)
{
    Result result;
    // The bounds hold for the mouse, not the splitter's edge. With the splitter at 300, x 20 and
    // xOffset 5, the mouse is at 320 and the splitter moves to 315.
    result.mouse = bounded(step.splitter.left() + step.x, step.otherRightEdge, step.windowWidth - BrowserMinimum);

    QRect splitter = step.splitter;
    QRect details = step.detailsTable;
    const int splitterBefore = splitter.left();
    const int detailsBefore = details.left();
    const int gap = detailsBefore - splitterBefore;
    splitter.moveLeft(result.mouse - step.xOffset);
    if (splitter.left() != splitterBefore) {
        // Taken before the move, since moveLeft keeps the width and would carry the right edge
        // along. A table at 310, 490 wide, ends at 800; moved to 325 it becomes 475 wide.
        const int right = details.left() + details.width();
        details.moveLeft(splitter.left() + gap);
        details.setWidth(std::max(0, right - details.left()));
    }
    result.geometry.insert(QStringLiteral("LeftThumbCanvas"), splitter);
    result.geometry.insert(QStringLiteral("DetailsTable"), details);
    result.DetailsTableLeft = details.left();
    result.DetailsTableTop = details.top();
    return result;
}

SplitterDrag::Result SplitterDrag::middleStep(const MiddleStep& step)
{
    Result result;
    result.mouse = bounded(
        step.splitter.top() + step.y, step.categoryTable.top() + MiddleMargin, step.windowHeight - MiddleMargin);

    QRect splitter = step.splitter;
    QRect details = step.detailsTable;
    QRect category = step.categoryTable;
    QRect title = step.titleTable;
    const int gap = details.top() - splitter.top();
    splitter.moveTop(result.mouse - step.yOffset);
    details.moveTop(splitter.top() + gap);
    // moveTop kept the old height, so it is worked out again from the new top.
    details.setHeight(std::max(0, step.bottomBarTop - details.top()));
    category.setHeight(std::max(0, splitter.top() - category.top()));
    title.setHeight(std::max(0, splitter.top() - title.top()));
    result.geometry.insert(QStringLiteral("MiddleThumbCanvas"), splitter);
    result.geometry.insert(QStringLiteral("DetailsTable"), details);
    result.geometry.insert(QStringLiteral("CategoryTable"), category);
    result.geometry.insert(QStringLiteral("TitleTable"), title);
    result.DetailsTableLeft = details.left();
    result.DetailsTableTop = details.top();
    return result;
}

bool SplitterDrag::releaseRunsFullLayout(Grip grip)
{
    return grip == Grip::Left;
}

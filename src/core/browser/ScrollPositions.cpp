/*
 * Computes list scrolling from plain numbers, touching no widget: AdjustScrollPosition gets its
 * span of rows from visibleRows and returns a new top row.
 */
#include "core/browser/ScrollPositions.h"

#include <algorithm>

namespace ScrollPositions {

QList<BrowserList> listsFor(int which)
{
    switch (which) {
    case 1:
        return { BrowserList::CategoryTable };
    case 2:
        return { BrowserList::TitleTable };
    case 3:
        return { BrowserList::CategoryTable, BrowserList::TitleTable };
    case 4:
        return { BrowserList::DetailsTable };
    default:
        return {};
    }
}

int rowHeight(int textHeight, int defaultRowHeight)
{
    if (defaultRowHeight != -1) {
        return defaultRowHeight;
    }
    return std::max(10, textHeight + 2);
}

int visibleRows(int listHeight, int rowHeight)
{
    // The test also keeps a height of 0 from being divided by.
    return rowHeight > 0 ? listHeight / rowHeight : 0;
}

int AdjustScrollPosition(int row, int reference, int listHeight, int rowHeight)
{
    // Height 100 and rows of 20 give 5: from reference 10, row 12 keeps 10, while row 30 gives 28.
    const int visible = visibleRows(listHeight, rowHeight);
    if (reference <= row && row <= reference + visible) {
        return std::max(0, reference);
    }
    return std::max(0, row - 2);
}

} // namespace ScrollPositions

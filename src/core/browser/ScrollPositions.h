#pragma once

#include "core/browser/BrowserList.h"

#include <QList>

// Where a browser list scrolls so that its selected row shows: it stays put
// when the row is within the visible rows from the reference position, and
// otherwise the row becomes the third visible one.
namespace ScrollPositions {

// The lists that one adjustment call covers, in order: 1 categories, 2 titles,
// 3 both, 4 details; any other code none.
QList<BrowserList> listsFor(int which);

// The row height of a list with automatic rows (defaultRowHeight -1): the
// font's line height plus 2, at least 10; an explicit height as it is.
int rowHeight(int textHeight, int defaultRowHeight = -1);

// Whole rows in a list of this height; 0 for a row height of 0 or less.
int visibleRows(int listHeight, int rowHeight);

// The new top row for keeping row in view, starting from reference. Never
// below 0, so a row near the top, or no row (-1), shows the first row.
int AdjustScrollPosition(int row, int reference, int listHeight, int rowHeight);

} // namespace ScrollPositions

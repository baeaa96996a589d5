#pragma once

class QAbstractItemView;

// Row selection and scrolling of the browser lists as the browser speaks of
// them: the first selected row, rows marked selected one by one, and the top
// visible row. Every selection change reaches the list's change handler
// (BrowserPane::CategoryTable_Change and the others).
namespace BrowserViews {

// The first (lowest) selected row, or -1 when none is selected.
int ListIndex(const QAbstractItemView* view);
int ListCount(const QAbstractItemView* view);
// Adds the row to the selection and makes it current, so arrow keys go on from it.
void selectRow(QAbstractItemView* view, int row);
void deselectRow(QAbstractItemView* view, int row);
// The row becomes the only selected row; -1 clears the selection.
void selectOnly(QAbstractItemView* view, int row);

// The top visible row; 0 for an empty list.
int ScrollPosition(const QAbstractItemView* view);
// Scrolls the row to the top. A position below 0 shows the first row.
void setScrollPosition(QAbstractItemView* view, int top);

} // namespace BrowserViews

#pragma once

#include <QList>

class QAbstractItemView;
class QPoint;

// The numbers of the view's selected top-level rows, ascending, each once; empty
// for a view without a selection.
QList<int> GetSelectedRowNumbers(const QAbstractItemView* view);

// The desktop's rule for a contextual click at `viewportAt` (the view's
// viewport coordinates): on a row outside the selection that row alone
// becomes the selection and the current row, so the menu acts on the row
// pointed at; on a selected row, or off the rows, the selection stays.
// Selecting runs the view's change handling, which may refuse (an edited
// note kept): the answer is whether the click's row, or else any row, is
// selected afterwards.
bool SelectForContextClick(QAbstractItemView* view, const QPoint& viewportAt);

#pragma once

#include <QList>

class QAbstractItemView;

// The numbers of the view's selected top-level rows, ascending, each once; empty
// for a view without a selection.
QList<int> GetSelectedRowNumbers(const QAbstractItemView* view);

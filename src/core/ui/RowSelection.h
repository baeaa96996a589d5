#pragma once

#include <QList>

// The selected rows of a list, as the commands that act on them take them.
namespace RowSelection {

// The row numbers of selected in ascending order, each once, without those
// outside a list of count rows.
QList<int> inOrder(const QList<int>& selected, qsizetype count);

} // namespace RowSelection

/*
 * Works on a copy of the selection, dropping rows outside the list before sorting.
 */
#include "core/ui/RowSelection.h"

#include <algorithm>

QList<int> RowSelection::inOrder(const QList<int>& selected, qsizetype count)
{
    QList<int> rows = selected;
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    std::sort(rows.begin(), rows.end());
    // unique joins only equal neighbours, so the sort must come first: 3, 1, 3 gives 1, 3.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

#include "gui/app/SelectedRows.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

QList<int> GetSelectedRowNumbers(const QAbstractItemView* view)
{
    QList<int> rows;
    if (!view || !view->selectionModel()) {
        return rows;
    }
    // Indexes rather than selectedRows(): a view that selects single cells still
    // reports each row that has any of them selected.
    const QModelIndex root = view->rootIndex();
    const QModelIndexList indexes = view->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (index.parent() == root) {
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

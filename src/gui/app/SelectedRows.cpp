#include "gui/app/SelectedRows.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPoint>

#include <algorithm>

QList<int> GetSelectedRowNumbers(const QAbstractItemView* view)
{
    QList<int> rows;
    if (!view || !view->selectionModel()) {
        return rows;
    }
    // Each row with any cell selected, not selectedRows(): a view that selects
    // single cells still reports each row that has any of them. The ranges are
    // read row by row, as selectedIndexes() would count them (a cell that
    // cannot be selected or is disabled does not count), but a row stops at its
    // first such cell instead of listing every column: the menus ask before
    // every key press, with possibly thousands of rows selected.
    const QModelIndex root = view->rootIndex();
    const QItemSelection selection = view->selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || !range.model() || range.parent() != root) {
            continue;
        }
        const QAbstractItemModel* model = range.model();
        for (int row = range.top(); row <= range.bottom(); ++row) {
            for (int column = range.left(); column <= range.right(); ++column) {
                const Qt::ItemFlags flags = model->flags(model->index(row, column, root));
                if (flags.testFlag(Qt::ItemIsSelectable) && flags.testFlag(Qt::ItemIsEnabled)) {
                    rows.append(row);
                    break;
                }
            }
        }
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool SelectForContextClick(QAbstractItemView* view, const QPoint& viewportAt)
{
    if (!view || !view->selectionModel()) {
        return false;
    }
    QModelIndex pointed = view->indexAt(viewportAt);
    while (pointed.isValid() && pointed.parent() != view->rootIndex()) {
        pointed = pointed.parent();
    }
    if (!pointed.isValid()) {
        return !GetSelectedRowNumbers(view).isEmpty();
    }
    if (!GetSelectedRowNumbers(view).contains(pointed.row())) {
        view->selectionModel()->setCurrentIndex(pointed.siblingAtColumn(0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return GetSelectedRowNumbers(view).contains(pointed.row());
}

/*
 * Selection and scrolling of item views by row number, counted from 0 under the view's root index.
 * Changes go through a checked model index, so a row out of range never reaches the model.
 */
#include "gui/mainwin/BrowserViews.h"

#include "gui/app/SelectedRows.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

#include <algorithm>

namespace BrowserViews {

namespace {

    QModelIndex rowIndex(const QAbstractItemView* view, int row)
    {
        const QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model || row < 0 || row >= model->rowCount(view->rootIndex())) {
            return {};
        }
        return model->index(row, 0, view->rootIndex());
    }

} // namespace

int ListIndex(const QAbstractItemView* view)
{
    const QList<int> rows = GetSelectedRowNumbers(view);
    return rows.isEmpty() ? -1 : rows.first();
}

int ListCount(const QAbstractItemView* view)
{
    return view && view->model() ? view->model()->rowCount(view->rootIndex()) : 0;
}

void selectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = rowIndex(view, row);
    if (index.isValid()) {
        // Adds to the selection without clearing it, so ListDoubleClick deselects the old row
        // first.
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void deselectRow(QAbstractItemView* view, int row)
{
    const QModelIndex index = rowIndex(view, row);
    if (index.isValid()) {
        view->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void selectOnly(QAbstractItemView* view, int row)
{
    if (!view || !view->selectionModel()) {
        return;
    }
    const QModelIndex index = rowIndex(view, row);
    if (!index.isValid()) {
        // A missing row, such as -1, leaves nothing selected; the current index stays where it
        // was.
        view->selectionModel()->clearSelection();
        return;
    }
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int ScrollPosition(const QAbstractItemView* view)
{
    // Viewport coordinates, so this follows scrolling; a result of 0 can also mean no row there.
    const QModelIndex top = view->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void setScrollPosition(QAbstractItemView* view, int top)
{
    const int count = ListCount(view);
    if (count == 0) {
        return;
    }
    // With 10 rows, 12 becomes 9 and -3 becomes 0. An empty list must return earlier, since
    // std::clamp needs an upper bound not below the lower.
    const QModelIndex index = rowIndex(view, std::clamp(top, 0, count - 1));
    view->scrollTo(index, QAbstractItemView::PositionAtTop);
}

} // namespace BrowserViews

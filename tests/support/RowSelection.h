#pragma once

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QList>

// Selects just these rows of a list view, whole rows, as clicks would.
inline void selectRowsOf(QAbstractItemView* view, const QList<int>& rows)
{
    QItemSelectionModel* selection = view->selectionModel();
    selection->clearSelection();
    for (int row : rows) {
        selection->select(view->model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

/*
 * Filters on a snapshot, not on live data. applyFilter gathers persistent indexes of the rows that
 * are done at that moment, and filterAcceptsRow only looks a row up in that list, without reading
 * its Done cell.
 */
#include "gui/notewin/ToDoOpenOnlyProxy.h"

#include "core/notewin_base/ToDoListCell.h"

ToDoOpenOnlyProxy::ToDoOpenOnlyProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void ToDoOpenOnlyProxy::applyFilter(bool openOnly)
{
    m_openOnly = openOnly;
    m_hidden.clear();
    const QAbstractItemModel* model = sourceModel();
    if (openOnly && model) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex done = model->index(row, ToDoListCell::Done);
            if (done.data().toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
                m_hidden.append(QPersistentModelIndex(done));
            }
        }
    }
    // Must follow the rebuilding of m_hidden, because the filtering it sets off reads that list.
    invalidateRowsFilter();
}

int ToDoOpenOnlyProxy::hiddenCount() const
{
    int count = 0;
    for (const QPersistentModelIndex& index : m_hidden) {
        // An index turns invalid when its row leaves the model, so with three rows hidden and one
        // of them deleted the count is 2.
        count += index.isValid() ? 1 : 0;
    }
    return count;
}

bool ToDoOpenOnlyProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (sourceParent.isValid() || m_hidden.isEmpty()) {
        return true;
    }
    for (const QPersistentModelIndex& index : m_hidden) {
        if (index.row() == sourceRow) {
            return false;
        }
    }
    return true;
}

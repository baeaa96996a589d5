/*
 * Holds a table of text rows, each filled up to a set width as it comes in. setRows replaces the
 * lot in one model reset, while appending, removing and moving tell the views of just the rows
 * concerned. Both ways in pass through atWidth, so a stored row has at least m_width cells.
 */
#include "gui/browser/StringRowModel.h"

StringRowModel::StringRowModel(int width, LongRows longRows, QObject* parent)
    : QAbstractTableModel(parent)
    , m_width(width)
    , m_longRows(longRows)
{
}

QStringList StringRowModel::atWidth(QStringList cells) const
{
    while (cells.size() < m_width) {
        cells.append(QString());
    }
    // Under any other setting the cells beyond the width stay in the stored row.
    if (m_longRows == LongRows::Cut && cells.size() > m_width) {
        cells.resize(m_width);
    }
    return cells;
}

void StringRowModel::setRows(const QList<QStringList>& rows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QStringList& cells : rows) {
        m_rows.append(atWidth(cells));
    }
    endResetModel();
}

void StringRowModel::appendRow(const QStringList& cells)
{
    const int at = int(m_rows.size());
    beginInsertRows(QModelIndex(), at, at);
    m_rows.append(atWidth(cells));
    endInsertRows();
}

int StringRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StringRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_width;
}

bool StringRowModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > m_rows.size()) {
        return false;
    }
    // The last row is inclusive: row 2 with count 3 announces 2 to 4.
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

bool StringRowModel::moveRows(const QModelIndex& sourceParent,
                              int sourceRow,
                              int count,
                              const QModelIndex& destinationParent,
                              int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || count <= 0
        || sourceRow + count > m_rows.size() || destinationChild < 0 || destinationChild > m_rows.size()) {
        return false;
    }
    // Refuses a move onto the rows' own place.
    if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild)) {
        // A refused move was not begun, so endMoveRows must not be called.
        return false;
    }
    const QList<QStringList> moving = m_rows.mid(sourceRow, count);
    m_rows.remove(sourceRow, count);
    // destinationChild counts rows as they stood before the removal. Moving rows 1 and 2 to before
    // row 5 gives 5 - 2 = 3, where old row 5 now stands; a move up needs no shift.
    const int to = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i) {
        m_rows.insert(to + i, moving.at(i));
    }
    endMoveRows();
    return true;
}

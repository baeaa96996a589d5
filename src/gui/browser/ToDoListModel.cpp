/*
 * Holds to-dos as rows of text cells and serves them to a view as text, alignment, tool tips and a
 * check box. The done state lives in the Done cell alone and the Check column is worked out from
 * it, so a click through setData and code through setCell or setDone all end in changeDone. Only
 * setData emits doneToggled and textEdited, which keeps changes made by code from looking like the
 * user's. sortRows replaces the whole order in one layout change, while reorderRows moves rows
 * singly.
 */
#include "gui/browser/ToDoListModel.h"

#include "core/notewin_base/ToDoListCell.h"
#include "core/notewin_base/ToDoListSort.h"

// Every row is at least kCount cells wide, so the methods here index cells by column without
// checking a row's length; a longer row keeps its extra cells.
ToDoListModel::ToDoListModel(QObject* parent)
    : StringRowModel(ToDoListCell::kCount, LongRows::Kept, parent)
{
}

QString ToDoListModel::cell(int row, int column) const
{
    return ToDoListCell::cell(rowCells(row), column);
}

ToDoRow ToDoListModel::toDoRow(int row) const
{
    return ToDoRow::ofListCells(rowCells(row));
}

void ToDoListModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= ToDoListCell::kCount) {
        return;
    }
    // Both columns stand for the one done state. "true" in any letter case means done, and any
    // other text, the empty one included, means not done.
    if (column == ToDoListCell::Done || column == ToDoListCell::Check) {
        changeDone(row, text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
        return;
    }
    m_rows[row][column] = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

void ToDoListModel::setDone(int row, bool done)
{
    changeDone(row, done);
}

bool ToDoListModel::changeDone(int row, bool done)
{
    if (row < 0 || row >= m_rows.size()) {
        return false;
    }
    // A new row's empty cell reads as not done, yet sorts apart from "false":
    // it is written out even when the state stays.
    const QString text = done ? QStringLiteral("true") : QStringLiteral("false");
    // Taken before the write, because the result tells whether the state flipped, not whether the
    // cell was written. An empty cell set to not done becomes "false" and is announced to the
    // views, yet the method returns false.
    const bool changed = ToDoListCell::isDone(m_rows.at(row)) != done;
    if (m_rows.at(row).at(ToDoListCell::Done) == text) {
        return false;
    }
    m_rows[row][ToDoListCell::Done] = text;
    // The range starts at Check because the box is drawn from the Done cell and has to be
    // repainted with it.
    Q_EMIT dataChanged(index(row, ToDoListCell::Check), index(row, ToDoListCell::Done));
    return changed;
}

void ToDoListModel::sortRows(ToDoSortOrder order)
{
    if (m_rows.size() < 2) {
        return;
    }
    // Has to come before any row changes, so that views can store their selection as persistent
    // indexes, which are remapped below.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (QStringList& row : m_rows) {
        row[ToDoListCell::SortKey] = ToDoListSort::keyOf(row, order);
    }
    const QList<int> positions = ToDoListSort::sortedPositions(m_rows, order);
    // The inverse of positions, which lists old rows by new place. With positions {2, 0, 1}, old
    // row 2 goes to place 0, and newRowOf becomes {1, 2, 0}.
    QList<int> newRowOf(positions.size());
    QList<QStringList> sorted;
    sorted.reserve(m_rows.size());
    for (int i = 0; i < positions.size(); ++i) {
        newRowOf[positions.at(i)] = i;
        sorted.append(m_rows.at(positions.at(i)));
    }
    m_rows = sorted;
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& old : kept) {
        moved.append(index(newRowOf.at(old.row()), old.column()));
    }
    changePersistentIndexList(kept, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QVariant ToDoListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const QStringList& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::EditRole:
    case Qt::DisplayRole:
        return column == ToDoListCell::Check ? QVariant() : QVariant(row.at(column));
    case Qt::CheckStateRole:
        if (column == ToDoListCell::Check) {
            return ToDoListCell::isDone(row) ? Qt::Checked : Qt::Unchecked;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (column == ToDoListCell::Priority) {
            return QVariant::fromValue(Qt::AlignCenter);
        }
        if (column == ToDoListCell::DueDate) {
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        return column == ToDoListCell::Text ? QVariant(row.at(column)) : QVariant();
    default:
        return {};
    }
}

bool ToDoListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role == Qt::EditRole && m_textEditable && checkIndex(index, CheckIndexOption::IndexIsValid)
        && index.column() == ToDoListCell::Text) {
        const QString text = value.toString();
        if (text == m_rows.at(index.row()).at(ToDoListCell::Text)) {
            return false;
        }
        m_rows[index.row()][ToDoListCell::Text] = text;
        Q_EMIT dataChanged(index, index);
        Q_EMIT textEdited(index.row());
        return true;
    }
    if (role != Qt::CheckStateRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || index.column() != ToDoListCell::Check) {
        return false;
    }
    const bool done = value.value<Qt::CheckState>() == Qt::Checked;
    if (!changeDone(index.row(), done)) {
        return false;
    }
    Q_EMIT doneToggled(index.row(), done);
    return true;
}

Qt::ItemFlags ToDoListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // Dragged rows land between rows, never on one.
        return m_rowsDraggable ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    }
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_rowsDraggable) {
        result |= Qt::ItemIsDragEnabled;
    }
    if (index.column() == ToDoListCell::Check) {
        result |= Qt::ItemIsUserCheckable;
    }
    if (index.column() == ToDoListCell::Text && m_textEditable) {
        result |= Qt::ItemIsEditable;
    }
    return result;
}

void ToDoListModel::reorderRows(const QList<int>& order)
{
    // Persistent indexes, because each move shifts other rows and plain row numbers would go
    // stale. For rows A, B, C and order {2, 0, 1}, C moves to place 0; A and B then already sit at
    // 1 and 2. A row outside the table gives an invalid index, whose row of -1 never causes a
    // move.
    QList<QPersistentModelIndex> wanted;
    wanted.reserve(order.size());
    for (const int row : order) {
        wanted.append(QPersistentModelIndex(index(row, 0)));
    }
    // Places before `place` are settled, so each wanted row sits at or below it.
    for (int place = 0; place < wanted.size(); ++place) {
        const int now = wanted.at(place).row();
        if (now > place) {
            moveRows(QModelIndex(), now, 1, QModelIndex(), place);
        }
    }
}

/*
 * Serves the attachment rows as a table of strings and lets them be reordered by dragging. A drag
 * writes this model's address and the row numbers into a mime type of its own; on a drop, rowsIn()
 * reads them back and accepts them only when the address matches, then moveTogether() shifts the
 * rows one at a time and emits reordered() at the end. Cell edits all go through setData(), which
 * reports real changes only.
 */
#include "gui/attachments/AttachmentListModel.h"

#include "core/attachments/AttachmentColumns.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>
#include <optional>

namespace {

// The dragged rows when the data came from this very model; a drag from
// another window's list carries the same type but is not taken.
std::optional<QList<int>> rowsIn(const QMimeData* data, const AttachmentListModel* model)
{
    if (!data || !data->hasFormat(QString::fromLatin1(AttachmentListModel::RowsMimeType))) {
        return std::nullopt;
    }
    QByteArray bytes = data->data(QString::fromLatin1(AttachmentListModel::RowsMimeType));
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    quintptr source = 0;
    QList<int> rows;
    // The reading order must match the writing order in mimeData(): the address, then the row
    // list.
    stream >> source >> rows;
    // The address is only compared, never followed. Data cut short fails the status check and
    // counts as foreign.
    if (stream.status() != QDataStream::Ok || source != reinterpret_cast<quintptr>(model)) {
        return std::nullopt;
    }
    return rows;
}

} // namespace

AttachmentListModel::AttachmentListModel(QObject* parent)
    : StringRowModel(AttachmentColumns::Count, LongRows::Cut, parent)
{
}

QStringList AttachmentListModel::headings()
{
    // The order must follow the column numbers of AttachmentColumns, and there must be at least
    // Count entries, because headerData() picks a heading by column number.
    return { QStringLiteral("Attachment Name"),
             QStringLiteral("filePath"),
             QStringLiteral("copied"),
             QStringLiteral("isNewBlank"),
             QStringLiteral("isRelative"),
             QStringLiteral("isMissing"),
             QStringLiteral("Del Original when Copying"),
             QStringLiteral("Flag Row") };
}

void AttachmentListModel::setCell(int row, int column, const QString& text)
{
    // A row or column out of range gives an index that setData() turns down, so such a call
    // changes nothing.
    setData(index(row, column), text, Qt::EditRole);
}

QVariant AttachmentListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    const QString& text = m_rows.at(index.row()).at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case RawValueRole:
        return text;
    case Qt::ToolTipRole:
        return index.column() == AttachmentColumns::Name ? QVariant(text) : QVariant();
    default:
        return QVariant();
    }
}

bool AttachmentListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != Qt::EditRole && role != RawValueRole)) {
        return false;
    }
    QString& cell = m_rows[index.row()][index.column()];
    const QString text = value.toString();
    // Writing the same text succeeds but emits nothing, so listeners to dataChanged are not told
    // of a change that did not happen.
    if (cell == text) {
        return true;
    }
    cell = text;
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole, RawValueRole });
    return true;
}

QVariant AttachmentListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= AttachmentColumns::Count) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return headings().at(section);
}

Qt::ItemFlags AttachmentListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        // Views ask with the invalid index when a drop falls between rows or below the last one,
        // so the drop flag belongs here.
        return Qt::ItemIsDropEnabled;
    }
    // Rows are dropped between, never onto.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

bool AttachmentListModel::carriesOwnRows(const QMimeData* data) const
{
    return rowsIn(data, this).has_value();
}

QStringList AttachmentListModel::mimeTypes() const
{
    return { QString::fromLatin1(RowsMimeType) };
}

QMimeData* AttachmentListModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        // A selected row can arrive as one index per column; its number is kept once.
        if (index.isValid() && !rows.contains(index.row())) {
            rows.append(index.row());
        }
    }
    std::sort(rows.begin(), rows.end());
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The address lets rowsIn() tell this model's drags from those of another list. The mime data
    // made below passes to the caller.
    stream << reinterpret_cast<quintptr>(this) << rows;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(RowsMimeType), bytes);
    return data;
}

bool AttachmentListModel::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const
{
    // The action plays no part: the model's own rows are reordered whether the drop says copy or
    // move.
    Q_UNUSED(action);
    Q_UNUSED(row);
    Q_UNUSED(column);
    Q_UNUSED(parent);
    return rowsIn(data, this).has_value();
}

bool AttachmentListModel::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    // This check also guarantees that rowsIn() holds a value when it is dereferenced below.
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // A drop onto a row puts the dragged rows before it; below the last, at the end.
    const int before = parent.isValid() ? parent.row() : (row < 0 ? int(m_rows.size()) : row);
    return moveTogether(*rowsIn(data, this), before);
}

// Both rows and before use the numbering from before the move. Moving rows 1 and 4 of A B C D E F
// before row 3 first shifts B down, giving A C B D E F, then E up, giving A C B E D F, so B and E
// end side by side in front of D. Duplicate and out-of-range rows are dropped first.
bool AttachmentListModel::moveTogether(const QList<int>& rows, int before)
{
    QList<int> valid;
    for (const int row : rows) {
        if (row >= 0 && row < m_rows.size() && !valid.contains(row)) {
            valid.append(row);
        }
    }
    std::sort(valid.begin(), valid.end());
    if (valid.isEmpty()) {
        return false;
    }
    bool moved = false;
    int target = std::clamp(before, 0, int(m_rows.size()));
    // Rows above the target move down one by one (each keeps the target's
    // place); rows below it move up in order behind the ones already placed.
    int placedAbove = 0;
    // Going from the highest row down keeps the remaining numbers valid, since moving a row down
    // leaves the rows above it where they are.
    for (int i = int(valid.size()) - 1; i >= 0; --i) {
        const int from = valid.at(i);
        if (from >= target) {
            continue;
        }
        const int to = target - placedAbove;
        // The destination names the row to insert before, so from + 1 would leave the row in
        // place, a move Qt's beginMoveRows refuses.
        if (from + 1 != to && moveRows(QModelIndex(), from, 1, QModelIndex(), to)) {
            moved = true;
        }
        // A row already in place is counted too, so that the next one lands before it.
        ++placedAbove;
    }
    int insertAt = target;
    // Ascending order does the same for this half: moving a row up leaves the rows below its old
    // place unshifted.
    for (const int from : valid) {
        if (from < target) {
            continue;
        }
        if (from != insertAt && moveRows(QModelIndex(), from, 1, QModelIndex(), insertAt)) {
            moved = true;
        }
        ++insertAt;
    }
    if (moved) {
        Q_EMIT reordered();
    }
    // True means the drop was handled, even when the order stayed the same and reordered() was not
    // sent.
    return true;
}

Qt::DropActions AttachmentListModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions AttachmentListModel::supportedDragActions() const
{
    // What leaves the list is always a copy of the file.
    return Qt::CopyAction;
}

/*
 * Shows groups of to-dos as one flat list of rows, in which m_rows maps each row to a group and an
 * item within it. m_groups and m_expanded run in parallel, and layOut rebuilds m_rows from them,
 * so it has to follow each change to the groups, their sizes or their folding, inside the matching
 * begin and end calls. Ticks and drops by the user change nothing here: they go out as signals,
 * and the owner answers with setToDoDone or a new fill. Entries are shared with the index, so an
 * edit replaces the entry with a changed copy.
 */
#include "gui/browser/ToDoViewModel.h"

#include "core/browser/DetailsColumn.h"
#include "core/browser/DetailsColumnLayout.h"
#include "core/browser/ToDoViewCells.h"
#include "core/browser/ToDoViewSort.h"
#include "core/index/dObject.h"
#include "core/notewin_base/ToDoRemoval.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/browser/TableIndexIds.h"

#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace {

// The disclosure triangle of a folder row: pointing down while its to-dos
// show, right while they are folded away.
QPixmap disclosure(bool expanded)
{
    constexpr int side = 10;
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 90, 90));
    const QPolygonF down({ QPointF(1, 2.5), QPointF(9, 2.5), QPointF(5, 8) });
    const QPolygonF right({ QPointF(2.5, 1), QPointF(8, 5), QPointF(2.5, 9) });
    painter.drawPolygon(expanded ? down : right);
    return picture;
}

// Rows hold stored paths, which begin with ":".
bool isNote(const dObject& entry, const QString& notePath)
{
    // Adds the leading colon where it is absent, so "Work:Plan" and ":work:plan" name the same
    // note. An empty path stays empty and so matches only another empty path.
    const auto stored = [](const QString& path) {
        return path.isEmpty() || path.startsWith(QLatin1Char(':')) ? path : QLatin1Char(':') + path;
    };
    return stored(entry.Path).compare(stored(notePath), Qt::CaseInsensitive) == 0;
}

} // namespace

ToDoViewModel::ToDoViewModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    const DetailsColumnLayout layout = DetailsColumnLayout::forView(DetailsColumn::View::ToDos, {}, 1);
    for (const DetailsColumnLayout::Column& column : layout.columns()) {
        m_headings.append(column.heading);
    }
}

void ToDoViewModel::fill(const QList<hdObject>& groups, const QStringList& collapsed)
{
    beginResetModel();
    m_groups = groups;
    // The groups arrive in this order, and sortToDos returns at once when asked for the current
    // one. A caller that wants another order has to sort again after each fill.
    m_order = ToDoSortOrder::StatusDuePriority;
    m_expanded.clear();
    for (const hdObject& group : std::as_const(m_groups)) {
        m_expanded.append(!collapsed.contains(group.index, Qt::CaseInsensitive));
    }
    layOut();
    endResetModel();
}

void ToDoViewModel::sortToDos(ToDoSortOrder order)
{
    if (order == m_order) {
        return; // the sort is stable: the same order again moves nothing
    }
    m_order = order;
    Q_EMIT layoutAboutToBeChanged();
    // The selection follows its to-dos: each kept index names its entry.
    const QModelIndexList kept = persistentIndexList();
    QList<ToDoEntryPtr> entries;
    for (const QModelIndex& index : kept) {
        entries.append(toDoEntryAt(index.row()));
    }
    ToDoViewSort::sort(m_groups, order);
    // One at a time: the list call takes every index out of Qt's hash before
    // it puts any back, and each putting-back then walks the emptied stretch.
    for (int i = 0; i < kept.size(); ++i) {
        const QModelIndex& index = kept.at(i);
        // m_rows needs no new layout: sorting moves to-dos only within their group, so each row
        // keeps its group and item number while another entry comes to stand there. The old row
        // therefore still gives the right group, and the saved entry gives the new row. Folder
        // rows have no entry and stay where they are.
        const int row = entries.at(i) ? rowOfEntry(m_rows.at(index.row()).group, entries.at(i)) : index.row();
        changePersistentIndex(index, this->index(row, index.column()));
    }
    Q_EMIT layoutChanged();
}

int ToDoViewModel::rowOfEntry(int group, const ToDoEntryPtr& entry) const
{
    // The to-dos follow their folder row directly, so with the folder at row 4, item 2 is at row
    // 7. This holds only while the group is expanded; an entry not found in the group falls back
    // to the folder row.
    const int folder = firstRowOf(group);
    const qsizetype item = m_groups.at(group).dItems.indexOf(entry);
    return item < 0 ? folder : folder + 1 + int(item);
}

void ToDoViewModel::layOut()
{
    m_rows.clear();
    for (int group = 0; group < m_groups.size(); ++group) {
        m_rows.append({ group, -1 });
        if (m_expanded.at(group)) {
            for (int item = 0; item < m_groups.at(group).dItems.size(); ++item) {
                m_rows.append({ group, item });
            }
        }
    }
}

int ToDoViewModel::firstRowOf(int group) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).group == group && m_rows.at(row).item < 0) {
            return row;
        }
    }
    return -1;
}

bool ToDoViewModel::isGroupRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).item < 0;
}

bool ToDoViewModel::isExpanded(int row) const
{
    return isGroupRow(row) && m_expanded.at(m_rows.at(row).group);
}

QString ToDoViewModel::groupLabel(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_groups.at(m_rows.at(row).group).index : QString();
}

void ToDoViewModel::expand(int row)
{
    if (!isGroupRow(row) || isExpanded(row)) {
        return;
    }
    const int group = m_rows.at(row).group;
    const int count = int(m_groups.at(group).dItems.size());
    // Qt has to hear of the new rows before m_rows grows. A folder at row 3 with two to-dos
    // announces rows 4 to 5. An empty group has no valid range to announce, so only its folded
    // state changes.
    if (count > 0) {
        beginInsertRows(QModelIndex(), row + 1, row + count);
    }
    m_expanded[group] = true;
    layOut();
    if (count > 0) {
        endInsertRows();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
    Q_EMIT groupExpanded(m_groups.at(group).index);
}

void ToDoViewModel::collapse(int row)
{
    if (!isExpanded(row)) {
        return;
    }
    const int group = m_rows.at(row).group;
    const int count = int(m_groups.at(group).dItems.size());
    // The same range as in expand, announced while the rows are still in m_rows, since views may
    // read them until the removal begins.
    if (count > 0) {
        beginRemoveRows(QModelIndex(), row + 1, row + count);
    }
    m_expanded[group] = false;
    layOut();
    if (count > 0) {
        endRemoveRows();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, 0));
    Q_EMIT groupCollapsed(m_groups.at(group).index);
}

void ToDoViewModel::setAllExpanded(bool expanded)
{
    // Collected before the flags are overwritten, so that only groups whose state really changes
    // are announced, and nothing is reset when none does.
    QStringList changed;
    for (int group = 0; group < m_groups.size(); ++group) {
        if (m_expanded.at(group) != expanded) {
            changed.append(m_groups.at(group).index);
        }
    }
    if (changed.isEmpty()) {
        return;
    }
    // One new layout, not one per group: a view of thousands of days would
    // otherwise lay out its rows once for each of them.
    beginResetModel();
    m_expanded.fill(expanded);
    layOut();
    endResetModel();
    // The signals wait until the reset has ended, so a listener that reads the model finds the new
    // rows.
    for (const QString& label : std::as_const(changed)) {
        if (expanded) {
            Q_EMIT groupExpanded(label);
        } else {
            Q_EMIT groupCollapsed(label);
        }
    }
}

ToDoEntryPtr ToDoViewModel::toDoEntryAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).item < 0) {
        return nullptr;
    }
    const Row& at = m_rows.at(row);
    return m_groups.at(at.group).dItems.at(at.item);
}

QString ToDoViewModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size()) {
        return QString();
    }
    if (isGroupRow(row)) {
        return ToDoViewCells::groupText(m_groups.at(m_rows.at(row).group), column);
    }
    return ToDoViewCells::text(*toDoEntryAt(row), column, m_order);
}

int ToDoViewModel::rowOfGroup(const QString& label) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (isGroupRow(row) && groupLabel(row).compare(label, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

QModelIndex ToDoViewModel::index(int row, int column, const QModelIndex& parent) const
{
    // The id has to depend on the row alone: Qt compares it when it compares indexes, so two
    // indexes of one cell must carry the same id.
    return hasIndex(row, column, parent) ? createIndex(row, column, TableIndexIds::ofRow(row)) : QModelIndex();
}

QModelIndex ToDoViewModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int ToDoViewModel::rowCount(const QModelIndex& parent) const
{
    // No row has children. hasIndex relies on this count, so index also refuses any valid parent.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ToDoViewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DetailsColumn::kCellCount;
}

QVariant ToDoViewModel::data(const QModelIndex& index, int role) const
{
    // Answered before the validity check, so the kind of view can be asked for with an invalid
    // index too.
    if (role == DetailsTableModel::ToDoViewRole) {
        return true;
    }
    if (!index.isValid()) {
        return QVariant();
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case DetailsTableModel::RawValueRole:
        return cellText(row, column);
    case Qt::DecorationRole:
        if (column == DetailsColumn::DueDateOrText && isGroupRow(row)) {
            // Drawn at first use and then kept, since a QPixmap can be made only once the
            // application object exists.
            static const QPixmap open = disclosure(true);
            static const QPixmap folded = disclosure(false);
            return isExpanded(row) ? open : folded;
        }
        return QVariant();
    case Qt::CheckStateRole:
        if (column == DetailsColumn::Done && !isGroupRow(row)) {
            return ToDoViewCells::isChecked(*toDoEntryAt(row)) ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    case Qt::ToolTipRole:
        // The to-do's whole text, which a narrow column cuts.
        return m_helpTags && column == DetailsColumn::DueDateOrText && !isGroupRow(row) ? cellText(row, column)
                                                                                        : QVariant();
    default:
        return QVariant();
    }
}

QVariant ToDoViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= DetailsColumn::kCellCount) {
        return QAbstractItemModel::headerData(section, orientation, role);
    }
    return m_headings.value(section, QStringLiteral(" "));
}

Qt::ItemFlags ToDoViewModel::flags(const QModelIndex& index) const
{
    // Drops land between rows, never on one.
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!isGroupRow(index.row())) {
        flags |= Qt::ItemIsDragEnabled;
        if (index.column() == DetailsColumn::Done) {
            flags |= Qt::ItemIsUserCheckable;
        }
    }
    return flags;
}

QStringList ToDoViewModel::mimeTypes() const
{
    return { QString::fromLatin1(DragMimeType) };
}

QMimeData* ToDoViewModel::mimeData(const QModelIndexList& indexes) const
{
    // The drop reads the table's selection; the rows are named for nothing else.
    QStringList rows;
    for (const QModelIndex& index : indexes) {
        const QString row = QString::number(index.row());
        if (index.isValid() && !rows.contains(row)) {
            rows.append(row);
        }
    }
    auto* data = new QMimeData;
    // The row numbers, such as "2,5", fill the format's data; dropMimeData checks only that the
    // format is present and does not read them.
    data->setData(QString::fromLatin1(DragMimeType), rows.join(QLatin1Char(',')).toLatin1());
    return data;
}

Qt::DropActions ToDoViewModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions ToDoViewModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool ToDoViewModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    if (!data || !data->hasFormat(QString::fromLatin1(DragMimeType)) || parent.isValid()) {
        return false;
    }
    // Qt passes row -1 for a drop that falls between no rows, such as in the empty space below
    // them; with no parent that counts as a drop after the last row.
    Q_EMIT toDosDropped(row < 0 ? rowCount() : std::min(row, rowCount()));
    // Nothing was moved here, so the view removes nothing either.
    return false;
}

bool ToDoViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != DetailsColumn::Done
        || isGroupRow(index.row())) {
        return false;
    }
    const bool done = value.toInt() == Qt::Checked;
    if (done == ToDoViewCells::isChecked(*toDoEntryAt(index.row()))) {
        return false;
    }
    // Nothing changes here: the note is saved first, and only a saved tick
    // turns the box (setToDoDone).
    ToDoRow ticked = toDoRow(index.row());
    // The signal carries a copy with the new state, while the entry in the model keeps the old one
    // and the box goes on showing it.
    ticked.toDo.status = done;
    Q_EMIT toDoTicked(ticked, done);
    return false;
}

ToDoRow ToDoViewModel::toDoRow(int row) const
{
    ToDoRow toDo;
    const ToDoEntryPtr entry = toDoEntryAt(row);
    if (!entry) {
        return toDo;
    }
    toDo.toDo.todoText = cellText(row, DetailsColumn::DueDateOrText);
    toDo.toDo.status = ToDoViewCells::isChecked(*entry);
    toDo.toDo.priority = entry->toDoPriority;
    toDo.toDo.dueDate = cellText(row, DetailsColumn::DueKey);
    toDo.toDo.iCalUID = cellText(row, DetailsColumn::ToDoLink);
    toDo.notePath = cellText(row, DetailsColumn::ToDoPath);
    toDo.position = entry->toDoPosition;
    return toDo;
}

int ToDoViewModel::rowOfToDo(const QString& notePath, int position) const
{
    // A negative position marks a to-do with no known place, as removeToDos leaves behind, and
    // must not match another such entry.
    if (position < 0) {
        return -1;
    }
    // Only rows laid out are searched, so a to-do in a folded group is not found.
    for (int row = 0; row < m_rows.size(); ++row) {
        const ToDoEntryPtr entry = toDoEntryAt(row);
        if (entry && entry->toDoPosition == position && isNote(*entry, notePath)) {
            return row;
        }
    }
    return -1;
}

void ToDoViewModel::setToDoDone(int row, bool done, const QString& link)
{
    const ToDoEntryPtr entry = toDoEntryAt(row);
    if (!entry) {
        return;
    }
    // The entries are the index's to read, never to change: the row gets a copy.
    const ToDoEntryPtr ticked = entry->Copy();
    ticked->toDoStatus = done;
    ticked->toDoExternalUID = link;
    const Row& at = m_rows.at(row);
    // Only this slot of the group takes the copy. The to-do keeps its row whatever its new state,
    // as nothing is sorted here.
    m_groups[at.group].dItems[at.item] = ticked;
    Q_EMIT dataChanged(index(row, 0), index(row, DetailsColumn::kCellCount - 1));
}

void ToDoViewModel::removeToDoRow(int row)
{
    if (!entryAt(row)) {
        return;
    }
    QStringList paths;
    for (int r = 0; r < m_rows.size(); ++r) {
        paths.append(cellText(r, DetailsColumn::ToDoPath));
    }
    const bool groupGoes = ToDoRemoval::leavesGroupEmpty(paths, row);
    const Row at = m_rows.at(row);
    // The last to-do of a group sits right below its folder row, so both go as one range: with the
    // folder at row 6 and the to-do at row 7, rows 6 to 7 are removed.
    const int first = groupGoes ? row - 1 : row;
    beginRemoveRows(QModelIndex(), first, row);
    m_groups[at.group].dItems.removeAt(at.item);
    // Both lists lose the same position, or the later groups would take on their neighbours'
    // folding state.
    if (groupGoes) {
        m_groups.removeAt(at.group);
        m_expanded.removeAt(at.group);
    }
    layOut();
    endRemoveRows();
}

void ToDoViewModel::removeToDos(const QString& notePath, const QList<int>& positions)
{
    // Each row is looked up afresh, since every removal shifts the rows below it. The entries keep
    // their old positions until all removals are done, so the given positions stay valid
    // throughout this loop.
    for (const int position : positions) {
        const int row = rowOfToDo(notePath, position);
        if (row >= 0) {
            removeToDoRow(row);
        }
    }
    // The note's later to-dos moved up; a row folded away of one that went
    // names no place any more.
    for (hdObject& group : m_groups) {
        for (ToDoEntryPtr& entry : group.dItems) {
            if (entry->toDoPosition < 0 || !isNote(*entry, notePath)) {
                continue;
            }
            const int was = entry->toDoPosition;
            // A to-do moves up by the number of removed places before it. With 1 and 3 removed,
            // position 4 becomes 2, position 2 becomes 1 and position 0 stays. Each place should
            // be listed once, as a repeated one would be counted twice.
            const int now = positions.contains(was) ? -1
                                                    : was
                    - int(std::count_if(positions.cbegin(), positions.cend(), [was](int gone) { return gone < was; }));
            if (now != was) {
                // The entries are the index's to read, never to change.
                entry = entry->Copy();
                entry->toDoPosition = now;
            }
        }
    }
}

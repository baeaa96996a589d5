#include "gui/browser/DetailsTableModel.h"

#include "core/attachments/NoteRowDrag.h"
#include "core/browser/BrowserListCache.h"
#include "core/browser/DateKeyOrder.h"
#include "core/browser/DetailsCells.h"
#include "core/browser/DetailsColumnLayout.h"
#include "core/text/LeadingNumber.h"
#include "gui/browser/TableIndexIds.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QMimeData>
#include <QThreadPool>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace {

QDate dateOfSortable(const QString& sortableDate)
{
    const QStringList fields = sortableDate.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('-'));
    return QDate(leadingNumber(fields.value(0)), leadingNumber(fields.value(1)), leadingNumber(fields.value(2)));
}

// Letting go of a long list of entries touches every entry once, a few
// milliseconds at 100,000 notes that a keystroke's refill need not wait for;
// the counts are atomic, so a pooled thread may drop them.
void releaseEntries(QList<dObjectPtr>&& entries)
{
    constexpr qsizetype kReleasedHere = 4096;
    if (entries.size() <= kReleasedHere || !entries.isDetached()) {
        return;
    }
    QThreadPool::globalInstance()->start([held = std::move(entries)]() mutable { held.clear(); });
}

} // namespace

DetailsTableModel::DetailsTableModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_today([] { return QDate::currentDate(); })
{
    updateHeadings();
}

void DetailsTableModel::updateHeadings()
{
    // Headings depend on the date setting only, not on the stored widths.
    m_headings.clear();
    const DetailsColumnLayout layout = DetailsColumnLayout::forView(DetailsColumn::View::Notes, {}, m_shownDateCol);
    for (const DetailsColumnLayout::Column& column : layout.columns()) {
        m_headings.append(column.heading);
    }
}

void DetailsTableModel::setClock(std::function<QDate()> today)
{
    m_today = std::move(today);
}

void DetailsTableModel::setDetailsDateCol(int detailsDateCol)
{
    m_detailsDateCol = detailsDateCol;
}

QDate DetailsTableModel::today() const
{
    return m_today ? m_today() : QDate::currentDate();
}

void DetailsTableModel::fill(const QList<dObjectPtr>& entries, int sortDirection, int sortColumn)
{
    beginResetModel();
    QList<dObjectPtr> replaced = std::exchange(m_entries, entries);
    releaseEntries(std::move(replaced));
    m_order.resize(std::size_t(m_entries.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_rowOfEntry = m_order;
    m_shownDateCol = m_detailsDateCol;
    updateHeadings();
    forgetLookups();
    if (sortDirection == -1 || sortDirection == 1) {
        m_directionOf.insert(sortColumn, sortDirection);
    }
    m_sortColumn = sortColumn;
    m_sortDirection = m_directionOf.value(sortColumn, 1);
    const std::vector<int>* known = m_knownOrders && m_sortColumn == DetailsColumn::DateKey
        ? m_knownOrders->dateOrder(m_entries, m_shownDateCol, m_sortDirection)
        : nullptr;
    if (known) {
        m_order = *known;
        for (std::size_t row = 0; row < m_order.size(); ++row) {
            m_rowOfEntry[std::size_t(m_order[row])] = int(row);
        }
    } else {
        sortRows(m_sortColumn, m_sortDirection);
    }
    m_orderFromFill = true;
    endResetModel();
}

bool DetailsTableModel::updateInPlace(const QList<dObjectPtr>& entries, int sortDirection, int sortColumn)
{
    // A fill's order is the query order sorted on one key, ties kept in query
    // order; with the date key a new row's place is found from its own date.
    const int direction
        = sortDirection == -1 || sortDirection == 1 ? sortDirection : m_directionOf.value(sortColumn, 1);
    if (!m_orderFromFill || sortColumn != DetailsColumn::DateKey || m_sortColumn != sortColumn
        || m_sortDirection != direction || m_shownDateCol != m_detailsDateCol) {
        return false;
    }
    // Beyond this many rows gone or come a fill costs about as much.
    constexpr qsizetype kMostChanges = 64;
    const qsizetype oldCount = m_entries.size();
    const qsizetype newCount = entries.size();
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_entries.at(head) == entries.at(head)) {
        ++head;
    }
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && m_entries.at(oldCount - 1 - tail) == entries.at(newCount - 1 - tail)) {
        ++tail;
    }
    const qsizetype oldEnd = oldCount - tail;
    const qsizetype newEnd = newCount - tail;
    QSet<const dObject*> oldMiddle;
    QSet<const dObject*> newMiddle;
    oldMiddle.reserve(oldEnd - head);
    newMiddle.reserve(newEnd - head);
    for (qsizetype i = head; i < oldEnd; ++i) {
        oldMiddle.insert(m_entries.at(i).get());
    }
    for (qsizetype i = head; i < newEnd; ++i) {
        newMiddle.insert(entries.at(i).get());
    }
    if (oldMiddle.size() != oldEnd - head || newMiddle.size() != newEnd - head) {
        return false; // an entry twice
    }

    // Where each shown entry is in the new list (-1: gone), and what came.
    std::vector<int> oldToNew(std::size_t(oldCount), -1);
    for (qsizetype i = 0; i < head; ++i) {
        oldToNew[std::size_t(i)] = int(i);
    }
    for (qsizetype t = 0; t < tail; ++t) {
        oldToNew[std::size_t(oldCount - 1 - t)] = int(newCount - 1 - t);
    }
    std::vector<int> added;
    std::vector<int> goneRows;
    qsizetype j = head;
    for (qsizetype i = head; i < oldEnd; ++i) {
        if (!newMiddle.contains(m_entries.at(i).get())) {
            goneRows.push_back(m_rowOfEntry.at(std::size_t(i)));
            continue;
        }
        while (j < newEnd && !oldMiddle.contains(entries.at(j).get())) {
            added.push_back(int(j++));
        }
        if (j >= newEnd || entries.at(j) != m_entries.at(i)) {
            return false; // the entries that stay changed their order
        }
        oldToNew[std::size_t(i)] = int(j++);
    }
    for (; j < newEnd; ++j) {
        if (oldMiddle.contains(entries.at(j).get())) {
            return false;
        }
        added.push_back(int(j));
    }
    if (qsizetype(goneRows.size() + added.size()) > kMostChanges) {
        return false;
    }

    // The new order: the rows left show the same entries, now counted in the
    // new list, and each new entry goes where the date sort puts it.
    std::vector<int> order = m_order;
    std::sort(goneRows.begin(), goneRows.end(), std::greater<int>());
    for (int row : goneRows) {
        order.erase(order.begin() + row);
    }
    for (int& entry : order) {
        entry = oldToNew[std::size_t(entry)];
    }
    for (int entry : added) {
        order.insert(order.begin() + insertionRow(entries, order, entry), entry);
    }
    showByPlace(entries, std::move(order));
    m_directionOf.insert(sortColumn, direction);
    return true;
}

void DetailsTableModel::showByPlace(const QList<dObjectPtr>& entries, std::vector<int> order)
{
    // The views hear of it by place: as the new contents of the rows that
    // show another entry, and a count that grows or shrinks at the end. Rows
    // moved, removed or inserted in the middle make Qt shift each persistent
    // index below, and a screen reader holds one for every cell it has read.
    const std::size_t oldCount = m_order.size();
    const std::size_t newCount = order.size();
    if (newCount < oldCount) {
        beginRemoveRows({}, int(newCount), int(oldCount - 1));
        m_order.resize(newCount);
        endRemoveRows();
    }
    int first = 0;
    int last = int(std::min(oldCount, newCount)) - 1;
    const auto same
        = [&](int row) { return m_entries.at(m_order[std::size_t(row)]) == entries.at(order[std::size_t(row)]); };
    while (first <= last && same(first)) {
        ++first;
    }
    while (last >= first && same(last)) {
        --last;
    }
    m_entries = entries;
    if (newCount > oldCount) {
        // The rows there are take their new contents first.
        m_order.assign(order.begin(), order.begin() + std::ptrdiff_t(oldCount));
        rowsRenumbered();
        if (first <= last) {
            Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
        }
        beginInsertRows({}, int(oldCount), int(newCount - 1));
        m_order = std::move(order);
        rowsRenumbered();
        endInsertRows();
        return;
    }
    m_order = std::move(order);
    rowsRenumbered();
    if (first <= last) {
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
    }
}

void DetailsTableModel::forgetLookups()
{
    m_keyMapsBuilt = false;
    m_entryOfPath = {}; // its room too
    m_entryOfId = {};
    m_pathLookups = 0;
}

void DetailsTableModel::rowsRenumbered()
{
    m_rowOfEntry.assign(std::size_t(m_entries.size()), -1);
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        m_rowOfEntry[std::size_t(m_order[row])] = int(row);
    }
    forgetLookups();
}

int DetailsTableModel::replaceEntry(const dObjectPtr& before, const dObjectPtr& after, qsizetype place)
{
    if (!m_orderFromFill || m_sortColumn != DetailsColumn::DateKey || m_shownDateCol != m_detailsDateCol || !after) {
        return -1;
    }
    const qsizetype gone = m_entries.indexOf(before);
    if (gone < 0 || place < 0 || place >= m_entries.size()) {
        return -1;
    }
    const int oldRow = m_rowOfEntry.at(std::size_t(gone));
    // The order without the entry that goes, renumbered for the one that comes.
    std::vector<int> order;
    order.reserve(m_order.size());
    for (int entry : m_order) {
        if (entry == int(gone)) {
            continue;
        }
        if (entry > int(gone)) {
            --entry;
        }
        order.push_back(entry >= int(place) ? entry + 1 : entry);
    }
    // The entries change where they stand: a copy of a long list costs more
    // than the rest of the change.
    m_entries.removeAt(gone);
    m_entries.insert(place, after);
    const int newRow = insertionRow(m_entries, order, int(place));
    order.insert(order.begin() + newRow, int(place));
    m_order = std::move(order);
    rowsRenumbered();
    // The rows from the old place to the new one each show the entry beside
    // them now, told as their new contents: a move would make the views lay
    // out every row again and Qt shift each persistent index between, where
    // a change costs the same whatever the views and a screen reader hold.
    Q_EMIT dataChanged(index(std::min(oldRow, newRow), 0), index(std::max(oldRow, newRow), columnCount() - 1));
    return newRow;
}

int DetailsTableModel::insertionRow(const QList<dObjectPtr>& entries, const std::vector<int>& order, int entry) const
{
    // The row a stable sort of the query order gives the entry: after every
    // row whose date comes first, and after the same dates earlier in the query.
    const IndexText& date = DetailsCells::sortableDate(*entries.at(entry), m_shownDateCol);
    const int direction = m_sortDirection;
    const auto before = [&](int other) {
        const int comparison = DetailsCells::sortableDate(*entries.at(other), m_shownDateCol).compare(date);
        return comparison == 0 ? other < entry : (direction == -1 ? comparison > 0 : comparison < 0);
    };
    return int(std::partition_point(order.begin(), order.end(), before) - order.begin());
}

bool DetailsTableModel::isSortedBy(int column, int direction) const
{
    if (column == DetailsColumn::Date) {
        column = DetailsColumn::DateKey;
    }
    return m_orderFromFill && column == DetailsColumn::DateKey && m_sortColumn == column
        && m_sortDirection == direction;
}

bool DetailsTableModel::headingClicked(int column)
{
    if (column == DetailsColumn::Date) {
        const int direction = m_directionOf.value(DetailsColumn::DateKey, 1) == -1 ? 1 : -1;
        sort(DetailsColumn::DateKey, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
        return true;
    }
    if (!DetailsColumn::isShownColumn(column)) {
        return false;
    }
    const int direction = m_sortColumn == column && m_sortDirection == 1 ? -1 : 1;
    sort(column, direction == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return false;
}

int DetailsTableModel::sortIndicatorColumn() const
{
    return m_sortColumn == DetailsColumn::DateKey ? int(DetailsColumn::Date) : m_sortColumn;
}

void DetailsTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= DetailsColumn::kCellCount) {
        return;
    }
    // The shown date sorts by the sortable date behind it.
    if (column == DetailsColumn::Date) {
        column = DetailsColumn::DateKey;
    }
    const int direction = order == Qt::AscendingOrder ? 1 : -1;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<std::pair<int, int>> entryAndColumn;
    entryAndColumn.reserve(before.size());
    for (const QModelIndex& index : before) {
        entryAndColumn.append({ m_order.at(std::size_t(index.row())), index.column() });
    }
    m_directionOf.insert(column, direction);
    m_sortColumn = column;
    m_sortDirection = direction;
    sortRows(column, direction);
    m_orderFromFill = false;
    // One at a time: the list call takes every index out of Qt's hash before
    // it puts any back, and each putting-back then walks the emptied stretch.
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto& [entry, indexColumn] = entryAndColumn.at(i);
        changePersistentIndex(before.at(i), index(m_rowOfEntry.at(std::size_t(entry)), indexColumn));
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool DetailsTableModel::sortByPackedDates(int direction)
{
    // Numbers compare many times faster than texts; a single date of another
    // shape sends the whole column back to the text comparison.
    std::vector<qint64> keys;
    if (!DateKeyOrder::packedKeys(m_entries, m_shownDateCol, &keys)) {
        return false;
    }
    DateKeyOrder::sort(keys, direction, &m_order);
    return true;
}

void DetailsTableModel::sortRows(int column, int direction)
{
    const auto byDirection = [direction](const auto& keys) {
        return [&keys, direction](int a, int b) {
            return direction == -1 ? keys[std::size_t(b)] < keys[std::size_t(a)]
                                   : keys[std::size_t(a)] < keys[std::size_t(b)];
        };
    };
    const QDate now = today();
    if (column == DetailsColumn::Id) {
        std::vector<int> keys;
        keys.reserve(std::size_t(m_entries.size()));
        for (const dObjectPtr& entry : m_entries) {
            keys.push_back(entry->ID);
        }
        std::stable_sort(m_order.begin(), m_order.end(), byDirection(keys));
    } else if (column != DetailsColumn::DateKey || !sortByPackedDates(direction)) {
        std::vector<QString> keys;
        keys.reserve(std::size_t(m_entries.size()));
        for (const dObjectPtr& entry : m_entries) {
            if (column == DetailsColumn::Paperclip) {
                keys.push_back(entry->hasAttachments ? QStringLiteral("1") : QStringLiteral("0"));
            } else if (column == DetailsColumn::DateKey) {
                keys.push_back(DetailsCells::sortableDate(*entry, m_shownDateCol));
            } else {
                keys.push_back(DetailsCells::foldedText(*entry, column, m_shownDateCol, now));
            }
        }
        std::stable_sort(m_order.begin(), m_order.end(), byDirection(keys));
    }
    m_rowOfEntry.resize(m_order.size());
    for (std::size_t row = 0; row < m_order.size(); ++row) {
        m_rowOfEntry[std::size_t(m_order[row])] = int(row);
    }
}

dObjectPtr DetailsTableModel::entryAt(int row) const
{
    if (row < 0 || row >= int(m_order.size())) {
        return nullptr;
    }
    return m_entries.at(m_order.at(std::size_t(row)));
}

QString DetailsTableModel::cellText(int row, int column) const
{
    const dObjectPtr entry = entryAt(row);
    // Only the date cell reads today's date, which looks at the time zone
    // file; the menus read the path cell of every selected row before each key.
    const QDate now = column == DetailsColumn::Date ? today() : QDate();
    return entry ? DetailsCells::text(*entry, column, m_shownDateCol, now) : QString();
}

void DetailsTableModel::buildKeyMaps() const
{
    if (m_keyMapsBuilt) {
        return;
    }
    m_entryOfPath.resize(std::size_t(m_entries.size()));
    m_entryOfId.resize(std::size_t(m_entries.size()));
    for (int entry = 0; entry < m_entries.size(); ++entry) {
        m_entryOfPath[std::size_t(entry)] = { qHash(m_entries.at(entry)->Path.toCaseFolded()), entry };
        m_entryOfId[std::size_t(entry)] = { m_entries.at(entry)->ID, entry };
    }
    std::sort(m_entryOfPath.begin(), m_entryOfPath.end());
    std::sort(m_entryOfId.begin(), m_entryOfId.end());
    m_keyMapsBuilt = true;
}

template <typename Key, typename Match>
int DetailsTableModel::firstRowOf(const std::vector<std::pair<Key, int>>& map, Key key, Match match) const
{
    int best = -1;
    const auto byKey = [](const std::pair<Key, int>& a, const std::pair<Key, int>& b) { return a.first < b.first; };
    const auto [from, to] = std::equal_range(map.cbegin(), map.cend(), std::pair<Key, int> { key, 0 }, byKey);
    for (auto it = from; it != to; ++it) {
        if (match(it->second)) {
            const int row = m_rowOfEntry.at(std::size_t(it->second));
            best = best < 0 ? row : std::min(best, row);
        }
    }
    return best;
}

int DetailsTableModel::scanForPath(const QString& path) const
{
    // In row order, so the first match is the answer: a note just saved sits
    // at the top. Entries lie scattered in memory: ask for them some steps ahead.
    constexpr std::size_t kAhead = 16;
    const std::size_t rows = m_order.size();
    for (std::size_t row = 0; row < rows; ++row) {
        if (row + kAhead < rows) {
            __builtin_prefetch(m_entries.at(m_order[row + kAhead]).get());
        }
        const IndexText& stored = m_entries.at(m_order[row])->Path; // read in place
        // Letter case ignored, texts of two lengths never match.
        if (stored.size() == path.size() && stored.compare(path, Qt::CaseInsensitive) == 0) {
            return int(row);
        }
    }
    return -1;
}

int DetailsTableModel::rowOfPath(const QString& path) const
{
    if (!m_keyMapsBuilt && ++m_pathLookups <= 2) {
        return scanForPath(path);
    }
    buildKeyMaps();
    const QString folded = path.toCaseFolded();
    // Another path of the same hash is passed by.
    return firstRowOf(
        m_entryOfPath, qHash(folded), [&](int entry) { return m_entries.at(entry)->Path.toCaseFolded() == folded; });
}

int DetailsTableModel::rowOfId(int id) const
{
    buildKeyMaps();
    return firstRowOf(m_entryOfId, id, [](int) { return true; });
}

int DetailsTableModel::rowOfId(const QString& idText) const
{
    // The cell holds the ID as plain decimal text; "007" names no row.
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok && QString::number(id) == idText ? rowOfId(id) : -1;
}

int DetailsTableModel::rowOfDisplayName(const QString& displayName) const
{
    for (int row = 0; row < int(m_order.size()); ++row) {
        if (DetailsCells::displayName(*entryAt(row)).compare(displayName, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

QModelIndex DetailsTableModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column, TableIndexIds::ofRow(row)) : QModelIndex();
}

QModelIndex DetailsTableModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int DetailsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int DetailsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : DetailsColumn::kCellCount;
}

QVariant DetailsTableModel::data(const QModelIndex& index, int role) const
{
    if (role == ToDoViewRole) {
        return false;
    }
    const dObjectPtr entry = index.isValid() ? entryAt(index.row()) : nullptr;
    if (!entry) {
        return QVariant();
    }
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return column == DetailsColumn::Paperclip ? QVariant() : QVariant(cellText(index.row(), column));
    case Qt::DecorationRole:
        if (column == DetailsColumn::Paperclip && entry->hasAttachments) {
            return InterfacePictures::small_paperclip();
        }
        return QVariant();
    case RawValueRole:
        switch (column) {
        case DetailsColumn::Paperclip:
            return entry->hasAttachments;
        case DetailsColumn::Date:
            return dateOfSortable(DetailsCells::sortableDate(*entry, m_shownDateCol));
        case DetailsColumn::Note:
            return entry->DisplayName.toString();
        case DetailsColumn::FlagMark:
            return entry->Flag;
        case DetailsColumn::Id:
            return entry->ID;
        default:
            return cellText(index.row(), column);
        }
    default:
        return QVariant();
    }
}

QVariant DetailsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= DetailsColumn::kCellCount) {
        return QAbstractItemModel::headerData(section, orientation, role);
    }
    return m_headings.value(section, QStringLiteral(" "));
}

Qt::ItemFlags DetailsTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled;
}

QMimeData* DetailsTableModel::DetailsTable_DragRow(const QList<int>& rows) const
{
    QList<int> ordered;
    for (const int row : rows) {
        if (row >= 0 && row < rowCount() && !ordered.contains(row)) {
            ordered.append(row);
        }
    }
    std::sort(ordered.begin(), ordered.end());
    QStringList identifiers;
    for (const int row : ordered) {
        identifiers.append(cellText(row, DetailsColumn::Id));
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(NoteRowDrag::MimeType), NoteRowDrag::text(identifiers));
    return data;
}

QStringList DetailsTableModel::mimeTypes() const
{
    return { QString::fromLatin1(NoteRowDrag::MimeType) };
}

QMimeData* DetailsTableModel::mimeData(const QModelIndexList& indexes) const
{
    QList<int> rows;
    for (const QModelIndex& index : indexes) {
        if (index.isValid()) {
            rows.append(index.row());
        }
    }
    return DetailsTable_DragRow(rows);
}

Qt::DropActions DetailsTableModel::supportedDragActions() const
{
    // A dropped note is linked, never moved; an Alt drag may come as a link.
    return Qt::CopyAction | Qt::LinkAction;
}

#pragma once

#include "core/browser/DetailsColumn.h"
#include "core/index/dObject.h"

#include "gui/browser/DetailsRows.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class BrowserListCache;

// The details table's rows over the index entries of a query result. Cells
// are worked out on request from the entries, which the model only reads. A
// fill is one model reset; a sort moves rows in one layout change and is
// stable, so a second flip gives back the first order.
class DetailsTableModel : public QAbstractItemModel, public DetailsRows
{
    Q_OBJECT

public:
    enum Role
    {
        // The cell's value as data: 0 paperclip (bool), 1 sortable date, 3 the
        // shown date (QDate), 4 the stored display name (may be empty), 9 the
        // flag (bool), 14 the ID (int); other cells their text.
        RawValueRole = Qt::UserRole + 1,
        // Whether the table shows the to-do view (any index).
        ToDoViewRole,
    };

    explicit DetailsTableModel(QObject* parent = nullptr);

    // Today's date for the date cells; the current date unless replaced.
    void setClock(std::function<QDate()> today);
    // The day the date cells, and the to-do view's groups, are seen from.
    QDate today() const;
    // Which date cells 1 and 3 show: 2 the creation date, else the
    // modification date. Takes effect at the next fill.
    void setDetailsDateCol(int detailsDateCol);
    int detailsDateCol() const { return m_detailsDateCol; }

    // Lists whose date orders are kept: a fill of one of them on the date
    // key takes the kept order instead of sorting. Not owned; null for none.
    void setKnownOrders(BrowserListCache* orders) { m_knownOrders = orders; }

    // Replaces every row with one per entry, then sorts by sortColumn in
    // sortDirection (-1 descending, 1 ascending; 0 or others keep the
    // column's last direction). No row is selected afterwards.
    void fill(const QList<dObjectPtr>& entries, int sortDirection = -1, int sortColumn = DetailsColumn::DateKey);
    // The same rows as fill gives, reached without a reset when the entries
    // are the shown ones with a few taken out or put in and both sort on the
    // sortable date from a fill: only those rows are removed and inserted,
    // the others keep their rows (and any selection of them). False, with
    // nothing changed, when only a fill can do it.
    bool
    updateInPlace(const QList<dObjectPtr>& entries, int sortDirection = -1, int sortColumn = DetailsColumn::DateKey);
    // The same rows as a fill gives when the entries are the shown ones with
    // before taken out and after put in at place in the query order (counted
    // without before): the row moves to where the date sort puts it, told as
    // the rows between changing. Only
    // while the rows are a fill's on the sortable date. The row of after; -1,
    // with nothing changed, when before is not shown or only a fill can do it.
    int replaceEntry(const dObjectPtr& before, const dObjectPtr& after, qsizetype place);
    // The shown entries in query order.
    const QList<dObjectPtr>& entries() const { return m_entries; }
    // Whether sorting on the column in the direction would leave every row
    // where it is: the rows are a fill's (or an update's) on that date key.
    bool isSortedBy(int column, int direction) const;

    // A click on a heading. The date heading flips the sort on the sortable
    // date (returns true); any other shown column sorts by itself, ascending
    // first and flipping on each further click (returns false).
    bool headingClicked(int column);
    int sortColumn() const { return m_sortColumn; }
    // -1 descending, 1 ascending.
    int sortDirection() const { return m_sortDirection; }
    // The heading that carries the sort mark: the date heading for the date key.
    int sortIndicatorColumn() const;

    int rowTotal() const override { return rowCount(); }
    dObjectPtr entryAt(int row) const override;
    QString cellText(int row, int column) const override;
    // Rows by key, letter case ignored; -1 when no row holds it.
    int rowOfPath(const QString& path) const;
    int rowOfId(int id) const;
    int rowOfId(const QString& idText) const;
    int rowOfDisplayName(const QString& displayName) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // A drag of rows out of the table carries the notes' identifiers (cell
    // 14), top to bottom, for the attachment sections of the note windows.
    QMimeData* DetailsTable_DragRow(const QList<int>& rows) const;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void sortRows(int column, int direction);
    bool sortByPackedDates(int direction);
    void buildKeyMaps() const;
    int scanForPath(const QString& path) const;
    int insertionRow(const QList<dObjectPtr>& entries, const std::vector<int>& order, int entry) const;
    // Shows entries in order, the views told of it row by row in place.
    void showByPlace(const QList<dObjectPtr>& entries, std::vector<int> order);
    // The first row of the entries the sorted key map holds under key, of
    // those that match passes; -1 when none.
    template <typename Key, typename Match>
    int firstRowOf(const std::vector<std::pair<Key, int>>& map, Key key, Match match) const;
    void updateHeadings();
    // After the rows' entries changed: the lookups by key and path start again.
    void forgetLookups();
    // After m_order changed: the entry-to-row map follows it.
    void rowsRenumbered();

    QList<dObjectPtr> m_entries; // in query order
    std::vector<int> m_order; // row -> entry
    std::vector<int> m_rowOfEntry; // entry -> row
    int m_detailsDateCol = 1;
    int m_shownDateCol = 1; // the setting the rows were filled under
    int m_sortColumn = DetailsColumn::DateKey;
    int m_sortDirection = -1;
    QHash<int, int> m_directionOf; // column -> last direction
    // The order is a stable sort of the query order on m_sortColumn alone,
    // as a fill leaves it; a later sort keeps the ties of the order before.
    bool m_orderFromFill = false;
    std::function<QDate()> m_today;
    BrowserListCache* m_knownOrders = nullptr;
    QStringList m_headings; // cells 0 to 15

    // Built on the first look-up after a fill.
    mutable bool m_keyMapsBuilt = false;
    // (hash of the case-folded path, entry) and (ID, entry), sorted: a
    // look-up compares the paths of the few entries under its hash, so no
    // folded copy of every path is kept.
    mutable std::vector<std::pair<size_t, int>> m_entryOfPath;
    mutable std::vector<std::pair<int, int>> m_entryOfId;
    // Path look-ups since the last fill: the first ones scan the rows, as
    // a save's refresh asks for one path only.
    mutable int m_pathLookups = 0;
};

#pragma once

#include "core/index/IndexQryResult.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

class IndexObject;
class dObject;

// The browser's plain lists, kept between refills: for each status (0, 1, 2,
// or 3 for all three) what the index lists when nothing narrows the view (the
// entries in query order, their categories and titles, the category list),
// and the entries' order on the sortable date. A status change reuses what is
// kept: a status's date order is a filter of the kept order of all three, and
// that one a merge of the statuses'. Every look-up first checks that the index
// still holds the entries the lists were made from, place by place, and
// starts again when it does not. Lives on the GUI thread, beside the index.
class BrowserListCache
{
public:
    BrowserListCache();
    ~BrowserListCache();
    BrowserListCache(const BrowserListCache&) = delete;
    BrowserListCache& operator=(const BrowserListCache&) = delete;

    // Off, every look-up works its lists out afresh and no order is known.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // What IndexQuery::QryIndex gives for category and title "All" under the
    // status, with no search text, flag or to-do filter.
    IndexQryResult plainQuery(const IndexObject& index, int status);
    // What IndexLists::GetIndexList gives for "details" under the status,
    // unsorted: the plain query's lists where the two agree (no encrypted
    // entry left out, no status beyond the slider's).
    IndexQryResult detailsList(const IndexObject& index, int status, bool showEncrypted);
    // What IndexLists::GetIndexList gives for "category" under the status, unsorted.
    QStringList categories(const IndexObject& index, int status, bool showEncrypted);
    // The order (row -> entry) that a fill of entries sorted on the sortable
    // date of detailsDateCol in direction (-1 newest first, 1 oldest first)
    // leaves, when entries is a list plainQuery handed out and still kept;
    // null otherwise, and when a date of another shape leaves the order to the
    // text comparison. Valid until the next look-up.
    const std::vector<int>* dateOrder(const QList<dObjectPtr>& entries, int detailsDateCol, int direction);

    // Works out beforehand what a refill under the status asks first: the
    // plain lists and names, the category list, and the order of a details
    // fill on the sortable date of detailsDateCol in direction. Any thread,
    // while nothing else uses this cache or changes the index.
    void prime(const IndexObject& index, int status, bool showEncrypted, int detailsDateCol, int direction);
    // Takes over what primed kept (its lists are checked against the index
    // at each look-up, as this cache's own are); off, it keeps nothing.
    void adopt(BrowserListCache&& primed);

    // Lets go of everything kept.
    void clear();

private:
    BrowserListCache& operator=(BrowserListCache&&) = default;

    struct Dated
    {
        bool tried = false;
        bool packed = false;
        std::vector<qint64> keys; // of the entries of all three statuses
        std::optional<std::vector<int>> orders[4][2]; // [slot][direction 1]
    };

    void sync(const IndexObject& index);
    bool inStep(const IndexObject& index) const;
    void rebuild(const IndexObject& index);
    void buildNames(int slot);
    Dated* datedFor(int detailsDateCol);
    const std::vector<int>& orderOf(Dated& dated, int slot, int direction);
    static int slotOf(int status) { return status >= 0 && status <= 3 ? status : -1; }

    bool m_enabled = true;
    bool m_built = false;
    // What the lists were made from: the entry and status at each place.
    std::vector<const dObject*> m_pointers;
    std::vector<int> m_statuses;
    // Entries outside statuses 0 to 2, held so that no place is ever taken
    // by a new entry at an old one's address.
    QList<dObjectPtr> m_others;
    std::vector<char> m_encrypted;
    // Places where a run of one (status, category, title) key begins.
    std::vector<int> m_runStarts;
    int m_first[3] = { -1, -1, -1 };
    int m_count[3] = {};
    int m_encryptedCount[3] = {};

    QList<dObjectPtr> m_entries[4]; // statuses 0, 1, 2 and all three
    std::optional<QStringList> m_categoryNames[4];
    std::optional<QStringList> m_titleNames[4];
    std::optional<QStringList> m_categoryList[4][2]; // [slot][showEncrypted]
    Dated m_dated[2]; // the modification date, the creation date
};

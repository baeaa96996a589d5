/*
 * Keeps the browser's unfiltered lists by slot, 0 to 2 for one status and 3 for the three
 * together. plainQuery, detailsList and categories first call sync, which compares the cache with
 * the index and rebuilds it on a mismatch. Names, category lists and date orders are worked out on
 * first request and kept until clear. dateOrder does not sync: it recognises a list handed out
 * earlier by its shared data, so it belongs after the query whose list it orders.
 */
#include "core/browser/BrowserListCache.h"

#include "core/browser/DateKeyOrder.h"
#include "core/index/DistinctNames.h"
#include "core/index/IndexLists.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexQuery.h"

#include <QThreadPool>

#include <algorithm>
#include <numeric>

namespace {

// Letting go of a long list of entries touches every entry once, a few
// milliseconds at 100,000 notes that a refill need not wait for; the counts
// are atomic, so a pooled thread may drop them.
void releaseLater(QList<dObjectPtr>&& entries)
{
    constexpr qsizetype kReleasedHere = 4096;
    QList<dObjectPtr> held = std::move(entries);
    // A short list is cheap to drop here. A list that shares its data with another copy only gives
    // up its share, which touches no entry, so it needs no thread either.
    if (held.size() <= kReleasedHere || !held.isDetached()) {
        return;
    }
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.clear(); });
}

bool markedEncrypted(const IndexText& encrypted)
{
    return encrypted.compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

BrowserListCache::BrowserListCache() = default;

BrowserListCache::~BrowserListCache() = default;

void BrowserListCache::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled) {
        clear();
    }
}

void BrowserListCache::clear()
{
    for (QList<dObjectPtr>& entries : m_entries) {
        releaseLater(std::move(entries));
        entries = {};
    }
    // m_pointers holds bare addresses that stay valid only while m_entries and m_others own the
    // entries, so they are emptied together.
    m_others.clear();
    m_pointers.clear();
    m_statuses.clear();
    m_encrypted.clear();
    m_runStarts.clear();
    for (int status = 0; status < 3; ++status) {
        m_first[status] = -1;
        m_count[status] = 0;
        m_encryptedCount[status] = 0;
    }
    for (int slot = 0; slot < 4; ++slot) {
        m_categoryNames[slot].reset();
        m_titleNames[slot].reset();
        m_categoryList[slot][0].reset();
        m_categoryList[slot][1].reset();
    }
    m_dated[0] = Dated();
    m_dated[1] = Dated();
    m_built = false;
}

void BrowserListCache::prime(
    const IndexObject& index, int status, bool showEncrypted, int detailsDateCol, int direction)
{
    if (!m_enabled || slotOf(status) < 0) {
        return;
    }
    // This call has to come first: it brings the cache in step with the index and supplies the
    // list that dateOrder recognises below.
    const IndexQryResult plain = plainQuery(index, status);
    categories(index, status, showEncrypted);
    dateOrder(plain.dItemList, detailsDateCol, direction);
}

void BrowserListCache::adopt(BrowserListCache&& primed)
{
    if (m_enabled) {
        // Clearing first lets long old lists go to the thread pool instead of being released
        // inside the assignment.
        clear();
        *this = std::move(primed);
        // The assignment also took over primed's own switch, which may differ.
        m_enabled = true;
    }
    // Moving leaves m_built and the counts set in primed, so it is reset to a consistent empty
    // state. When this cache is off, this is where the primed lists are let go.
    primed.clear();
}

bool BrowserListCache::inStep(const IndexObject& index) const
{
    const QList<dObjectPtr>& entries = index.dList();
    const QList<int>& statuses = index.statusList();
    if (!m_built || std::size_t(entries.size()) != m_pointers.size()
        || std::size_t(statuses.size()) != m_statuses.size()) {
        return false;
    }
    // Front to back through two arrays: well under a millisecond at 100,000.
    for (std::size_t i = 0; i < m_pointers.size(); ++i) {
        // Comparing addresses is enough to notice a replaced entry, because the cache keeps the
        // old one alive and its address cannot be reused.
        if (entries.at(qsizetype(i)).get() != m_pointers[i]) {
            return false;
        }
    }
    // The sizes were found equal above, which this form of std::equal relies on.
    return std::equal(m_statuses.cbegin(), m_statuses.cend(), statuses.cbegin());
}

void BrowserListCache::sync(const IndexObject& index)
{
    if (!inStep(index)) {
        rebuild(index);
    }
}

void BrowserListCache::rebuild(const IndexObject& index)
{
    clear();
    const IndexingArrays& arrays = index.arrays();
    const QList<dObjectPtr>& entries = arrays.dList();
    const QList<IndexKey>& keys = arrays.sctIndex();
    const int count = int(entries.size());
    m_statuses.assign(arrays.statusList().cbegin(), arrays.statusList().cend());
    m_pointers.resize(std::size_t(count));
    m_encrypted.resize(std::size_t(count));
    int total = 0;
    for (int status = 0; status < 3; ++status) {
        const std::pair<int, int> range = arrays.statusRange(status);
        m_first[status] = range.first;
        // Both ends of the range are inclusive, so places 5 to 9 count as 5 entries; a negative
        // first place means the status has none.
        m_count[status] = range.first < 0 ? 0 : range.second - range.first + 1;
        m_entries[status].reserve(m_count[status]);
        total += m_count[status];
    }
    m_entries[3].reserve(total);
    // One pass over every entry, which lie scattered in memory: each is asked
    // for some steps ahead, and copied into its lists while it is at hand.
    // The dates wait for a sort: a save's refresh needs none.
    constexpr int kAhead = 16;
    for (int i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            __builtin_prefetch(entries.at(i + kAhead).get());
        }
        const dObjectPtr& entry = entries.at(i);
        m_pointers[std::size_t(i)] = entry.get();
        m_encrypted[std::size_t(i)] = markedEncrypted(entry->Encrypted);
        // Keys a, a, b, b, b give run starts 0 and 2. Equal keys have to be neighbours for a run
        // to cover them.
        if (i == 0 || keys.at(i) != keys.at(i - 1)) {
            m_runStarts.push_back(i);
        }
        const int status = m_statuses[std::size_t(i)];
        if (status >= 0 && status < 3) {
            m_entries[status].append(entry);
            // Appending in index order keeps each status together in the combined list, which the
            // offsets in orderOf depend on.
            m_entries[3].append(entry);
            m_encryptedCount[status] += m_encrypted[std::size_t(i)];
        } else {
            m_others.append(entry);
        }
    }
    m_built = true;
}

void BrowserListCache::buildNames(int slot)
{
    // Both name lists are filled together below, so one check covers the two.
    if (m_categoryNames[slot]) {
        return;
    }
    // Every entry of a run has the same category and title, letter case
    // ignored, so the first of each run gives the names the query lists.
    QStringList categories;
    QStringList titles;
    DistinctNames categoryNames(&categories);
    DistinctNames titleNames(&titles);
    for (int status = 0; status < 3; ++status) {
        if ((slot != 3 && slot != status) || m_first[status] < 0) {
            continue;
        }
        const int first = m_first[status];
        const int end = first + m_count[status];
        // Run starts ascend, so a binary search finds the first run of the status. With starts 0,
        // 2, 5, 9, a first place of 2 and a count of 7, the runs at 2 and 5 are visited.
        for (auto run = std::lower_bound(m_runStarts.cbegin(), m_runStarts.cend(), first);
             run != m_runStarts.cend() && *run < end;
             ++run) {
            const dObject& entry = *m_pointers[std::size_t(*run)];
            categoryNames.add(entry.cName);
            titleNames.add(entry.tName);
        }
    }
    m_categoryNames[slot] = categories;
    m_titleNames[slot] = titles;
}

IndexQryResult BrowserListCache::plainQuery(const IndexObject& index, int status)
{
    const int slot = slotOf(status);
    if (!m_enabled || slot < 0) {
        IndexQuery::Request request;
        request.status = status;
        return IndexQuery::QryIndex(index, request);
    }
    sync(index);
    buildNames(slot);
    IndexQryResult result;
    // This copy shares its data with the kept list, and dateOrder relies on that. A caller that
    // modifies its copy detaches it, and no order is found for it any more.
    result.dItemList = m_entries[slot];
    result.cNames = *m_categoryNames[slot];
    result.tNames = *m_titleNames[slot];
    return result;
}

IndexQryResult BrowserListCache::detailsList(const IndexObject& index, int status, bool showEncrypted)
{
    const int slot = slotOf(status);
    if (m_enabled && slot >= 0) {
        sync(index);
        int encrypted = 0;
        for (int each = 0; each < 3; ++each) {
            encrypted += slot == 3 || slot == each ? m_encryptedCount[each] : 0;
        }
        // The plain lists leave out the entries in m_others and keep the encrypted ones, so they
        // serve only when neither makes a difference.
        if ((slot < 3 || m_others.isEmpty()) && (showEncrypted || encrypted == 0)) {
            return plainQuery(index, status);
        }
    }
    return IndexLists::GetIndexList(index, QStringLiteral("details"), status, showEncrypted, false);
}

QStringList BrowserListCache::categories(const IndexObject& index, int status, bool showEncrypted)
{
    const int slot = slotOf(status);
    if (!m_enabled || slot < 0) {
        return IndexLists::GetIndexList(index, QStringLiteral("category"), status, showEncrypted, false).cNames;
    }
    sync(index);
    // Two lists are kept per slot, because a category whose entries are all encrypted drops out
    // when those are hidden.
    std::optional<QStringList>& kept = m_categoryList[slot][showEncrypted ? 1 : 0];
    if (kept) {
        return *kept;
    }
    // All three statuses take every place, as the list of the whole index does.
    int first = 0;
    int end = int(m_pointers.size());
    if (slot < 3) {
        first = m_first[slot];
        end = first < 0 ? first : first + m_count[slot];
    }
    QStringList names;
    DistinctNames distinct(&names);
    for (auto run = std::lower_bound(m_runStarts.cbegin(), m_runStarts.cend(), first);
         first >= 0 && run != m_runStarts.cend() && *run < end;
         ++run) {
        const int runEnd = run + 1 == m_runStarts.cend() ? int(m_pointers.size()) : *(run + 1);
        // The first entry that may be shown names the category for the whole run. If places 4 to 6
        // form a run and 4 is hidden, 5 gives the name; if all are hidden, the run adds nothing.
        for (int i = *run; i < runEnd; ++i) {
            if (showEncrypted || !m_encrypted[std::size_t(i)]) {
                distinct.add(m_pointers[std::size_t(i)]->cName);
                break;
            }
        }
    }
    kept = names;
    return names;
}

BrowserListCache::Dated* BrowserListCache::datedFor(int detailsDateCol)
{
    Dated& dated = m_dated[detailsDateCol == 2 ? 1 : 0];
    // The attempt is remembered apart from its success, so dates that cannot be packed are not
    // tried again until the cache is cleared.
    if (!dated.tried) {
        dated.tried = true;
        // The keys follow the combined list, so a place within one status needs that status's
        // offset to find its key.
        dated.packed = DateKeyOrder::packedKeys(m_entries[3], detailsDateCol, &dated.keys);
    }
    return dated.packed ? &dated : nullptr;
}

const std::vector<int>& BrowserListCache::orderOf(Dated& dated, int slot, int direction)
{
    const int way = direction == -1 ? 0 : 1;
    std::optional<std::vector<int>>& kept = dated.orders[slot][way];
    if (kept) {
        return *kept;
    }
    const auto before = [&](int a, int b) { return DateKeyOrder::before(dated.keys, direction, a, b); };
    // A status without entries never gets an order of its own through dateOrder, so it must not
    // hold up the merge.
    const auto knownOrEmpty = [&](int status) { return m_count[status] == 0 || dated.orders[status][way]; };
    std::vector<int> order;
    order.reserve(std::size_t(m_entries[slot].size()));
    int offset = 0;
    // With counts 3, 5 and 2, slot 2 starts at offset 8; slot 3 keeps offset 0.
    for (int status = 0; status < slot && slot < 3; ++status) {
        offset += m_count[status];
    }
    if (slot < 3 && dated.orders[3][way]) {
        // The entries of one status keep their order among all three: those
        // of the status are one run of the list, so ties stay in list order.
        const int end = offset + m_count[slot];
        // With counts 2 and 3, slot 1 covers places 2 to 4, so a combined order of 4, 0, 2, 1, 3
        // filters to 2, 0, 1.
        for (int place : *dated.orders[3][way]) {
            if (place >= offset && place < end) {
                order.push_back(place - offset);
            }
        }
    } else if (slot == 3 && knownOrEmpty(0) && knownOrEmpty(1) && knownOrEmpty(2)) {
        // All three: the statuses' orders merged, counted in the whole list.
        int statusOffset = 0;
        for (int status = 0; status < 3; ++status) {
            if (m_count[status] == 0) {
                continue;
            }
            std::vector<int> next;
            next.reserve(order.size() + dated.orders[status][way]->size());
            std::vector<int> shifted = *dated.orders[status][way];
            // The shift has to precede the merge, since the comparison looks keys up by place in
            // the combined list.
            for (int& place : shifted) {
                place += statusOffset;
            }
            // On equal dates std::merge takes from the first range, so entries of an earlier
            // status stay ahead.
            std::merge(
                order.cbegin(), order.cend(), shifted.cbegin(), shifted.cend(), std::back_inserter(next), before);
            order.swap(next);
            statusOffset += m_count[status];
        }
    } else {
        order.resize(std::size_t(m_entries[slot].size()));
        std::iota(order.begin(), order.end(), 0);
        if (slot == 3) {
            DateKeyOrder::sort(dated.keys, direction, &order);
        } else {
            // The status's keys are copied out so that places counted from 0 match them during the
            // sort.
            const auto from = dated.keys.cbegin() + offset;
            DateKeyOrder::sort(std::vector<qint64>(from, from + qsizetype(order.size())), direction, &order);
        }
    }
    kept = std::move(order);
    return *kept;
}

const std::vector<int>* BrowserListCache::dateOrder(const QList<dObjectPtr>& entries, int detailsDateCol, int direction)
{
    // Empty lists are turned away before the search, since several may have the same data pointer
    // and would match the wrong slot.
    if (!m_enabled || !m_built || entries.isEmpty() || (direction != -1 && direction != 1)) {
        return nullptr;
    }
    for (int slot = 0; slot < 4; ++slot) {
        const QList<dObjectPtr>& kept = m_entries[slot];
        // A list shares its data only with copies of itself.
        if (kept.constData() == entries.constData() && kept.size() == entries.size()) {
            Dated* dated = datedFor(detailsDateCol);
            return dated ? &orderOf(*dated, slot, direction) : nullptr;
        }
    }
    return nullptr;
}

#include "core/index/IndexingArrays.h"

#include <QSet>
#include <QtConcurrent>

#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

// Batches of at least this many entries fold their paths on every core.
constexpr qsizetype kParallelFold = 512;
// Fewer entries than this a piece are shared on one core.
constexpr qsizetype kParallelShare = 2048;

// Arrays built whole keep room for the saves that follow: the first insert
// after a load of 100,000 notes then moves only the entries after its place,
// instead of copying five full arrays to a larger block (milliseconds on the
// GUI thread, most of a new note's filing).
qsizetype withRoom(qsizetype size)
{
    return size + std::max<qsizetype>(64, size / 64);
}

// Whether the entry keeps its record alive: one block holds the two.
[[maybe_unused]] bool sameBlock(const dObjectPtr& entry, const ssObjectPtr& record)
{
    return !entry.owner_before(record) && !record.owner_before(entry);
}

} // namespace

std::optional<IndexKey> IndexingArrays::keyOf(const dObject& entry) const
{
    const std::optional<quint32> category = m_names.rankOfName(entry.cName);
    const std::optional<quint32> title = m_names.rankOfName(entry.tName);
    if (!category || !title) {
        return std::nullopt;
    }
    return IndexKey { entry.Status, *category, *title };
}

int IndexingArrays::insertionPlace(const IndexKey& key) const
{
    const auto lower = std::lower_bound(m_keys.cbegin(), m_keys.cend(), key);
    const int place = int(lower - m_keys.cbegin());
    // A status group of one entry at the very end, with an equal key: the new
    // entry goes after it (the tie rule the stored order has always followed).
    const int last = size() - 1;
    if (place == last && m_keys.at(last) == key && (last == 0 || m_status.at(last - 1) != key.status)) {
        return size();
    }
    return place;
}

std::pair<quint32, quint32> IndexingArrays::shareTexts(dObject& entry, ssObject& record)
{
    const std::pair<quint32, quint32> names { m_names.add(entry.cName), m_names.add(entry.tName) };
    // Most notes of a category and title have no attachments or keyword,
    // so their folded names read alike.
    m_sharedTexts.share(record.foldedText);
    // The lists are the entry's own, or the shared empty ones (no loop).
    if (IndexToDoLists* toDos = entry.toDos.get()) {
        for (IndexTextList* texts : { &toDos->toDoPriorities, &toDos->toDoDueDates }) {
            for (qsizetype i = 0; i < texts->size(); ++i) {
                if (!texts->at(i).isEmpty()) { // a list of empty ones keeps no block (see IndexList)
                    m_sharedTexts.share((*texts)[i]);
                }
            }
        }
    }
    return names;
}

void IndexingArrays::shareInParallel(const QList<Item>& items, QList<std::pair<quint32, quint32>>* names)
{
    // Sharing looks up every text of every entry, which on one core was the
    // longest step of a load. Each piece finds the first of each value among
    // its entries (on every core); those are added here, piece after piece,
    // so every pooled text is the first of its value, as one entry after
    // another would make it; then each entry takes its pooled texts (on every
    // core again, only reading the pools).
    const qsizetype count = items.size();
    const int pieces = int(std::clamp<qsizetype>(
        qsizetype(QThreadPool::globalInstance()->maxThreadCount()), 1, count / kParallelShare + 1));
    struct Firsts
    {
        QList<IndexText*> names;
        QList<IndexText*> folded;
        QList<IndexText*> toDoTexts;
    };
    QList<Firsts> firsts(pieces);
    QList<int> pieceNumbers(pieces);
    std::iota(pieceNumbers.begin(), pieceNumbers.end(), 0);
    const auto eachIn = [&](int piece, auto visit) {
        for (qsizetype i = count * piece / pieces; i < count * (piece + 1) / pieces; ++i) {
            visit(i, *items.at(i).first, *items.at(i).second);
        }
    };
    const auto eachToDoText = [](dObject& entry, auto visit) {
        if (IndexToDoLists* toDos = entry.toDos.get()) {
            for (IndexTextList* texts : { &toDos->toDoPriorities, &toDos->toDoDueDates }) {
                for (qsizetype j = 0; j < texts->size(); ++j) {
                    if (!texts->at(j).isEmpty()) { // a list of empty ones keeps no block (see IndexList)
                        visit((*texts)[j]);
                    }
                }
            }
        }
    };
    QtConcurrent::blockingMap(pieceNumbers, [&](int piece) {
        QSet<IndexText> seenNames;
        QSet<IndexText> seenFolded;
        QSet<IndexText> seenTexts;
        Firsts& mine = firsts[piece];
        const auto first = [](auto& seen, auto& text, auto& list) {
            if (!seen.contains(text)) {
                seen.insert(text);
                list.append(&text);
            }
        };
        eachIn(piece, [&](qsizetype, dObject& entry, ssObject& record) {
            first(seenNames, entry.cName, mine.names);
            first(seenNames, entry.tName, mine.names);
            if (!record.foldedText.isEmpty()) {
                first(seenFolded, record.foldedText, mine.folded);
            }
            eachToDoText(entry, [&](IndexText& text) { first(seenTexts, text, mine.toDoTexts); });
        });
    });
    for (const Firsts& piece : std::as_const(firsts)) {
        for (IndexText* name : piece.names) {
            m_names.add(*name);
        }
        for (IndexText* folded : piece.folded) {
            m_sharedTexts.share(*folded);
        }
        for (IndexText* text : piece.toDoTexts) {
            m_sharedTexts.share(*text);
        }
    }
    QtConcurrent::blockingMap(pieceNumbers, [&](int piece) {
        eachIn(piece, [&](qsizetype i, dObject& entry, ssObject& record) {
            (*names)[i] = { m_names.idOf(entry.cName).value_or(0), m_names.idOf(entry.tName).value_or(0) };
            m_sharedTexts.takeHeld(record.foldedText);
            eachToDoText(entry, [&](IndexText& text) { m_sharedTexts.takeHeld(text); });
        });
    });
}

QList<IndexKey> IndexingArrays::storedKeys(const QList<Item>& items)
{
    QList<std::pair<quint32, quint32>> names(items.size());
    if (items.size() >= kParallelShare) {
        shareInParallel(items, &names);
    } else {
        for (qsizetype i = 0; i < items.size(); ++i) {
            names[i] = shareTexts(*items.at(i).first, *items.at(i).second);
        }
    }
    if (const QList<quint32> moved = m_names.rank(); !moved.isEmpty()) {
        for (IndexKey& key : m_keys) {
            key.category = moved.at(key.category);
            key.title = moved.at(key.title);
        }
    }
    QList<IndexKey> keys(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        keys[i] = { items.at(i).first->Status, m_names.rankOf(names.at(i).first), m_names.rankOf(names.at(i).second) };
    }
    return keys;
}

namespace {

// A path's hash as its case-folded text's, folded into a room of the
// thread's own.
size_t pathHash(const IndexText& path)
{
    thread_local QString room;
    room.resize(0);
    path.appendCaseFolded(&room);
    return qHash(room);
}

using PathSlot = std::pair<size_t, const dObject*>;

bool hashBefore(const PathSlot& a, const PathSlot& b)
{
    return a.first < b.first;
}

// Equal hashes in the order of their entries' addresses: one place for each.
bool slotBefore(const PathSlot& a, const PathSlot& b)
{
    return a.first != b.first ? a.first < b.first : std::less<const dObject*>()(a.second, b.second);
}

} // namespace

void IndexingArrays::hashInsert(const dObjectPtr& entry, const IndexText& path)
{
    const PathSlot slot { pathHash(path), entry.get() };
    m_byPath.insert(std::upper_bound(m_byPath.cbegin(), m_byPath.cend(), slot, slotBefore) - m_byPath.cbegin(), slot);
}

template <typename Visit> void IndexingArrays::forEachWithPath(const QString& folded, Visit visit) const
{
    const auto [from, to]
        = std::equal_range(m_byPath.cbegin(), m_byPath.cend(), PathSlot { qHash(folded), nullptr }, hashBefore);
    for (auto it = from; it != to; ++it) {
        const int position = positionOf(it->second);
        // Another path of the same hash is passed by.
        if (position >= 0 && m_d.at(position)->Path.toCaseFolded() == folded) {
            visit(position);
        }
    }
}

int IndexingArrays::insert(const dObjectPtr& entry, const ssObjectPtr& record)
{
    Q_ASSERT(sameBlock(entry, record));
    const IndexKey key = storedKeys({ Item { entry, record } }).first();
    const int place = insertionPlace(key);
    m_keys.insert(place, key);
    m_status.insert(place, entry->Status);
    m_d.insert(place, entry);
    m_s.insert(place, record.get());
    hashInsert(entry, entry->Path);
    return place;
}

void IndexingArrays::insertMany(const QList<Item>& items)
{
    if (items.isEmpty()) {
        return;
    }
    Q_ASSERT(
        std::all_of(items.cbegin(), items.cend(), [](const Item& item) { return sameBlock(item.first, item.second); }));
    // Replay the one-at-a-time placement without moving anything: among equal
    // keys the later entry goes first (rank 0, latest first), entries already
    // present keep their order after them (rank 1), and the end-of-arrays tie
    // rule puts its entry after all of them (rank 2).
    struct Row
    {
        IndexKey key;
        int rank;
        qsizetype order;
        dObjectPtr d;
        ssObject* s;
    };
    QList<Row> present;
    QList<Row> added;
    present.reserve(size());
    added.reserve(items.size());
    QHash<int, int> groupSize;
    QHash<int, IndexKey> loneKey; // key of a group's first entry
    int highestStatus = std::numeric_limits<int>::min();
    // First, as it may move the ranks the stored keys hold.
    const QList<IndexKey> keysAdded = storedKeys(items);
    for (int i = 0; i < size(); ++i) {
        present.append(Row { m_keys.at(i), 1, i, m_d.at(i), m_s.at(i) });
        if (groupSize[m_status.at(i)]++ == 0) {
            loneKey.insert(m_status.at(i), m_keys.at(i));
        }
        highestStatus = std::max(highestStatus, m_status.at(i));
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& [entry, record] = items.at(i);
        const IndexKey& key = keysAdded.at(i);
        int& count = groupSize[key.status];
        const bool afterLone = count == 1 && highestStatus <= key.status && loneKey.value(key.status) == key;
        if (count++ == 0) {
            loneKey.insert(key.status, key);
        }
        highestStatus = std::max(highestStatus, key.status);
        added.append(Row { key, afterLone ? 2 : 0, afterLone ? i : -i, entry, record.get() });
    }
    const auto before = [](const Row& a, const Row& b) {
        if (const int byKey = IndexKey::compare(a.key, b.key); byKey != 0) {
            return byKey < 0;
        }
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    };
    // The entries present are in this order already, and no two rows compare
    // equal, so merging the sorted new rows in equals sorting everything.
    std::sort(added.begin(), added.end(), before);
    QList<Row> rows(present.size() + added.size());
    m_rowsMerged += rows.size();
    std::merge(std::make_move_iterator(present.begin()),
               std::make_move_iterator(present.end()),
               std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()),
               rows.begin(),
               before);
    QList<IndexKey> keys;
    QList<dObjectPtr> d;
    QList<ssObject*> s;
    keys.reserve(withRoom(rows.size()));
    d.reserve(withRoom(rows.size()));
    s.reserve(withRoom(rows.size()));
    for (Row& row : rows) {
        keys.append(row.key);
        d.append(std::move(row.d));
        s.append(row.s);
    }
    // Folding many paths for the lookup is spread over the cores.
    // Each piece fills its own slots: a mapped reduce would gather the
    // hashes one at a time under a lock.
    QList<size_t> folded(items.size());
    const auto foldPaths = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            folded[i] = pathHash(items.at(i).first->Path);
        }
    };
    if (items.size() >= kParallelFold) {
        const qsizetype pieces = std::min<qsizetype>(items.size() / kParallelFold + 1,
                                                     qsizetype(QThreadPool::globalInstance()->maxThreadCount()) * 4);
        QList<qsizetype> pieceNumbers(pieces);
        std::iota(pieceNumbers.begin(), pieceNumbers.end(), 0);
        QtConcurrent::blockingMap(pieceNumbers, [&](qsizetype piece) {
            foldPaths(items.size() * piece / pieces, items.size() * (piece + 1) / pieces);
        });
    } else {
        foldPaths(0, items.size());
    }
    rebuildFrom(keys, d, s, true);
    QList<PathSlot> fresh(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        fresh[i] = { folded.at(i), items.at(i).first.get() };
    }
    std::sort(fresh.begin(), fresh.end(), slotBefore);
    QList<PathSlot> merged;
    merged.reserve(withRoom(m_byPath.size() + fresh.size()));
    std::merge(
        m_byPath.cbegin(), m_byPath.cend(), fresh.cbegin(), fresh.cend(), std::back_inserter(merged), slotBefore);
    m_byPath = std::move(merged);
}

void IndexingArrays::rebuildFrom(const QList<IndexKey>& keys,
                                 const QList<dObjectPtr>& d,
                                 const QList<ssObject*>& s,
                                 bool keepLookup)
{
    m_keys = keys;
    m_d = d;
    m_s = s;
    m_status.clear();
    m_status.reserve(withRoom(d.size()));
    for (const dObjectPtr& entry : d) {
        m_status.append(entry->Status);
    }
    if (keepLookup) {
        return;
    }
    m_byPath.clear();
    m_byPath.reserve(withRoom(d.size()));
    for (const dObjectPtr& entry : d) {
        m_byPath.append({ pathHash(entry->Path), entry.get() });
    }
    std::sort(m_byPath.begin(), m_byPath.end(), slotBefore);
}

void IndexingArrays::removeAt(int position)
{
    const PathSlot slot { pathHash(m_d.at(position)->Path), m_d.at(position).get() };
    const auto [from, to] = std::equal_range(m_byPath.cbegin(), m_byPath.cend(), slot, slotBefore);
    m_byPath.remove(from - m_byPath.cbegin(), to - from);
    m_keys.removeAt(position);
    m_status.removeAt(position);
    m_d.removeAt(position);
    m_s.removeAt(position);
}

void IndexingArrays::removeMany(QList<int> positions)
{
    if (positions.isEmpty()) {
        return;
    }
    std::sort(positions.begin(), positions.end());
    QList<IndexKey> keys;
    QList<dObjectPtr> d;
    QList<ssObject*> s;
    const int kept = size() - int(positions.size());
    keys.reserve(withRoom(kept));
    d.reserve(withRoom(kept));
    s.reserve(withRoom(kept));
    qsizetype next = 0;
    for (int i = 0; i < size(); ++i) {
        if (next < positions.size() && positions.at(next) == i) {
            ++next;
            continue;
        }
        keys.append(m_keys.at(i));
        d.append(m_d.at(i));
        s.append(m_s.at(i));
    }
    rebuildFrom(keys, d, s);
}

void IndexingArrays::clear()
{
    m_keys.clear();
    m_status.clear();
    m_d.clear();
    m_s.clear();
    m_byPath.clear();
    m_names.clear();
    m_sharedTexts.clear();
}

void IndexingArrays::sortByKey()
{
    QList<int> order(size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return m_keys.at(a) < m_keys.at(b); });
    QList<IndexKey> keys;
    QList<dObjectPtr> d;
    QList<ssObject*> s;
    keys.reserve(withRoom(order.size()));
    d.reserve(withRoom(order.size()));
    s.reserve(withRoom(order.size()));
    for (int i : order) {
        keys.append(m_keys.at(i));
        d.append(m_d.at(i));
        s.append(m_s.at(i));
    }
    rebuildFrom(keys, d, s);
}

QStringList IndexingArrays::pathsList() const
{
    QStringList paths;
    paths.reserve(m_d.size());
    for (const dObjectPtr& entry : m_d) {
        paths.append(entry->Path);
    }
    return paths;
}

int IndexingArrays::positionOf(const dObject* entry) const
{
    if (!entry) {
        return -1;
    }
    if (const std::optional<IndexKey> key = keyOf(*entry)) {
        const auto [from, to] = std::equal_range(m_keys.cbegin(), m_keys.cend(), *key);
        for (auto it = from; it != to; ++it) {
            const int position = int(it - m_keys.cbegin());
            if (m_d.at(position).get() == entry) {
                return position;
            }
        }
    }
    // The entry's names changed after it was placed; find it the slow way.
    for (int i = 0; i < size(); ++i) {
        if (m_d.at(i).get() == entry) {
            return i;
        }
    }
    return -1;
}

int IndexingArrays::pathIndex(const QString& path) const
{
    int best = -1;
    forEachWithPath(path.toCaseFolded(), [&](int position) {
        if (best < 0 || position < best) {
            best = position;
        }
    });
    return best;
}

int IndexingArrays::pathCount(const QString& path) const
{
    int count = 0;
    forEachWithPath(path.toCaseFolded(), [&](int) { ++count; });
    return count;
}

namespace {

template <typename Less> std::pair<int, int> rangeWhere(const QList<IndexKey>& keys, const IndexKey& probe, Less less)
{
    const auto [from, to] = std::equal_range(keys.cbegin(), keys.cend(), probe, less);
    if (from == to) {
        return { -1, -1 };
    }
    return { int(from - keys.cbegin()), int(to - keys.cbegin()) - 1 };
}

} // namespace

std::pair<int, int> IndexingArrays::statusRange(int status) const
{
    const auto from = std::lower_bound(m_status.cbegin(), m_status.cend(), status);
    const auto to = std::upper_bound(m_status.cbegin(), m_status.cend(), status);
    if (from == to) {
        return { -1, -1 };
    }
    return { int(from - m_status.cbegin()), int(to - m_status.cbegin()) - 1 };
}

std::pair<int, int> IndexingArrays::categoryRange(int status, const QString& category) const
{
    // A name no key holds has no entries.
    const std::optional<quint32> rank = m_names.rankOfFolded(category.toCaseFolded());
    if (!rank) {
        return { -1, -1 };
    }
    return rangeWhere(m_keys, IndexKey { status, *rank, 0 }, [](const IndexKey& a, const IndexKey& b) {
        return IndexKey::compareCategory(a, b) < 0;
    });
}

std::pair<int, int> IndexingArrays::keyRange(int status, const QString& category, const QString& title) const
{
    const std::optional<quint32> categoryRank = m_names.rankOfFolded(category.toCaseFolded());
    const std::optional<quint32> titleRank = m_names.rankOfFolded(title.toCaseFolded());
    if (!categoryRank || !titleRank) {
        return { -1, -1 };
    }
    return rangeWhere(m_keys, IndexKey { status, *categoryRank, *titleRank }, [](const IndexKey& a, const IndexKey& b) {
        return IndexKey::compare(a, b) < 0;
    });
}

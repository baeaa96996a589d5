#include "core/index/IndexingArrays.h"

#include "core/index/BatchSlices.h"

#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>

namespace {

// Fewer entries than this a slice are shared on one core.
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

// Texts are shared in parts split by their hash: equal texts fall in one
// part, so each part finds the first of each of its values on its own (a
// part a core) in the batch's order, and no part waits for another. Names
// and pooled texts have parts of their own.
constexpr int kShareParts = 64;
constexpr int kNameParts = 0;
constexpr int kTextParts = kShareParts;
constexpr int kAllParts = 2 * kShareParts;

// How far ahead a walk over the entries asks for their memory: each lies in
// a block of its own.
constexpr qsizetype kReadAhead = 8;

// A text to share: its hash, a number (what it stands for depends on the
// table or list holding it) and where it lies.
struct ShareSlot
{
    quint32 hash = 0;
    quint32 number = 0;
    IndexText* text = nullptr;
};

int partOf(quint32 hash)
{
    // The top bits: a table probes by the low ones.
    return int(hash >> 26) % kShareParts;
}

// A name's reference while sharing: the id of a name known from before
// (marked), or the place of its slice's first name of its value.
constexpr quint32 kKnownId = 0x80000000u;

// The first text of each value met, found by hash: open addressing on the
// hashes kept, so a probe reads a text only when its hash matches.
class FirstTexts
{
public:
    // Room for about expected values from the start: a table grown step by
    // step on every core left its smaller steps behind as holes that the
    // process kept resident after the load.
    explicit FirstTexts(qsizetype expected = 0)
    {
        qsizetype size = 256;
        while (size < 2 * expected) {
            size *= 2;
        }
        m_slots.resize(size);
    }

    // The first slot met with a text equal to slot's; null when slot's is
    // the first, which is then kept.
    const ShareSlot* firstOrKeep(const ShareSlot& slot)
    {
        if ((m_used + 1) * 2 > m_slots.size()) {
            grow();
        }
        const qsizetype mask = m_slots.size() - 1;
        for (qsizetype at = slot.hash & mask;; at = (at + 1) & mask) {
            ShareSlot& held = m_slots[at];
            if (!held.text) {
                held = slot;
                ++m_used;
                return nullptr;
            }
            if (held.hash == slot.hash && *held.text == *slot.text) {
                return &held;
            }
        }
    }

private:
    void grow()
    {
        const QList<ShareSlot> old
            = std::exchange(m_slots, QList<ShareSlot>(std::max<qsizetype>(256, m_slots.size() * 2)));
        const qsizetype mask = m_slots.size() - 1;
        for (const ShareSlot& slot : old) {
            if (slot.text) {
                qsizetype at = slot.hash & mask;
                while (m_slots.at(at).text) {
                    at = (at + 1) & mask;
                }
                m_slots[at] = slot;
            }
        }
    }

    QList<ShareSlot> m_slots;
    qsizetype m_used = 0;
};

// What a slice of the batch holds: the first of each value among its
// entries' names (numbered by their place in the batch, two an entry) and
// pooled texts, in order, every later one in the slice already taking the
// first's block; which of them the batch had before (the text to take
// instead, from the parts); and the firsts by part (the places in names or
// texts of part p's are byPart[starts[p]] up to byPart[starts[p + 1]]).
struct SliceFirsts
{
    QList<ShareSlot> names;
    QList<ShareSlot> texts;
    QList<const IndexText*> nameTakes;
    QList<const IndexText*> textTakes;
    QList<quint32> nameIds;
    QList<quint32> byPart;
    std::array<qsizetype, kAllParts + 1> starts {};

    void sortByPart()
    {
        for (const ShareSlot& name : std::as_const(names)) {
            ++starts[size_t(kNameParts + partOf(name.hash) + 1)];
        }
        for (const ShareSlot& text : std::as_const(texts)) {
            ++starts[size_t(kTextParts + partOf(text.hash) + 1)];
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        byPart.resize(names.size() + texts.size());
        std::array<qsizetype, kAllParts> next {};
        std::copy(starts.cbegin(), starts.cend() - 1, next.begin());
        for (qsizetype k = 0; k < names.size(); ++k) {
            byPart[next[size_t(kNameParts + partOf(names.at(k).hash))]++] = quint32(k);
        }
        for (qsizetype k = 0; k < texts.size(); ++k) {
            byPart[next[size_t(kTextParts + partOf(texts.at(k).hash))]++] = quint32(k);
        }
        nameTakes.resize(names.size());
        textTakes.resize(texts.size());
    }
};

// Each pooled text of an entry: its record's folded names and its to-dos'
// priorities and due days.
template <typename Visit> void eachPooledText(dObject& entry, ssObject& record, Visit visit)
{
    if (!record.foldedText.isEmpty()) {
        visit(record.foldedText);
    }
    // The lists are the entry's own, or the shared empty ones (no loop).
    if (IndexToDoLists* toDos = entry.toDos.get()) {
        for (IndexTextList* list : { &toDos->toDoPriorities, &toDos->toDoDueDates }) {
            for (qsizetype j = 0; j < list->size(); ++j) {
                if (!list->at(j).isEmpty()) { // a list of empty ones keeps no block (see IndexList)
                    visit((*list)[j]);
                }
            }
        }
    }
}

} // namespace

void IndexingArrays::shareInParallel(const QList<Item>& items, QList<IndexKey>* unranked, QList<size_t>* pathHashes)
{
    // Sharing looks up every text of every entry, which on one core was the
    // longest step of a load. First each slice of the batch (on every core)
    // finds the first of each value among its own entries, whose later ones
    // take its block at once, and folds the paths. Then each part finds,
    // among the slices' firsts of its values, slice after slice, the first
    // of each value in the batch, as one entry after another would find it
    // (on every core again); only these few are added here. Last each slice
    // gives the entries whose first was not the batch's the batch's block.
    const qsizetype count = items.size();
    Q_ASSERT(count < qsizetype(kKnownId / 2));
    QList<SliceFirsts> firsts(BatchSlices::count(count, kParallelShare));
    // Raw, as every core writes its own places.
    SliceFirsts* slices = firsts.data();
    IndexKey* keys = unranked->data();
    size_t* paths = pathHashes->data();
    const bool namesHeld = !m_names.folded().isEmpty();
    const bool textsHeld = m_sharedTexts.size() > 0;
    const auto eachEntry = [&](qsizetype from, qsizetype to, auto visit) {
        for (qsizetype i = from; i < to; ++i) {
            if (i + kReadAhead < to) {
                __builtin_prefetch(items.at(i + kReadAhead).first.get());
                __builtin_prefetch(items.at(i + kReadAhead).second.get());
            }
            visit(i, *items.at(i).first, *items.at(i).second);
        }
    };
    BatchSlices::run(count, kParallelShare, [&](int slice, qsizetype from, qsizetype to) {
        SliceFirsts& mine = slices[slice];
        FirstTexts names;
        // Most entries bring a pooled text of their own (their folded
        // names), few a name.
        FirstTexts texts(to - from);
        mine.names.reserve((to - from) / 4);
        mine.texts.reserve(to - from);
        const auto name = [&](IndexText& text, qsizetype order) -> quint32 {
            if (namesHeld) {
                if (const std::optional<quint32> id = m_names.idOf(text)) {
                    return *id | kKnownId;
                }
            }
            const ShareSlot slot { quint32(qHash(text, 0)), quint32(mine.names.size()), &text };
            if (const ShareSlot* first = names.firstOrKeep(slot)) {
                text = *first->text;
                return first->number;
            }
            mine.names.append({ slot.hash, quint32(order), &text });
            return slot.number;
        };
        eachEntry(from, to, [&](qsizetype i, dObject& entry, ssObject& record) {
            paths[i] = pathHash(entry.Path);
            keys[i] = { entry.Status, name(entry.cName, 2 * i), name(entry.tName, 2 * i + 1) };
            eachPooledText(entry, record, [&](IndexText& text) {
                if (textsHeld && m_sharedTexts.takeHeld(text)) {
                    return;
                }
                const ShareSlot slot { quint32(qHash(text, 0)), 0, &text };
                if (const ShareSlot* first = texts.firstOrKeep(slot)) {
                    text = *first->text;
                } else {
                    mine.texts.append(slot);
                }
            });
        });
        mine.sortByPart();
    });
    // The parts: a slice's first that the batch had before takes the
    // batch's first.
    QList<QList<ShareSlot>> newNames(kShareParts);
    QList<QList<IndexText*>> newTexts(kShareParts);
    QList<ShareSlot>* namesOfPart = newNames.data();
    QList<IndexText*>* textsOfPart = newTexts.data();
    QList<int> partNumbers(kAllParts);
    std::iota(partNumbers.begin(), partNumbers.end(), 0);
    QtConcurrent::blockingMap(partNumbers, [&](int part) {
        FirstTexts batchFirsts;
        for (qsizetype p = 0; p < firsts.size(); ++p) {
            SliceFirsts& slice = slices[p];
            const bool ofNames = part < kTextParts;
            const QList<ShareSlot>& found = ofNames ? slice.names : slice.texts;
            const IndexText** takes = ofNames ? slice.nameTakes.data() : slice.textTakes.data();
            for (qsizetype at = slice.starts.at(part); at < slice.starts.at(part + 1); ++at) {
                const quint32 k = slice.byPart.at(at);
                if (const ShareSlot* first = batchFirsts.firstOrKeep(found.at(k))) {
                    takes[k] = first->text;
                } else if (ofNames) {
                    namesOfPart[part - kNameParts].append(found.at(k));
                } else {
                    textsOfPart[part - kTextParts].append(found.at(k).text);
                }
            }
        }
    });
    // The new texts are pooled on another core while the new names are
    // added here, in the batch's order, so that they take their ids as one
    // entry after another would give them.
    QFuture<void> pooled = QtConcurrent::run([&] {
        qsizetype more = 0;
        for (const QList<IndexText*>& part : std::as_const(newTexts)) {
            more += part.size();
        }
        m_sharedTexts.reserve(more);
        for (const QList<IndexText*>& part : std::as_const(newTexts)) {
            for (IndexText* text : part) {
                m_sharedTexts.share(*text);
            }
        }
    });
    QList<ShareSlot> added;
    for (const QList<ShareSlot>& part : std::as_const(newNames)) {
        added.append(part);
    }
    std::sort(added.begin(), added.end(), [](const ShareSlot& a, const ShareSlot& b) { return a.number < b.number; });
    QHash<const IndexText*, quint32> idOfFirst;
    idOfFirst.reserve(added.size());
    for (const ShareSlot& first : std::as_const(added)) {
        idOfFirst.insert(first.text, m_names.add(*first.text));
    }
    for (SliceFirsts& slice : firsts) {
        slice.nameIds.resize(slice.names.size());
        for (qsizetype k = 0; k < slice.names.size(); ++k) {
            const IndexText* take = slice.nameTakes.at(k);
            slice.nameIds[k] = idOfFirst.value(take ? take : slice.names.at(k).text);
        }
    }
    // Each slice's entries: the ids of their names, and the batch's blocks
    // where their slice's firsts were not the batch's.
    BatchSlices::run(count, kParallelShare, [&](int slice, qsizetype from, qsizetype to) {
        const SliceFirsts& mine = slices[slice];
        const auto idOf = [&](quint32& ref) {
            if ((ref & kKnownId) != 0) {
                ref &= ~kKnownId;
                return static_cast<const IndexText*>(nullptr);
            }
            const IndexText* take = mine.nameTakes.at(ref);
            ref = mine.nameIds.at(ref);
            return take;
        };
        QHash<const void*, const IndexText*> textTakes; // a first's block -> the batch's first
        for (qsizetype k = 0; k < mine.texts.size(); ++k) {
            // A packed text has no block: equal ones are alike already.
            const void* block = mine.texts.at(k).text->heapBlock();
            if (const IndexText* take = mine.textTakes.at(k); take && block) {
                textTakes.insert(block, take);
            }
        }
        for (qsizetype i = from; i < to; ++i) {
            IndexKey& key = keys[i];
            const IndexText* category = idOf(key.category);
            const IndexText* title = idOf(key.title);
            if (category || title) {
                dObject& entry = *items.at(i).first;
                if (category) {
                    entry.cName = *category;
                }
                if (title) {
                    entry.tName = *title;
                }
            }
        }
        if (!textTakes.isEmpty()) {
            eachEntry(from, to, [&](qsizetype, dObject& entry, ssObject& record) {
                eachPooledText(entry, record, [&](IndexText& text) {
                    if (const auto take = textTakes.constFind(text.heapBlock()); take != textTakes.cend()) {
                        text = **take;
                    }
                });
            });
        }
    });
    pooled.waitForFinished();
}

QList<IndexKey> IndexingArrays::storedKeys(const QList<Item>& items, QList<size_t>* pathHashes)
{
    // The names' ids first, their ranks once every name is in.
    QList<IndexKey> keys(items.size());
    if (items.size() >= kParallelShare) {
        shareInParallel(items, &keys, pathHashes);
    } else {
        for (qsizetype i = 0; i < items.size(); ++i) {
            const auto [category, title] = shareTexts(*items.at(i).first, *items.at(i).second);
            keys[i] = { items.at(i).first->Status, category, title };
            if (pathHashes) {
                (*pathHashes)[i] = pathHash(items.at(i).first->Path);
            }
        }
    }
    if (const QList<quint32> moved = m_names.rank(); !moved.isEmpty()) {
        for (IndexKey& key : m_keys) {
            key.category = moved.at(key.category);
            key.title = moved.at(key.title);
        }
    }
    for (IndexKey& key : keys) {
        key.category = m_names.rankOf(key.category);
        key.title = m_names.rankOf(key.title);
    }
    return keys;
}

namespace {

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

namespace {

// Where an added entry goes, as one number of two words: its key, then among
// equal keys the later entry first, except that the end-of-arrays tie puts
// its entry after all others of its key. The entries present go between the
// two, in their order.
struct AddedPlace
{
    quint64 high = 0; // status, category
    quint64 low = 0; // title, tie

    friend bool operator<(const AddedPlace& a, const AddedPlace& b)
    {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    }
};

// The tie's top bit: after the entries present of the key. Below it, the
// batch's index counted down, for the entries before them.
constexpr quint32 kAfterPresent = 0x80000000u;

AddedPlace addedPlace(const IndexKey& key, qsizetype index, bool afterPresent)
{
    const quint32 tie = afterPresent ? kAfterPresent | quint32(index) : kAfterPresent - 1 - quint32(index);
    return { (quint64(quint32(key.status) ^ 0x80000000u) << 32) | key.category, (quint64(key.title) << 32) | tie };
}

bool beforePresent(const AddedPlace& place)
{
    return (quint32(place.low) & kAfterPresent) == 0;
}

qsizetype indexOf(const AddedPlace& place)
{
    const quint32 tie = quint32(place.low);
    return (tie & kAfterPresent) != 0 ? qsizetype(tie & ~kAfterPresent) : qsizetype(kAfterPresent - 1 - tie);
}

// Per status: how many entries its group holds and its first entry's key.
// The usual statuses are counted in place, any other in a hash.
class StatusGroups
{
public:
    struct Group
    {
        int size = 0;
        IndexKey first;
    };
    Group& operator[](int status)
    {
        return status >= 0 && status < int(m_usual.size()) ? m_usual[size_t(status)] : m_other[status];
    }

private:
    std::array<Group, 4> m_usual;
    QHash<int, Group> m_other;
};

} // namespace

void IndexingArrays::insertMany(const QList<Item>& items)
{
    if (items.isEmpty()) {
        return;
    }
    Q_ASSERT(
        std::all_of(items.cbegin(), items.cend(), [](const Item& item) { return sameBlock(item.first, item.second); }));
    Q_ASSERT(items.size() < qsizetype(kAfterPresent));
    // First, as it may move the ranks the stored keys hold.
    QList<size_t> pathHashes(items.size());
    const QList<IndexKey> keysAdded = storedKeys(items, &pathHashes);
    const auto withNewPaths = [&] {
        QList<PathSlot> fresh(items.size());
        for (qsizetype i = 0; i < items.size(); ++i) {
            fresh[i] = { pathHashes.at(i), items.at(i).first.get() };
        }
        std::sort(fresh.begin(), fresh.end(), slotBefore);
        QList<PathSlot> merged;
        merged.reserve(withRoom(m_byPath.size() + fresh.size()));
        std::merge(
            m_byPath.cbegin(), m_byPath.cend(), fresh.cbegin(), fresh.cend(), std::back_inserter(merged), slotBefore);
        return merged;
    };
    // A large batch's paths go into the lookup on another core meanwhile
    // (a small one's here, leaving the pool alone).
    const bool pathsBeside = items.size() >= kParallelShare;
    QFuture<QList<PathSlot>> byPath;
    if (pathsBeside) {
        byPath = QtConcurrent::run(withNewPaths);
    }
    // Replay the one-at-a-time placement without moving anything: among equal
    // keys the later entry goes first, entries already present keep their
    // order after them, and the end-of-arrays tie rule puts its entry after
    // all of them. The entries present lie in status order.
    StatusGroups groups;
    int highestStatus = std::numeric_limits<int>::min();
    for (auto at = m_status.cbegin(); at != m_status.cend();) {
        const auto end = std::upper_bound(at, m_status.cend(), *at);
        groups[*at] = { int(end - at), m_keys.at(at - m_status.cbegin()) };
        highestStatus = *at;
        at = end;
    }
    QList<AddedPlace> places(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const IndexKey& key = keysAdded.at(i);
        StatusGroups::Group& group = groups[key.status];
        const bool afterLone = group.size == 1 && highestStatus <= key.status && group.first == key;
        if (group.size++ == 0) {
            group.first = key;
        }
        highestStatus = std::max(highestStatus, key.status);
        places[i] = addedPlace(key, i, afterLone);
    }
    std::sort(places.begin(), places.end());
    // The entries present are in order already: the sorted new ones are
    // merged in, each row's source first (present ones by their position,
    // added ones after them), then the arrays filled from them on every core.
    const qsizetype present = size();
    const qsizetype total = present + items.size();
    m_rowsMerged += total;
    QList<qsizetype> sources;
    sources.reserve(total);
    qsizetype next = 0;
    for (const AddedPlace& place : std::as_const(places)) {
        const qsizetype i = indexOf(place);
        const IndexKey& key = keysAdded.at(i);
        while (next < present && (m_keys.at(next) < key || (m_keys.at(next) == key && !beforePresent(place)))) {
            sources.append(next++);
        }
        sources.append(present + i);
    }
    while (next < present) {
        sources.append(next++);
    }
    QList<IndexKey> keys;
    QList<dObjectPtr> d;
    QList<ssObject*> s;
    keys.reserve(withRoom(total));
    d.reserve(withRoom(total));
    s.reserve(withRoom(total));
    keys.resize(total);
    d.resize(total);
    s.resize(total);
    IndexKey* keyAt = keys.data();
    dObjectPtr* entryAt = d.data();
    ssObject** recordAt = s.data();
    BatchSlices::run(total, kParallelShare, [&](int, qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            const qsizetype source = sources.at(k);
            if (source < present) {
                keyAt[k] = m_keys.at(source);
                entryAt[k] = m_d.at(source);
                recordAt[k] = m_s.at(source);
            } else {
                const Item& item = items.at(source - present);
                keyAt[k] = keysAdded.at(source - present);
                entryAt[k] = item.first;
                recordAt[k] = item.second.get();
            }
        }
    });
    rebuildFrom(keys, d, s, true);
    m_byPath = pathsBeside ? byPath.result() : withNewPaths();
}

void IndexingArrays::rebuildFrom(const QList<IndexKey>& keys,
                                 const QList<dObjectPtr>& d,
                                 const QList<ssObject*>& s,
                                 bool keepLookup)
{
    m_keys = keys;
    m_d = d;
    m_s = s;
    // A key holds its entry's status (an entry's status is set once, when
    // built), so the status list is read off the keys.
    m_status.clear();
    m_status.reserve(withRoom(keys.size()));
    for (const IndexKey& key : keys) {
        m_status.append(key.status);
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

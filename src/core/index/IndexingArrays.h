#pragma once

#include "core/index/IndexKey.h"
#include "core/index/TextPool.h"
#include "core/index/dObject.h"
#include "core/index/ssObject.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

// The shown entries of the index in parallel arrays, ordered by the tuple key
// (status, category, title). Position i of every array belongs to one note.
//
// Placing a single entry is a binary search. Among equal keys a new entry goes
// before the ones already there, except that the second entry of a status group
// that stands alone at the very end of the arrays goes after the first; a bulk
// insert reproduces exactly the order that inserting one at a time would give.
class IndexingArrays
{
public:
    using Item = std::pair<dObjectPtr, ssObjectPtr>;

    int size() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    const QList<IndexKey>& sctIndex() const { return m_keys; }
    const QList<int>& statusList() const { return m_status; }
    const QList<dObjectPtr>& dList() const { return m_d; }
    // The records, each kept alive by its entry in dList() (one block holds
    // the two, see IndexEntryBlock), so the array holds no count of its own.
    const QList<ssObject*>& sList() const { return m_s; }
    // The shown entries' paths, in order: made when asked, as the entries
    // hold them (an entry's path stays as it was filed).
    QStringList pathsList() const;

    // The case-folded names the keys rank.
    const IndexKeyNames& keyNames() const { return m_names; }

    // Where insert() would put an entry with this key.
    int insertionPlace(const IndexKey& key) const;
    // The record must be in its entry's block (IndexEntryBlock::make).
    int insert(const dObjectPtr& entry, const ssObjectPtr& record);
    // Inserts many entries in one sort; the result equals inserting them one by
    // one in the given order.
    void insertMany(const QList<Item>& items);
    // Rows the bulk inserts have walked so far (entries present plus added), so
    // that tests and benchmarks can see what loading costs.
    qsizetype rowsMerged() const { return m_rowsMerged; }

    void removeAt(int position);
    // Removes the given positions (any order, no duplicates) in one pass.
    void removeMany(QList<int> positions);
    void clear();

    // Stable re-sort by key; equal keys keep their relative order.
    void sortByKey();

    // First position holding the path (case ignored), -1 when none.
    int pathIndex(const QString& path) const;
    // How many shown entries hold the path (case ignored).
    int pathCount(const QString& path) const;
    // Position of this very entry, -1 when it is not shown.
    int positionOf(const dObject* entry) const;

    // First and last position (inclusive) of the entries with this status, of
    // this status and category, or of the full key; {-1, -1} when none.
    std::pair<int, int> statusRange(int status) const;
    std::pair<int, int> categoryRange(int status, const QString& category) const;
    std::pair<int, int> keyRange(int status, const QString& category, const QString& title) const;

private:
    // Refills the positional arrays; keepLookup: the entries are those of
    // before (moved about) plus new ones the caller adds to the path lookup,
    // which does not depend on positions.
    void rebuildFrom(const QList<IndexKey>& keys,
                     const QList<dObjectPtr>& d,
                     const QList<ssObject*>& s,
                     bool keepLookup = false);
    // The keys of entries to store, their folded names shared with every
    // other entry of the same category or title; the entries' names become
    // the pool's instance of each, and so do their to-dos' priorities and due
    // days, and their records' folded names. The
    // keys already stored take the ranks that new names moved.
    // pathHashes, when given, takes the hash of each entry's folded path.
    QList<IndexKey> storedKeys(const QList<Item>& items, QList<size_t>* pathHashes = nullptr);
    std::pair<quint32, quint32> shareTexts(dObject& entry, ssObject& record);
    // What shareTexts does for each entry, the same texts pooled, on every
    // core; the keys come with the names' ids in place of their ranks.
    void shareInParallel(const QList<Item>& items, QList<IndexKey>* unranked, QList<size_t>* pathHashes);
    // The key of an entry as its names stand, when they are the names added.
    std::optional<IndexKey> keyOf(const dObject& entry) const;
    void hashInsert(const dObjectPtr& entry, const IndexText& path);
    // The shown entries whose path, as placed, folds to folded.
    template <typename Visit> void forEachWithPath(const QString& folded, Visit visit) const;

    QList<IndexKey> m_keys;
    QList<int> m_status;
    QList<dObjectPtr> m_d;
    QList<ssObject*> m_s;
    // (hash of the case-folded path, entry), sorted: a look-up compares the
    // paths of the few entries under its hash, so no folded copy of every
    // path is kept, and the pairs take 16 bytes an entry where a hash's
    // nodes took about 50.
    QList<std::pair<size_t, const dObject*>> m_byPath;
    // Category and title names, each held once, and the ranks of their
    // folded forms that the keys hold.
    IndexKeyNames m_names;
    TextPool m_sharedTexts; // the to-dos' priorities and due days, the records' folded names
    qsizetype m_rowsMerged = 0;
};

#pragma once

// Where the loaded index's memory goes: walks every entry, search record and
// list of an IndexObject and adds up the heap blocks each field holds (as
// glibc counts them: the usable size plus its header; in the index's slabs,
// the bytes asked for, aligned), a block shared by several fields or entries
// counted once, at its first holder. What the walk
// cannot reach (the lookups inside the arrays, the families) is the rest of
// what the allocator counted for the load.
#include "core/index/IndexObject.h"
#include "core/index/IndexSlabs.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QTextStream>

#include <malloc.h>
#include <utility>

namespace BenchIndexMemory {

class Tally
{
public:
    // A part's bytes, in the order the parts were first named.
    void add(const char* part, qint64 bytes)
    {
        for (auto& [name, sum] : m_parts) {
            if (name == QLatin1String(part)) {
                sum += bytes;
                return;
            }
        }
        m_parts.append({ QString::fromLatin1(part), bytes });
    }

    // A heap block of size bytes asked for, once however many hold it.
    void block(const char* part, const void* data, size_t size)
    {
        if (data && !m_seen.contains(data)) {
            m_seen.insert(data);
            add(part,
                IndexSlabs::holds(data) ? qint64((size + 7) & ~size_t(7))
                                        : qint64(malloc_usable_size(const_cast<void*>(data))) + 8);
        }
    }
    // An object made by std::make_shared (or IndexSlabs::makeShared): its
    // control block and itself in one.
    void shared(const char* part, const void* object, size_t size)
    {
        if (object && !m_seen.contains(object)) {
            m_seen.insert(object);
            add(part, IndexSlabs::holds(object) ? qint64(size + 16) : chunk(size + 16));
        }
    }
    // An index text's block (none when empty or a packed date).
    void text(const char* part, const IndexText& text) { block(part, text.heapBlock(), text.heapBlockSize()); }
    template <typename Text> void text(const char* part, const Text& text)
    {
        block(part, const_cast<Text&>(text).data_ptr().d_ptr(), 0);
    }
    // A list's block: its header and room for its capacity (QList shows no
    // pointer to the block itself).
    template <typename T> void list(const char* part, const QList<T>& list)
    {
        const void* data = list.constData();
        if (list.capacity() > 0 && !m_seen.contains(data)) {
            m_seen.insert(data);
            add(part, chunk(16 + size_t(list.capacity()) * sizeof(T)));
        }
    }
    void strings(const char* part, const QStringList& list)
    {
        this->list(part, list);
        for (const QString& one : list) {
            text(part, one);
        }
    }
    // The index's own lists and texts show their blocks.
    template <typename T> void list(const char* part, const IndexList<T>& list)
    {
        block(part, list.heapBlock(), list.heapBlockSize());
    }
    void strings(const char* part, const IndexTextList& list)
    {
        this->list(part, list);
        for (const IndexText& one : list) {
            text(part, one);
        }
    }

    // A block of size bytes as glibc's chunks round it.
    static qint64 chunk(size_t size) { return std::max<qint64>(32, qint64((size + 8 + 15) & ~size_t(15))); }

    const QList<std::pair<QString, qint64>>& parts() const { return m_parts; }
    qint64 total() const
    {
        qint64 sum = 0;
        for (const auto& part : m_parts) {
            sum += part.second;
        }
        return sum;
    }

private:
    QList<std::pair<QString, qint64>> m_parts;
    QSet<const void*> m_seen;
};

inline void walkToDos(Tally& tally, const std::shared_ptr<IndexToDoLists>& toDos)
{
    if (!toDos || toDos == IndexToDoLists::sharedEmpty()) {
        return;
    }
    tally.shared("to-do lists: the lists", toDos.get(), sizeof(IndexToDoLists));
    tally.strings("to-do lists: texts", toDos->toDoStrings);
    tally.list("to-do lists: the lists", toDos->toDoStatuses);
    tally.strings("to-do lists: ids, priorities, due dates", toDos->toDoExternalUIDs);
    tally.strings("to-do lists: ids, priorities, due dates", toDos->toDoPriorities);
    tally.strings("to-do lists: ids, priorities, due dates", toDos->toDoDueDates);
    tally.list("to-do lists: the lists", toDos->ToDoLastModDates);
}

// Whether the builder made the entry and its record in one block.
inline bool inOneBlock(const dObject& d, const ssObject& s)
{
    static const std::ptrdiff_t apart = [] {
        const IndexEntryBlock probe(IndexToDoLists::sharedEmpty());
        return reinterpret_cast<const char*>(&probe.record) - reinterpret_cast<const char*>(&probe.entry);
    }();
    return reinterpret_cast<const char*>(&s) - reinterpret_cast<const char*>(&d) == apart;
}

// The objects themselves: one block for both, or one each.
inline void walkObjects(Tally& tally, const dObject& d, const ssObject& s)
{
    if (inOneBlock(d, s)) {
        tally.shared("entry and search record (`IndexEntryBlock`): the objects, byte-pair mask inline",
                     &d,
                     sizeof(IndexEntryBlock));
        return;
    }
    tally.shared(
        "entry and search record (`IndexEntryBlock`): the objects, byte-pair mask inline", &d, sizeof(dObject));
    tally.shared(
        "entry and search record (`IndexEntryBlock`): the objects, byte-pair mask inline", &s, sizeof(ssObject));
}

inline void walkEntry(Tally& tally, const dObject& d)
{
    tally.text("entry: category, title", d.cName);
    tally.text("entry: category, title", d.tName);
    tally.text("entry: display name", d.DisplayName);
    tally.text("entry: dates", d.CreationDateNum);
    tally.text("entry: dates", d.ModDateNum);
    tally.text("entry: path", d.Path);
    for (const IndexText* other : { &d.Encrypted, &d.eState, &d.eMethod, &d.Keyword, &d.toDoState }) {
        tally.text("entry: flags, method, keyword", *other);
    }
    walkToDos(tally, d.toDos);
    if (d.sealed) {
        const SealedTexts& sealed = *d.sealed;
        tally.block("encrypted notes' stored texts", &sealed, sizeof(SealedTexts));
        for (const IndexText* text :
             { &sealed.cName, &sealed.tName, &sealed.DisplayName, &sealed.Keyword, &sealed.SearchString }) {
            tally.text("encrypted notes' stored texts", *text);
        }
        tally.strings("encrypted notes' stored texts", sealed.toDoStrings);
    }
}

// The record's own texts; the rest it reads through its entry.
inline void walkRecord(Tally& tally, const ssObject& s)
{
    tally.block("search record: folded note text and its case changes (one block)",
                s.SearchString.heapBlock(),
                s.SearchString.heapBlockSize());
    tally.text("search record: folded names (foldedText)", s.foldedText);
    tally.text("search record: attachments", s.attNames);
}

// The parts of index, with what the allocator counted for the load as the
// whole; prints a Markdown table of bytes per note.
inline void report(QTextStream& out, const IndexObject& index, qint64 allocated, qint64 fileBytes)
{
    Tally tally;
    const IndexingArrays& arrays = index.arrays();
    const qint64 notes = std::max<qint64>(1, arrays.size() + index.eDItems().size());
    const auto walk = [&](const QList<dObjectPtr>& entries, const auto& records) {
        for (qsizetype i = 0; i < entries.size() && i < records.size(); ++i) {
            walkObjects(tally, *entries.at(i), *records.at(i));
        }
        for (const dObjectPtr& d : entries) {
            walkEntry(tally, *d);
        }
        for (const auto& s : records) {
            walkRecord(tally, *s);
        }
    };
    walk(arrays.dList(), arrays.sList());
    walk(index.eDItems(), index.eSItems());
    tally.list("arrays: the sort keys (status and the ranks of two folded names)", arrays.sctIndex());
    tally.strings("arrays: folded category and title of the keys", arrays.keyNames().folded());
    tally.list("arrays: statuses", arrays.statusList());
    tally.list("arrays: entry and record pointers", arrays.dList());
    tally.list("arrays: entry and record pointers", arrays.sList());
    tally.list("hidden entries' paths, keyword list", index.ePathTexts());
    for (const IndexText& path : index.ePathTexts()) {
        tally.text("hidden entries' paths, keyword list", path);
    }
    tally.strings("hidden entries' paths, keyword list", index.keywordList());
    tally.add("the rest: path lookup, folded-name and keyword hashes, families", allocated - tally.total());

    const auto perNote = [&](qint64 bytes) { return QString::number(double(bytes) / double(notes), 'f', 0); };
    out << "| Part of the loaded index (" << notes << " notes) | Bytes a note | Share |\n|---|---:|---:|\n";
    for (const auto& [part, bytes] : tally.parts()) {
        out << "| " << part << " | " << perNote(bytes) << " | "
            << QString::number(100.0 * double(bytes) / double(std::max<qint64>(1, allocated)), 'f', 1) << " % |\n";
    }
    out << "| **allocated in all** | **" << perNote(allocated) << "** | 100 % |\n";
    out << "| (sizes: `IndexEntryBlock` " << sizeof(IndexEntryBlock) << ", of it `dObject` " << sizeof(dObject)
        << " and `ssObject` " << sizeof(ssObject) << ", of that `SearchText` " << sizeof(SearchText)
        << " with its byte-pair mask " << sizeof(BytePairMask) << ") |  |  |\n";
    out << "| the index file | " << perNote(fileBytes) << " |  |\n";
}

} // namespace BenchIndexMemory

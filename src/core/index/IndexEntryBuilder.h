#pragma once

#include "core/index/IndexSlabs.h"
#include "core/index/dObject.h"
#include "core/index/ssObject.h"

#include <QCoreApplication>

#include <utility>

class EntryTextPool;
class IndexCipher;
class NoteItem;

// A note's entry and its search record in one block: they are made, filed,
// hidden, shown and let go of together, so one allocation serves both, and
// the record reads its entry's fields where they stand.
struct IndexEntryBlock
{
    explicit IndexEntryBlock(const std::shared_ptr<IndexToDoLists>& lists = std::make_shared<IndexToDoLists>())
        : entry(lists)
        , record(&entry)
    {
    }
    IndexEntryBlock(const IndexEntryBlock&) = delete; // the record points into its own block
    IndexEntryBlock& operator=(const IndexEntryBlock&) = delete;

    // A new block's entry and record, each keeping the whole block alive; in
    // the slabs within an IndexSlabs scope.
    static std::pair<dObjectPtr, ssObjectPtr> make(const std::shared_ptr<IndexToDoLists>& lists
                                                   = std::make_shared<IndexToDoLists>())
    {
        const auto block = IndexSlabs::makeShared<IndexEntryBlock>(lists);
        return { dObjectPtr(block, &block->entry), ssObjectPtr(block, &block->record) };
    }

    dObject entry;
    ssObject record;
};

// Turns one note record into its index entry and search record. Pure work on
// copies: nothing of the index is touched, so a loader may build on a worker.
class IndexEntryBuilder
{
    Q_DECLARE_TR_FUNCTIONS(IndexEntryBuilder)

public:
    struct Built
    {
        dObjectPtr entry;
        ssObjectPtr record;
        // False for an encrypted note while the notes are locked, or whose
        // stored texts could not be decrypted: it waits among the hidden entries.
        bool shown = false;
    };

    // serial becomes the ID of both records. cipher may be null (locked).
    // Returns false, with the entry still built but hidden, when an encrypted
    // note's field cannot be decrypted. pool, when given, shares the texts
    // that many entries hold alike among the entries of one build. Within an
    // IndexSlabs scope the blocks the entry keeps as long as it lives
    // (itself, its search text, display name, path and to-do lists) lie in
    // the slabs: for a load or a rebuild, whose entries mostly go together,
    // never for one note saved, whose blocks malloc reuses as they come and go.
    static bool build(const NoteItem& note,
                      int serial,
                      const IndexCipher* cipher,
                      Built* out,
                      QString* error,
                      EntryTextPool* pool = nullptr);
    // Gives a built entry and its record another serial, as if built with it:
    // for entries built before their place among the others is known.
    static void renumber(Built& built, int serial);

    // Splits "[n]words" into n and the words; false (text unchanged) when the
    // prefix is not "[", decimal digits and "]" at the very start.
    static bool splitLengthPrefix(const QString& text, int* noteLen, QString* words);
};

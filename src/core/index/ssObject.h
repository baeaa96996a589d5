#pragma once

#include "core/index/IndexText.h"
#include "core/index/dObject.h"
#include "core/index/SearchText.h"

#include <QString>

#include <memory>

class EntryTextPool;
class ssObject;
using ssObjectPtr = std::shared_ptr<ssObject>;

// One note's search record, kept beside its entry. It holds what only the
// search keeps (the search text, the attachment names, the folded names and
// their byte pairs) and reads every other field through its entry, so each
// value is held once and the two never disagree.
class ssObject
{
public:
    // The entry must outlive the record (IndexEntryBlock holds the two in
    // one block).
    explicit ssObject(const dObject* of)
        : entry(of)
    {
    }

    const dObject* entry;
    // The byte pairs of foldedText (BytePairMask's short form), made with it.
    quint64 foldedPairs = 0;
    SearchText SearchString; // without its "[n]" prefix
    IndexText attNames;
    int noteLen = 0; // leading characters (code points) of SearchString that are the note's words
    // The entry's flag, the one field held twice: a flagged search reads it
    // for every candidate, and from here that costs no second cache line;
    // it fills what would be padding. Set with the entry's, never changed.
    bool Flag = false;

    // The other fields an unscoped search looks at (cName, tName, attNames,
    // Keyword), case-folded and joined by NUL, which no field holds; the
    // search text's own folded form is SearchString.folded(). Made again by
    // foldSearchText() whenever one of them changes. Its NULs keep it from
    // ever being a packed date: its bytes are always a block's, which the
    // search reads in place (blockBytes()) and records alike share.
    IndexText foldedText;

    // pool, when given, shares the folded names among a build's records.
    void foldSearchText(EntryTextPool* pool = nullptr);

    // The entry's fields, as the entry holds them.
    int ID() const { return entry->ID; }
    int dID() const { return entry->ID; }
    int Status() const { return entry->Status; }
    bool hasAttachments() const { return entry->hasAttachments; }
    const IndexText& Encrypted() const { return entry->Encrypted; }
    const IndexText& eState() const { return entry->eState; }
    const IndexText& Path() const { return entry->Path; }
    const IndexText& cName() const { return entry->cName; }
    const IndexText& tName() const { return entry->tName; }
    const IndexText& eMethod() const { return entry->eMethod; }
    const IndexText& Keyword() const { return entry->Keyword; }
    const IndexText& toDoState() const { return entry->toDoState; }
    const std::shared_ptr<IndexToDoLists>& toDos() const { return entry->toDos; }
    const IndexTextList& toDoStrings() const { return entry->toDoStrings(); }
    const IndexList<bool>& toDoStatuses() const { return entry->toDoStatuses(); }

    // The part of the record that a search scope word names.
    QString GetVal(const QString& word) const;
    // One text of a record or of its entry, as a scope word names it: a
    // search that has the entry at hand reads it without the record's
    // pointer.
    using TextField = const IndexText& (*)(const dObject& entry, const ssObject& record);
    // The text of the record a scope word names when it is one field as it
    // stands (title, category, attachments, keyword, encrypted), else null:
    // a search resolves its scope once and reads that field of every record.
    static TextField textField(const QString& word);
};

#pragma once

#include "core/index/IndexText.h"
#include "core/index/IndexToDoLists.h"
#include "core/index/SearchText.h"

#include <QString>

#include <memory>

class ssObject;
using ssObjectPtr = std::shared_ptr<ssObject>;

// One note's search record, kept beside its entry.
class ssObject
{
public:
    ssObject() = default;
    // Without allocating lists that toDos would replace at once.
    explicit ssObject(std::shared_ptr<IndexToDoLists> lists)
        : toDos(std::move(lists))
    {
    }

    // Numbers and flags first, texts after: no padding between them.
    int ID = 0;
    int dID = 0;
    int Status = 0;
    int noteLen = 0; // leading characters (code points) of SearchString that are the note's words
    bool Flag = false;
    bool hasAttachments = false;
    // The byte pairs of foldedText (BytePairMask's short form), made with it.
    quint64 foldedPairs = 0;
    IndexText Encrypted;
    IndexText eState;
    SearchText SearchString; // without its "[n]" prefix
    IndexText Path;
    IndexText cName;
    IndexText tName;
    IndexText eMethod;
    IndexText attNames;
    IndexText Keyword;
    IndexText toDoState;
    std::shared_ptr<IndexToDoLists> toDos = std::make_shared<IndexToDoLists>(); // the entry's own lists

    // The other fields an unscoped search looks at (cName, tName, attNames,
    // Keyword), case-folded and joined by NUL, which no field holds; the
    // search text's own folded form is SearchString.folded(). Made again by
    // foldSearchText() whenever one of them changes. Its NULs keep it from
    // ever being a packed date: its bytes are always a block's, which the
    // search reads in place (blockBytes()) and records alike share.
    IndexText foldedText;

    void foldSearchText();

    const IndexTextList& toDoStrings() const { return toDos->toDoStrings; }
    const IndexList<bool>& toDoStatuses() const { return toDos->toDoStatuses; }

    // The part of the record that a search scope word names.
    QString GetVal(const QString& word) const;
    // The text of the record a scope word names when it is one field as it
    // stands (title, category, attachments, keyword, encrypted), else null:
    // a search resolves its scope once and reads that field of every record.
    static const IndexText ssObject::*textField(const QString& word);
};

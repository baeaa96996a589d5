#pragma once

#include "core/index/IndexToDoLists.h"
#include "core/index/IndexText.h"
#include "core/index/SealedTexts.h"

#include <QString>

#include <memory>

class dObject;
class ToDoEntry;
using dObjectPtr = std::shared_ptr<dObject>;
using ToDoEntryPtr = std::shared_ptr<ToDoEntry>;

// One note's index entry: a row of the details table. A row of the to-do
// view is a ToDoEntry, a copy of the entry with its one to-do's fields, which
// only rows pay for.
class dObject
{
public:
    dObject() = default;
    // Without allocating lists that toDos would replace at once.
    explicit dObject(std::shared_ptr<IndexToDoLists> lists)
        : toDos(std::move(lists))
    {
    }

    // Numbers and flags first, texts after: the flags share one word, since
    // a hundred thousand entries pay for every byte.
    int ID = 0; // serial number given when indexed, not a position
    int Status = 0; // 0 Open, 1 Closed, 2 Other
    bool Flag = false;
    bool hasAttachments = false;

private:
    friend class ToDoEntry;
    // Whether this is a ToDoEntry, in what would be padding. A copy starts
    // unmarked and only ToDoEntry's constructors mark: a note's entry copied
    // from a row's fields never passes for a row.
    struct RowMark
    {
        RowMark() = default;
        RowMark(const RowMark&) noexcept { }
        RowMark& operator=(const RowMark&) noexcept { return *this; }
        bool set = false;
    };
    RowMark m_rowMark;

public:
    // Texts of eight bytes each (see IndexText): UTF-8 in a block that
    // copies share, the dates packed in place.
    IndexText Encrypted; // "true" or "false"
    IndexText CreationDateNum;
    IndexText cName;
    IndexText DisplayName;
    IndexText tName;
    IndexText ModDateNum;
    IndexText eState;
    IndexText Path;
    IndexText eMethod;
    IndexText Keyword;
    IndexText toDoState; // "", "1" some open, "2" all done

    // Shared with the search record and with every copy.
    std::shared_ptr<IndexToDoLists> toDos = std::make_shared<IndexToDoLists>();

    // Set only while an encrypted note's entry is shown in the clear.
    SealedTextsPtr sealed;

    IndexTextList& toDoStrings() { return toDos->toDoStrings; }
    const IndexTextList& toDoStrings() const { return toDos->toDoStrings; }
    const IndexList<bool>& toDoStatuses() const { return toDos->toDoStatuses; }
    const IndexTextList& toDoExternalUIDs() const { return toDos->toDoExternalUIDs; }
    const IndexTextList& toDoPriorities() const { return toDos->toDoPriorities; }
    const IndexTextList& toDoDueDates() const { return toDos->toDoDueDates; }
    const IndexList<double>& ToDoLastModDates() const { return toDos->ToDoLastModDates; }

    bool isEncrypted() const { return Encrypted == QLatin1StringView("true"); }

    // The to-do row this entry is; null on a note's entry.
    const ToDoEntry* asToDoEntry() const;
    ToDoEntry* asToDoEntry();

    // Every field by value, the to-do lists by reference; a to-do row's copy
    // is a to-do row.
    dObjectPtr Copy() const;
};

// The one to-do a row of the to-do view stands for, as position j of its
// note's to-do lists gives it.
struct ToDoFields
{
    IndexText toDoDisplayName;
    IndexText toDoPriority;
    IndexText toDoDueDate;
    IndexText toDoExternalUID;
    double toDoLastModDate = 0.0;
    int toDoPosition = -1; // j; -1 when the row stands for no to-do of its note
    bool toDoStatus = false; // done
};

// A row of the to-do view: its note's entry, copied, and one of its to-dos.
// The view's loops walk these, so the to-do's fields lie together at the end.
class ToDoEntry : public dObject, public ToDoFields
{
public:
    ToDoEntry() { m_rowMark.set = true; }
    ToDoEntry(const dObject& note, ToDoFields toDo)
        : dObject(note)
        , ToDoFields(std::move(toDo))
    {
        m_rowMark.set = true;
    }
    ToDoEntry(const ToDoEntry& other)
        : dObject(other)
        , ToDoFields(other)
    {
        m_rowMark.set = true;
    }
    ToDoEntry& operator=(const ToDoEntry&) = default;

    ToDoEntryPtr Copy() const { return std::make_shared<ToDoEntry>(*this); }
};

inline const ToDoEntry* dObject::asToDoEntry() const
{
    return m_rowMark.set ? static_cast<const ToDoEntry*>(this) : nullptr;
}

inline ToDoEntry* dObject::asToDoEntry()
{
    return m_rowMark.set ? static_cast<ToDoEntry*>(this) : nullptr;
}

#pragma once

#include "core/index/IndexToDoLists.h"
#include "core/index/IndexText.h"
#include "core/index/SealedTexts.h"

#include <QString>

#include <memory>

class dObject;
using dObjectPtr = std::shared_ptr<dObject>;

// One note's index entry: a row of the details table, or, with the single
// to-do fields set, one row of the to-do view.
class dObject
{
public:
    dObject() = default;
    // Without allocating lists that toDos would replace at once.
    explicit dObject(std::shared_ptr<IndexToDoLists> lists)
        : toDos(std::move(lists))
    {
    }

    // Numbers and flags first, texts after: no padding between them, since
    // a hundred thousand entries pay for every byte.
    int ID = 0; // serial number given when indexed, not a position
    int Status = 0; // 0 Open, 1 Closed, 2 Other
    bool Flag = false;
    bool toDoStatus = false;
    bool hasAttachments = false;
    // A to-do row's place among its note's to-dos; -1 on a note's entry.
    // It fills what would be padding before the double.
    int toDoPosition = -1;
    double toDoLastModDate = 0.0;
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
    IndexText toDoDisplayName;
    IndexText toDoPriority;
    IndexText toDoDueDate;
    IndexText toDoExternalUID;

    // Shared with the search record and with every copy.
    std::shared_ptr<IndexToDoLists> toDos = std::make_shared<IndexToDoLists>();

    // Set only while an encrypted note's entry is shown in the clear.
    std::shared_ptr<const SealedTexts> sealed;

    IndexTextList& toDoStrings() { return toDos->toDoStrings; }
    const IndexTextList& toDoStrings() const { return toDos->toDoStrings; }
    const IndexList<bool>& toDoStatuses() const { return toDos->toDoStatuses; }
    const IndexTextList& toDoExternalUIDs() const { return toDos->toDoExternalUIDs; }
    const IndexTextList& toDoPriorities() const { return toDos->toDoPriorities; }
    const IndexTextList& toDoDueDates() const { return toDos->toDoDueDates; }
    const IndexList<double>& ToDoLastModDates() const { return toDos->ToDoLastModDates; }

    bool isEncrypted() const { return Encrypted == QLatin1StringView("true"); }

    // Every field by value, the to-do lists by reference.
    dObjectPtr Copy() const { return std::make_shared<dObject>(*this); }
};

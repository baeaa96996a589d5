#include "core/notewin_base/IndexNoteRebuild.h"

#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/NoteSearchText.h"
#include "core/notewin_base/SaveScrambling.h"

std::optional<NoteItem> IndexNoteRebuild::RebuildNoteItemFromIndex(const IndexObject& index, const QString& storedPath)
{
    const int position = index.GetPathIndex(storedPath);
    if (position < 0 || position >= index.dList().size()) {
        return std::nullopt;
    }
    const dObject& entry = *index.dList().at(position);
    NoteItem note;
    note.Category = entry.cName;
    note.Title = entry.tName;
    note.CreationDateNum = entry.CreationDateNum;
    note.Note = entry.DisplayName;
    note.Encryption = entry.isEncrypted();
    note.eMethod = entry.eMethod;
    note.ModDateNum = entry.ModDateNum;
    note.Path = entry.Path;
    note.Status = entry.Status;
    // The entry knows these too; the note written back would lose them.
    note.Flag = entry.Flag;
    note.Keyword = entry.Keyword;
    const IndexToDoLists& toDos = *entry.toDos;
    for (int i = 0; i < toDos.count(); ++i) {
        ToDoObject toDo;
        toDo.status = toDos.toDoStatuses.at(i);
        toDo.todoText = toDos.toDoStrings.value(i);
        toDo.iCalUID = toDos.toDoExternalUIDs.value(i);
        toDo.priority = toDos.toDoPriorities.value(i);
        toDo.dueDate = toDos.toDoDueDates.value(i);
        toDo.lastModDate = toDos.ToDoLastModDates.value(i);
        note.ToDos.append(toDo);
    }
    note.ToDoState = NoteRecordBuilder::toDoStateOf(note.ToDos);
    note.SaveImmediate = true;
    return note;
}

std::optional<NoteItem> IndexNoteRebuild::writeBack(NoteSaver& saver,
                                                    IndexObject* index,
                                                    const NoteCipher* cipher,
                                                    const NoteItem& rebuilt,
                                                    const QString& docsPath,
                                                    DialogSeam& dialogs)
{
    NoteItem source = rebuilt;
    // What a window's save would add: the abstract the index lists and the kind.
    source.DisplayName = NoteRecordBuilder::displayNameOf(source.Note);
    source.Kind = QStringLiteral("Quillmar");
    source.SaveImmediate = false;
    NoteSaver::Request request;
    request.updateExisting = true;
    request.sourceNote = source;
    if (const std::optional<NoteItem> saved = saver.SaveNote(request)) {
        return NoteFileReader(docsPath, dialogs).MakeNoteItemFromXML(saved->Path, true);
    }
    // A failed update puts the note's entry back from its file, and this file
    // is empty: the entry goes back in memory from the record (the index file
    // is already as it was), so the note stays listed and can be tried again.
    if (index && index->GetPathIndex(source.Path) < 0) {
        source.SearchString = NoteSearchText::build(source);
        NoteItem stored;
        QString why;
        if (SaveScrambling::sealForFile(source, cipher, &stored, &why)) {
            index->IndexNote(stored, nullptr);
        }
    }
    return std::nullopt;
}

#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/SaveOutcome.h"
#include "core/todos/ToDoObject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the note book changed, announced after each write and removal as a
// plain value (NoteBook::changed), so that the windows that show the notes
// follow them instead of every caller refreshing them.
struct BookChange
{
    enum class Kind
    {
        // A window's save (a save, the preview's flush, a quick to-do): save
        // is the outcome the window got; its BrowserChange says where the
        // note went.
        Saved,
        // A note no window holds, changed in its file (NoteBook::edit).
        Edited,
        // A new note written without a window (a duplicate, a document filed).
        Added,
        // Notes deleted (NoteBook::remove).
        Removed,
    };

    // What an edit changed, for the lists that follow it.
    enum class Edit
    {
        Fields, // status, flag, keyword, a to-do's due date or priority
        Renamed, // category or title
        ToDoTicked, // the to-do at position, now toDo
        ToDosRemoved, // the to-dos that were at positions
    };

    Kind kind = Kind::Edited;
    // Saved: what the window that saved got.
    std::optional<SaveOutcome> save;
    // Edited: what changed, and where the note was before (a rename moves it).
    Edit edit = Edit::Fields;
    QString path;
    // Edited, Added: the note as its file holds it now, its fields open.
    std::optional<NoteItem> record;
    int position = -1;
    ToDoObject toDo;
    QList<int> positions;
    // A tick took its calendar's newer text, due day or priority: a row that
    // showed the note's old ones shows them no longer.
    bool tookCalendarChanges = false;
    // Removed: the stored paths of the notes that went, and of the rows of
    // notes the index no longer knew.
    QStringList removed;
    QStringList dropped;
};

// The changes of one call, or of every call while the announcements were held.
using BookChanges = QList<BookChange>;

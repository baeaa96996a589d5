#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class NoteItem;
struct ShownNoteState;

// Whether a window's note has unsaved changes: what SetDirtyNote decides. The
// window reads its controls into Fields; the decision is made on plain values
// so that undoing an edit by hand makes the note clean again.
namespace DirtyComparison {

enum Mode
{
    Check = 0, // compare, then mark or clear
    MarkDirty = 1,
    Clear = 2,
};

// The window's side of the comparison.
struct Fields
{
    QString category;
    QString title;
    QString noteText;
    QString keyword;
    int status = 0; // the checked status button, 0 when none
    bool flagged = false;
    bool encrypted = false;
    int attachmentCount = 0;
    QString toDoText; // toDoTextOfRows() of a note window; empty for the main window
    bool toDoOrderEdited = false; // ShownNoteState::toDoOrderEdited of a note window

    bool operator==(const Fields&) const = default;
};

// MarkDirty or Clear for modes 0, 1 and 2; -1 for any other mode (nothing
// happens). current is the window's note, null for a note never saved.
// fieldName and fieldValue are the changed field and its new text (the
// category and title boxes pass text their control does not hold yet).
int decide(int mode, Fields window, const NoteItem* current, const QString& fieldName, const QString& fieldValue);

// Applies a decided mode: MarkDirty sets isNoteDirty and leaves the changed
// fields; Clear clears the dirty pair, empties ModFieldNames and forgets an
// order the user gave the to-dos.
void apply(int decidedMode, ShownNoteState& state);

// The to-dos of a note window's rows (ToDoListCell cells) and of a note, as
// they are compared: every field the note file keeps of each to-do with text
// (done, text, priority, due and completion days, calendar link), and a
// calendar chosen in the window that no save has sent yet. The list's order
// does not count; the case of the texts does.
QString toDoTextOfRows(const QList<QStringList>& rows);
QString toDoTextOfNote(const NoteItem& note);

} // namespace DirtyComparison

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

    bool operator==(const Fields&) const = default;
};

// MarkDirty or Clear for modes 0, 1 and 2; -1 for any other mode (nothing
// happens). current is the window's note, null for a note never saved.
// fieldName and fieldValue are the changed field and its new text (the
// category and title boxes pass text their control does not hold yet).
int decide(int mode,
           Fields window,
           const NoteItem* current,
           const QStringList& modFieldNames,
           const QString& fieldName,
           const QString& fieldValue);

// Applies a decided mode: MarkDirty sets isNoteDirty and leaves the changed
// fields; Clear clears the dirty pair and empties ModFieldNames.
void apply(int decidedMode, ShownNoteState& state);

// The to-do text of a note window's rows (cells 2 text, 3 done, 5 priority,
// 6 due date) and of a note's to-dos, as they are compared.
QString toDoTextOfRows(const QList<QStringList>& rows);
QString toDoTextOfNote(const NoteItem& note);

} // namespace DirtyComparison

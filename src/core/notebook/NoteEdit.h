#pragma once

#include "core/app/DialogSeam.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/NoteRewrite.h"
#include "core/notewin_base/ToDoRemoval.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/todos/ToDoObject.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The changes NoteBook::edit makes to a note that no window holds, and the
// plain outcome the window applies.
namespace NoteEdit {

// The to-do a row of a main-window list shows, ticked done or open again; a
// linked one follows in its calendar.
struct Tick
{
    ToDoTick::Request row;
    QDate today; // the completion day of a to-do ticked done
};

// The to-dos the rows show taken out of the note; their calendar copies go.
struct RemoveToDos
{
    QList<ToDoRemoval::Row> rows;
};

// The note's linked to-dos take what their calendar copies changed since the
// note was written, as showing the note shows them (NoteBook::withCalendarChanges
// on each), so that the file, the index and every view agree with what the
// note shows. Nothing is sent: the calendar holds these already.
struct TakeCalendarChanges
{
};

// The bulk commands' changes, one note a step: quiet, a note that cannot be
// changed comes back with its reason.
struct SetStatus
{
    QString word; // "Open", "Closed" or "Other"
};

struct SetFlag
{
    bool flag = false;
};

struct Rename
{
    QString category;
    QString title;
    bool allTitles = false; // each note keeps its own title
};

struct SetKeyword
{
    QString keyword;
};

struct RemoveKeyword
{
    QString keyword;
};

struct SetToDoPriority
{
    QList<BulkChanges::ToDoRow> rows;
    QString word;
};

struct SetToDoDue
{
    QList<BulkChanges::ToDoRow> rows;
    std::optional<QDate> day; // none, or 9999-01-01, clears the due date
};

using Change = std::variant<Tick,
                            RemoveToDos,
                            TakeCalendarChanges,
                            SetStatus,
                            SetFlag,
                            Rename,
                            SetKeyword,
                            RemoveKeyword,
                            SetToDoPriority,
                            SetToDoDue>;

// Whether a change is a bulk step: read without dialogs, passed over with a
// reason rather than a notice.
bool isQuiet(const Change& change);

// Saved, Unchanged (nothing was written), NotRead, Locked, NotOpened or
// SaveFailed (the file is as it was); a bulk step passed over is SaveFailed.
using Result = NoteRewrite::Result;

struct Outcome
{
    Result result = Result::NotRead;
    // What the window shows: a failure (after a beep), or after a save what
    // the calendar could not take. None when the reader or the saver has
    // told the user already.
    std::optional<NoticeRequest> notice;
    bool beep = false;
    // A bulk step passed over: why, and the note's name when it was read.
    QString why;
    QString displayName;
    std::optional<NoteItem> read; // the opened note as read, when it was
    // The record as its file holds it now, the calendar's answer included.
    std::optional<NoteItem> saved;
    // A tick: the to-do's place, and the to-do as the note held it before.
    int position = -1;
    ToDoObject before;
    // The tick took the calendar's newer text, due date or priority into the
    // note: a list that shows the note's old values shows them no longer.
    bool tookCalendarChanges = false;
    // A removal: the to-dos that went, as the note held them, and their
    // places in it.
    QList<ToDoObject> removed;
    QList<int> removedPositions;

    bool isSaved() const { return result == Result::Saved; }
};

// What the calendar step made of a saved note's to-do.
struct CalendarStep
{
    // The to-dos took a new link (or lost one the calendar no longer knows,
    // or took their marker back when the calendar did not take them): the
    // note must be written again with them, also after a failed send.
    bool relinked = false;
    std::optional<NoticeRequest> notice; // a send that failed
    bool failed = false; // some to-do did not reach its calendar
};

// The words of an edit that no single rule owns.
class Messages
{
    Q_DECLARE_TR_FUNCTIONS(NoteEdit::Messages)

public:
    // The calendar took the to-do, the note could not keep its answer.
    static QString calendarIdNotSaved();
    // A tick whose to-do the note does not hold as the list showed it.
    static QString toDoNotFound(const QString& text);
};

} // namespace NoteEdit

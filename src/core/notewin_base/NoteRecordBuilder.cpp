/*
 * Turns a window's fields or a given record into a fresh plain-text NoteItem for NoteSaver. Both
 * ways raise the save counter by one, work out the to-do state from the list the new note ends up
 * with, and scrub the properties last. Nothing is kept between calls, and the current time comes
 * in from the caller. The result is not final: NoteSaver then sets the path and file name, stores
 * the attachments and rebuilds the search text before it seals the note for its file.
 */
#include "core/notewin_base/NoteRecordBuilder.h"

#include "core/app/DateWording.h"
#include "core/model/NoteNameLength.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/text/CodePoints.h"
#include "core/text/TextAbstract.h"
#include "core/todos/ToDoPriority.h"

namespace {

// A record below this version gets no style data in its copy; those fields stay as a new NoteItem
// has them.
constexpr qint32 s_firstVersionWithStyleData = 64;

// Swaps one character for one blank, so a text already cut to a length keeps that length.
QString blanksFor(QString text, const QString& characters)
{
    for (const QChar c : characters) {
        text.replace(c, QLatin1Char(' '));
    }
    return text;
}

} // namespace

QString NoteRecordBuilder::sortableDate(const QDateTime& moment)
{
    // Zero-padded with the largest unit first, so comparing two of these as texts also orders them
    // by time.
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString NoteRecordBuilder::displayNameOf(const QString& noteText)
{
    // Only a CR ends the first line, so line feeds must be turned into CRs beforehand, as
    // fromWindow does. "Milk\rEggs" has its CR at 4, the left 5 characters are kept, and the name
    // becomes "Milk " with a blank at its end.
    const qsizetype end = noteText.indexOf(QLatin1Char('\r'));
    const QString firstLine = end < 0 ? noteText : noteText.left(end + 1);
    return blanksFor(CodePoints::left(firstLine, NoteWindowServices::GetFileNameLen()), QStringLiteral("\r\t"));
}

QList<ToDoObject> NoteRecordBuilder::toDosFromRows(const QList<QStringList>& rows)
{
    using namespace ToDoListCell;
    QList<ToDoObject> toDos;
    for (const QStringList& row : rows) {
        ToDoObject toDo;
        toDo.status = isDone(row);
        toDo.todoText = cell(row, Text);
        toDo.priority = ToDoPriority::wordOf(cell(row, Priority));
        toDo.dueDate = cell(row, DueDate);
        toDo.completedDate = cell(row, Completed);
        toDo.iCalUID = cell(row, Link);
        toDo.iCalCalName = cell(row, CalendarName);
        toDos.append(toDo);
    }
    return toDos;
}

QString NoteRecordBuilder::toDoStateOf(const QList<ToDoObject>& toDos)
{
    // Must come before the loop, which an empty list would pass straight through to "2".
    if (toDos.isEmpty()) {
        return QStringLiteral("0");
    }
    for (const ToDoObject& toDo : toDos) {
        if (!toDo.status) {
            return QStringLiteral("1");
        }
    }
    return QStringLiteral("2");
}

bool NoteRecordBuilder::toDoStateMeansNone(const QString& state)
{
    return state.isEmpty() || state == QLatin1String("0") || state == QLatin1String("-1");
}

NoteItem NoteRecordBuilder::fromWindow(const NoteFields& window,
                                       const QString& createdText,
                                       qint32 previousSaveCtr,
                                       const QDateTime& now)
{
    const NoteItem* current = window.current ? &*window.current : nullptr;
    const bool main = window.fromMainWindow();

    // The main window edits its current note's text in the preview and puts
    // it into the note before saving; a note window's controls are the truth.
    const QString text = main && current ? current->Note : window.text;
    // Empty for a note window or a main window without a current note; the window's own style
    // string then steps in below.
    const QString givenStyleString = main && current ? current->StyleString : QString();
    const QString keyword = main ? (current ? current->Keyword : QString()) : window.keyword;

    NoteItem note;
    const int status = window.status;
    // A status outside 0 to 2 is saved as 0, so both -1 and 3 become 0.
    note.Status = status >= 0 && status <= 2 ? status : 0;
    const QString nowText = sortableDate(now);
    note.CreationDateNum = createdText.isEmpty() ? nowText : createdText;
    note.SaveCtr = previousSaveCtr + 1;
    note.Flag = window.flagged;
    note.DisplayCDate = NoteWindowServices::GetDateName(now.date().toString(QStringLiteral("yyyy-MM-dd")));
    note.ModDateNum = nowText;
    note.DisplayMDate = note.DisplayCDate;
    note.Category = NoteNameLength::cut(window.category);
    note.Title = blanksFor(NoteNameLength::cut(window.title), QStringLiteral("\r\t"));
    // Has to come before the display name is taken, since displayNameOf looks for CRs only.
    note.Note = QString(text).replace(QLatin1Char('\n'), QLatin1Char('\r'));
    note.Keyword = keyword;
    note.StyleString = givenStyleString.isEmpty() ? window.styleString : givenStyleString;
    note.TextStyleData = QString::fromUtf8(window.styleData);
    note.TextStyleData_OS = QStringLiteral("macos");
    note.DisplayName = displayNameOf(note.Note);
    note.Kind = QStringLiteral("Quillmar");
    note.SearchString = Abstract(note.Note);
    note.Encryption = window.encrypted;

    // The attachment lists and names stay empty: the save fills them from the
    // window's attachment rows as it stores them.

    if (current) {
        note.ToDos = current->ToDos;
    } else if (!main) {
        note.ToDos = toDosFromRows(window.toDoRows);
    }
    note.ToDoState = toDoStateOf(note.ToDos);
    NoteItem::ScrubProperties(note);
    return note;
}

NoteItem NoteRecordBuilder::fromRecord(const NoteItem& source, qint32 previousSaveCtr, bool saveAsNewFromMenu)
{
    NoteItem note;
    note.Status = source.Status;
    if (source.Version >= s_firstVersionWithStyleData) {
        note.TextStyleData = source.TextStyleData;
        note.TextStyleData_OS = source.TextStyleData_OS;
    }
    note.StyleString = source.StyleString;
    note.CreationDateNum = source.CreationDateNum;
    note.Flag = source.Flag;
    note.DisplayCDate = source.DisplayCDate;
    note.ModDateNum = source.ModDateNum;
    note.DisplayMDate = source.DisplayMDate;
    note.Category = source.Category;
    note.Title = source.Title;
    note.Note = source.Note;
    note.Keyword = source.Keyword;
    note.DisplayName = source.DisplayName;
    note.Kind = source.Kind;
    // The whole text serves only until NoteSaver::buildDocument puts NoteSearchText's result here.
    note.SearchString = source.Note;
    note.Encryption = source.Encryption;
    note.SaveCtr = previousSaveCtr + 1;
    note.AttachmentNames = source.AttachmentNames;
    note.AttachmentPaths = source.AttachmentPaths;
    note.AttachmentPathKinds = source.AttachmentPathKinds;
    note.AttachmentFlags = source.AttachmentFlags;
    note.Path = source.Path;
    if (!saveAsNewFromMenu) {
        note.ToDos = source.ToDos;
    }
    // Worked out anew rather than copied, so a copy made from the menu, which leaves the to-dos
    // out, gets "0".
    note.ToDoState = toDoStateOf(note.ToDos);
    NoteItem::ScrubProperties(note);
    return note;
}

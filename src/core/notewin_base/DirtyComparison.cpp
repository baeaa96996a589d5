#include "core/notewin_base/DirtyComparison.h"

#include "core/model/NoteItem.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

namespace DirtyComparison {

namespace {

    bool fieldsDiffer(const Fields& window, const NoteItem& note)
    {
        return window.category != note.Category || window.title != note.Title || window.noteText != note.Note
            || window.keyword != note.Keyword || window.status != note.Status
            || window.attachmentCount != note.AttachmentPaths.size() || window.encrypted != note.Encryption;
    }

    // A due or completion day as a day, whichever form the text took; a text
    // that is no date stays as it is.
    QString dayText(const QString& text)
    {
        const std::optional<QDate> day = ToDoDue::dayOf(text);
        return day ? day->toString(Qt::ISODate) : text;
    }

    // One to-do as it is compared: every field the note file keeps, each in
    // one form, and a calendar chosen for it that no save has sent yet.
    QString toDoLine(bool done,
                     const QString& text,
                     const QString& priorityWord,
                     const QString& due,
                     const QString& completed,
                     const QString& link,
                     const QString& pendingCalendar)
    {
        const QChar separator(0x1f);
        return QStringList { done ? QStringLiteral("true") : QStringLiteral("false"),
                             text,
                             QString::number(ToDoPriority::rankOf(priorityWord)),
                             dayText(due),
                             dayText(completed),
                             link,
                             pendingCalendar }
            .join(separator);
    }

    // The list's order is the sort pop-up's, not the file's: the to-dos are
    // compared as a set. A case-blind sort would leave two texts that differ
    // only in case in either order.
    QString joined(QStringList lines)
    {
        lines.sort(Qt::CaseSensitive);
        return lines.join(QLatin1Char('\n'));
    }

} // namespace

QString toDoTextOfRows(const QList<QStringList>& rows)
{
    using namespace ToDoListCell;
    QStringList lines;
    for (const QStringList& row : rows) {
        // A row without text is dropped by the save.
        if (cell(row, Text).isEmpty()) {
            continue;
        }
        const bool unsent = cell(row, Changed).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        lines.append(toDoLine(isDone(row),
                              cell(row, Text),
                              ToDoPriority::wordOf(cell(row, Priority)),
                              cell(row, DueDate),
                              cell(row, Completed),
                              cell(row, Link),
                              unsent ? cell(row, CalendarName) : QString()));
    }
    return joined(lines);
}

QString toDoTextOfNote(const NoteItem& note)
{
    QStringList lines;
    for (const ToDoObject& toDo : note.ToDos) {
        if (!toDo.todoText.isEmpty()) {
            // A saved to-do has no calendar waiting for it.
            lines.append(toDoLine(
                toDo.status, toDo.todoText, toDo.priority, toDo.dueDate, toDo.completedDate, toDo.iCalUID, QString()));
        }
    }
    return joined(lines);
}

int decide(int mode, Fields window, const NoteItem* current, const QString& fieldName, const QString& fieldValue)
{
    if (mode == MarkDirty || mode == Clear) {
        return mode;
    }
    if (mode != Check) {
        return -1;
    }
    if (!fieldValue.isEmpty()) {
        if (fieldName.compare(QLatin1String("theCategory"), Qt::CaseInsensitive) == 0) {
            window.category = fieldValue;
        } else if (fieldName.compare(QLatin1String("theTitle"), Qt::CaseInsensitive) == 0) {
            window.title = fieldValue;
        }
    }
    if (!current) {
        // A new note is worth saving once it can be filed.
        return !window.category.isEmpty() && !window.title.isEmpty() ? MarkDirty : Clear;
    }
    // A saved note's category or title may be empty (an old file, an edit in
    // progress); its other edits are still edits. The to-dos are compared
    // field by field, so a to-do edit counts whichever field reported last,
    // and exactly: a change of case alone is written by the save too.
    const bool toDoChange = window.toDoOrderEdited || window.toDoText != toDoTextOfNote(*current);
    const bool dirty = fieldsDiffer(window, *current) || window.flagged != current->Flag || toDoChange;
    return dirty ? MarkDirty : Clear;
}

void apply(int decidedMode, ShownNoteState& state)
{
    if (decidedMode == MarkDirty) {
        state.isNoteDirty = true;
    } else if (decidedMode == Clear) {
        state.isNoteDirty = false;
        state.KeyDownByUser = false;
        state.ModFieldNames.clear();
        state.toDoOrderEdited = false;
    }
}

} // namespace DirtyComparison

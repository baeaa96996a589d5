/*
 * Matches a list row to a stored to-do by text and due day, and builds the record a quick entry
 * saves. Matching goes from find through dueAgrees to dayOf, which reduces a due text to a
 * calendar day so that differently written dates can agree. Nothing is kept between calls except a
 * constant reference moment.
 */
#include "core/notewin_base/QuickToDo.h"

#include "core/app/DateParsing.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/todos/ToDoDue.h"

namespace QuickToDo {

namespace {

    bool isNone(const QString& due)
    {
        const QString trimmed = due.trimmed();
        return trimmed.isEmpty() || trimmed == ToDoDue::noDueKey();
    }

} // namespace

QDate dayOf(const QString& due)
{
    if (isNone(due)) {
        return QDate();
    }
    // Only the day is wanted: a fixed moment keeps the clock out of it.
    static const QDateTime s_anyMoment(QDate(2000, 1, 1), QTime(12, 0));
    return ConvertStringToDate(due.trimmed(), s_anyMoment).date();
}

bool dueAgrees(const QString& rowDue, const QString& storedDue)
{
    const bool rowNone = isNone(rowDue);
    const bool storedNone = storedDue.trimmed().isEmpty();
    if (rowNone || storedNone) {
        return rowNone && storedNone;
    }
    const QDate row = dayOf(rowDue);
    // Two invalid dates compare equal in Qt, so without the validity test two unreadable texts
    // would match.
    return row.isValid() && row == dayOf(storedDue);
}

int find(const QList<ToDoObject>& toDos, const QString& text, const QString& rowDue)
{
    for (int i = 0; i < toDos.size(); ++i) {
        const ToDoObject& toDo = toDos.at(i);
        // With two to-dos of the same text and day, the lower index wins.
        if (toDo.todoText == text && dueAgrees(rowDue, toDo.dueDate)) {
            return i;
        }
    }
    return -1;
}

ToDoObject build(const Entry& entry, const ToDoObject* edited, const QDateTime& now)
{
    ToDoObject toDo;
    toDo.todoText = entry.text;
    // An untouched box keeps the old completion day; otherwise completedAt alone sets both fields,
    // so an unticked box clears the day.
    if (edited && !entry.statusChanged) {
        toDo.status = edited->status;
        toDo.completedDate = edited->completedDate;
    } else {
        toDo.status = entry.completedAt.has_value();
        toDo.completedDate = toDo.status ? ToDoDue::textOf(entry.completedAt->date()) : QString();
    }
    toDo.dueDate = entry.dueDate ? ToDoDue::textOf(*entry.dueDate) : QString();
    toDo.priority = entry.priority;
    toDo.lastModDate = double(ToDoObject::secondsSince1904(now));
    if (edited) {
        toDo.iCalUID = edited->iCalUID;
    }
    if (entry.calendar) {
        toDo.iCalCalName = *entry.calendar;
    }
    return toDo;
}

} // namespace QuickToDo

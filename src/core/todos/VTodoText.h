#pragma once

#include "core/todos/CalendarToDo.h"

#include <QByteArray>

#include <optional>

// The iCalendar text of one to-do: a VCALENDAR holding one VTODO, as calendar
// folders keep them, one per file. Only the fields a note's to-do carries are
// read and written (SUMMARY, DUE as a date, STATUS and COMPLETED, PRIORITY,
// LAST-MODIFIED); an update leaves every other property and component as it
// was, so a description or an alarm set in a calendar program survives.
class VTodoText
{
public:
    enum class Kind
    {
        ToDo,
        NotToDo, // well formed, but an event, a journal or several to-dos
        Damaged, // not iCalendar, or with a value the reader had to drop
    };

    struct Read
    {
        Kind kind = Kind::Damaged;
        CalendarToDo toDo; // calendarName stays empty
    };

    static Read read(const QByteArray& bytes);

    // A new file for the to-do; its uid must be set. A null modified time
    // stamps it with the current time.
    static QByteArray write(const CalendarToDo& toDo);

    // The file's text with the to-do's fields put in; nullopt when the text
    // is not one readable to-do, since rewriting it could lose what the
    // reader did not understand, and when the new text would not read back
    // as one to-do with the same UID.
    static std::optional<QByteArray> update(const QByteArray& original, const CalendarToDo& toDo);

    // PRIORITY's number as a word: 1-4 high, 5 medium, 6-9 low, else none.
    static QString priorityWord(int number);
    // The number written for a word: high 1, medium 5, low 9, none 0.
    static int priorityNumber(const QString& word);
};

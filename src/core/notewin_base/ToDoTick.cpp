#include "core/notewin_base/ToDoTick.h"

#include "core/app/DateParsing.h"
#include "core/model/NoteItem.h"
#include "core/todos/CalendarExchange.h"
#include "core/todos/ToDoDue.h"

#include <QDateTime>
#include <QTime>

namespace ToDoTick {

namespace {

    bool isNoDue(const QString& rowDue)
    {
        return rowDue.trimmed().isEmpty() || rowDue == ToDoDue::noDueKey();
    }

    // The day of a due text in either form a row or a file writes it; invalid
    // for a text that is no date.
    QDate dayOf(const QString& text)
    {
        // Only the day is wanted: a fixed moment keeps the clock out of it.
        static const QDateTime s_anyMoment(QDate(2000, 1, 1), QTime(12, 0));
        return ConvertStringToDate(text.trimmed(), s_anyMoment).date();
    }

} // namespace

bool dueAgrees(const QString& rowDue, const QString& storedDue)
{
    if (isNoDue(rowDue)) {
        return ToDoDue::keyOf(storedDue) == ToDoDue::noDueKey();
    }
    if (storedDue.trimmed().isEmpty()) {
        return false;
    }
    if (rowDue.trimmed() == storedDue.trimmed()) {
        return true;
    }
    const QDate row = dayOf(rowDue);
    return row.isValid() && row == dayOf(storedDue);
}

namespace {

    bool shows(const ToDoObject& toDo, const Request& request)
    {
        return toDo.todoText.compare(request.text, Qt::CaseInsensitive) == 0 && dueAgrees(request.due, toDo.dueDate);
    }

    // The to-do at the row's place carries the row's calendar uid. Markers
    // name a calendar, not a to-do, and a row with one shows the note's text.
    bool linkedAtPlace(const QList<ToDoObject>& toDos, const Request& request)
    {
        if (request.position < 0 || request.position >= toDos.size()) {
            return false;
        }
        const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(request.link);
        return link && !link->uid.isEmpty() && toDos.at(request.position).iCalUID == request.link;
    }

} // namespace

int find(const QList<ToDoObject>& toDos, const Request& request)
{
    for (int i = 0; i < toDos.size(); ++i) {
        const ToDoObject& toDo = toDos.at(i);
        if (toDo.status != request.done && shows(toDo, request)) {
            return i;
        }
    }
    if (linkedAtPlace(toDos, request) && toDos.at(request.position).status != request.done) {
        return request.position;
    }
    return -1;
}

bool alreadyInState(const QList<ToDoObject>& toDos, const Request& request)
{
    for (const ToDoObject& toDo : toDos) {
        if (toDo.status == request.done && shows(toDo, request)) {
            return true;
        }
    }
    return linkedAtPlace(toDos, request) && toDos.at(request.position).status == request.done;
}

QString stateOf(const QList<ToDoObject>& toDos)
{
    if (toDos.isEmpty()) {
        return QString();
    }
    for (const ToDoObject& toDo : toDos) {
        if (!toDo.status) {
            return QStringLiteral("1");
        }
    }
    return QStringLiteral("2");
}

int apply(NoteItem& note, const Request& request, const QDate& today)
{
    const int position = find(note.ToDos, request);
    if (position < 0) {
        return -1;
    }
    ToDoObject& toDo = note.ToDos[position];
    toDo.status = request.done;
    toDo.completedDate = request.done ? ToDoDue::textOf(today) : QString();
    toDo.iCalUID = request.link;
    note.ToDoState = stateOf(note.ToDos);
    return position;
}

} // namespace ToDoTick

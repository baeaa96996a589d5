#pragma once

#include "core/todos/ToDoObject.h"

#include <QDate>
#include <QList>
#include <QString>

class NoteItem;

// Ticking a to-do done, or open again, from a row of a main-window list that
// shows it without the note being open: the row's text, old state and due
// date find the to-do in the note as read from its file.
namespace ToDoTick {

// What a row says of the to-do it shows.
struct Request
{
    QString text;
    bool done = false; // the new state
    // As the row holds it: month/day/year from a to-do list, year-month-day
    // from the to-do view; empty or "9999-01-01" when the to-do has none.
    QString due;
    QString link; // the row's calendar link, which the to-do takes
    // The to-do's index in the note's ToDos as the row knows it; -1 when it
    // does not. A linked to-do that the calendar renamed or moved shows the
    // calendar's text and due date, which the file does not hold yet: it is
    // found by this place and its link.
    int position = -1;
};

// Whether a stored due text agrees with a row's. A row without a due date
// agrees with an undated to-do only (the view files a to-do whose due text is
// no date under "No Due Date" too); a row's date agrees with a stored text of
// the same day, in either written form, or with the very same text.
bool dueAgrees(const QString& rowDue, const QString& storedDue);

// The first to-do with the text (case ignored), still in the old state and
// due as the row says; else the to-do at the row's place when it has the
// row's calendar uid and is still in the old state; -1 when none is.
int find(const QList<ToDoObject>& toDos, const Request& request);

// Whether the note holds the row's to-do in its new state already: the list
// was stale, and showing the note again says all there is to say.
bool alreadyInState(const QList<ToDoObject>& toDos, const Request& request);

// "1" while any to-do is open, "2" when all are done, "" without to-dos.
QString stateOf(const QList<ToDoObject>& toDos);

// Ticks the to-do the request finds: its state, its completion day (today
// as M/D/YYYY when done, empty when open) and its link; the note's to-do
// state follows. The to-do's position, or -1 with the note unchanged.
int apply(NoteItem& note, const Request& request, const QDate& today);

} // namespace ToDoTick

#pragma once

#include "core/todos/ToDoObject.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One to-do entered or changed in the main window's quick to-do window,
// without the note being open: which of the note's to-dos a list row stands
// for, and the record the window's entries make.
namespace QuickToDo {

// What the window's Save took from it.
struct Entry
{
    QString text;
    QString statusCaption; // the done box's caption
    // The record's word: "Low", "Medium", "High", or "-" for none; a priority
    // never chosen is the edited to-do's word as it stands.
    QString priority = QStringLiteral("-");
    std::optional<QDate> dueDate; // none while the field holds no full date
    std::optional<QString> calendar; // a calendar picked; none for "None" or no pick
    std::optional<QDateTime> completedAt; // when the box was last ticked; none while unticked
    bool statusChanged = false; // the box ends in another state than it was filled with
};

// Whether a row's due text (month/day/year, year-month-day, or empty or
// "9999-01-01" for none) and a stored one name the same day, or both none.
// A text that is no date matches nothing, not even itself.
bool dueAgrees(const QString& rowDue, const QString& storedDue);
// The day of a row's or a stored due text; invalid for none or no date.
QDate dayOf(const QString& due);

// The first to-do whose text is exactly text (letter case counting) and
// whose due date agrees with rowDue; -1 when none does.
int find(const QList<ToDoObject>& toDos, const QString& text, const QString& rowDue);

// The record the entry makes. edited is the to-do it replaces (none for a
// new one): it keeps its done state and completion day unless the box
// changed, and its calendar link. A picked calendar is the record's
// iCalCalName; the link to create it there is the calendar exchange's to give.
ToDoObject build(const Entry& entry, const ToDoObject* edited, const QDateTime& now);

} // namespace QuickToDo

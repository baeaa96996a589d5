/*
 * Turns a note's to-dos into rows of text cells and translates between the setting's text and the
 * filter. fill walks the to-dos by index, leaves done ones out under HideCompleted, lets the
 * calendar's answer replace a record, and then has rowOf build the cells. Each index ends up
 * either in a row's Position cell or in hidden, so rows and left-out to-dos can be merged again
 * later.
 */
#include "core/notewin_base/ToDoListFiller.h"

#include "core/notewin_base/ToDoCalendarCheck.h"
#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoPriority.h"

ToDoListFilter ToDoListFiller::filterOfSetting(const QString& defaultToDoShow)
{
    return defaultToDoShow.compare(settingOf(ToDoListFilter::HideCompleted), Qt::CaseInsensitive) == 0
        ? ToDoListFilter::HideCompleted
        : ToDoListFilter::ShowAll;
}

QString ToDoListFiller::settingOf(ToDoListFilter filter)
{
    return filter == ToDoListFilter::HideCompleted ? QStringLiteral("Hide All Completed To-Dos")
                                                   : QStringLiteral("Show All To-Dos");
}

bool ToDoListFiller::showsOpenOnly(const QString& defaultToDoShow)
{
    return filterOfSetting(defaultToDoShow) == ToDoListFilter::HideCompleted;
}

// Cells not assigned here, such as Check, SortKey and Changed, stay empty strings.
QStringList ToDoListFiller::rowOf(const ToDoObject& toDo, int position, const QString& notePath)
{
    QStringList row(ToDoListCell::kCount);
    row[ToDoListCell::Text] = toDo.todoText;
    row[ToDoListCell::Done] = toDo.status ? QStringLiteral("true") : QStringLiteral("false");
    row[ToDoListCell::Priority] = ToDoPriority::bulletsOf(toDo.priority);
    row[ToDoListCell::DueDate] = toDo.dueDate;
    row[ToDoListCell::Link] = toDo.iCalUID;
    row[ToDoListCell::Position] = QString::number(position);
    row[ToDoListCell::Completed] = toDo.completedDate;
    row[ToDoListCell::Path] = notePath;
    return row;
}

ToDoListFiller::Fill ToDoListFiller::fill(NoteItem& note, ToDoListFilter filter, ToDoCalendarCheck* calendar)
{
    Fill result;
    for (int i = 0; i < note.ToDos.size(); ++i) {
        // With three to-dos of which the second is done, the rows get positions 0 and 2 and hidden
        // holds 1. The filter runs before the calendar is asked, so a hidden to-do is not checked,
        // and one whose calendar copy comes back done still gets its row in this fill.
        if (filter == ToDoListFilter::HideCompleted && note.ToDos.at(i).status) {
            result.hidden.append(i);
            continue;
        }
        bool gone = false;
        // An encrypted note's to-dos stay out of the calendars both ways: their
        // links are kept for the day the note is plain again, even when their
        // calendar copies were removed.
        if (calendar && !note.Encryption && !note.ToDos.at(i).iCalUID.isEmpty()) {
            const ToDoCalendarCheck::Answer answer = calendar->check(note.ToDos.at(i));
            if (answer.outcome == ToDoCalendarCheck::Outcome::Changed) {
                // Replaced before rowOf runs, so the row shows the copy. The list keeps its
                // length, so i stays valid.
                note.ToDos[i] = answer.copy;
                result.replaced = true;
            }
            // The note keeps the link; writing the rows back drops it.
            gone = answer.outcome == ToDoCalendarCheck::Outcome::Gone;
        }
        QStringList row = rowOf(note.ToDos.at(i), i, note.Path);
        if (gone) {
            row[ToDoListCell::Link].clear();
        }
        result.rows.append(row);
    }
    return result;
}

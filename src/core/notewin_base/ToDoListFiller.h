#pragma once

#include "core/model/NoteItem.h"

#include <QList>
#include <QStringList>

class ToDoCalendarCheck;

// Which to-dos a to-do list shows. Hiding only leaves rows out: the to-dos
// stay in the note, and the write-back puts them back where they were.
enum class ToDoListFilter
{
    ShowAll,
    HideCompleted,
};

// Fills a to-do list: one row of ToDoListCell cells per to-do of a note, in
// the note's order. The caller orders them afterwards with the first sort
// order of its pop-up.
class ToDoListFiller
{
public:
    struct Fill
    {
        QList<QStringList> rows;
        QList<int> hidden; // indexes in the note's ToDos of the to-dos left out
        bool replaced = false; // a record was replaced by its calendar copy
    };

    // The filter of the DefaultToDoShow setting: "Hide All Completed To-Dos"
    // (any case) hides the done to-dos; every other choice hides nothing.
    static ToDoListFilter filterOfSetting(const QString& defaultToDoShow);
    // What a list's "Show Open Only" box or filter pop-up stores for a filter:
    // "Show All To-Dos" or "Hide All Completed To-Dos".
    static QString settingOf(ToDoListFilter filter);
    // The box is ticked exactly when the setting hides done to-dos, so that it
    // always says what the list shows; a setting never stored, or one of the
    // preferences' "after N days" choices, shows all and leaves it clear.
    static bool showsOpenOnly(const QString& defaultToDoShow);

    // calendar: null while calendar exchange is off. With it, a linked to-do
    // whose calendar copy differs is replaced in note.ToDos (in memory only),
    // and one the calendar no longer holds is shown without its link. An
    // encrypted note's to-dos are shown as the note holds them.
    static Fill fill(NoteItem& note, ToDoListFilter filter, ToDoCalendarCheck* calendar = nullptr);

    // The row of one to-do, position being its index in the note's ToDos.
    static QStringList rowOf(const ToDoObject& toDo, int position, const QString& notePath);
};

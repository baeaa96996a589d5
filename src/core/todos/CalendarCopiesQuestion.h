#pragma once

#include "core/app/DialogSeam.h"
#include "core/todos/ToDoObject.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class CalendarExchange;

// The save that encrypts a note whose to-dos are linked to calendars: the
// calendars' files are plain text, and an encrypted note sends them nothing
// more, so their copies would stay readable there without a word. The user
// chooses: Remove deletes the copies once the note is written (the to-dos
// keep their links, as an encrypted note's always do), Keep leaves them and
// is told so after the save, Cancel saves nothing.
class CalendarCopiesQuestion
{
    Q_DECLARE_TR_FUNCTIONS(CalendarCopiesQuestion)

public:
    struct Copies
    {
        QStringList uids; // each once
        QStringList calendars; // the names of those whose calendar could be read, each once, sorted
    };

    // The copies the calendars hold of these to-dos; a calendar that cannot
    // be read may hold its copy still, which is counted without a name.
    // Nothing while the exchange is off.
    static Copies find(CalendarExchange& exchange, const QList<ToDoObject>& toDos);

    static ChoiceRequest question(const Copies& copies);
    // Said after a save answered Keep.
    static QString keptMessage(const Copies& copies);
};

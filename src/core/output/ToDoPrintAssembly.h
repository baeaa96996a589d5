#pragma once

#include "core/model/NoteItem.h"
#include "core/output/PrintSettings.h"
#include "core/output/ToDoPrintEntry.h"

#include <QDate>
#include <QList>
#include <QString>

// Turns the to-dos of the notes gathered for printing into the entries of a
// to-do list, grouped by note or by due date. Every to-do of a note that
// passes the status filter enters, done ones too: the page layout leaves
// those out when closed to-dos are not to be printed.
class ToDoPrintAssembly
{
public:
    static constexpr const char* NoDateKey = "9999-01-01";

    // stripStatus: 0, 1, 2, or 3 for every status.
    static QList<ToDoPrintEntry>
    assemble(const QList<NoteItem>& notes, int stripStatus, PrintSettings::GroupBy grouping);
    static ToDoPrintEntry entryOf(const NoteItem& note, const ToDoObject& toDo, PrintSettings::GroupBy grouping);

    // Sorted by key (letter case aside, equal keys keeping their order); under
    // the due-date grouping the date keys become their words ("Today", ...,
    // "No Due Date"), which the sort has already put in date order.
    static void prepareForPage(QList<ToDoPrintEntry>& entries, PrintSettings::GroupBy grouping, const QDate& today);

    // "•••", "••", "•" or "" for a priority, letter case aside.
    static QString bulletsOf(const QString& priority);
    // The date key of a "M/D/YYYY" text; NoDateKey for none and for a text
    // that is no calendar date, so such a to-do is never dropped.
    static QString dateKeyOf(const QString& dateText);
};

#pragma once

#include "core/todos/CalendarFollow.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class NoteStore;
struct NoteItem;

// A note's to-dos on their way to their calendars, on record in the notes
// home's operation log from before the note's write names them until the
// calendar holds them: a kill between the two writes leaves the record, and
// the next start sends each to-do as the note then holds it. A to-do new to
// its calendar, whose uid this program chose, is made there under that uid
// (never taken for one the calendar dropped); a linked one is sent again.
// The start keeps the rule every send keeps: a calendar copy changed after
// the note's to-do was written is the newer side, and is taken into the
// note rather than written over.
class PendingCalendarSends
{
    Q_DECLARE_TR_FUNCTIONS(PendingCalendarSends)

public:
    struct Send
    {
        QString uid;
        // The calendar that is to make it, for a to-do new there; empty for
        // one the calendar holds already.
        QString calendarName;
    };

    // Before the note at storedPath is written with these to-dos: records a
    // send for each of positions that has a uid (created names those new to
    // their calendars). Nothing is recorded while the exchange is off, for an
    // encrypted note or when no to-do has a uid; operation is then empty.
    // False, with why, when the record could not reach the disk: the note
    // must not be written.
    static bool begin(NoteStore& store,
                      CalendarExchange& exchange,
                      const QString& storedPath,
                      const NoteItem& note,
                      const QList<int>& positions,
                      const QList<CalendarFollow::Creation>& created,
                      QString* operation,
                      QString* error);
    // The calendar holds the to-dos as the note does (or the note was not
    // written): the record goes. An empty operation is fine.
    static void end(NoteStore& store, const QString& operation);

    // Writes into the note at a stored path what its calendars changed in
    // its to-dos since the note was written, through the note store as any
    // save; false, with why, when the note could not be written.
    using TakeIntoNote = std::function<bool(const QString& storedPath, QString* why)>;

    // At start, after the interrupted operations were settled: sends what
    // the records left by an earlier run name, as their notes hold it, and
    // retires each record that is done. A to-do whose calendar copy is the
    // newer side is not sent: takeIntoNote brings that copy into its note.
    // A record whose calendar cannot be reached, or whose note could not
    // take the copy, stays for a later start. Returns what could not be
    // done, for the user.
    static QStringList finishLeft(NoteStore& store, CalendarExchange& exchange, const TakeIntoNote& takeIntoNote);

    // The to-dos of the note at storedPath that records left by an earlier
    // run name as new to their calendars and not yet made there: the next
    // send of the note makes them under their uids.
    static QList<Send> creationsLeftFor(NoteStore& store, const QString& storedPath);

    // How a send is written in a record's "other" field, and read back.
    static QString encode(const Send& send);
    static bool decode(const QString& text, Send* send);
};

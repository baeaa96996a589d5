#pragma once

#include "core/todos/CalendarExchange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The one rule for a note's to-dos and the calendars, run after the note is
// written: each linked to-do, and each marked for a calendar, is sent there.
// A to-do marked for a calendar is given the uid of its calendar copy before
// the note is written (chooseUids), so that the note names the copy before it
// is made: a crash between the two writes leaves no copy that no note knows,
// and the next send updates it rather than making another. The to-dos take
// the links the calendar answers; the caller writes the note again only when
// relinked names some, so the file keeps the calendar's uid (or gets the
// marker back of a to-do the calendar did not take). The calendar copies of
// to-dos taken out of the note go the same way.
class CalendarFollow
{
public:
    struct Failure
    {
        int position = -1;
        QString reason;
    };

    struct Outcome
    {
        // The calendar holds these as the note does now (sent, or their
        // link dropped because the calendar no longer has them).
        QList<int> sent;
        // Those whose link changed: a new uid or a dropped link, or (failed)
        // the marker given back to a to-do the calendar did not create.
        QList<int> relinked;
        // Not delivered; each keeps its link or marker.
        QList<Failure> failed;
        // The note is encrypted: not sent, links kept.
        QList<int> withheld;
    };

    // The deletion started for removed to-dos.
    struct Removal
    {
        QStringList uids; // each linked uid once; none while the exchange is off
        // Behind a running deletion job: these are reported by the job after it.
        bool behindRunningJob = false;
    };

    // A to-do that chooseUids gave the uid of its calendar copy-to-be.
    struct Creation
    {
        int position = -1;
        QString marker; // its link before: it takes it back should the calendar not take the to-do
        QString calendarName;
    };

    // Before the note is written: the to-do at only, or every to-do without
    // it, whose link is a marker takes the uid its calendar copy will have.
    // None while the exchange is off, or for an encrypted note.
    static QList<Creation> chooseUids(CalendarExchange& exchange,
                                      QList<ToDoObject>& toDos,
                                      CalendarExchange::NoteKind note,
                                      std::optional<int> only = std::nullopt);

    // Sends the to-do at only, or every to-do without it. Unlinked to-dos,
    // and all of them while the exchange is off, are left alone. The to-dos
    // of created are made in their calendars under the uids they were given;
    // one the calendar does not take fails, and is relinked to its marker.
    static Outcome send(CalendarExchange& exchange,
                        QList<ToDoObject>& toDos,
                        CalendarExchange::NoteKind note,
                        std::optional<int> only = std::nullopt,
                        const QList<Creation>& created = {});
    // Starts deleting the calendar copies of the removed to-dos, once their
    // note is written; a failed deletion is reported by the exchange's listener.
    static Removal remove(CalendarExchange& exchange, const QList<ToDoObject>& removed);

    // A linked to-do's calendar copy read back, the side written last
    // winning: the note's to-do ("ToDoLastModDate", its note's last write)
    // against the copy's LAST-MODIFIED; at the same second, or with either
    // time unknown, the calendar's.
    struct CalendarSide
    {
        enum class Kind
        {
            Same, // nothing newer there (or nothing to ask: no link, a marker, the exchange off)
            Newer, // copy holds the calendar's newer copy
            Gone, // the calendar has no such to-do
            Unavailable, // the calendar cannot be read; reason says why
        };
        Kind kind = Kind::Same;
        ToDoObject copy;
        QString reason;
    };
    static CalendarSide calendarSide(CalendarExchange& exchange, const ToDoObject& toDo);
    // The one rule every send keeps: a linked to-do the user changed from
    // before into mine (mine as before when nothing was changed), with what
    // its calendar copy changed since, when that copy is the newer side
    // (takeCalendarChanges). mine as it is while the exchange is off, for an
    // encrypted note, for a to-do whose link changed, or when the calendar
    // has nothing newer or cannot be read (the send that follows says why).
    static ToDoObject withCalendarChanges(CalendarExchange& exchange,
                                          const ToDoObject& before,
                                          const ToDoObject& mine,
                                          CalendarExchange::NoteKind note);

    // Each linked to-do of toDos whose calendar copy is the newer side takes
    // it (withCalendarChanges, nothing changed by the user): whether any did.
    static bool takeNewerCopies(CalendarExchange& exchange, QList<ToDoObject>& toDos, CalendarExchange::NoteKind note);

    // A linked to-do the user changed from before into mine, against a newer
    // copy of it in its calendar: what the note keeps and the calendar is
    // sent. The fields the user changed (text, due day, priority, done with
    // its completion day) stay as mine holds them, the others come from the
    // calendar's copy, so that a send never writes the note's old values over
    // the calendar's. The link and the calendar name stay mine's.
    static ToDoObject
    takeCalendarChanges(const ToDoObject& before, const ToDoObject& mine, const ToDoObject& calendars);
    // Whether two records of a to-do show the same text, due day and priority.
    static bool sameDetails(const ToDoObject& a, const ToDoObject& b);
};

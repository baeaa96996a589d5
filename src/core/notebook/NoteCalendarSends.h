#pragma once

#include "core/notewin_base/NoteSaver.h"
#include "core/todos/CalendarFollow.h"

#include <QList>
#include <QString>

#include <optional>

class NoteStore;

// The to-dos of one write of a note that follow in their calendars, the one
// way every write that sends them goes (a tick, a bulk change of to-dos, a
// note window's save, a to-do saved from its details): before the write, a
// to-do new to its calendar takes the uid of its copy-to-be; just before the
// write, at the path the note is written to, the sends go on record in the
// notes home's operation log (PendingCalendarSends); once the note stands
// they are sent, and the record goes when the calendar holds them all. A kill
// anywhere between the note's write and the calendar's is so finished by the
// next start, or by the next send of the note. While the exchange is off, and
// for an encrypted note, nothing is recorded or sent.
class NoteCalendarSends
{
public:
    // storedPath: where the note is now (empty for one never saved), whose
    // sends an earlier run may have left on record. exchange may be null.
    NoteCalendarSends(NoteStore& store, CalendarExchange* exchange, QString storedPath);
    // Retires the record, unless a send failed: that one stays for the next start.
    ~NoteCalendarSends();
    NoteCalendarSends(const NoteCalendarSends&) = delete;
    NoteCalendarSends& operator=(const NoteCalendarSends&) = delete;

    // Before the write, on the to-dos as they will be written: those at
    // positions (every one without them) follow. Each whose link is a marker
    // takes the uid of its calendar copy-to-be (chosen()); each whose uid an
    // earlier run chose and never saw made is made under that uid at the send.
    void
    chooseUids(QList<ToDoObject>& toDos, bool encrypted, const std::optional<QList<int>>& positions = std::nullopt);
    // Those given a uid by chooseUids, which the write names. One the write
    // cannot carry is taken out by the caller and keeps its marker.
    QList<CalendarFollow::Creation>& chosen() { return m_chosen; }

    // For the note's writer (NoteSaver::setBeforeWrite): puts the sends on
    // record at the path the note is placed at, for toDos, or for the placed
    // note's own to-dos when none are given; the write is refused when the
    // record could not reach the disk.
    NoteSaver::BeforeWrite recordBeforeWrite(const QList<ToDoObject>* toDos = nullptr);

    // Once the note stands: sends its following to-dos (toDos as written),
    // which take what the calendar answered.
    CalendarFollow::Outcome send(QList<ToDoObject>& toDos, bool encrypted);

private:
    bool record(const QString& placedPath, const NoteItem& note, QString* error);

    NoteStore& m_store;
    CalendarExchange* m_exchange;
    QString m_storedPath;
    QList<int> m_positions;
    QList<CalendarFollow::Creation> m_chosen;
    QList<CalendarFollow::Creation> m_left; // chosen by an earlier run and never made
    QString m_operation; // the record in the log; empty: none
    bool m_keep = false; // a send failed: the record stays for the next start
};

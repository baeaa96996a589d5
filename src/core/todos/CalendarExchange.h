#pragma once

#include "core/todos/ToDoObject.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class CalendarStore;
struct AppSettings;

// A note's to-dos against the user's calendars: the link a to-do carries in
// iCalUID, reading a linked to-do back, sending one, and deleting removed
// ones after a save. Whether it acts is asked of the settings at each call:
// DefaultToDoSyncStatus on and DefaultToDoAppName "ical" (any case).
//
// A link is empty, a calendar's uid, or "NEW2DO <calendar name>" for a to-do
// still to be created there. A link is dropped only when the calendar says
// the to-do is gone, never while the calendars cannot be reached or a write
// fails: the note keeps it and the next send tries again.
class CalendarExchange : public QObject
{
    Q_OBJECT

public:
    struct Link
    {
        QString uid; // empty for a to-do still to be created
        QString calendarName; // the marker's name; empty for a uid
    };

    enum class ReadOutcome
    {
        Found,
        NotFound, // the calendar has no such to-do: the link may go
        Unavailable, // nothing is known: keep everything
    };
    struct ReadResult
    {
        ReadOutcome outcome = ReadOutcome::Unavailable;
        ToDoObject toDo; // when Found
        QString error; // when Unavailable
    };

    enum class RefreshOutcome
    {
        NotLinked, // no uid to read (no link, a marker, or the exchange off)
        Same,
        Replaced, // the record now holds the calendar's copy
        LinkDropped, // gone from the calendar; the record lost its link
        Unavailable, // unchanged; error says why
    };

    enum class SendOutcome
    {
        NotSent, // the exchange is off or the to-do has no link
        Sent, // iCalUID holds the uid it is stored under
        LinkDropped, // the calendar no longer has it
        Failed, // link or marker kept; error says why
        Withheld, // the note is encrypted: nothing written, link or marker kept
    };

    // The note a to-do belongs to. Calendar files are plain text, so an
    // encrypted note's to-dos are never written there.
    enum class NoteKind
    {
        Plain,
        Encrypted,
    };
    static NoteKind kindOf(bool encrypted) { return encrypted ? NoteKind::Encrypted : NoteKind::Plain; }
    // What the to-do pane shows while the note is encrypted.
    static QString withheldReason();

    CalendarExchange(CalendarStore& store, const AppSettings& settings, QObject* parent = nullptr);
    // Waits for running deletions.
    ~CalendarExchange() override;

    // "ical" in any letter case.
    static bool isCalendarApp(const QString& appName);
    // Sync on and the application name "ical".
    bool isOn() const;

    // The parts of a link; nullopt for an empty one. Asks nothing.
    static std::optional<Link> parseLink(const QString& link);
    // The marker for a to-do to be created in a calendar.
    static QString newLink(const QString& calendarName);
    // The calendar uids these to-dos link to, each once; markers name none.
    static QStringList linkedUids(const QList<ToDoObject>& toDos);

    // Empty while the exchange is off or for an empty link; else the uid
    // (empty for a marker) and the calendar's name: the marker's, or the one
    // that holds the to-do (empty, with error set, when that cannot be asked).
    QStringList GetICalUID(const QString& link, QString* error = nullptr);

    // The calendar's copy of the to-do with that uid, as a note's record:
    // priority "low", "medium", "high" or "no priority", dates M/D/YYYY.
    ReadResult InitializeFromiCal(const QString& uid);

    // Reads a linked to-do back and takes the calendar's copy in place of the
    // record when it shows something else (ToDoObject::isSame).
    RefreshOutcome refresh(ToDoObject& toDo, QString* error = nullptr);

    // Creates or updates the to-do in its calendar. A marker becomes the new
    // uid; iCalCalName, when set, names the calendar it goes to (a move for a
    // linked one). A done to-do goes with its stored completion day, today
    // when it has none. Nothing else of the record changes. An encrypted
    // note's to-do is withheld: the calendars are not touched.
    SendOutcome SendUpdateToIcal(ToDoObject& toDo, NoteKind note, QString* error = nullptr);
    // A to-do still to be created in a calendar (its link a marker) takes the
    // uid its calendar copy will have, before its note is written: the note
    // then names the copy before it exists, so that a send a crash cut short is
    // never repeated as a second copy. Its iCalCalName becomes the calendar it
    // goes to, which is answered. Empty, the to-do unchanged, for any other
    // link, while the exchange is off, and for an encrypted note's to-do.
    QString chooseUid(ToDoObject& toDo, NoteKind note);
    // Creates the to-do under the uid chooseUid gave it in that calendar (an
    // update when the calendar holds it already). Sent, Failed (the calendar
    // does not hold it; error says why), Withheld or NotSent as a send.
    SendOutcome createInIcal(ToDoObject& toDo, const QString& calendarName, NoteKind note, QString* error = nullptr);
    // Sends every linked to-do of a note; the failures make one message, so
    // a save that cannot reach the calendars says so once.
    bool sendLinked(QList<ToDoObject>& toDos, NoteKind note, QString* error);

    // The calendars' names in ascending order; empty unless appName is "ical".
    QStringList GetSyncCalNames(const QString& appName, QString* error = nullptr);

    // Deletes the calendar to-dos with these uids on a worker thread, after
    // the note that dropped them has been saved. removalFinished follows on
    // this object's thread.
    void iCal_Remove(const QStringList& uids);
    // Until the last job's removalFinished has been emitted.
    bool isRemoving() const;

Q_SIGNALS:
    // What the deletion job did: uids deleted or found gone already, and a
    // message for those it could not delete (empty when none failed).
    void removalFinished(const QStringList& removed, const QString& error);

private:
    struct Removal
    {
        QStringList removed;
        QString error;
    };

    void startNextRemoval();

    CalendarStore& m_store;
    const AppSettings& m_settings;
    QStringList m_queued; // uids waiting for the running job to end
    std::unique_ptr<QFutureWatcher<Removal>> m_removal;
};

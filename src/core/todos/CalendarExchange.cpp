#include "core/todos/CalendarExchange.h"

#include "core/app/AppSettings.h"
#include "core/app/DateParsing.h"
#include "core/todos/CalendarStore.h"

#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kNewMarker = QStringLiteral("NEW2DO");

// A to-do's month/day/year text as a day; none for a text that is no date.
QDate dayOf(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const QDateTime moment = ConvertStringToDate(text);
    return moment.isValid() ? moment.date() : QDate();
}

QString dayText(const QDate& day)
{
    if (!day.isValid()) {
        return QString();
    }
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

// A note's priority, as a word or as a list row's bullets, in the calendar's words.
QString calendarPriority(const QString& priority)
{
    const QString lower = priority.toLower();
    if (lower == QLatin1String("low") || lower == QLatin1String("medium") || lower == QLatin1String("high")) {
        return lower;
    }
    if (priority == QString(3, QChar(0x2022))) {
        return QStringLiteral("high");
    }
    if (priority == QString(2, QChar(0x2022))) {
        return QStringLiteral("medium");
    }
    if (priority == QString(QChar(0x2022))) {
        return QStringLiteral("low");
    }
    // Anything else, "no priority" included, becomes empty, which noteRecord turns back into "no
    // priority".
    return QString();
}

// The calendar's form of a note's to-do, to be stored under uid in calendarName.
CalendarToDo calendarCopy(const ToDoObject& toDo, const QString& uid, const QString& calendarName)
{
    CalendarToDo stored;
    stored.uid = uid;
    stored.calendarName = calendarName;
    stored.text = toDo.todoText;
    stored.priority = calendarPriority(toDo.priority);
    stored.due = dayOf(toDo.dueDate);
    if (toDo.status) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate completed = dayOf(toDo.completedDate);
        // A ticked to-do without a readable completion day counts as completed today, so status
        // survives the way back through noteRecord, which takes it from this day alone.
        stored.completed = completed.isValid() ? completed : now.date();
        // Done today: sent as it is ticked, so now is the moment of the tick.
        // A copy that has this day already keeps its own time.
        if (stored.completed == now.date()) {
            stored.completedAt = now;
        }
    }
    return stored;
}

ToDoObject noteRecord(const CalendarToDo& stored)
{
    ToDoObject toDo;
    toDo.completedDate = dayText(stored.completed);
    toDo.status = stored.completed.isValid();
    toDo.dueDate = dayText(stored.due);
    toDo.priority = stored.priority.isEmpty() ? QStringLiteral("no priority") : stored.priority;
    toDo.todoText = stored.text;
    toDo.iCalUID = stored.uid;
    toDo.iCalCalName = stored.calendarName;
    if (stored.modified.isValid()) {
        toDo.lastModDate = double(ToDoObject::secondsSince1904(stored.modified));
    }
    return toDo;
}

} // namespace

CalendarExchange::CalendarExchange(CalendarStore& store, const AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_settings(settings)
{
}

CalendarExchange::~CalendarExchange()
{
    // The job holds a bare pointer to the store, so it must end before destruction goes on; its
    // finished handler no longer runs, and nothing is emitted for it.
    if (m_removal) {
        m_removal->waitForFinished();
    }
    // What waited for the job is deleted here rather than lost with the program.
    for (const QString& uid : std::as_const(m_queued)) {
        m_store.deleteToDo(uid, nullptr);
    }
}

bool CalendarExchange::isCalendarApp(const QString& appName)
{
    return appName.compare(QLatin1String("ical"), Qt::CaseInsensitive) == 0;
}

bool CalendarExchange::isOn() const
{
    return m_settings.DefaultToDoSyncStatus && isCalendarApp(m_settings.DefaultToDoAppName);
}

std::optional<CalendarExchange::Link> CalendarExchange::parseLink(const QString& link)
{
    if (link.isEmpty()) {
        return std::nullopt;
    }
    // For "NEW2DO My Work" first is the marker and mid(7) leaves "My Work", spaces inside the name
    // included; for the marker alone the name is empty. Any other link yields its first word as
    // the uid.
    const QString first = link.section(QLatin1Char(' '), 0, 0);
    Link parts;
    if (first.compare(kNewMarker, Qt::CaseInsensitive) == 0) {
        parts.calendarName = link.mid(kNewMarker.size() + 1);
    } else {
        parts.uid = first;
    }
    return parts;
}

QString CalendarExchange::newLink(const QString& calendarName)
{
    return kNewMarker + QLatin1Char(' ') + calendarName;
}

QStringList CalendarExchange::linkedUids(const QList<ToDoObject>& toDos)
{
    QStringList uids;
    for (const ToDoObject& toDo : toDos) {
        const std::optional<Link> link = parseLink(toDo.iCalUID);
        // A marker link has no uid yet and is passed over; two to-dos with the same link give one
        // entry.
        if (link && !link->uid.isEmpty() && !uids.contains(link->uid)) {
            uids.append(link->uid);
        }
    }
    return uids;
}

// Two strings come back for a link, uid first: empty with the wanted calendar for a marker, or the
// uid with its calendar, which is empty if the store gave no copy.
QStringList CalendarExchange::GetICalUID(const QString& link, QString* error)
{
    const std::optional<Link> parts = isOn() ? parseLink(link) : std::nullopt;
    if (!parts) {
        return {};
    }
    if (parts->uid.isEmpty()) {
        return { QString(), parts->calendarName };
    }
    const std::optional<CalendarToDo> stored = m_store.toDo(parts->uid, error);
    return { parts->uid, stored ? stored->calendarName : QString() };
}

CalendarExchange::ReadResult CalendarExchange::InitializeFromiCal(const QString& uid)
{
    ReadResult result;
    const std::optional<CalendarToDo> stored = m_store.toDo(uid, &result.error);
    if (stored) {
        result.outcome = ReadOutcome::Found;
        result.toDo = noteRecord(*stored);
    } else {
        // An empty error is what tells a copy that is gone from one that could not be read;
        // refresh drops the link only for the first.
        result.outcome = result.error.isEmpty() ? ReadOutcome::NotFound : ReadOutcome::Unavailable;
    }
    return result;
}

CalendarExchange::RefreshOutcome CalendarExchange::refresh(ToDoObject& toDo, QString* error)
{
    const std::optional<Link> link = isOn() ? parseLink(toDo.iCalUID) : std::nullopt;
    if (!link || link->uid.isEmpty()) {
        return RefreshOutcome::NotLinked;
    }
    const ReadResult read = InitializeFromiCal(link->uid);
    switch (read.outcome) {
    case ReadOutcome::Found:
        if (toDo.isSame(read.toDo)) {
            return RefreshOutcome::Same;
        }
        // The whole record is taken over, link and calendar name included, so changes made only in
        // the note are overwritten.
        toDo = read.toDo;
        return RefreshOutcome::Replaced;
    case ReadOutcome::NotFound:
        toDo.iCalUID.clear();
        return RefreshOutcome::LinkDropped;
    case ReadOutcome::Unavailable:
        break;
    }
    if (error) {
        *error = read.error;
    }
    return RefreshOutcome::Unavailable;
}

QString CalendarExchange::withheldReason()
{
    return tr("This note is encrypted: its to-dos are not sent to a calendar, whose files are not encrypted. "
              "Their calendar links are kept.");
}

CalendarExchange::SendOutcome CalendarExchange::SendUpdateToIcal(ToDoObject& toDo, NoteKind note, QString* error)
{
    const std::optional<Link> link = isOn() ? parseLink(toDo.iCalUID) : std::nullopt;
    if (!link) {
        return SendOutcome::NotSent;
    }
    // Tested after the link, so a to-do without one reports NotSent even in an encrypted note; a
    // link that is there is left as it is.
    if (note == NoteKind::Encrypted) {
        return SendOutcome::Withheld;
    }
    // The to-do's own calendar name wins; the link's serves a marker whose to-do has none, since a
    // uid link carries no name.
    const CalendarToDo stored
        = calendarCopy(toDo, link->uid, toDo.iCalCalName.isEmpty() ? link->calendarName : toDo.iCalCalName);
    // Kept locally because an empty reason decides below, even when the caller passes no error.
    QString reason;
    const QString uid = m_store.saveToDo(stored, &reason);
    if (!uid.isEmpty()) {
        // Takes the place of a marker, so the next send finds a linked to-do.
        toDo.iCalUID = uid;
        return SendOutcome::Sent;
    }
    // A failure without a reason under an existing uid is taken as a copy that is gone; a new
    // to-do has none to lose and ends as Failed with the general text.
    if (reason.isEmpty() && !link->uid.isEmpty()) {
        toDo.iCalUID.clear();
        return SendOutcome::LinkDropped;
    }
    if (error) {
        *error
            = reason.isEmpty() ? tr("The to-do \"%1\" could not be sent to the calendar.").arg(toDo.todoText) : reason;
    }
    return SendOutcome::Failed;
}

// First half of a two-step send: a to-do with "NEW2DO Home" and no calendar name gets a new uid
// and "Home", and "Home" is returned for createInIcal. A second call finds the uid and returns an
// empty string.
QString CalendarExchange::chooseUid(ToDoObject& toDo, NoteKind note)
{
    const std::optional<Link> link = isOn() ? parseLink(toDo.iCalUID) : std::nullopt;
    if (!link || !link->uid.isEmpty() || note == NoteKind::Encrypted) {
        return QString();
    }
    const QString calendarName = toDo.iCalCalName.isEmpty() ? link->calendarName : toDo.iCalCalName;
    toDo.iCalUID = m_store.newUid();
    toDo.iCalCalName = calendarName;
    return calendarName;
}

CalendarExchange::SendOutcome
CalendarExchange::createInIcal(ToDoObject& toDo, const QString& calendarName, NoteKind note, QString* error)
{
    const std::optional<Link> link = isOn() ? parseLink(toDo.iCalUID) : std::nullopt;
    // A marker is turned away here: chooseUid has to run first.
    if (!link || link->uid.isEmpty()) {
        return SendOutcome::NotSent;
    }
    if (note == NoteKind::Encrypted) {
        return SendOutcome::Withheld;
    }
    QString reason;
    if (!m_store.createToDo(calendarCopy(toDo, link->uid, calendarName), &reason).isEmpty()) {
        return SendOutcome::Sent;
    }
    // A write that failed after its file was in place (its folder's sync) still made the copy.
    QString ignored;
    if (m_store.toDo(link->uid, &ignored)) {
        return SendOutcome::Sent;
    }
    if (error) {
        *error
            = reason.isEmpty() ? tr("The to-do \"%1\" could not be sent to the calendar.").arg(toDo.todoText) : reason;
    }
    return SendOutcome::Failed;
}

bool CalendarExchange::sendLinked(QList<ToDoObject>& toDos, NoteKind note, QString* error)
{
    int failures = 0;
    QString first;
    for (ToDoObject& toDo : toDos) {
        QString reason;
        // The count goes up only for Failed, and the first reason is kept; a withheld note or a
        // dropped link still gives true.
        if (SendUpdateToIcal(toDo, note, &reason) == SendOutcome::Failed && failures++ == 0) {
            first = reason;
        }
    }
    if (failures > 0 && error) {
        *error = failures == 1
            ? tr("A to-do could not be sent to the calendar; the note keeps it and tries again at its next save. %1")
                  .arg(first)
            : tr("%1 to-dos could not be sent to the calendar; the note keeps them and tries again at its next save. "
                 "%2")
                  .arg(failures)
                  .arg(first);
    }
    return failures == 0;
}

QStringList CalendarExchange::GetSyncCalNames(const QString& appName, QString* error)
{
    if (!isCalendarApp(appName)) {
        return {};
    }
    QStringList names = m_store.calendarNames(error);
    names.sort();
    return names;
}

void CalendarExchange::iCal_Remove(const QStringList& uids)
{
    if (uids.isEmpty()) {
        return;
    }
    // Asked here, on this thread, so that the store takes the settings' folder
    // before the job asks it from its own thread.
    m_store.available(nullptr);
    // Uids that arrive during a job wait here and go together as the next batch.
    m_queued.append(uids);
    if (!isRemoving()) {
        startNextRemoval();
    }
}

bool CalendarExchange::isRemoving() const
{
    // The watcher lives until its result has been handed on.
    return m_removal != nullptr;
}

void CalendarExchange::startNextRemoval()
{
    if (m_queued.isEmpty()) {
        return;
    }
    const QStringList uids = std::exchange(m_queued, {});
    CalendarStore* store = &m_store;
    m_removal = std::make_unique<QFutureWatcher<Removal>>();
    QFutureWatcher<Removal>* watcher = m_removal.get();
    // Connected before setFuture, so that even a job that ends at once is heard; with this as
    // context the handler runs on this object's thread.
    connect(watcher, &QFutureWatcher<Removal>::finished, this, [this, watcher] {
        const Removal done = watcher->result();
        // The watcher is inside its own signal: it goes once that returns.
        m_removal.release()->deleteLater();
        Q_EMIT removalFinished(done.removed, done.error);
        startNextRemoval();
    });
    // The job captures the store and its own copy of the uids, not this object, so it touches none
    // of the members that change meanwhile.
    watcher->setFuture(QtConcurrent::run([store, uids] {
        Removal done;
        int failures = 0;
        QString first;
        // One failing uid does not stop the rest; only the first reason is shown.
        for (const QString& uid : uids) {
            QString reason;
            // A to-do already gone from the calendar is where it should be.
            if (store->deleteToDo(uid, &reason) || reason.isEmpty()) {
                done.removed.append(uid);
            } else if (failures++ == 0) {
                first = reason;
            }
        }
        if (failures == 1) {
            done.error = tr("A to-do could not be deleted from the calendar. %1").arg(first);
        } else if (failures > 1) {
            done.error = tr("%1 to-dos could not be deleted from the calendar. %2").arg(failures).arg(first);
        }
        return done;
    }));
}

#include "core/loading/PendingCalendarSends.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/files/HomeFile.h"
#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace {

using Action = OperationLog::Action;
using Kind = OperationLog::Kind;

QString uidOf(const ToDoObject& toDo)
{
    const std::optional<CalendarExchange::Link> link = CalendarExchange::parseLink(toDo.iCalUID);
    return link ? link->uid : QString();
}

// The operations of the log that are sends still on record.
QList<OperationLog::Operation> leftSends(NoteStore& store)
{
    const QString path = store.operationLog().filePath();
    if (!QFileInfo::exists(path)) {
        return {};
    }
    QList<OperationLog::Operation> sends = OperationLog::readFile(path);
    sends.removeIf([](const OperationLog::Operation& operation) {
        return operation.kind != Kind::CalendarSend || operation.finished;
    });
    return sends;
}

} // namespace

QString PendingCalendarSends::encode(const Send& send)
{
    // Percent-encoded, so that neither part carries a separator of a path.
    return QString::fromLatin1(QUrl::toPercentEncoding(send.uid)) + QLatin1Char(' ')
        + QString::fromLatin1(QUrl::toPercentEncoding(send.calendarName));
}

bool PendingCalendarSends::decode(const QString& text, Send* send)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2 || parts.first().isEmpty()) {
        return false;
    }
    send->uid = QUrl::fromPercentEncoding(parts.at(0).toLatin1());
    send->calendarName = QUrl::fromPercentEncoding(parts.at(1).toLatin1());
    return !send->uid.isEmpty();
}

bool PendingCalendarSends::begin(NoteStore& store,
                                 CalendarExchange& exchange,
                                 const QString& storedPath,
                                 const NoteItem& note,
                                 const QList<int>& positions,
                                 const QList<CalendarFollow::Creation>& created,
                                 QString* operation,
                                 QString* error)
{
    operation->clear();
    // An encrypted note's to-dos never go to a calendar.
    if (!exchange.isOn() || note.Encryption) {
        return true;
    }
    QList<Send> sends;
    for (const int position : positions) {
        if (position < 0 || position >= note.ToDos.size()) {
            continue;
        }
        Send send { uidOf(note.ToDos.at(position)), QString() };
        if (send.uid.isEmpty()) {
            continue;
        }
        for (const CalendarFollow::Creation& creation : created) {
            if (creation.position == position) {
                send.calendarName = creation.calendarName;
            }
        }
        sends.append(send);
    }
    if (sends.isEmpty()) {
        return true;
    }
    QString native;
    if (!resolveStoredPath(store.docsPath(), storedPath, &native, error)) {
        return false;
    }
    OperationLog& log = store.operationLog();
    const QString name = store.recovery().beginOperation();
    if (!log.begin(name, Kind::CalendarSend, error)) {
        store.recovery().discard(name, nullptr);
        return false;
    }
    for (qsizetype i = 0; i < sends.size(); ++i) {
        // The last one syncs them all, before the note's write.
        const OperationLog::Sync sync = i + 1 == sends.size() ? OperationLog::Sync::Now : OperationLog::Sync::WithNext;
        if (log.step(name, Action::SendToDo, native, encode(sends.at(i)), error, -1, 0, sync) < 0) {
            end(store, name);
            return false;
        }
    }
    *operation = name;
    return true;
}

void PendingCalendarSends::end(NoteStore& store, const QString& operation)
{
    if (operation.isEmpty()) {
        return;
    }
    OperationLog& log = store.operationLog();
    // Should the mark not reach the disk, the next start sends the to-dos
    // once more, as their note holds them: nothing changes.
    log.finish(operation, nullptr);
    store.recovery().discard(operation, nullptr);
    log.clearIfIdle();
}

QStringList
PendingCalendarSends::finishLeft(NoteStore& store, CalendarExchange& exchange, const TakeIntoNote& takeIntoNote)
{
    QStringList problems;
    // Another program's sends in progress are its own, as its log is.
    if (!store.holdsHome()) {
        return problems;
    }
    const QList<OperationLog::Operation> sends = leftSends(store);
    if (sends.isEmpty()) {
        return problems;
    }
    QSet<QString> done;
    bool took = false;
    for (const OperationLog::Operation& operation : sends) {
        bool delivered = true;
        for (const OperationLog::Step& step : operation.steps) {
            Send send;
            QString note;
            // A record that names nothing inside the notes home sends nothing.
            if (step.action != Action::SendToDo || !decode(step.other, &send)
                || !resolveHomePath(store.homePath(), step.path, &note) || !liesWithin(store.docsPath(), note)) {
                continue;
            }
            // The note as it is now: written before the kill, it names the
            // to-do; not written, it holds what the calendar holds already.
            QByteArray bytes;
            if (!HomeFile::read(note, &bytes, nullptr)) {
                continue;
            }
            const NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
            if (!parsed.item || parsed.item->Encryption) {
                continue;
            }
            for (const ToDoObject& held : parsed.item->ToDos) {
                if (uidOf(held) != send.uid) {
                    continue;
                }
                QString reason;
                if (CalendarFollow::calendarSide(exchange, held).kind == CalendarFollow::CalendarSide::Kind::Newer) {
                    // Edited in its calendar since the note was written: the
                    // note takes the edit, and the calendar keeps it.
                    took = true;
                    if (!takeIntoNote || !takeIntoNote(GetRelPath(store.docsPath(), note), &reason)) {
                        delivered = false;
                        problems.append(tr("The to-do \"%1\" of \"%2\" could not take what its calendar changed: %3 "
                                           "Quillmar tries again at its next start.")
                                            .arg(held.todoText, QDir::toNativeSeparators(note), reason));
                    }
                    break;
                }
                ToDoObject toDo = held;
                const CalendarExchange::SendOutcome outcome = send.calendarName.isEmpty()
                    ? exchange.SendUpdateToIcal(toDo, CalendarExchange::NoteKind::Plain, &reason)
                    : exchange.createInIcal(toDo, send.calendarName, CalendarExchange::NoteKind::Plain, &reason);
                if (outcome == CalendarExchange::SendOutcome::Failed) {
                    delivered = false;
                    problems.append(tr("The to-do \"%1\" of \"%2\" could not be sent to its calendar: %3 Quillmar "
                                       "tries again at its next start.")
                                        .arg(held.todoText, QDir::toNativeSeparators(note), reason));
                }
                break;
            }
        }
        if (delivered) {
            done.insert(operation.name);
        }
    }
    // A note that took its calendar's copy was saved as any note is: its
    // save ends once the index file holds it.
    QString why;
    if (took && !store.waitForIndexWrites(true, &why)) {
        problems.append(why);
    }
    if (done.isEmpty()) {
        return problems;
    }
    // Each send done is marked finished in the log, which those saves may
    // have written to meanwhile; the log goes once nothing is left in it. The
    // first mark reads what the log holds unfinished: should one fail, the
    // log stays as it is for the next start.
    OperationLog& log = store.operationLog();
    for (const QString& operation : std::as_const(done)) {
        if (!log.finish(operation, nullptr)) {
            return problems;
        }
    }
    log.clearIfIdle();
    return problems;
}

QList<PendingCalendarSends::Send> PendingCalendarSends::creationsLeftFor(NoteStore& store, const QString& storedPath)
{
    QList<Send> creations;
    QString native;
    if (!resolveStoredPath(store.docsPath(), storedPath, &native, nullptr)) {
        return creations;
    }
    for (const OperationLog::Operation& operation : leftSends(store)) {
        for (const OperationLog::Step& step : operation.steps) {
            Send send;
            QString note;
            if (step.action == Action::SendToDo && decode(step.other, &send) && !send.calendarName.isEmpty()
                && resolveHomePath(store.homePath(), step.path, &note)
                && QDir::cleanPath(note) == QDir::cleanPath(native)) {
                creations.append(send);
            }
        }
    }
    return creations;
}

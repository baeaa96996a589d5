#include "platform/calendar/VdirCalendarStore.h"

#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"
#include "core/prefs/PrefsLocations.h"
#include "core/storage/AtomicFile.h"
#include "core/todos/VTodoText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <cstring>
#include <sys/stat.h>

namespace {

// Far beyond any to-do; a larger file is not read into memory.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
// Far beyond any calendar's name.
constexpr qint64 kLargestName = 4096;

// The folder's modification time in ns: a millisecond would miss a sync
// tool's second change within it.
qint64 stampOf(const QString& folder)
{
    struct stat info;
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        return -1;
    }
    return qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

// The kernel stamps files from a clock that moves in ticks of some
// milliseconds (a second or two on some file systems), so a change in the
// same tick as a scan leaves the stamp as it was. A scan of a folder changed
// this recently is not trusted: the next call reads the folder again.
constexpr qint64 kSettledNs = 1000000000;

bool settled(qint64 stamp)
{
    return stamp >= 0 && QDateTime::currentMSecsSinceEpoch() * 1000000 - stamp >= kSettledNs;
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A pipe there would hold every call until something wrote to it, so the
// file is read as the notes home's are: without waiting, a regular file only.
QString displayName(const QString& folder)
{
    QByteArray bytes;
    HomeFile::Failure ignored;
    if (HomeFile::read(QDir(folder).filePath(QStringLiteral("displayname")),
                       &bytes,
                       HomeFile::Links::Follow,
                       kLargestName,
                       &ignored)) {
        const QString name = QString::fromUtf8(bytes).trimmed();
        if (!name.isEmpty()) {
            return name;
        }
    }
    return QFileInfo(folder).fileName();
}

// The uid a file names on an unfolded line of its own, read without parsing.
QString rawUid(const QByteArray& bytes)
{
    static const QRegularExpression line(QStringLiteral("^UID:([^\\r\\n]+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(bytes));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

enum class FileRead
{
    Ok,
    TooLarge,
    Failed,
};

// A file swapped for a pipe since the scan is refused, not waited on.
FileRead readFile(const QString& path, QByteArray* bytes, QString* reason)
{
    HomeFile::Failure failure;
    if (HomeFile::read(path, bytes, HomeFile::Links::Follow, kLargestFile, &failure)) {
        return FileRead::Ok;
    }
    if (failure.refusal == HomeFile::Refusal::TooLarge) {
        return FileRead::TooLarge;
    }
    *reason = failure.message;
    return FileRead::Failed;
}

} // namespace

VdirCalendarStore::VdirCalendarStore(FileOps& ops, std::function<QString()> configuredRoot)
    : m_ops(ops)
    , m_configuredRoot(std::move(configuredRoot))
    , m_owner(QThread::currentThread())
{
}

QString VdirCalendarStore::defaultRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Calendars"));
}

bool VdirCalendarStore::refresh(QString* error)
{
    if (m_configuredRoot && QThread::currentThread() == m_owner) {
        m_lastConfigured = m_configuredRoot().trimmed();
    }
    const QString configured = m_lastConfigured;
    const QString root = configured.isEmpty() ? defaultRoot() : QDir::cleanPath(configured);
    if (configured.isEmpty() && !QFileInfo(root).isDir()) {
        if (const int code = m_ops.makeFolder(root)) {
            *error = tr("The calendars folder \"%1\" could not be made: %2").arg(root, systemReason(code));
            m_calendars.clear();
            return false;
        }
    }
    if (!QFileInfo(root).isDir()) {
        // The preferences window has no control for it: the file's element names it.
        *error = tr("The calendars folder \"%1\" cannot be found. Make it, or quit Quillmar and name another one in "
                    "the DefaultCalendarsPath element of the preferences file \"%2\".")
                     .arg(root, PrefsLocations::standard().prefsFilePath());
        m_calendars.clear();
        return false;
    }
    if (root != m_root) {
        m_calendars.clear();
        m_root = root;
    }
    QList<Calendar> calendars;
    m_unseen.clear();
    // The calendars folder is the user's own: a calendar there may be a link
    // to where a sync tool keeps it. A link to nothing (a folder not mounted)
    // or a folder that cannot be listed is a calendar that cannot be seen.
    const QFileInfoList entries
        = QDir(root).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& folder : entries) {
        if (folder.isSymLink() && !folder.exists()) {
            m_unseen.append(folder.absoluteFilePath());
            continue;
        }
        if (!folder.isDir()) {
            continue;
        }
        if (!folder.isReadable() || !folder.isExecutable()) {
            m_unseen.append(folder.absoluteFilePath());
            continue;
        }
        Calendar calendar;
        for (Calendar& known : m_calendars) {
            if (known.folder == folder.absoluteFilePath()) {
                calendar = std::move(known);
                break;
            }
        }
        calendar.folder = folder.absoluteFilePath();
        calendar.name = displayName(calendar.folder);
        if (stampOf(calendar.folder) != calendar.stamp) {
            readCalendar(calendar);
        }
        calendars.append(std::move(calendar));
    }
    m_calendars = std::move(calendars);
    return true;
}

void VdirCalendarStore::readCalendar(Calendar& calendar)
{
    // Taken first, so that a change made while the folder is read shows next time.
    const qint64 stamp = stampOf(calendar.folder);
    calendar.stamp = settled(stamp) ? stamp : -1;
    calendar.files.clear();
    calendar.damaged.clear();
    const QFileInfoList entries
        = QDir(calendar.folder).entryInfoList({ QStringLiteral("*.ics") }, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        QByteArray bytes;
        QString reason;
        if (readFile(entry.absoluteFilePath(), &bytes, &reason) != FileRead::Ok) {
            continue;
        }
        const VTodoText::Read read = VTodoText::read(bytes);
        if (read.kind == VTodoText::Kind::ToDo && !calendar.files.contains(read.toDo.uid)) {
            calendar.files.insert(read.toDo.uid, entry.absoluteFilePath());
        } else if (read.kind == VTodoText::Kind::Damaged) {
            const QString uid = rawUid(bytes);
            if (!uid.isEmpty()) {
                calendar.damaged.insert(uid, entry.absoluteFilePath());
            }
        }
    }
}

VdirCalendarStore::Calendar* VdirCalendarStore::calendarNamed(const QString& name)
{
    for (Calendar& calendar : m_calendars) {
        if (calendar.name == name) {
            return &calendar;
        }
    }
    return nullptr;
}

VdirCalendarStore::Lookup VdirCalendarStore::locate(const QString& uid, Found* found, QString* error)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        Calendar* holder = nullptr;
        for (Calendar& calendar : m_calendars) {
            if (calendar.files.contains(uid)) {
                holder = &calendar;
                break;
            }
        }
        if (!holder) {
            for (const Calendar& calendar : std::as_const(m_calendars)) {
                if (calendar.damaged.contains(uid)) {
                    *error = tr("The calendar file \"%1\" is damaged; it was left as it is.")
                                 .arg(calendar.damaged.value(uid));
                    return Lookup::Failed;
                }
            }
            if (!m_unseen.isEmpty()) {
                // It may be there: the to-do is not gone.
                *error = unseenReason();
                return Lookup::Unseen;
            }
            return Lookup::Missing;
        }
        const QString path = holder->files.value(uid);
        QByteArray bytes;
        QString reason;
        const FileRead fileRead = QFileInfo::exists(path) ? readFile(path, &bytes, &reason) : FileRead::Failed;
        const VTodoText::Read read = VTodoText::read(bytes);
        if (fileRead == FileRead::Ok && read.kind == VTodoText::Kind::ToDo && read.toDo.uid == uid) {
            found->calendar = holder;
            found->path = path;
            found->bytes = bytes;
            found->toDo = read.toDo;
            found->toDo.calendarName = holder->name;
            if (!found->toDo.modified.isValid()) {
                found->toDo.modified = QFileInfo(path).lastModified();
            }
            return Lookup::Found;
        }
        if (QFileInfo::exists(path) && (fileRead != FileRead::Ok || read.kind == VTodoText::Kind::Damaged)) {
            // Still there but unreadable: the to-do is not gone, so no caller may drop it.
            *error = fileRead == FileRead::Ok
                ? tr("The calendar file \"%1\" is damaged; it was left as it is.").arg(path)
                : tr("The calendar file \"%1\" could not be read: %2").arg(path, reason);
            return Lookup::Failed;
        }
        // Gone or rewritten by another program since the scan.
        readCalendar(*holder);
    }
    if (!m_unseen.isEmpty()) {
        *error = unseenReason();
        return Lookup::Unseen;
    }
    return Lookup::Missing;
}

QString VdirCalendarStore::unseenReason() const
{
    return tr("The calendar folder \"%1\" cannot be read (a link to nothing, or a folder Quillmar may not list), so "
              "the to-dos it may hold keep their links.")
        .arg(m_unseen.constFirst());
}

void VdirCalendarStore::noteWrite(Calendar& calendar)
{
    // Our own change is known; a folder not yet trusted stays so.
    if (calendar.stamp >= 0) {
        calendar.stamp = stampOf(calendar.folder);
    }
}

bool VdirCalendarStore::writeNew(Calendar& calendar, const QByteArray& bytes, QString* path, QString* error)
{
    *path = QDir(calendar.folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".ics"));
    const bool written = writeAtomically(m_ops, *path, bytes, error);
    if (written) {
        noteWrite(calendar);
    } else {
        // A write that failed once its file was in place (the folder's sync)
        // left a to-do that the next look at the folder must find.
        calendar.stamp = -1;
    }
    return written;
}

bool VdirCalendarStore::available(QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    const bool ok = refresh(&reason);
    if (error) {
        *error = reason;
    }
    return ok;
}

QStringList VdirCalendarStore::calendarNames(QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    QStringList names;
    if (refresh(&reason)) {
        for (const Calendar& calendar : std::as_const(m_calendars)) {
            names.append(calendar.name);
        }
    }
    names.sort();
    names.removeDuplicates();
    if (error) {
        *error = reason;
    }
    return names;
}

std::optional<CalendarToDo> VdirCalendarStore::toDo(const QString& uid, QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    Found found;
    std::optional<CalendarToDo> result;
    if (refresh(&reason) && locate(uid, &found, &reason) == Lookup::Found) {
        result = found.toDo;
    }
    if (error) {
        *error = reason;
    }
    return result;
}

QString VdirCalendarStore::create(const CalendarToDo& toDo, QString* error)
{
    Calendar* calendar = calendarNamed(toDo.calendarName);
    if (!calendar) {
        *error = toDo.calendarName.isEmpty()
            ? tr("The new to-do names no calendar to go to.")
            : tr("There is no calendar named \"%1\" in \"%2\".").arg(toDo.calendarName, m_root);
        return {};
    }
    CalendarToDo stored = toDo;
    if (stored.uid.isEmpty()) {
        stored.uid = newUid();
    }
    if (!stored.modified.isValid()) {
        stored.modified = QDateTime::currentDateTime();
    }
    QString path;
    if (!writeNew(*calendar, VTodoText::write(stored), &path, error)) {
        return {};
    }
    calendar->files.insert(stored.uid, path);
    return stored.uid;
}

QString VdirCalendarStore::saveToDo(const CalendarToDo& toDo, QString* error)
{
    return save(toDo, false, error);
}

QString VdirCalendarStore::createToDo(const CalendarToDo& toDo, QString* error)
{
    return save(toDo, true, error);
}

QString VdirCalendarStore::save(const CalendarToDo& toDo, bool createMissing, QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    QString uid;
    Found found;
    if (refresh(&reason)) {
        const Lookup lookup = toDo.uid.isEmpty() ? Lookup::Missing : locate(toDo.uid, &found, &reason);
        if (lookup == Lookup::Found) {
            uid = update(toDo, found, &reason);
        } else if ((lookup == Lookup::Missing || (lookup == Lookup::Unseen && createMissing))
                   && (createMissing || toDo.uid.isEmpty())) {
            // A uid chosen for a new copy is in no calendar yet, seen or not.
            reason.clear();
            uid = create(toDo, &reason);
        }
        // Failed: a file names the uid but cannot be read; the to-do is not
        // gone, and a second copy would be a double. Unseen: it may be in a
        // calendar that cannot be read.
    }
    if (error) {
        *error = reason;
    }
    return uid;
}

QString VdirCalendarStore::update(const CalendarToDo& toDo, const Found& found, QString* error)
{
    Calendar* target = toDo.calendarName.isEmpty() ? found.calendar : calendarNamed(toDo.calendarName);
    if (!target) {
        *error = tr("There is no calendar named \"%1\" in \"%2\".").arg(toDo.calendarName, m_root);
        return {};
    }
    CalendarToDo stored = toDo;
    if (!stored.modified.isValid()) {
        stored.modified = QDateTime::currentDateTime();
    }
    const std::optional<QByteArray> bytes = VTodoText::update(found.bytes, stored);
    if (!bytes) {
        // The file read as this to-do, but what an update makes of it would not.
        *error = tr("The to-do in the calendar file \"%1\" could not be updated: the calendar could no longer "
                    "read it as the same to-do.  The file was left as it is.")
                     .arg(found.path);
        return {};
    }
    if (target == found.calendar) {
        const bool written = writeAtomically(m_ops, found.path, *bytes, error);
        noteWrite(*target);
        return written ? toDo.uid : QString();
    }
    // A move: the new file first, so that a failure anywhere leaves one copy.
    QString path;
    if (!writeNew(*target, *bytes, &path, error)) {
        return {};
    }
    if (const int code = m_ops.remove(found.path)) {
        m_ops.remove(path);
        noteWrite(*target);
        *error = tr("The to-do could not be moved out of \"%1\": %2").arg(found.path, systemReason(code));
        return {};
    }
    m_ops.syncFolder(found.calendar->folder);
    found.calendar->files.remove(toDo.uid);
    noteWrite(*found.calendar);
    target->files.insert(toDo.uid, path);
    return toDo.uid;
}

bool VdirCalendarStore::deleteToDo(const QString& uid, QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    Found found;
    bool deleted = false;
    if (refresh(&reason) && locate(uid, &found, &reason) == Lookup::Found) {
        if (const int code = m_ops.remove(found.path)) {
            reason = tr("The calendar file \"%1\" could not be deleted: %2").arg(found.path, systemReason(code));
        } else {
            m_ops.syncFolder(found.calendar->folder);
            found.calendar->files.remove(uid);
            noteWrite(*found.calendar);
            deleted = true;
        }
    }
    if (error) {
        *error = reason;
    }
    return deleted;
}

QList<QDateTime> VdirCalendarStore::modificationTimes(const QStringList& uids, QString* error)
{
    QMutexLocker lock(&m_mutex);
    QString reason;
    QList<QDateTime> times;
    if (refresh(&reason)) {
        for (const QString& uid : uids) {
            Found found;
            QString ignored;
            times.append(locate(uid, &found, &ignored) == Lookup::Found ? found.toDo.modified : QDateTime());
        }
    }
    if (error) {
        *error = reason;
    }
    return times;
}

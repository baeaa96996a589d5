#include "core/storage/HomeLock.h"

#include "core/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a holder writes is a few short lines; more is not read.
constexpr qsizetype kMostRead = 1024;
constexpr qsizetype kLongestHost = 255;
// Rounds of taking, each ended by another program's change of the name.
constexpr int kMostRounds = 8;

bool keepsNoLocks(int error)
{
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
}

// A name from the lock file goes into a sentence: printable characters only.
QString printable(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (c.isPrint()) {
            kept.append(c);
        }
    }
    return kept.left(kLongestHost);
}

bool itemAt(const QString& path, struct stat* facts)
{
    return ::lstat(QFile::encodeName(path).constData(), facts) == 0;
}

} // namespace

QString HomeLock::fileName()
{
    return QStringLiteral(".quillmar-lock");
}

HomeLock::HomeLock(FileOps& ops, const QString& homePath)
    : m_ops(ops)
    , m_homePath(homePath)
{
    take();
}

HomeLock::~HomeLock()
{
    if (m_fd >= 0) {
        m_ops.close(m_fd);
    }
}

QString HomeLock::lockPath() const
{
    return QDir(m_homePath).filePath(fileName());
}

void HomeLock::take()
{
    const QString path = lockPath();
    // A round starts over only when another program changed the name under
    // it, and each change of theirs ends with a lock file there.
    for (int round = 0; round < kMostRounds; ++round) {
        if (takeOnce(path) == Round::Done) {
            return;
        }
    }
    fail(path, EAGAIN);
    m_cause = Cause::Contended;
}

HomeLock::Round HomeLock::takeOnce(const QString& path)
{
    int error = 0;
    const int fd = m_ops.openLockFile(path, &error);
    if (fd >= 0) {
        return lockOpened(path, fd, true);
    }
    if (error == EROFS) {
        return takeForReading(path);
    }
    if (error != ELOOP) {
        return fail(path, error);
    }
    // A link: none of ours locks through it.
    struct stat facts = {};
    if (!itemAt(path, &facts) || !S_ISLNK(facts.st_mode)) {
        return Round::Again;
    }
    return putAside(path, facts);
}

HomeLock::Round HomeLock::takeForReading(const QString& path)
{
    // No program can write here, so none needs keeping off; the lock of a
    // read-only opening still tells a program that writes through another
    // way in (a share writable elsewhere) that this one reads.
    m_state = State::ReadOnly;
    int error = 0;
    const int fd = m_ops.openLockFileForReading(path, &error);
    if (fd < 0) {
        return Round::Done;
    }
    return lockOpened(path, fd, false);
}

HomeLock::Round HomeLock::lockOpened(const QString& path, int fd, bool writable)
{
    struct stat facts = {};
    if (::fstat(fd, &facts) != 0) {
        const int error = errno;
        m_ops.close(fd);
        return writable ? fail(path, error) : Round::Done;
    }
    if (!S_ISREG(facts.st_mode)) {
        m_ops.close(fd);
        // A pipe or a device is put aside where the disk takes changes.
        return writable ? putAside(path, facts) : Round::Done;
    }
    const int locked = m_ops.lockExclusive(fd);
    const bool taken = locked == EWOULDBLOCK || locked == EAGAIN;
    if (locked != 0 && !taken && !keepsNoLocks(locked)) {
        m_ops.close(fd);
        return writable ? fail(path, locked) : Round::Done;
    }
    // The lock is on the file opened; the name may lead to another by now
    // (a program put this one aside and made its own): this one keeps no one off.
    struct stat named = {};
    if (!itemAt(path, &named) || named.st_dev != facts.st_dev || named.st_ino != facts.st_ino) {
        m_ops.close(fd);
        return Round::Again;
    }
    m_fd = fd;
    if (taken) {
        m_state = State::Taken;
        readHolder();
        m_ops.close(m_fd);
        m_fd = -1;
        return Round::Done;
    }
    if (!writable) {
        return Round::Done;
    }
    m_state = locked == 0 ? State::Held : State::Unlockable;
    // A file with a second name is someone else's too: never written.
    if (facts.st_nlink == 1) {
        describeSelf();
    }
    return Round::Done;
}

HomeLock::Round HomeLock::putAside(const QString& path, const struct stat& seen)
{
    // Moved, not removed by name: a program that did the same a moment
    // earlier may have made its lock file there since, and a removal by name
    // would take that one away while its holder goes on.
    QString aside;
    for (int number = 1;; ++number) {
        aside = QStringLiteral("%1.aside-%2-%3").arg(path).arg(QCoreApplication::applicationPid()).arg(number);
        const int moved = m_ops.renameNoReplace(path, aside);
        if (moved == 0) {
            break;
        }
        if (moved == ENOENT) {
            return Round::Again; // put aside by another program already
        }
        if (moved == EROFS) {
            return takeForReading(path); // a link on a disk no program writes
        }
        if (moved != EEXIST || number >= kMostRounds) {
            return fail(path, moved);
        }
    }
    // Of the same kind too: a removed link's number may be a new file's already.
    struct stat moved = {};
    if (itemAt(aside, &moved) && moved.st_dev == seen.st_dev && moved.st_ino == seen.st_ino
        && (moved.st_mode & S_IFMT) == (seen.st_mode & S_IFMT)) {
        m_ops.remove(aside);
        return Round::Again;
    }
    // Another program's lock file went with it: it goes back at once, unless
    // a file stands at the name again (that file's holder checks, as this
    // one's did: the one whose name it keeps holds the home).
    if (m_ops.renameNoReplace(aside, path) != 0 && !S_ISREG(moved.st_mode)) {
        m_ops.remove(aside);
    }
    return Round::Again;
}

HomeLock::Round HomeLock::fail(const QString& path, int error)
{
    m_state = State::Failed;
    m_error = error != 0 ? error : EINVAL;
    struct stat facts = {};
    if (itemAt(path, &facts) && S_ISDIR(facts.st_mode)) {
        m_cause = Cause::Folder;
    } else if (itemAt(path, &facts) && !S_ISREG(facts.st_mode)) {
        m_cause = Cause::OtherItem;
    } else if (error == EACCES || error == EPERM) {
        m_cause = Cause::Permission;
    } else {
        m_cause = Cause::Error;
    }
    return Round::Done;
}

void HomeLock::describeSelf()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray text = QStringLiteral("host=%1\npid=%2\nsince=%3\n")
                                .arg(QSysInfo::machineHostName())
                                .arg(QCoreApplication::applicationPid())
                                .arg(now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate))
                                .toUtf8();
    // Only words for another program's message: a failure here changes nothing.
    if (m_ops.truncate(m_fd, 0) == 0) {
        m_ops.writeAt(m_fd, 0, text);
    }
}

void HomeLock::readHolder()
{
    QByteArray bytes(kMostRead, Qt::Uninitialized);
    ssize_t got = 0;
    do {
        got = ::pread(m_fd, bytes.data(), size_t(bytes.size()), 0);
    } while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? qsizetype(got) : 0);
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (equals < 0) {
            continue;
        }
        if (key == QLatin1String("host")) {
            m_holder.host = printable(value);
        } else if (key == QLatin1String("pid")) {
            m_holder.pid = qMax<qint64>(0, value.toLongLong());
        } else if (key == QLatin1String("since")) {
            m_holder.since = QDateTime::fromString(value, Qt::ISODate);
        }
    }
}

QString HomeLock::refusalMessage() const
{
    const QString home = QDir::toNativeSeparators(m_homePath);
    if (m_state == State::Failed) {
        const QString lock = QDir::toNativeSeparators(lockPath());
        switch (m_cause) {
        case Cause::Folder:
            return tr("The notes folder \"%1\" could not be locked for this Quillmar, so it is not used: a folder "
                      "stands at \"%2\", the name of the file Quillmar locks so that one Quillmar at a time uses "
                      "the notes folder.")
                .arg(home, lock);
        case Cause::OtherItem:
            return tr("The notes folder \"%1\" could not be locked for this Quillmar, so it is not used: something "
                      "other than a file stands at \"%2\", the name of the file Quillmar locks, and it could not be "
                      "put aside (%3).")
                .arg(home, lock, qt_error_string(m_error));
        case Cause::Permission:
            return tr("The notes folder \"%1\" could not be locked for this Quillmar, so it is not used: the "
                      "folder's permissions do not let Quillmar make or open its lock file \"%2\" (%3).")
                .arg(home, lock, qt_error_string(m_error));
        case Cause::Contended:
            return tr("The notes folder \"%1\" could not be locked for this Quillmar, so it is not used: other "
                      "programs kept changing its lock file \"%2\".")
                .arg(home, lock);
        case Cause::Error:
            break;
        }
        return tr("The notes folder \"%1\" could not be locked for this Quillmar (%2), so it is not used.")
            .arg(home, qt_error_string(m_error));
    }
    if (m_holder.host.isEmpty() || m_holder.pid <= 0) {
        return tr("The notes folder \"%1\" is in use by another Quillmar.").arg(home);
    }
    if (!m_holder.since.isValid()) {
        return tr("The notes folder \"%1\" is in use by another Quillmar: process %2 on the computer \"%3\".")
            .arg(home, QString::number(m_holder.pid), m_holder.host);
    }
    return tr("The notes folder \"%1\" is in use by another Quillmar: process %2 on the computer \"%3\", since %4.")
        .arg(home,
             QString::number(m_holder.pid),
             m_holder.host,
             m_holder.since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

QString HomeLock::remedy() const
{
    if (m_state != State::Failed) {
        return tr("Quit the other Quillmar.");
    }
    const QString home = QDir::toNativeSeparators(m_homePath);
    const QString lock = QDir::toNativeSeparators(lockPath());
    switch (m_cause) {
    case Cause::Folder:
        return tr("Move or rename the folder \"%1\" (and what it holds) out of the way; Quillmar makes its lock "
                  "file there itself.")
            .arg(lock);
    case Cause::OtherItem:
        return tr("Remove or rename \"%1\"; Quillmar makes its lock file there itself.").arg(lock);
    case Cause::Permission:
        return tr("Let your user write in the notes folder \"%1\": check its owner and permissions.").arg(home);
    case Cause::Contended:
    case Cause::Error:
        break;
    }
    return tr("Check the disk that holds the notes folder \"%1\".").arg(home);
}

QString HomeLock::unlockedMessage() const
{
    return tr("The disk that holds the notes folder \"%1\" cannot lock files, so Quillmar cannot keep a second "
              "Quillmar from using the folder at the same time. Use this notes folder in one Quillmar at a time.")
        .arg(QDir::toNativeSeparators(m_homePath));
}

QString HomeLock::readOnlyMessage() const
{
    return tr("The notes folder \"%1\" is on a disk that takes no changes (it is read-only), so Quillmar opens it "
              "for reading only: its notes can be read, but nothing can be saved, deleted or changed in it.")
        .arg(QDir::toNativeSeparators(m_homePath));
}

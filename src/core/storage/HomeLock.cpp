#include "core/storage/HomeLock.h"

#include "core/files/FileOps.h"

#include <QDir>
#include <QSysInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a holder writes is a few short lines; more is not read.
constexpr qsizetype kMostRead = 1024;
constexpr qsizetype kLongestHost = 255;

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

void HomeLock::take()
{
    const QString path = QDir(m_homePath).filePath(fileName());
    // Something else under the lock's name (a link, a pipe) is put aside once:
    // no Quillmar locks through it, since none opens it through a link or
    // takes anything but a plain file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int error = 0;
        const int fd = m_ops.openLockFile(path, &error);
        struct stat facts = {};
        if (fd >= 0 && ::fstat(fd, &facts) != 0) {
            error = errno;
        }
        const bool plainFile = fd >= 0 && error == 0 && S_ISREG(facts.st_mode);
        if (!plainFile) {
            if (fd >= 0) {
                m_ops.close(fd);
            }
            const bool foreign = error == ELOOP || (fd >= 0 && error == 0);
            if (foreign && attempt == 0 && m_ops.remove(path) == 0) {
                continue;
            }
            m_state = State::Failed;
            m_error = error != 0 ? error : EINVAL;
            return;
        }
        m_fd = fd;
        const int locked = m_ops.lockExclusive(fd);
        if (locked == 0 || keepsNoLocks(locked)) {
            m_state = locked == 0 ? State::Held : State::Unlockable;
            // A file with a second name is someone else's too: never written.
            if (facts.st_nlink == 1) {
                describeSelf();
            }
            return;
        }
        if (locked == EWOULDBLOCK || locked == EAGAIN) {
            m_state = State::Taken;
            readHolder();
        } else {
            m_state = State::Failed;
            m_error = locked;
        }
        m_ops.close(m_fd);
        m_fd = -1;
        return;
    }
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

QString HomeLock::unlockedMessage() const
{
    return tr("The disk that holds the notes folder \"%1\" cannot lock files, so Quillmar cannot keep a second "
              "Quillmar from using the folder at the same time. Use this notes folder in one Quillmar at a time.")
        .arg(QDir::toNativeSeparators(m_homePath));
}

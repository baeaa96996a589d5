#include "core/storage/AtomicBatch.h"

#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/TemporaryPart.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <utility>

namespace {

bool isStopped(const CancelToken* stop)
{
    return stop && stop->isCanceled();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

AtomicBatch::AtomicBatch(FileOps& ops)
    : m_ops(ops)
{
}

AtomicBatch::~AtomicBatch()
{
    discard();
}

bool AtomicBatch::add(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString temporary = TemporaryPart::pathFor(path);
    int failure = 0;
    const int fd = m_ops.createNew(temporary, &failure);
    if (fd >= 0) {
        keepModeOf(path, fd);
        failure = m_ops.writeAll(fd, bytes);
        const int closed = m_ops.close(fd);
        if (failure == 0) {
            failure = closed;
        }
        if (failure == 0) {
            m_entries.append({ temporary, path });
            return true;
        }
        m_ops.remove(temporary);
    }
    discard();
    if (error) {
        *error = tr("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), qt_error_string(failure));
    }
    return false;
}

AtomicBatch::Result AtomicBatch::commit(QString* error, const CancelToken* stop)
{
    if (isStopped(stop)) {
        discard();
        return Result::Stopped;
    }
    if (!flush(error)) {
        discard();
        return Result::Failed;
    }
    // The flush is the long step: a stop asked meanwhile still finds every
    // target as it was.
    if (isStopped(stop)) {
        discard();
        return Result::Stopped;
    }
    for (; m_renamed < m_entries.size(); ++m_renamed) {
        const Entry& entry = m_entries.at(m_renamed);
        if (const int failure = m_ops.rename(entry.temporary, entry.target); failure != 0) {
            // Each file stays whole: the ones before this are their new
            // selves, flushed; this one and those after it keep their old
            // bytes (or are still absent), and their temporaries go.
            if (error) {
                *error = tr("Could not save \"%1\": %2")
                             .arg(QDir::toNativeSeparators(entry.target), qt_error_string(failure));
            }
            discard();
            syncFolders(nullptr);
            return Result::Failed;
        }
    }
    return syncFolders(error) ? Result::Done : Result::Failed;
}

void AtomicBatch::discard()
{
    for (qsizetype i = m_renamed; i < m_entries.size(); ++i) {
        m_ops.remove(m_entries.at(i).temporary);
    }
    m_entries.resize(m_renamed);
}

QStringList AtomicBatch::renamedFolders() const
{
    QStringList folders;
    QSet<QString> seen;
    for (qsizetype i = 0; i < m_renamed; ++i) {
        const QString folder = folderOf(m_entries.at(i).target);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    return folders;
}

bool AtomicBatch::flush(QString* error)
{
    // One flush for each file system the temporaries are on: a second one on
    // the same file system would only wait for the disk again. Syncing each
    // temporary in one pass at the end instead still waits for the disk once
    // a file (measured on ext4: 3,000 small files 1.6 s that way, 0.35 s so).
    // The flush also writes out other programs' files on that file system.
    QSet<dev_t> flushed;
    QSet<QString> seen;
    for (const Entry& entry : std::as_const(m_entries)) {
        const QString folder = folderOf(entry.temporary);
        if (seen.contains(folder)) {
            continue;
        }
        seen.insert(folder);
        struct stat status
        {
        };
        const bool known = ::stat(QFile::encodeName(folder).constData(), &status) == 0;
        if (known && flushed.contains(status.st_dev)) {
            continue;
        }
        if (const int failure = m_ops.syncFileSystem(folder); failure != 0) {
            if (error) {
                *error = tr("Could not save the files in \"%1\": %2")
                             .arg(QDir::toNativeSeparators(folder), qt_error_string(failure));
            }
            return false;
        }
        if (known) {
            flushed.insert(status.st_dev);
        }
    }
    return true;
}

bool AtomicBatch::syncFolders(QString* error)
{
    // The new bytes are in place; only a folder's entries may still be lost
    // to a power cut, which would bring back old files, so it counts as failed.
    bool synced = true;
    for (const QString& folder : renamedFolders()) {
        if (const int failure = m_ops.syncFolder(folder); failure != 0 && synced) {
            synced = false;
            if (error) {
                *error = tr("Could not save the files in \"%1\": %2")
                             .arg(QDir::toNativeSeparators(folder), qt_error_string(failure));
            }
        }
    }
    return synced;
}

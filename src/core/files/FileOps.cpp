#include "core/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

int result(int returned)
{
    return returned == 0 ? 0 : errno;
}

// One step for the whole tree, however deep: the seam sees the removal of a
// folder, not of each item in it.
int removeTreeAt(const QString& folderPath)
{
    const QFileInfoList entries
        = QDir(folderPath).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const int failure = entry.isDir() && !entry.isSymLink()
            ? removeTreeAt(entry.filePath())
            : result(::unlink(native(entry.filePath()).constData()));
        if (failure != 0) {
            return failure;
        }
    }
    return result(::rmdir(native(folderPath).constData()));
}

int openRetrying(const QString& path, int flags, int* error)
{
    int fd = -1;
    do {
        fd = ::open(native(path).constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    *error = fd < 0 ? errno : 0;
    return fd;
}

// Writes all of bytes through writeSome(data, size, offset into bytes), which
// may take less than it is given, until all went or one fails.
template <typename WriteSome> int writeWhole(const QByteArray& bytes, WriteSome writeSome)
{
    const char* data = bytes.constData();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = writeSome(data + done, size_t(bytes.size() - done), done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += written;
    }
    return 0;
}

} // namespace

int FileOps::createNew(const QString& path, int* error)
{
    return openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, error);
}

int FileOps::writeAll(int fd, const QByteArray& bytes)
{
    return writeWhole(bytes, [fd](const char* data, size_t size, qsizetype) { return ::write(fd, data, size); });
}

int FileOps::openExisting(const QString& path, int* error)
{
    return openRetrying(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, error);
}

int FileOps::writeAt(int fd, qint64 offset, const QByteArray& bytes)
{
    return writeWhole(bytes, [fd, offset](const char* data, size_t size, qsizetype done) {
        return ::pwrite(fd, data, size, off_t(offset + done));
    });
}

int FileOps::truncate(int fd, qint64 size)
{
    int returned = 0;
    do {
        returned = ::ftruncate(fd, off_t(size));
    } while (returned != 0 && errno == EINTR);
    return result(returned);
}

int FileOps::sync(int fd)
{
    int returned = 0;
    do {
        returned = ::fsync(fd);
    } while (returned != 0 && errno == EINTR);
    return result(returned);
}

namespace {

// Sends the range on its way to the disk and, when asked, waits until it is
// there and lets go of the cache's copy. A system or file system without the
// call is told by its error; the hint then does nothing, and the file's sync
// does all the work as before.
int writeBack(int fd, qint64 offset, qint64 length, bool settle)
{
#ifdef Q_OS_LINUX
    const unsigned int flags = settle ? SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER
                                      : SYNC_FILE_RANGE_WRITE;
    if (::sync_file_range(fd, off_t(offset), off_t(length), flags) != 0) {
        return errno == ENOSYS || errno == EINVAL || errno == ESPIPE || errno == EOPNOTSUPP ? 0 : errno;
    }
    if (settle) {
        // Only pages already on the disk go; the file stays as written.
        ::posix_fadvise(fd, off_t(offset), off_t(length), POSIX_FADV_DONTNEED);
    }
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
    Q_UNUSED(settle);
#endif
    return 0;
}

} // namespace

int FileOps::startWriteBack(int fd, qint64 offset, qint64 length)
{
    return writeBack(fd, offset, length, false);
}

int FileOps::settleWritten(int fd, qint64 offset, qint64 length)
{
    return writeBack(fd, offset, length, true);
}

int FileOps::close(int fd)
{
    // A close interrupted by a signal has still released the descriptor.
    const int returned = ::close(fd);
    return returned == 0 || errno == EINTR ? 0 : errno;
}

int FileOps::rename(const QString& from, const QString& to)
{
    return result(::rename(native(from).constData(), native(to).constData()));
}

int FileOps::renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL: the file system knows no such rename (older kernels and some
    // network file systems); a hard link never replaces either.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(source.constData(), target.constData()) != 0) {
        return errno;
    }
    return result(::unlink(source.constData()));
}

int FileOps::remove(const QString& path)
{
    return result(::unlink(native(path).constData()));
}

int FileOps::removeFolder(const QString& folderPath)
{
    return result(::rmdir(native(folderPath).constData()));
}

int FileOps::syncFolder(const QString& folderPath)
{
    const int fd = ::open(native(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = sync(fd);
    // Some file systems cannot sync a folder at all; the rename is then as
    // durable as they make it.
    if (error == EINVAL || error == EROFS) {
        error = 0;
    }
    ::close(fd);
    return error;
}

int FileOps::syncFileSystem(const QString& folderPath)
{
    const int fd = ::open(native(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
#ifdef __linux__
    // Reports a failed write-back of any file since it was opened (Linux 5.8 on).
    const int error = result(::syncfs(fd));
#else
    ::sync();
    const int error = 0;
#endif
    ::close(fd);
    return error;
}

int FileOps::makeFolder(const QString& folderPath)
{
    if (QFileInfo(folderPath).isDir() || QDir().mkpath(folderPath)) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

int FileOps::copy(const QString& from, const QString& to)
{
    if (QFile::exists(to)) {
        return EEXIST;
    }
    errno = 0;
    if (QFile::copy(from, to)) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

int FileOps::link(const QString& from, const QString& to)
{
    return result(::link(native(from).constData(), native(to).constData()));
}

int FileOps::removeTree(const QString& folderPath)
{
    return removeTreeAt(folderPath);
}

int FileOps::symlink(const QString& target, const QString& linkPath)
{
    return result(::symlink(native(target).constData(), native(linkPath).constData()));
}

int FileOps::openLockFile(const QString& path, int* error)
{
    return openRetrying(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, error);
}

int FileOps::openLockFileForReading(const QString& path, int* error)
{
    return openRetrying(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, error);
}

int FileOps::lockExclusive(int fd)
{
    int returned = 0;
    do {
        returned = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (returned != 0 && errno == EINTR);
    return result(returned);
}

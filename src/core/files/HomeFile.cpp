/*
 * Opens and reads files by path and accepts nothing but regular ones. The open that returns a
 * descriptor does the checking: it opens first and then asks fstat about the descriptor, so the
 * answer belongs to the very file that will be read, even if the path is replaced meanwhile. Both
 * read overloads and the QFile open build on it. isRegularFile and refusalOf ask lstat about the
 * path without opening anything, so their answer can be out of date by the time a caller acts on
 * it.
 */
#include "core/files/HomeFile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

HomeFile::Facts factsOf(const struct stat& info)
{
    return { quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size), quint64(info.st_nlink) };
}

// Goes by the file type alone. A link counts as a refusal only under Links::Refuse; under Follow
// it passes, because these facts describe the link and not what it leads to.
HomeFile::Refusal refusalFor(const struct stat& info, HomeFile::Links links)
{
    if (S_ISLNK(info.st_mode)) {
        return links == HomeFile::Links::Refuse ? HomeFile::Refusal::Link : HomeFile::Refusal::None;
    }
    return S_ISREG(info.st_mode) ? HomeFile::Refusal::None : HomeFile::Refusal::NotAFile;
}

// Fills failure, when given; always false.
bool fail(const QString& path, HomeFile::Refusal why, int errorNumber, HomeFile::Failure* failure)
{
    if (failure) {
        failure->refusal = why;
        failure->systemError = errorNumber;
        failure->message
            = HomeFile::refusalMessage(path, why, errorNumber != 0 ? qt_error_string(errorNumber) : QString());
    }
    return false;
}

} // namespace

QString HomeFile::refusalMessage(const QString& path, Refusal refusal, const QString& reason)
{
    const QString shown = QDir::toNativeSeparators(path);
    switch (refusal) {
    case Refusal::Link:
        return tr("\"%1\" is a link. Quillmar reads its own files only where they are, never through a link.")
            .arg(shown);
    case Refusal::NotAFile:
        return tr("\"%1\" is not a file of its own (it is a folder, a named pipe or a device). Quillmar does not "
                  "read it.")
            .arg(shown);
    case Refusal::TooLarge:
        return tr("\"%1\" is too large to read.").arg(shown);
    // These share the general sentence below, which adds the system's reason when one was given.
    case Refusal::Missing:
    case Refusal::Unreadable:
    case Refusal::None:
        break;
    }
    return reason.isEmpty() ? tr("Could not read \"%1\".").arg(shown)
                            : tr("Could not read \"%1\": %2").arg(shown, reason);
}

bool HomeFile::isRegularFile(const QString& path, Facts* facts)
{
    struct stat info
    {
    };
    // lstat describes the link itself, so a link to a regular file gives false too. On false,
    // facts is left as it was.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (facts) {
        *facts = factsOf(info);
    }
    return true;
}

HomeFile::Refusal HomeFile::refusalOf(const QString& path)
{
    struct stat info
    {
    };
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return Refusal::Missing;
    }
    return refusalFor(info, Links::Refuse);
}

int HomeFile::open(const QString& path, Links links, Facts* facts, Failure* failure)
{
    // Cleared first, so that an object used for an earlier failure reads None after a success.
    if (failure) {
        *failure = {};
    }
    if (path.isEmpty()) {
        fail(path, Refusal::Missing, ENOENT, failure);
        return -1;
    }
    // Opened without waiting for a writer (a pipe) and, for the store's own
    // files, without following a link in the last part; the open file's own
    // facts then decide.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = -1;
    // A signal can interrupt the open before it is done; that is no failure of the file, so it is
    // tried again.
    do {
        fd = ::open(QFile::encodeName(path).constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Kept at once, since later calls may overwrite errno.
        const int error = errno;
        // With O_NOFOLLOW the system reports a link in the last part as ELOOP. Under Follow the
        // same error comes from too many links in a row, and counts as Unreadable.
        if (error == ELOOP && links == Links::Refuse) {
            fail(path, Refusal::Link, 0, failure);
        } else {
            fail(path, error == ENOENT ? Refusal::Missing : Refusal::Unreadable, error, failure);
        }
        return -1;
    }
    struct stat info
    {
    };
    // A folder or a pipe opens without an error under these flags, so it is caught only here. The
    // caller gets -1 and could not close the descriptor, so it is closed first.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(path, Refusal::NotAFile, 0, failure);
        return -1;
    }
    // A regular file reads the same either way; the flag goes for whoever reads on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (facts) {
        *facts = factsOf(info);
    }
    return fd;
}

bool HomeFile::read(const QString& path, QByteArray* bytes, Links links, qint64 largest, Failure* failure, Facts* facts)
{
    Facts opened;
    const int fd = open(path, links, &opened, failure);
    if (fd < 0) {
        return false;
    }
    if (facts) {
        *facts = opened;
    }
    // Turned down by size before any buffer is allocated; facts is already filled, so the caller
    // can still see the size.
    if (largest >= 0 && opened.size > largest) {
        ::close(fd);
        return fail(path, Refusal::TooLarge, 0, failure);
    }
    // One more byte than the size, to see the end in the same read; a file
    // that grew meanwhile is read to its end, unless it grew too large.
    QByteArray read(qsizetype(opened.size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    int error = 0;
    // With a limit the loop stops once one byte too many has arrived. For largest 10 and a file of
    // 10 bytes that has grown to 15, the buffer holds 11, the first read can fill it, and 11 > 10
    // ends the loop as TooLarge.
    while (largest < 0 || filled <= largest) {
        // Full without having met the end means that the file grew; doubling keeps the number of
        // copies low.
        if (filled == read.size()) {
            read.resize(read.size() * 2);
        }
        const ssize_t got = ::read(fd, read.data() + filled, size_t(read.size() - filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    ::close(fd);
    if (error != 0) {
        return fail(path, Refusal::Unreadable, error, failure);
    }
    if (largest >= 0 && filled > largest) {
        // The size from fstat was still within the limit, so it is raised to what was read, to
        // agree with the refusal.
        if (facts) {
            facts->size = std::max<qint64>(opened.size, filled);
        }
        return fail(path, Refusal::TooLarge, 0, failure);
    }
    // Drops the spare room. bytes is assigned only here, so a failed read leaves the caller's old
    // content alone.
    read.resize(filled);
    *bytes = std::move(read);
    return true;
}

bool HomeFile::read(const QString& path, QByteArray* bytes, QString* error)
{
    Failure failure;
    if (read(path, bytes, Links::Refuse, -1, &failure)) {
        return true;
    }
    if (error) {
        *error = failure.message;
    }
    return false;
}

bool HomeFile::open(QFile& file, const QString& path, Links links, Failure* failure, Facts* facts)
{
    const int fd = open(path, links, facts, failure);
    if (fd < 0) {
        return false;
    }
    // QFile takes over the descriptor only when this succeeds; until then it has to be closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(path, Refusal::Unreadable, 0, failure);
    }
    return true;
}

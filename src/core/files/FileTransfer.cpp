/*
 * Copies, moves and removes files, links and whole folders through the FileOps calls, and proves a
 * copy by comparing SHA-256 digests before reporting success. A copy runs from begin through
 * copyItem, which calls itself through copyTree for folders, then through sameContent and a sync
 * of the parent folder. A move tries a rename and copies only across file systems. The last
 * failure is kept in m_code and m_systemError, which errorString reads. Public operations that
 * change files clear both first, so the text must be fetched before the next such call.
 */
#include "core/files/FileTransfer.h"

#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 s_chunkSize = 1 << 20;
// Hidden and special entries are listed too, so that copying, comparing and sizing a tree see the
// same items. Leaving out "." and ".." keeps the recursion from running in circles.
constexpr QDir::Filters s_everyItem = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The system errors that the fixed texts name; any other is shown in the
// system's own words.
// clang-format off
struct Named { int systemError; FileErrorCode code; };
constexpr Named s_named[] = {
    { ENOENT,  FileErrorCode::NotFound },
    { EACCES,  FileErrorCode::AccessDenied },
    { EPERM,   FileErrorCode::AccessDenied },
    { ENOMEM,  FileErrorCode::OutOfMemory },
    { EEXIST,  FileErrorCode::InUse },
    { EBUSY,   FileErrorCode::InUse },
    { ETXTBSY, FileErrorCode::InUse },
};
// clang-format on

const Named* namedError(int systemError)
{
    for (const Named& named : s_named) {
        if (named.systemError == systemError) {
            return &named;
        }
    }
    return nullptr;
}

// Read errors from QFile arrive without a system error number here, so they map straight to a
// fixed code.
FileErrorCode codeFor(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        return FileErrorCode::None;
    case QFileDevice::ResourceError:
        return FileErrorCode::OutOfMemory;
    default:
        return FileErrorCode::AccessDenied;
    }
}

// exists() follows links, so a link whose target is gone would look absent; the second test still
// counts it as an item.
bool isThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// isDir() is also true for a link to a folder. Such a link must be handled as a single entry, or
// removing it would be attempted as removing a tree.
bool isFolder(const QFileInfo& info)
{
    return info.isDir() && !info.isSymLink();
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QByteArray digestOf(const QString& path, bool* ok)
{
    // Links are compared as links before this: a pipe or a device is no file to read.
    QFile file;
    // The hash yields a digest even when opening or reading failed, so callers must check ok
    // before they trust the result.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = HomeFile::open(file, path, HomeFile::Links::Refuse, nullptr) && hash.addData(&file);
    return hash.result();
}

// What a link says, as written: a relative link stays relative, so a folder
// that travels keeps its inner links working.
QByteArray linkText(const QString& path)
{
    char target[4096] = {};
    const ssize_t size = ::readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
    return size < 0 ? QByteArray() : QByteArray(target, int(size));
}

} // namespace

FileTransfer::FileTransfer(FileOps& ops)
    : m_ops(ops)
{
}

// Clean-up only: results are dropped and m_code stays untouched, so the failure that led here is
// still the one reported. removeEntry, by contrast, resets the error.
void FileTransfer::discard(const QString& path)
{
    const QFileInfo info(path);
    if (isFolder(info)) {
        m_ops.removeTree(path);
    } else if (isThere(path)) {
        m_ops.remove(path);
    }
}

// Refuses before anything is touched. Callers return at once on a refusal and must not discard the
// target, since an item found there belongs to someone else.
FileErrorCode FileTransfer::begin(const QString& from, const QString& to)
{
    reset();
    if (!isThere(from)) {
        return fail(FileErrorCode::NotFound);
    }
    if (isThere(to)) {
        return fail(FileErrorCode::InUse);
    }
    return FileErrorCode::None;
}

FileErrorCode FileTransfer::copyVerified(const QString& from, const QString& to)
{
    if (const FileErrorCode refused = begin(from, to); refused != FileErrorCode::None) {
        return refused;
    }
    if (!QFileInfo(folderOf(to)).isDir()) {
        return fail(FileErrorCode::DestinationMissing);
    }
    FileErrorCode code = copyItem(from, to);
    // A mismatch has no system error behind it, so it is reported with the fixed AccessDenied
    // text.
    if (code == FileErrorCode::None && !sameContent(from, to)) {
        code = fail(FileErrorCode::AccessDenied);
    }
    if (code == FileErrorCode::None) {
        // The new entry itself must survive a power cut too.
        if (const int failure = m_ops.syncFolder(folderOf(to)); failure != 0) {
            code = failWith(failure);
        }
    }
    if (code != FileErrorCode::None) {
        discard(to);
    }
    return code;
}

FileErrorCode FileTransfer::moveVerified(const QString& from, const QString& to)
{
    if (const FileErrorCode refused = begin(from, to); refused != FileErrorCode::None) {
        return refused;
    }
    const int renamed = m_ops.rename(from, to);
    if (renamed == 0) {
        return syncAfterRename(from, to);
    }
    // Only EXDEV, a rename across file systems, is worth a copy; any other error would not be
    // cured by one.
    if (renamed != EXDEV) {
        return failWith(renamed);
    }
    const FileErrorCode code = copyVerified(from, to);
    if (code != FileErrorCode::None) {
        return code;
    }
    if (!removeEntry(from)) {
        // The move did not happen: while the source is whole its copy goes
        // again. A source that lost part of itself keeps the only whole copy.
        if (sameContent(from, to)) {
            discard(to);
        }
        // Set by the failed removeEntry above; neither sameContent nor discard changes it.
        return m_code;
    }
    return FileErrorCode::None;
}

// Has no copying fallback: across file systems it fails with EXDEV, and the caller decides what
// comes next. A missing source shows up as the rename's own ENOENT.
FileErrorCode FileTransfer::renameSynced(const QString& from, const QString& to)
{
    reset();
    if (isThere(to)) {
        return fail(FileErrorCode::InUse);
    }
    if (const int failure = m_ops.rename(from, to); failure != 0) {
        return failWith(failure);
    }
    return syncAfterRename(from, to);
}

bool FileTransfer::removeEntry(const QString& path)
{
    reset();
    FileOps& ops = m_ops;
    const int failure = isFolder(QFileInfo(path)) ? ops.removeTree(path) : ops.remove(path);
    if (failure != 0) {
        failWith(failure);
    }
    return failure == 0;
}

bool FileTransfer::makeFolder(const QString& path)
{
    reset();
    const int failure = m_ops.makeFolder(path);
    if (failure != 0) {
        failWith(failure);
    }
    return failure == 0;
}

// The system's words win for errors outside the table. ENOSPC, for example, sets m_code to
// AccessDenied, yet the user reads the system's text about the full disk; EPERM is in the table
// and gives the fixed text.
QString FileTransfer::errorString() const
{
    if (m_systemError != 0 && !namedError(m_systemError)) {
        return qt_error_string(m_systemError);
    }
    return fileErrorText(m_code);
}

bool FileTransfer::sameContent(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Links come first because the checks below follow them. Two links are equal when their texts
    // match, wherever they lead.
    if (first.isSymLink() || second.isSymLink()) {
        return first.isSymLink() && second.isSymLink() && linkText(a) == linkText(b);
    }
    if (first.isDir() || second.isDir()) {
        if (!first.isDir() || !second.isDir()) {
            return false;
        }
        // Both lists are sorted by name, so equal folders give equal lists, and a missing or extra
        // entry shows before any file is read.
        const QStringList names = QDir(a).entryList(s_everyItem, QDir::Name);
        if (names != QDir(b).entryList(s_everyItem, QDir::Name)) {
            return false;
        }
        for (const QString& name : names) {
            if (!sameContent(QDir(a).filePath(name), QDir(b).filePath(name))) {
                return false;
            }
        }
        return true;
    }
    // Differing sizes settle the matter without reading either file.
    if (!first.exists() || !second.exists() || first.size() != second.size()) {
        return false;
    }
    bool okA = false;
    bool okB = false;
    const QByteArray digestA = digestOf(a, &okA);
    const QByteArray digestB = digestOf(b, &okB);
    return okA && okB && digestA == digestB;
}

// Gives the bytes of content, or -1 when nothing is there. A folder holding a 10-byte file and a
// link reading "../a" gives 10 + 4 = 14; the folder itself adds nothing.
qint64 FileTransfer::footprint(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        return linkText(path).size();
    }
    if (!info.exists()) {
        return -1;
    }
    if (!info.isDir()) {
        return info.size();
    }
    qint64 total = 0;
    for (const QString& name : QDir(path).entryList(s_everyItem, QDir::Name)) {
        // An entry that vanished since the listing returns -1, which must not lower the sum.
        total += std::max<qint64>(0, footprint(QDir(path).filePath(name)));
    }
    return total;
}

// Accepts a single path component only: "a/b" and ".." are refused, "..." passes.
bool FileTransfer::isValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

FileErrorCode FileTransfer::copyItem(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isSymLink()) {
        // A link is copied as a link: following it could pull in files from anywhere.
        const int failure = m_ops.symlink(QFile::decodeName(linkText(from)), to);
        return failure == 0 ? FileErrorCode::None : failWith(failure);
    }
    return info.isDir() ? copyTree(from, to) : copyFile(from, to);
}

FileErrorCode FileTransfer::copyFile(const QString& from, const QString& to)
{
    // A link is copied as a link before this; a pipe or a device would stall
    // the copy for good, and is refused.
    QFile source;
    HomeFile::Failure refused;
    if (!HomeFile::open(source, from, HomeFile::Links::Refuse, &refused)) {
        return refused.refusal == HomeFile::Refusal::Missing ? fail(FileErrorCode::NotFound)
            : refused.systemError != 0                       ? failWith(refused.systemError)
                                                             : fail(FileErrorCode::AccessDenied);
    }
    FileOps& ops = m_ops;
    int failure = 0;
    // Creation is exclusive, so from here on the file at the target is this call's own and may be
    // removed on failure.
    const int fd = ops.createNew(to, &failure);
    if (fd < 0) {
        return failWith(failure);
    }
    FileErrorCode readError = FileErrorCode::None;
    // Reads chunks of 1 MiB: a file of 2.5 MiB takes three rounds. An empty file skips the loop
    // but is still created and synced.
    while (failure == 0 && !source.atEnd()) {
        const QByteArray chunk = source.read(s_chunkSize);
        if (source.error() != QFileDevice::NoError) {
            readError = codeFor(source.error());
            break;
        }
        failure = ops.writeAll(fd, chunk);
    }
    if (failure == 0 && readError == FileErrorCode::None) {
        // The copy keeps the permissions the user gave the file.
        struct stat original
        {
        };
        // Set through the descriptor before the sync, so that the sync covers the permissions as
        // well.
        if (::stat(QFile::encodeName(from).constData(), &original) == 0) {
            ::fchmod(fd, original.st_mode & 07777);
        }
        failure = ops.sync(fd);
    }
    // Closed on every path, failed or not. A close error counts only when nothing failed earlier,
    // so the first cause is kept.
    const int closed = ops.close(fd);
    if (failure == 0) {
        failure = closed;
    }
    if (failure != 0 || readError != FileErrorCode::None) {
        ops.remove(to);
        return failure != 0 ? failWith(failure) : fail(readError);
    }
    return FileErrorCode::None;
}

// Stops at the first failure and leaves the partial tree; copyVerified discards it from the top.
// Subfolders are synced before the folder that holds them.
FileErrorCode FileTransfer::copyTree(const QString& from, const QString& to)
{
    FileOps& ops = m_ops;
    if (const int failure = ops.makeFolder(to); failure != 0) {
        return failWith(failure);
    }
    const QFileInfoList entries = QDir(from).entryInfoList(s_everyItem);
    for (const QFileInfo& entry : entries) {
        const FileErrorCode code = copyItem(entry.filePath(), QDir(to).filePath(entry.fileName()));
        if (code != FileErrorCode::None) {
            return code;
        }
    }
    // The entries made in this folder are durable only once it is synced.
    if (const int failure = ops.syncFolder(to); failure != 0) {
        return failWith(failure);
    }
    return FileErrorCode::None;
}

FileErrorCode FileTransfer::syncAfterRename(const QString& from, const QString& to)
{
    FileOps& ops = m_ops;
    const int failure = ops.syncFolder(folderOf(to));
    if (failure == 0) {
        return FileErrorCode::None;
    }
    // Not known to be durable where it went: it goes back where it was, so the
    // caller's failure leaves everything as it found it.
    ops.rename(to, from);
    // Reports the failed sync, whatever became of the rename back.
    return failWith(failure);
}

// Clearing the system error makes errorString use the fixed text for this code.
FileErrorCode FileTransfer::fail(FileErrorCode code)
{
    m_code = code;
    m_systemError = 0;
    return code;
}

// Keeps the raw number beside the code, because errors missing from the table all share
// AccessDenied and only the number tells them apart.
FileErrorCode FileTransfer::failWith(int systemError)
{
    const Named* named = namedError(systemError);
    m_code = named ? named->code : FileErrorCode::AccessDenied;
    m_systemError = systemError;
    return m_code;
}

void FileTransfer::reset()
{
    m_code = FileErrorCode::None;
    m_systemError = 0;
}

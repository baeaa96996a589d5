#include "core/storage/InPlaceIndexWrite.h"

#include "core/files/FileOps.h"
#include "core/files/HomeFile.h"
#include "core/storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>

namespace {

const QByteArray s_header("Quillmar index update 1\n");
const QByteArray s_end("end\n");

struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = -1;
    quint64 links = 0;
};

// The index file's own facts, never a link's target's: a link, a pipe or a
// device at its name is no index file to change in place.
bool identityOf(const QString& path, Identity* identity)
{
    HomeFile::Facts facts;
    if (!HomeFile::isRegularFile(path, &facts)) {
        return false;
    }
    *identity = { facts.device, facts.inode, facts.size, facts.links };
    return true;
}

// Not the file that was asked about (a name given to another since), or a
// file with a second name: a snapshot backup (cp -al) shares its bytes.
constexpr int kNotThatFile = -1;

QString failed(const QString& indexPath, int errorNumber)
{
    if (errorNumber == kNotThatFile) {
        return InPlaceIndexWrite::tr("The index file \"%1\" changed while it was being updated.")
            .arg(QDir::toNativeSeparators(indexPath));
    }
    return InPlaceIndexWrite::tr("Could not update the index file \"%1\": %2")
        .arg(QDir::toNativeSeparators(indexPath), qt_error_string(errorNumber));
}

// Every range of the patch into the open file, then its length, then a sync.
// What lies past the file's old end goes first: when the disk has no room
// for it, the file is cut back and nothing it held has changed.
int writeInto(FileOps& ops, int fd, const IndexFilePatch& patch, bool cutAlways)
{
    qint64 inside = 0; // the tail's bytes over the file's old ones
    if (patch.tailOffset >= 0) {
        inside = std::min<qint64>(patch.tail.size(), patch.oldSize - patch.tailOffset);
        if (inside < patch.tail.size()) {
            if (const int failure = ops.writeAt(fd, patch.oldSize, patch.tail.sliced(inside)); failure != 0) {
                ops.truncate(fd, patch.oldSize);
                return failure;
            }
        }
    }
    for (const IndexFilePatch::Range& range : patch.blanks) {
        if (const int failure = ops.writeAt(fd, range.offset, QByteArray(range.length, IndexFilePatch::kBlank));
            failure != 0) {
            return failure;
        }
    }
    if (inside > 0) {
        if (const int failure = ops.writeAt(fd, patch.tailOffset, patch.tail.first(inside)); failure != 0) {
            return failure;
        }
    }
    if (cutAlways || patch.newSize() < patch.oldSize) {
        if (const int failure = ops.truncate(fd, patch.newSize()); failure != 0) {
            return failure;
        }
    }
    return ops.sync(fd);
}

// Opens the very file identity describes, a file of one name, and writes the
// patch into it.
int applyPatch(
    FileOps& ops, const QString& indexPath, const Identity& identity, const IndexFilePatch& patch, bool cutAlways)
{
    int failure = 0;
    const int fd = ops.openExisting(indexPath, &failure);
    if (fd < 0) {
        return failure;
    }
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1
        || quint64(opened.st_dev) != identity.device || quint64(opened.st_ino) != identity.inode) {
        ops.close(fd);
        return kNotThatFile;
    }
    failure = writeInto(ops, fd, patch, cutAlways);
    const int closed = ops.close(fd);
    return failure != 0 ? failure : closed;
}

// Only what is on disk counts as written: the changed ranges and the length.
bool readsBack(const QString& indexPath, const IndexFilePatch& patch)
{
    QFile file;
    if (!HomeFile::open(file, indexPath, HomeFile::Links::Refuse, nullptr) || file.size() != patch.newSize()) {
        return false;
    }
    for (const IndexFilePatch::Range& range : patch.blanks) {
        if (!file.seek(range.offset) || file.read(range.length) != QByteArray(range.length, IndexFilePatch::kBlank)) {
            return false;
        }
    }
    return patch.tailOffset < 0 || (file.seek(patch.tailOffset) && file.read(patch.tail.size()) == patch.tail);
}

bool readNumbers(QByteArrayView line, QByteArrayView word, QList<qint64>* numbers, int count)
{
    if (!line.startsWith(word) || !line.endsWith('\n')) {
        return false;
    }
    const QList<QByteArray> parts = line.sliced(word.size(), line.size() - word.size() - 1).toByteArray().split(' ');
    if (parts.size() != count + 1 || !parts.first().isEmpty()) {
        return false;
    }
    numbers->clear();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 value = parts.at(i).toLongLong(&ok);
        if (!ok || value < 0) {
            return false;
        }
        numbers->append(value);
    }
    return true;
}

QByteArrayView lineAt(QByteArrayView bytes, qsizetype* at)
{
    const qsizetype end = bytes.indexOf('\n', *at);
    if (end < 0) {
        return {};
    }
    const QByteArrayView line = bytes.sliced(*at, end + 1 - *at);
    *at = end + 1;
    return line;
}

} // namespace

QString InPlaceIndexWrite::recordPath(const QString& indexPath)
{
    return indexPath + QStringLiteral("-update");
}

QByteArray InPlaceIndexWrite::encode(const Record& record)
{
    const IndexFilePatch& patch = record.patch;
    QByteArray bytes = s_header;
    bytes += "file " + QByteArray::number(record.device) + ' ' + QByteArray::number(record.inode) + ' '
        + QByteArray::number(patch.oldSize) + '\n';
    for (const IndexFilePatch::Range& range : patch.blanks) {
        bytes += "blank " + QByteArray::number(range.offset) + ' ' + QByteArray::number(range.length) + '\n';
    }
    if (patch.tailOffset >= 0) {
        bytes += "tail " + QByteArray::number(patch.tailOffset) + ' ' + QByteArray::number(patch.tail.size()) + '\n';
        bytes += patch.tail;
        bytes += '\n';
    }
    bytes += s_end;
    return bytes;
}

bool InPlaceIndexWrite::decode(const QByteArray& bytes, Record* record)
{
    if (!bytes.startsWith(s_header)) {
        return false;
    }
    Record read;
    qsizetype at = s_header.size();
    QList<qint64> numbers;
    if (!readNumbers(lineAt(bytes, &at), "file", &numbers, 3)) {
        return false;
    }
    read.device = quint64(numbers.at(0));
    read.inode = quint64(numbers.at(1));
    read.patch.oldSize = numbers.at(2);
    for (;;) {
        const QByteArrayView line = lineAt(bytes, &at);
        if (line == s_end) {
            break;
        }
        if (readNumbers(line, "blank", &numbers, 2)) {
            read.patch.blanks.append({ numbers.at(0), numbers.at(1) });
            continue;
        }
        if (read.patch.tailOffset >= 0 || !readNumbers(line, "tail", &numbers, 2)
            || at + numbers.at(1) + 1 > bytes.size() || bytes.at(at + numbers.at(1)) != '\n') {
            return false;
        }
        read.patch.tailOffset = numbers.at(0);
        read.patch.tail = bytes.sliced(at, numbers.at(1));
        at += numbers.at(1) + 1;
    }
    // The record holds its patch whole, and the patch fits the file it was made for.
    if (at != bytes.size() || !read.patch.fits(read.patch.oldSize)) {
        return false;
    }
    *record = std::move(read);
    return true;
}

bool InPlaceIndexWrite::canPatch(const QString& indexPath)
{
    Identity identity;
    return identityOf(indexPath, &identity) && identity.links == 1;
}

bool InPlaceIndexWrite::write(
    FileOps& ops, const QString& indexPath, const IndexFilePatch& patch, QString* error, bool* touched)
{
    if (touched) {
        *touched = false;
    }
    Identity identity;
    if (!identityOf(indexPath, &identity) || identity.links != 1 || identity.size != patch.oldSize
        || !patch.fits(identity.size)) {
        if (error) {
            *error = failed(indexPath, kNotThatFile);
        }
        return false;
    }
    const QString record = recordPath(indexPath);
    const QByteArray recordBytes = encode({ identity.device, identity.inode, patch });
    if (!writeAtomically(ops, record, recordBytes, error)) {
        return false;
    }
    if (!readsBackAs(record, recordBytes)) {
        if (error) {
            *error = tr("\"%1\" did not read back as written.").arg(QDir::toNativeSeparators(record));
        }
        ops.remove(record);
        return false;
    }
    if (touched) {
        *touched = true;
    }
    const int failure = applyPatch(ops, indexPath, identity, patch, false);
    if (failure != 0 || !readsBack(indexPath, patch)) {
        if (error) {
            *error = failure != 0
                ? failed(indexPath, failure)
                : tr("The index file \"%1\" did not read back as written.").arg(QDir::toNativeSeparators(indexPath));
        }
        return false;
    }
    // A record that stays would only write the same bytes again at the next
    // start, or be dropped there: the update has succeeded either way.
    ops.remove(record);
    return true;
}

bool InPlaceIndexWrite::finishInterrupted(FileOps& ops,
                                          const QString& indexPath,
                                          QString* error,
                                          const std::function<bool(const QByteArray&)>& readsAsIndex)
{
    const QString path = recordPath(indexPath);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    QByteArray recordBytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(path, &recordBytes, HomeFile::Links::Refuse, -1, &failure)
        && (failure.refusal == HomeFile::Refusal::Link || failure.refusal == HomeFile::Refusal::NotAFile)) {
        // No record of ours: never read, and its name goes (a folder stays).
        if ((info.isDir() && !info.isSymLink()) || ops.remove(path) != 0) {
            if (error) {
                *error = failure.message;
            }
            return false;
        }
        if (error) {
            *error = tr("The index update record \"%1\" was no file of its own (a link, a named pipe or a device). "
                        "Quillmar did not read it, and removed it.")
                         .arg(QDir::toNativeSeparators(path));
        }
        return false;
    }
    Record record;
    Identity identity;
    const bool read = decode(recordBytes, &record);
    // Interrupted, the file's length is somewhere between the two.
    const qint64 oldSize = record.patch.oldSize;
    const qint64 newSize = record.patch.newSize();
    const bool fits = read && identityOf(indexPath, &identity) && identity.size >= std::min(oldSize, newSize)
        && identity.size <= std::max(oldSize, newSize);
    bool forThisFile = fits && identity.device == record.device && identity.inode == record.inode;
    QByteArray bytes;
    bool haveBytes = false;
    const auto readIndex = [&] {
        haveBytes = haveBytes || (HomeFile::read(indexPath, &bytes, nullptr) && bytes.size() == identity.size);
        return haveBytes;
    };
    if (fits && !forThisFile && readsAsIndex) {
        // Another file of the same shape: the home was copied or moved since.
        // The patch is its own only when the file is damaged as it stands
        // and sound once patched; a sound file stays as it is.
        if (readIndex() && !readsAsIndex(bytes)) {
            QByteArray patched = bytes;
            record.patch.applyTo(patched);
            forThisFile = readsAsIndex(patched);
        }
    }
    if (forThisFile && identity.links != 1) {
        // A second name shares the bytes (a snapshot backup made since): the
        // file is written anew under this name, and the other keeps its own.
        if (!readIndex()) {
            if (error) {
                *error = failed(indexPath, kNotThatFile);
            }
            return false;
        }
        record.patch.applyTo(bytes);
        if (!writeAtomically(ops, indexPath, bytes, error)) {
            return false;
        }
    } else if (forThisFile) {
        if (const int failure = applyPatch(ops, indexPath, identity, record.patch, true); failure != 0) {
            if (error) {
                *error = failed(indexPath, failure);
            }
            return false;
        }
    }
    return discardRecord(ops, indexPath, error);
}

bool InPlaceIndexWrite::discardRecord(FileOps& ops, const QString& indexPath, QString* error)
{
    const QString path = recordPath(indexPath);
    if (!QFileInfo::exists(path)) {
        return true;
    }
    if (const int failure = ops.remove(path); failure != 0) {
        if (error) {
            *error = tr("Could not remove \"%1\": %2").arg(QDir::toNativeSeparators(path), qt_error_string(failure));
        }
        return false;
    }
    return true;
}

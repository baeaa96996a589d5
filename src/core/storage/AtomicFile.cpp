#include "core/storage/AtomicFile.h"

#include "core/files/FileOps.h"
#include "core/storage/TemporaryPart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(AtomicFile)
};

bool fail(const QString& path, int errorNumber, QString* error)
{
    if (error) {
        *error = couldNotSaveMessage(path, errorNumber);
    }
    return false;
}

} // namespace

QString couldNotSaveMessage(const QString& path, int errorNumber)
{
    return Messages::tr("Could not save \"%1\": %2").arg(QDir::toNativeSeparators(path), qt_error_string(errorNumber));
}

void keepModeOf(const QString& path, int fd)
{
    struct stat existing
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
}

bool writeAllTo(QIODevice& device, const QByteArray& bytes, QString* error)
{
    if (device.write(bytes) == bytes.size()) {
        return true;
    }
    if (error) {
        *error = device.errorString();
    }
    return false;
}

namespace {

qint64 totalOf(const QList<QByteArray>& parts)
{
    qint64 total = 0;
    for (const QByteArray& part : parts) {
        total += part.size();
    }
    return total;
}

constexpr qsizetype kBlock = qsizetype(4) << 20;
// A file this large is written behind: smaller ones are synced as quickly
// as they are written, and read back from the cache.
constexpr qint64 kWriteBehindFrom = qint64(4) * kBlock;
// How far the settled part of a file written behind trails its end: the
// blocks between are on their way to the disk while the next is written.
constexpr qint64 kWriteBehindLag = qint64(2) * kBlock;

// What stands for "the file does not hold what was written" among the
// error numbers of a write that checks itself (never an error number).
constexpr int kNotAsWritten = -1;

// Reads each block of a temporary back as soon as it is written, while the
// cache still holds it, and compares it with the bytes written: what a
// read-back of the whole file after its sync compares, without reading
// from the disk a file whose blocks left the cache once written.
class WrittenCheck
{
public:
    explicit WrittenCheck(const QString& temporary)
        : m_file(temporary)
    {
        m_open = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool holds(qint64 offset, const QByteArray& block)
    {
        if (!m_open || !m_file.seek(offset)) {
            return false;
        }
        m_read.resize(block.size());
        qsizetype got = 0;
        while (got < block.size()) {
            const qint64 some = m_file.read(m_read.data() + got, block.size() - got);
            if (some <= 0) {
                return false;
            }
            got += qsizetype(some);
        }
        return std::memcmp(m_read.constData(), block.constData(), size_t(block.size())) == 0;
    }

    // After the rename: the file at path is the one checked, of total bytes
    // and no more.
    bool isAt(const QString& path, qint64 total) const
    {
        struct stat checked
        {
        };
        struct stat there
        {
        };
        return m_open && ::fstat(m_file.handle(), &checked) == 0
            && ::stat(QFile::encodeName(path).constData(), &there) == 0 && checked.st_dev == there.st_dev
            && checked.st_ino == there.st_ino && qint64(there.st_size) == total;
    }

private:
    QFile m_file;
    bool m_open = false;
    QByteArray m_read;
};

// Writes blocks one after another; a large file's blocks go on to the disk
// as it is written (FileOps::startWriteBack, settleWritten), so its sync has
// little left and it never holds more than a few blocks of the cache.
class BlockWriter
{
public:
    BlockWriter(FileOps& ops, int fd, qint64 total, WrittenCheck* check)
        : BlockWriter(ops, fd, check, total >= kWriteBehindFrom)
    {
    }
    BlockWriter(FileOps& ops, int fd, WrittenCheck* check, bool behind)
        : m_ops(ops)
        , m_fd(fd)
        , m_behind(behind)
        , m_check(check)
    {
    }

    qint64 written() const { return m_written; }
    void setFile(int fd, WrittenCheck* check)
    {
        m_fd = fd;
        m_check = check;
    }

    int write(const QByteArray& bytes)
    {
        if (!m_behind) {
            return checked(bytes, m_ops.writeAll(m_fd, bytes));
        }
        // A large part goes a block at a time, each on its way before the next.
        for (qsizetype at = 0; at < bytes.size(); at += kBlock) {
            const qsizetype size = std::min(kBlock, bytes.size() - at);
            const QByteArray block = QByteArray::fromRawData(bytes.constData() + at, size);
            if (const int failure = writeBehind(block); failure != 0) {
                return failure;
            }
        }
        return 0;
    }

private:
    // The write's failure; else whether the file now holds the bytes, when checked.
    int checked(const QByteArray& bytes, int failure)
    {
        if (failure == 0 && m_check && !m_check->holds(m_written, bytes)) {
            failure = kNotAsWritten;
        }
        if (!m_behind) {
            m_written += bytes.size();
        }
        return failure;
    }

    int writeBehind(const QByteArray& block)
    {
        if (const int failure = checked(block, m_ops.writeAll(m_fd, block)); failure != 0) {
            return failure;
        }
        if (const int failure = m_ops.startWriteBack(m_fd, m_written, block.size()); failure != 0) {
            return failure;
        }
        m_written += block.size();
        if (m_written - m_settled > kWriteBehindLag) {
            const qint64 settle = m_written - kWriteBehindLag - m_settled;
            if (const int failure = m_ops.settleWritten(m_fd, m_settled, settle); failure != 0) {
                return failure;
            }
            m_settled += settle;
        }
        return 0;
    }

    FileOps& m_ops;
    int m_fd;
    bool m_behind;
    WrittenCheck* m_check;
    qint64 m_written = 0;
    qint64 m_settled = 0;
};

// Small parts gathered into blocks of a few megabytes, so a file of many
// thousand parts takes few writes; large ones go as they are.
class GatheredBlocks
{
public:
    explicit GatheredBlocks(BlockWriter writer)
        : m_writer(writer)
    {
    }

    int add(const QByteArray& part)
    {
        if (!m_block.isEmpty() && m_block.size() + part.size() > kBlock) {
            if (const int failure = flush(); failure != 0) {
                return failure;
            }
        }
        if (part.size() >= kBlock) {
            return m_writer.write(part);
        }
        if (!part.isEmpty()) {
            if (m_block.capacity() < kBlock) {
                m_block.reserve(kBlock);
            }
            m_block.append(part);
        }
        return 0;
    }

    int flush()
    {
        const int failure = m_block.isEmpty() ? 0 : m_writer.write(m_block);
        m_block.resize(0);
        return failure;
    }

    // Whether adding a part of this size writes.
    bool writesWith(qsizetype more) const
    {
        return more >= kBlock || (!m_block.isEmpty() && m_block.size() + more > kBlock);
    }
    qint64 total() const { return m_writer.written() + m_block.size(); }
    void setFile(int fd, WrittenCheck* check) { m_writer.setFile(fd, check); }

private:
    BlockWriter m_writer;
    QByteArray m_block;
};

// Writes the parts in order, gathered into blocks.
int writeParts(FileOps& ops, int fd, const QList<QByteArray>& parts, WrittenCheck* check)
{
    BlockWriter writer(ops, fd, totalOf(parts), check);
    if (parts.size() == 1) {
        return writer.write(parts.first());
    }
    GatheredBlocks blocks(writer);
    for (const QByteArray& part : parts) {
        if (const int failure = blocks.add(part); failure != 0) {
            return failure;
        }
    }
    return blocks.flush();
}

// Lets go of the cache's copy of a range that was read; a hint.
void letGoOfCached(int fd, qint64 offset, qint64 length)
{
#ifdef POSIX_FADV_DONTNEED
    ::posix_fadvise(fd, off_t(offset), off_t(length), POSIX_FADV_DONTNEED);
#else
    Q_UNUSED(fd);
    Q_UNUSED(offset);
    Q_UNUSED(length);
#endif
}

// fillTemporary, each block compared as it is written when check is given.
int fillTemporaryChecked(FileOps& ops, int fd, const QList<QByteArray>& parts, WrittenCheck* check)
{
    int failure = writeParts(ops, fd, parts, check);
    if (failure == 0) {
        failure = ops.sync(fd);
    }
    // Closed whatever happened; a failed close is the failure when nothing came before it.
    const int closed = ops.close(fd);
    return failure != 0 ? failure : closed;
}

// writeAtomically; with check, a file that does not hold what was written
// is never renamed into place (kNotAsWritten).
int replaceAtomically(FileOps& ops, const QString& path, const QList<QByteArray>& parts, bool check)
{
    const QString temporary = TemporaryPart::pathFor(path);
    int failure = 0;
    const int fd = ops.createNew(temporary, &failure);
    if (fd < 0) {
        return failure;
    }
    keepModeOf(path, fd);
    std::optional<WrittenCheck> written;
    if (check) {
        written.emplace(temporary);
    }
    failure = fillTemporaryChecked(ops, fd, parts, written ? &*written : nullptr);
    if (failure == 0) {
        failure = ops.rename(temporary, path);
    }
    if (failure != 0) {
        ops.remove(temporary);
        return failure;
    }
    // The new bytes are in place; only the folder entry may still be lost to a
    // power cut, which would bring back the old file, so it counts as failed.
    if (const int folder = ops.syncFolder(QFileInfo(path).absolutePath()); folder != 0) {
        return folder;
    }
    return written && !written->isAt(path, totalOf(parts)) ? kNotAsWritten : 0;
}

} // namespace

int fillTemporary(FileOps& ops, int fd, const QList<QByteArray>& parts)
{
    return fillTemporaryChecked(ops, fd, parts, nullptr);
}

bool writeAtomically(FileOps& ops, const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(ops, path, QList<QByteArray> { bytes }, error);
}

bool writeAtomically(FileOps& ops, const QString& path, const QList<QByteArray>& parts, QString* error)
{
    const int failure = replaceAtomically(ops, path, parts, false);
    return failure == 0 || fail(path, failure, error);
}

CheckedWrite writeAtomicallyChecked(FileOps& ops, const QString& path, const QList<QByteArray>& parts, QString* error)
{
    if (totalOf(parts) < kWriteBehindFrom) {
        // Small enough to stay in the cache: read back whole, as it lies.
        if (!writeAtomically(ops, path, parts, error)) {
            return CheckedWrite::NotWritten;
        }
        return readsBackAs(path, parts) ? CheckedWrite::Written : CheckedWrite::NotAsWritten;
    }
    const int failure = replaceAtomically(ops, path, parts, true);
    if (failure == kNotAsWritten) {
        return CheckedWrite::NotAsWritten;
    }
    return failure == 0 || fail(path, failure, error) ? CheckedWrite::Written : CheckedWrite::NotWritten;
}

bool readsBackAs(const QString& path, const QByteArray& bytes)
{
    return readsBackAs(path, QList<QByteArray> { bytes });
}

bool readsBackAs(const QString& path, const QList<QByteArray>& parts)
{
    qint64 total = 0;
    for (const QByteArray& part : parts) {
        total += part.size();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.size() != total) {
        return false;
    }
    // A file written behind is read from the disk, and read behind too: each
    // block leaves the cache once compared, its pages the next block's.
    const bool behind = total >= kWriteBehindFrom;
    // A block at a time into one buffer: no second copy of a large file, and
    // no mapping that a file cut short by someone else would turn into a crash.
    constexpr qint64 kReadBlock = qint64(1) << 20;
    QByteArray block(kReadBlock, Qt::Uninitialized);
    qsizetype part = 0; // where the comparison stands in the parts
    qsizetype inPart = 0;
    qint64 left = total;
    while (left > 0) {
        const qint64 got = file.read(block.data(), std::min(kReadBlock, left));
        if (got <= 0) {
            return false;
        }
        for (qint64 at = 0; at < got;) {
            while (inPart == parts.at(part).size()) {
                ++part;
                inPart = 0;
            }
            const qint64 span = std::min(got - at, qint64(parts.at(part).size() - inPart));
            if (std::memcmp(block.constData() + at, parts.at(part).constData() + inPart, size_t(span)) != 0) {
                return false;
            }
            at += span;
            inPart += span;
        }
        if (behind) {
            letGoOfCached(file.handle(), total - left, got);
        }
        left -= got;
    }
    // Nothing more than was written.
    return file.read(1).isEmpty();
}

struct StreamedAtomicWrite::State
{
    State(FileOps& files, const QString& target)
        : ops(files)
        , path(target)
        , blocks(BlockWriter(files, -1, nullptr, true))
    {
    }

    // Makes the temporary the first time bytes are to be written.
    int open()
    {
        if (fd >= 0) {
            return 0;
        }
        temporary = TemporaryPart::pathFor(path);
        int failure = 0;
        fd = ops.createNew(temporary, &failure);
        if (fd < 0) {
            temporary.clear();
            return failure != 0 ? failure : EIO;
        }
        keepModeOf(path, fd);
        check.emplace(temporary);
        blocks.setFile(fd, &*check);
        return 0;
    }

    FileOps& ops;
    QString path;
    QString temporary; // empty until made, and once renamed or removed
    int fd = -1;
    std::optional<WrittenCheck> check;
    GatheredBlocks blocks;
    int failure = 0;
    bool closed = false;
};

StreamedAtomicWrite::StreamedAtomicWrite(FileOps& ops, const QString& path)
    : m_state(std::make_unique<State>(ops, path))
{
}

StreamedAtomicWrite::~StreamedAtomicWrite()
{
    abandon();
}

const QString& StreamedAtomicWrite::path() const
{
    return m_state->path;
}

bool StreamedAtomicWrite::append(const QByteArray& bytes)
{
    State& s = *m_state;
    if (s.failure != 0 || s.closed) {
        return false;
    }
    if (s.blocks.writesWith(bytes.size())) {
        s.failure = s.open();
    }
    if (s.failure == 0) {
        s.failure = s.blocks.add(bytes);
    }
    return s.failure == 0;
}

bool StreamedAtomicWrite::close()
{
    State& s = *m_state;
    if (s.closed) {
        return s.failure == 0;
    }
    s.closed = true;
    if (s.failure == 0) {
        s.failure = s.open();
    }
    if (s.failure == 0) {
        s.failure = s.blocks.flush();
    }
    if (s.failure == 0) {
        s.failure = s.ops.sync(s.fd);
    }
    if (s.fd >= 0) {
        // Closed whatever happened; a failed close is the failure when nothing came before it.
        const int closed = s.ops.close(s.fd);
        s.fd = -1;
        if (s.failure == 0) {
            s.failure = closed;
        }
    }
    return s.failure == 0;
}

qint64 StreamedAtomicWrite::size() const
{
    return m_state->blocks.total();
}

CheckedWrite StreamedAtomicWrite::replace(QString* error)
{
    State& s = *m_state;
    close();
    if (s.failure == 0) {
        s.failure = s.ops.rename(s.temporary, s.path);
    }
    if (s.failure != 0) {
        const bool otherBytes = s.failure == kNotAsWritten;
        abandon();
        if (otherBytes) {
            return CheckedWrite::NotAsWritten;
        }
        fail(s.path, s.failure, error);
        return CheckedWrite::NotWritten;
    }
    s.temporary.clear();
    // As replaceAtomically: only the folder entry may still be lost.
    if (const int folder = s.ops.syncFolder(QFileInfo(s.path).absolutePath()); folder != 0) {
        s.failure = folder;
        fail(s.path, folder, error);
        return CheckedWrite::NotWritten;
    }
    return s.check->isAt(s.path, s.blocks.total()) ? CheckedWrite::Written : CheckedWrite::NotAsWritten;
}

void StreamedAtomicWrite::abandon()
{
    State& s = *m_state;
    if (s.fd >= 0) {
        s.ops.close(s.fd);
        s.fd = -1;
    }
    if (!s.closed && s.failure == 0) {
        s.failure = ECANCELED;
    }
    s.closed = true;
    if (!s.temporary.isEmpty()) {
        s.ops.remove(s.temporary);
        s.temporary.clear();
    }
}

void removeWriteLeftovers(FileOps& ops, const QString& folderPath)
{
    if (folderPath.isEmpty()) {
        return;
    }
    const QDir folder(folderPath);
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (TemporaryPart::isInterruptedWriteLeftover(name)) {
            ops.remove(folder.filePath(name));
        }
    }
}

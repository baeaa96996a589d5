#include "core/storage/AtomicFile.h"

#include "core/files/FileOps.h"
#include "core/storage/TemporaryPart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <cstring>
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

// Writes the parts in order: small ones gathered into blocks of a few
// megabytes, so a file of many thousand parts takes few writes; large ones
// as they are.
int writeParts(FileOps& ops, int fd, const QList<QByteArray>& parts)
{
    if (parts.size() == 1) {
        return ops.writeAll(fd, parts.first());
    }
    constexpr qsizetype kBlock = qsizetype(4) << 20;
    QByteArray block;
    for (const QByteArray& part : parts) {
        if (!block.isEmpty() && block.size() + part.size() > kBlock) {
            if (const int failure = ops.writeAll(fd, block); failure != 0) {
                return failure;
            }
            block.resize(0);
        }
        if (part.size() >= kBlock) {
            if (const int failure = ops.writeAll(fd, part); failure != 0) {
                return failure;
            }
        } else if (!part.isEmpty()) {
            if (block.capacity() < kBlock) {
                block.reserve(kBlock);
            }
            block.append(part);
        }
    }
    return block.isEmpty() ? 0 : ops.writeAll(fd, block);
}

} // namespace

int fillTemporary(FileOps& ops, int fd, const QList<QByteArray>& parts)
{
    int failure = writeParts(ops, fd, parts);
    if (failure == 0) {
        failure = ops.sync(fd);
    }
    // Closed whatever happened; a failed close is the failure when nothing came before it.
    const int closed = ops.close(fd);
    return failure != 0 ? failure : closed;
}

bool writeAtomically(FileOps& ops, const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(ops, path, QList<QByteArray> { bytes }, error);
}

bool writeAtomically(FileOps& ops, const QString& path, const QList<QByteArray>& parts, QString* error)
{
    const QString temporary = TemporaryPart::pathFor(path);
    int failure = 0;
    const int fd = ops.createNew(temporary, &failure);
    if (fd < 0) {
        return fail(path, failure, error);
    }
    keepModeOf(path, fd);
    failure = fillTemporary(ops, fd, parts);
    if (failure == 0) {
        failure = ops.rename(temporary, path);
    }
    if (failure != 0) {
        ops.remove(temporary);
        return fail(path, failure, error);
    }
    // The new bytes are in place; only the folder entry may still be lost to a
    // power cut, which would bring back the old file, so it counts as failed.
    if (const int folder = ops.syncFolder(QFileInfo(path).absolutePath()); folder != 0) {
        return fail(path, folder, error);
    }
    return true;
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
    if (!file.open(QIODevice::ReadOnly) || file.size() != total) {
        return false;
    }
    // A block at a time into one buffer: no second copy of a large file, and
    // no mapping that a file cut short by someone else would turn into a crash.
    constexpr qint64 kBlock = qint64(1) << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    qsizetype part = 0; // where the comparison stands in the parts
    qsizetype inPart = 0;
    qint64 left = total;
    while (left > 0) {
        const qint64 got = file.read(block.data(), std::min(kBlock, left));
        if (got <= 0) {
            return false;
        }
        left -= got;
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
    }
    // Nothing more than was written.
    return file.read(1).isEmpty();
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

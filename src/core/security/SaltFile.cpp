/*
 * Keeps the salt and work limits for new fields in a one-line text file. loadOrCreate() returns
 * the stored record when it parses and otherwise writes a new random one.
 */
#include "core/security/SaltFile.h"

#include "core/files/HomeFile.h"
#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <sodium.h>

// A record with 2 passes and 65536 KiB reads "QM1.2.65536." followed by the 22 characters of a
// 16-byte salt and a newline, which parse() trims.
QByteArray SaltFile::serialise(const SaltRecord& record)
{
    return SealedField::versionTag().toLatin1() + '.' + QByteArray::number(record.kdf.opsLimit) + '.'
        + QByteArray::number(record.kdf.memLimitKiB) + '.' + toBase64Url(record.salt) + '\n';
}

bool SaltFile::parse(const QByteArray& bytes, SaltRecord* out)
{
    const QList<QByteArray> parts = bytes.trimmed().split('.');
    if (parts.size() != 4 || parts.at(0) != SealedField::versionTag().toLatin1()) {
        return false;
    }
    bool opsOk = false;
    bool memOk = false;
    SaltRecord record;
    record.kdf.opsLimit = parts.at(1).toUInt(&opsOk);
    record.kdf.memLimitKiB = parts.at(2).toUInt(&memOk);
    if (!opsOk || !memOk || !record.kdf.isAcceptable()
        || !fromBase64Url(parts.at(3), SealedField::SaltBytes, &record.salt)) {
        return false;
    }
    *out = record;
    return true;
}

bool SaltFile::loadOrCreate(const QString& path, const KdfParams& limits, SaltRecord* out, SecurityError* error)
{
    // exists() follows links, so a dangling link is caught by isSymLink() and goes through the
    // read instead of straight to a new salt.
    if (const QFileInfo item(path); item.exists() || item.isSymLink()) {
        // In the notes home: a pipe or a device there is never read.
        QByteArray bytes;
        HomeFile::Failure failure;
        // A failed read stops here, so that a salt which is merely unreachable is not replaced. An
        // oversized file is the exception: it is treated like one that does not parse.
        if (!HomeFile::read(path, &bytes, HomeFile::Links::Follow, qint64(1) << 20, &failure)
            && failure.refusal != HomeFile::Refusal::TooLarge) {
            return setSecurityError(error, SecurityFailure::StorageError, failure.message);
        }
        if (parse(bytes.left(1024), out)) {
            return true;
        }
    }
    SaltRecord record;
    record.kdf = limits;
    record.salt.resize(SealedField::SaltBytes);
    randombytes_buf(record.salt.data(), static_cast<size_t>(record.salt.size()));
    QString writeError;
    // Written once, before the first sealed field, and never replaced: it
    // keeps its own path rather than the notes folder's store.
    FileOps system;
    if (!writeAtomically(system, path, serialise(record), &writeError)) {
        return setSecurityError(error, SecurityFailure::StorageError, writeError);
    }
    *out = record;
    return true;
}

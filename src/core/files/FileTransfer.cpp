#include "core/files/FileTransfer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 s_chunkSize = 1 << 20;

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

QByteArray digestOf(const QString& path, bool* ok)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result();
}

} // namespace

FileErrorCode FileTransfer::copyVerified(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (!source.exists() && !source.isSymLink()) {
        return FileErrorCode::NotFound;
    }
    if (QFileInfo::exists(to)) {
        return FileErrorCode::InUse;
    }
    if (!QFileInfo(QFileInfo(to).absolutePath()).isDir()) {
        return FileErrorCode::DestinationMissing;
    }
    if (source.isDir() && !source.isSymLink()) {
        const FileErrorCode code = copyTree(from, to);
        if (code != FileErrorCode::None) {
            removeEntry(to);
        }
        return code;
    }
    return copyFile(from, to);
}

FileErrorCode FileTransfer::moveVerified(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from) && !QFileInfo(from).isSymLink()) {
        return FileErrorCode::NotFound;
    }
    if (QFileInfo::exists(to)) {
        return FileErrorCode::InUse;
    }
    if (renameEntry(from, to)) {
        return FileErrorCode::None;
    }
    const FileErrorCode code = copyVerified(from, to);
    if (code != FileErrorCode::None) {
        return code;
    }
    if (!removeEntry(from)) {
        // Both exist now; the copy is complete, so nothing is lost.
        return FileErrorCode::InUse;
    }
    return FileErrorCode::None;
}

bool FileTransfer::renameEntry(const QString& from, const QString& to)
{
    // QDir::rename is rename(2); QFile::rename would quietly copy across devices.
    return QDir().rename(from, to);
}

bool FileTransfer::removeEntry(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        return QDir(path).removeRecursively();
    }
    return QFile::remove(path);
}

bool FileTransfer::isValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

FileErrorCode FileTransfer::copyFile(const QString& from, const QString& to)
{
    const QFileInfo info(from);
    if (info.isSymLink()) {
        // A link is copied as a link: following it could pull in files from anywhere.
        return QFile::link(info.symLinkTarget(), to) ? FileErrorCode::None : FileErrorCode::AccessDenied;
    }
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        return source.exists() ? codeFor(source.error()) : FileErrorCode::NotFound;
    }
    // Written aside and renamed into place, so `to` never holds half a file.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        return codeFor(target.error());
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(s_chunkSize);
        if (source.error() != QFileDevice::NoError) {
            target.cancelWriting();
            return codeFor(source.error());
        }
        if (target.write(chunk) != chunk.size()) {
            const FileErrorCode code = codeFor(target.error());
            target.cancelWriting();
            return code == FileErrorCode::None ? FileErrorCode::AccessDenied : code;
        }
    }
    if (!target.commit()) {
        return codeFor(target.error()) == FileErrorCode::None ? FileErrorCode::AccessDenied : codeFor(target.error());
    }
    QFile::setPermissions(to, source.permissions());
    if (!sameContent(from, to)) {
        QFile::remove(to);
        return FileErrorCode::AccessDenied;
    }
    return FileErrorCode::None;
}

FileErrorCode FileTransfer::copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkdir(to)) {
        return FileErrorCode::AccessDenied;
    }
    const QDir source(from);
    const QFileInfoList entries
        = source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        const FileErrorCode code = entry.isDir() && !entry.isSymLink() ? copyTree(entry.filePath(), target)
                                                                       : copyFile(entry.filePath(), target);
        if (code != FileErrorCode::None) {
            return code;
        }
    }
    return FileErrorCode::None;
}

bool FileTransfer::sameContent(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size()) {
        return false;
    }
    bool okA = false;
    bool okB = false;
    const QByteArray digestA = digestOf(a, &okA);
    const QByteArray digestB = digestOf(b, &okB);
    return okA && okB && digestA == digestB;
}

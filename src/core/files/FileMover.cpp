#include "core/files/FileMover.h"

#include "core/app/FilePaths.h"
#include "core/files/FileTransfer.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString copyingError(FileErrorCode code)
{
    return FileMover::tr("Error: %1 occurred when copying the original file to the temporary folder.")
        .arg(fileErrorText(code));
}

QString placingError(FileErrorCode code, const QString& destination)
{
    return FileMover::tr(
               "Error: %1 occurred when moving the file from the temporary folder to the destination folder (%2).")
        .arg(fileErrorText(code), shown(destination));
}

QString deletingError(FileErrorCode code, const QString& source)
{
    // Two blanks before the parenthesis, as the message has always read.
    return FileMover::tr("Error: %1 occurred when trying to delete the file  (%2).")
        .arg(fileErrorText(code), shown(source));
}

} // namespace

FileMover::FileMover(const QString& tempFolder, FileTransfer* transfer)
    : m_tempFolder(tempFolder)
    , m_transfer(transfer ? transfer : new FileTransfer)
    , m_ownsTransfer(transfer == nullptr)
{
}

FileMover::~FileMover()
{
    if (m_ownsTransfer) {
        delete m_transfer;
    }
}

FileResult
FileMover::MoveCopyFile(const QString& source, const QString& destination, bool move, const QString& wantedName)
{
    const QFileInfo info(source);
    const QString name = wantedName.isEmpty() ? info.fileName() : wantedName;
    if (info.isDir() && !info.isSymLink()) {
        return moveCopyFolder(source, destination, move, name);
    }
    return moveCopyPlainFile(source, destination, move, name);
}

FileResult FileMover::moveCopyFolder(const QString& source, const QString& destination, bool move, const QString& name)
{
    const QString& sourceName = name;
    const QString extension = GetExt(sourceName, true);
    const QString base = sourceName.chopped(extension.size());
    const QString newName = CheckFileName(destination, base, extension);
    const QString failed = tr("Error trying to copy %1 to %2 and renaming it %3 using the Finder")
                               .arg(shown(source), shown(destination), newName);
    if (!QFileInfo(destination).isDir()) {
        return FileResult::failed(failed);
    }
    const QString target = QDir(destination).filePath(newName);
    const FileErrorCode code
        = move ? m_transfer->moveVerified(source, target) : m_transfer->copyVerified(source, target);
    return code == FileErrorCode::None ? FileResult::stored(newName) : FileResult::failed(failed);
}

FileResult
FileMover::moveCopyPlainFile(const QString& source, const QString& destination, bool move, const QString& name)
{
    const QFileInfo info(source);
    if (!info.exists() && !info.isSymLink()) {
        return FileResult::failed(copyingError(FileErrorCode::NotFound));
    }
    if (!QFileInfo(destination).isDir()) {
        return FileResult::failed(placingError(FileErrorCode::DestinationMissing, destination));
    }
    const QString& sourceName = name;
    const QString extension = GetExt(sourceName, true);
    const QString newName = CheckFileName(destination, sourceName.chopped(extension.size()), extension);
    const QString target = QDir(destination).filePath(newName);

    // Same file system: one rename puts the file in place, nothing to clean up.
    if (move && m_transfer->renameEntry(source, target)) {
        return FileResult::stored(newName);
    }

    if (!QDir().mkpath(m_tempFolder)) {
        return FileResult::failed(copyingError(FileErrorCode::AccessDenied));
    }
    const QString staged = QDir(m_tempFolder).filePath(sourceName);
    const QFileInfo leftOver(staged);
    if ((leftOver.exists() || leftOver.isSymLink()) && !m_transfer->removeEntry(staged)) {
        return FileResult::failed(tr("Error trying to delete %1 from temporary folder.").arg(sourceName));
    }
    FileErrorCode code = m_transfer->copyVerified(source, staged);
    if (code != FileErrorCode::None) {
        m_transfer->removeEntry(staged);
        return FileResult::failed(copyingError(code));
    }
    code = m_transfer->moveVerified(staged, target);
    if (code != FileErrorCode::None) {
        m_transfer->removeEntry(staged);
        return FileResult::failed(placingError(code, destination));
    }
    // The copy in place was checked against the source on the way; only now
    // may the source go.
    if (move && !m_transfer->removeEntry(source)) {
        return FileResult::failed(deletingError(FileErrorCode::InUse, source));
    }
    return FileResult::stored(newName);
}

#include "core/files/FileMover.h"

#include "core/app/FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// why: the failure in the user's words.
QString copyingError(const QString& why)
{
    return FileMover::tr("Error: %1 occurred when copying the original file to the temporary folder.").arg(why);
}

QString placingError(const QString& why, const QString& destination)
{
    return FileMover::tr(
               "Error: %1 occurred when moving the file from the temporary folder to the destination folder (%2).")
        .arg(why, shown(destination));
}

QString deletingError(const QString& why, const QString& source)
{
    // Two blanks before the parenthesis, as the message has always read.
    return FileMover::tr("Error: %1 occurred when trying to delete the file  (%2).").arg(why, shown(source));
}

} // namespace

FileMover::FileMover(FileOps& ops, const QString& tempFolder)
    : m_tempFolder(tempFolder)
    , m_transfer(ops)
{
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

QString FileMover::freeNameIn(const QString& destination, const QString& name)
{
    const QString extension = GetExt(name, true);
    return CheckFileName(destination, name.chopped(extension.size()), extension);
}

FileResult FileMover::moveCopyFolder(const QString& source, const QString& destination, bool move, const QString& name)
{
    const QString newName = freeNameIn(destination, name);
    const QString failed = tr("Error trying to copy %1 to %2 and renaming it %3 using the Finder")
                               .arg(shown(source), shown(destination), newName);
    if (!QFileInfo(destination).isDir()) {
        return FileResult::failed(failed);
    }
    const Step step = transfer(source, QDir(destination).filePath(newName), move, newName);
    return step == Step::None ? FileResult::stored(newName) : FileResult::failed(failed);
}

FileResult
FileMover::moveCopyPlainFile(const QString& source, const QString& destination, bool move, const QString& name)
{
    const QFileInfo info(source);
    if (!info.exists() && !info.isSymLink()) {
        return FileResult::failed(copyingError(fileErrorText(FileErrorCode::NotFound)));
    }
    if (!QFileInfo(destination).isDir()) {
        return FileResult::failed(placingError(fileErrorText(FileErrorCode::DestinationMissing), destination));
    }
    const QString newName = freeNameIn(destination, name);
    switch (transfer(source, QDir(destination).filePath(newName), move, name)) {
    case Step::None:
        return FileResult::stored(newName);
    case Step::Staging:
        return FileResult::failed(tr("Error trying to delete %1 from temporary folder.").arg(name));
    case Step::Copying:
        return FileResult::failed(copyingError(m_why));
    case Step::Placing:
        return FileResult::failed(placingError(m_why, destination));
    case Step::Deleting:
        return FileResult::failed(deletingError(m_why, source));
    }
    return FileResult::failed(copyingError(m_why));
}

FileMover::Step FileMover::transfer(const QString& source, const QString& target, bool move, const QString& stagedName)
{
    // Same file system: one rename puts the item in place, nothing to clean up.
    if (move && m_transfer.renameSynced(source, target) == FileErrorCode::None) {
        return Step::None;
    }
    if (!m_transfer.makeFolder(m_tempFolder)) {
        return failedAt(Step::Copying);
    }
    const QString staged = QDir(m_tempFolder).filePath(stagedName);
    const QFileInfo leftOver(staged);
    if ((leftOver.exists() || leftOver.isSymLink()) && !m_transfer.removeEntry(staged)) {
        return failedAt(Step::Staging);
    }
    // A failed copy leaves nothing behind.
    if (m_transfer.copyVerified(source, staged) != FileErrorCode::None) {
        return failedAt(Step::Copying);
    }
    if (m_transfer.moveVerified(staged, target) != FileErrorCode::None) {
        failedAt(Step::Placing);
        m_transfer.removeEntry(staged);
        return Step::Placing;
    }
    // The copy in place was checked against the source on the way; only now
    // may the source go.
    if (move && !m_transfer.removeEntry(source)) {
        failedAt(Step::Deleting);
        // The move did not happen: while the source is whole, its copy goes
        // again, so that no second copy turns up at the next try. A source
        // that lost part of itself keeps the only whole copy.
        if (FileTransfer::sameContent(source, target)) {
            m_transfer.removeEntry(target);
        }
        return Step::Deleting;
    }
    return Step::None;
}

FileMover::Step FileMover::failedAt(Step step)
{
    m_why = m_transfer.errorString();
    return step;
}

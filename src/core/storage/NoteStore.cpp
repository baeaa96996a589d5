#include "core/storage/NoteStore.h"

#include "core/app/PathResolver.h"
#include "core/app/TempFolder.h"
#include "core/files/FileMover.h"
#include "core/files/FileTransfer.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/EmptyNoteFolders.h"
#include "core/storage/IndexFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("NoteStore", text);
}

bool sameBytesOnDisk(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == bytes;
}

} // namespace

NoteStore::NoteStore(const QString& docsPath, const QString& notesHomePath)
    : m_docsPath(docsPath)
    , m_homePath(notesHomePath)
    , m_recovery(notesHomePath)
{
}

void NoteStore::beginOperation()
{
    m_grouped = true;
    operation();
}

bool NoteStore::endOperation(QString* error)
{
    m_grouped = false;
    const bool ok = m_recovery.discard(m_operation, error);
    m_operation.clear();
    return ok;
}

QString NoteStore::operation()
{
    if (m_operation.isEmpty()) {
        m_operation = m_recovery.beginOperation();
    }
    return m_operation;
}

// Ends a single-call operation. Copies are kept only when the original may be
// lost without them.
void NoteStore::finish(bool keepCopies)
{
    if (m_grouped) {
        return;
    }
    if (!keepCopies) {
        m_recovery.discard(m_operation, nullptr);
    }
    m_operation.clear();
}

bool NoteStore::resolve(const QString& storedPath, QString* nativePath, QString* error) const
{
    QString why;
    if (resolveStoredPath(m_docsPath, storedPath, nativePath, &why)) {
        return true;
    }
    if (error) {
        *error = tr("The note path \"%1\" cannot be used: %2").arg(storedPath, why);
    }
    return false;
}

bool NoteStore::keepCopy(const QString& nativePath, QString* copyPath, QString* error)
{
    QString why;
    if (m_recovery.SaveRecoveryFile(operation(), RecoveryCopies::Kind::Note, nativePath, copyPath, &why)) {
        return true;
    }
    if (error) {
        *error = tr("No recovery copy of \"%1\" could be made, so it was left unchanged: %2")
                     .arg(QDir::toNativeSeparators(nativePath), why);
    }
    return false;
}

bool NoteStore::writeNote(const QString& storedPath, const QByteArray& bytes, QString* error)
{
    return replaceNote(storedPath, storedPath, bytes, error);
}

bool NoteStore::replaceNote(const QString& oldStoredPath,
                            const QString& newStoredPath,
                            const QByteArray& bytes,
                            QString* error)
{
    QString target;
    QString old;
    if (!resolve(newStoredPath, &target, error)) {
        return false;
    }
    if (!oldStoredPath.isEmpty() && !resolve(oldStoredPath, &old, error)) {
        return false;
    }
    const bool moving = !old.isEmpty() && QDir::cleanPath(old) != QDir::cleanPath(target);

    QString targetCopy;
    if (QFileInfo(target).isFile() && !keepCopy(target, &targetCopy, error)) {
        finish(false);
        return false;
    }
    if (moving && QFileInfo(old).isFile() && !keepCopy(old, nullptr, error)) {
        finish(false);
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = tr("Could not make the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
        }
        finish(false);
        return false;
    }
    // An atomic write leaves the old file whole when it fails.
    if (!writeAtomically(target, bytes, error)) {
        finish(false);
        return false;
    }
    if (!sameBytesOnDisk(target, bytes)) {
        bool putBack = targetCopy.isEmpty();
        if (!targetCopy.isEmpty()) {
            QFile copy(targetCopy);
            putBack = copy.open(QIODevice::ReadOnly) && writeAtomically(target, copy.readAll(), nullptr);
        }
        if (error) {
            *error = tr("\"%1\" did not read back as written; no changes were saved.")
                         .arg(QDir::toNativeSeparators(target));
        }
        finish(!putBack);
        return false;
    }
    if (moving && QFileInfo(old).isFile() && !QFile::remove(old)) {
        if (error) {
            *error = tr("The note was saved, but its old file \"%1\" could not be removed.")
                         .arg(QDir::toNativeSeparators(old));
        }
        finish(false);
        return false;
    }
    finish(false);
    return true;
}

bool NoteStore::deleteNote(const QString& storedPath, QString* error)
{
    QString target;
    if (!resolve(storedPath, &target, error)) {
        return false;
    }
    if (!QFileInfo(target).isFile()) {
        if (error) {
            *error = tr("File not found.");
        }
        return false;
    }
    if (!keepCopy(target, nullptr, error)) {
        finish(false);
        return false;
    }
    if (!QFile::remove(target)) {
        if (error) {
            *error = tr("Could not delete \"%1\".").arg(QDir::toNativeSeparators(target));
        }
        finish(false);
        return false;
    }
    finish(false);
    return true;
}

bool NoteStore::makeFolder(const QString& storedFolderPath, QString* error)
{
    QString folder;
    if (!resolve(storedFolderPath, &folder, error)) {
        return false;
    }
    if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) {
        return true;
    }
    if (error) {
        *error = tr("Could not make the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
    }
    return false;
}

void NoteStore::removeEmptiedFolders(const QString& storedFolderPath)
{
    QString folder;
    if (resolve(storedFolderPath, &folder, nullptr)) {
        removeEmptiedNoteFolders(m_docsPath, folder);
    }
}

FileResult NoteStore::storeAttachment(const QString& sourcePath, const QString& storedFolderPath, bool move)
{
    QString folder;
    QString why;
    if (!resolve(storedFolderPath, &folder, &why)) {
        return FileResult::failed(tr("Error: %1").arg(why));
    }
    const QString name = QFileInfo(sourcePath).fileName().replace(QLatin1Char(':'), QLatin1Char('-'));
    FileMover mover(GetTempFolder(m_homePath, true), m_transfer);
    return mover.MoveCopyFile(sourcePath, folder, move, name);
}

bool NoteStore::takeBackAttachment(const QString& storedPath, const QString& originalPath, bool moved, QString* error)
{
    QString stored;
    if (!resolve(storedPath, &stored, error)) {
        return false;
    }
    FileTransfer systemTransfer;
    FileTransfer& transfer = m_transfer ? *m_transfer : systemTransfer;
    const bool ok
        = moved ? transfer.moveVerified(stored, originalPath) == FileErrorCode::None : transfer.removeEntry(stored);
    if (!ok && error) {
        *error = moved ? tr("The attachment \"%1\" could not be put back to \"%2\".")
                             .arg(QDir::toNativeSeparators(stored), QDir::toNativeSeparators(originalPath))
                       : tr("The copy \"%1\" could not be removed.").arg(QDir::toNativeSeparators(stored));
    }
    return ok;
}

QString NoteStore::indexFilePath() const
{
    return QDir(m_homePath).filePath(indexFileName());
}

bool NoteStore::writeIndex(const QByteArray& bytes, QString* error, bool copyHeldByCaller)
{
    return writeIndexFile(indexFilePath(), bytes, error, copyHeldByCaller);
}

bool NoteStore::readNote(const QString& storedPath, QByteArray* bytes, QString* error) const
{
    QString path;
    if (!resolve(storedPath, &path, error)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = tr("Could not read \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString());
        }
        return false;
    }
    *bytes = file.readAll();
    return true;
}

bool NoteStore::writeIndexFile(const QString& indexPath,
                               const QByteArray& bytes,
                               QString* error,
                               bool copyHeldByCaller)
{
    if (copyHeldByCaller) {
        if (!writeAtomically(indexPath, bytes, error)) {
            return false;
        }
        if (!sameBytesOnDisk(indexPath, bytes)) {
            if (error) {
                *error = tr("The index file \"%1\" did not read back as written.")
                             .arg(QDir::toNativeSeparators(indexPath));
            }
            return false;
        }
        return true;
    }
    if (QFileInfo(indexPath).isFile()) {
        QString why;
        if (!m_recovery.SaveRecoveryFile(operation(), RecoveryCopies::Kind::Index, indexPath, nullptr, &why)) {
            if (error) {
                *error = tr("No recovery copy of the index file \"%1\" could be made, so it was left unchanged: %2")
                             .arg(QDir::toNativeSeparators(indexPath), why);
            }
            finish(false);
            return false;
        }
    }
    if (!writeAtomically(indexPath, bytes, error)) {
        finish(false);
        return false;
    }
    if (!sameBytesOnDisk(indexPath, bytes)) {
        if (error) {
            *error = tr("The index file \"%1\" did not read back as written.").arg(QDir::toNativeSeparators(indexPath));
        }
        // The copy stays for the recovery offer.
        finish(true);
        return false;
    }
    finish(false);
    return true;
}

/*
 * Binds the deletion sequence of NoteDeletion to a RecoveryCopies store and an optional loaded
 * index. The first copy of a deletion opens a recovery operation in m_operation, later copies join
 * it, and endRecovery either discards it or hands its name over through m_keptOperation.
 */
#include "core/model/IndexedNoteDeletion.h"

#include "core/index/IndexObject.h"
#include "core/model/RecoveryCopies.h"
#include "core/storage/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>

IndexedNoteDeletion::IndexedNoteDeletion(const QString& docsPath,
                                         const QString& indexFilePath,
                                         RecoveryCopies& recovery,
                                         IndexObject* index)
    : NoteDeletion(docsPath, indexFilePath)
    , m_recovery(recovery)
    , m_index(index)
{
}

bool IndexedNoteDeletion::keepRecoveryCopy(const QString& filePath, bool isIndex, QString* copyPath, QString* error)
{
    // The note copy and the index copy of one deletion share this operation, so they are discarded
    // or kept together. Starting a new one drops the name kept from the deletion before.
    if (m_operation.isEmpty()) {
        m_operation = m_recovery.beginOperation();
        m_keptOperation.clear();
    }
    return m_recovery.SaveRecoveryFile(
        m_operation, isIndex ? RecoveryCopies::Kind::Index : RecoveryCopies::Kind::Note, filePath, copyPath, error);
}

bool IndexedNoteDeletion::restoreRecoveryCopy(const QString& copyPath, const QString& originalPath, QString* error)
{
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QCoreApplication::translate(
                         "IndexedNoteDeletion", "Could not read the recovery copy \"%1\"; it stays for the next start.")
                         .arg(copyPath);
        }
        // rollBack answers a false by adding this text to the first error and skipping
        // endRecovery, so the operation is not discarded.
        return false;
    }
    return writeAtomically(originalPath, copy.readAll(), error);
}

void IndexedNoteDeletion::endRecovery(const QStringList&, bool keep)
{
    // m_operation is empty when nothing was copied, and then there is nothing to discard.
    if (keep) {
        m_keptOperation = m_operation;
    } else if (!m_operation.isEmpty()) {
        // A copy that cannot be removed only costs space; the offer at the
        // next start shows it, which is better than losing it.
        m_recovery.discard(m_operation, nullptr);
    }
    m_operation.clear();
}

bool IndexedNoteDeletion::removeFromMemoryIndex(const QString& path, QString* error)
{
    // No loaded index counts as success, so DeleteNote gives no warning for it.
    return !m_index || m_index->RemoveNote(path, error);
}

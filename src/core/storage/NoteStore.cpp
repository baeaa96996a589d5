#include "core/storage/NoteStore.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/storage/TempFolder.h"
#include "core/files/FileMover.h"
#include "core/files/FileTransfer.h"
#include "core/files/HomeFile.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/EmptyNoteFolders.h"
#include "core/files/FileOps.h"
#include "core/storage/GuardedOperation.h"
#include "core/storage/HomeLock.h"
#include "core/storage/IndexFileName.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/TemporaryPart.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// The messages of this file, under its class's translation context.
struct Messages
{
    Q_DECLARE_TR_FUNCTIONS(NoteStore)
};

// Everything is in place, but the disk failed as the end was recorded.
QString unrecordedMessage(const QString& why)
{
    return Messages::tr("The changes were made, but the disk reported an error as they were recorded; the next start "
                        "of Quillmar checks them.\n%1")
        .arg(why);
}

bool sameBytesOnDisk(const QString& path, const QByteArray& bytes)
{
    return readsBackAs(path, bytes);
}

} // namespace

NoteStore::NoteStore(FileOps& ops,
                     const QString& docsPath,
                     const QString& notesHomePath,
                     std::unique_ptr<HomeLock> lock)
    : m_ops(ops)
    , m_lock(std::move(lock))
    , m_docsPath(docsPath)
    , m_homePath(notesHomePath)
    , m_recovery(ops, notesHomePath)
    , m_log(ops, notesHomePath)
{
    if (m_lock && QDir::cleanPath(m_lock->homePath()) != QDir::cleanPath(m_homePath)) {
        m_lock.reset();
    }
    holdsHome();
}

bool NoteStore::holdsHome()
{
    if (m_homePath.isEmpty()) {
        return true; // no home: nothing to keep anyone off
    }
    if ((!m_lock || m_lock->state() == HomeLock::State::Failed) && QFileInfo(m_homePath).isDir()) {
        m_lock.reset();
        m_lock = std::make_unique<HomeLock>(m_ops, m_homePath);
    }
    return m_lock && m_lock->allowsWriting();
}

bool NoteStore::isReadOnly() const
{
    return m_lock && m_lock->state() == HomeLock::State::ReadOnly;
}

bool NoteStore::refusesWriting(QString* error) const
{
    if (!isReadOnly()) {
        return false;
    }
    if (error) {
        *error = Messages::tr("Nothing was changed: the notes folder \"%1\" is on a disk that takes no changes (it "
                              "is read-only).")
                     .arg(QDir::toNativeSeparators(m_homePath));
    }
    return true;
}

NoteStore::~NoteStore()
{
    // Operations that still wait stay unfinished if the write fails: the
    // next start enters their notes in the index.
    if (m_writer && !m_waiting.isEmpty()) {
        m_writer->setPaused(false);
        waitForIndexWrites();
    }
    m_receiver.reset();
    // The writer's thread ends before the operations it runs on can go.
    m_writer.reset();
}

IndexWriter& NoteStore::indexWriter()
{
    if (!m_writer) {
        m_writer = std::make_unique<IndexWriter>(m_ops, QDir::cleanPath(indexFilePath()));
        m_receiver = std::make_unique<QObject>();
        QObject::connect(
            m_writer.get(), &IndexWriter::written, m_receiver.get(), [this](quint64 ticket) { indexWritten(ticket); });
    }
    return *m_writer;
}

quint64 NoteStore::queueIndexEdit(IndexEdit edit)
{
    return indexWriter().enqueue(std::move(edit));
}

quint64 NoteStore::queueIndexEdit(const JoinableIndexEdit& edit)
{
    return indexWriter().enqueue(edit);
}

void NoteStore::finishWhenIndexWritten(const QString& operation, quint64 ticket)
{
    m_waiting.append({ operation, ticket });
    // Written already (and reported before this operation waited).
    if (indexWriter().writtenTicket() >= ticket) {
        indexWritten(indexWriter().writtenTicket());
    }
}

bool NoteStore::waitForIndexWrites(bool retry, QString* error)
{
    if (!m_writer) {
        return true;
    }
    const bool written = m_writer->waitForWrites(retry, error);
    indexWritten(m_writer->writtenTicket());
    if (written && !m_unrecorded.isEmpty()) {
        if (error) {
            *error = m_unrecorded;
        }
        m_unrecorded.clear();
        return false;
    }
    return written;
}

void NoteStore::indexWritten(quint64 ticket)
{
    bool finished = false;
    for (qsizetype i = 0; i < m_waiting.size();) {
        if (m_waiting[i].ticket > ticket) {
            ++i;
            continue;
        }
        const QString operation = m_waiting.takeAt(i).operation;
        // An end the disk cannot record leaves the copies for the next start.
        QString why;
        if (m_log.finish(operation, &why)) {
            letGoOfCopies(operation);
            finished = true;
        } else {
            m_unrecorded = unrecordedMessage(why);
        }
    }
    if (finished) {
        m_log.clearIfIdle();
    }
}

void NoteStore::settleWriterFor(const QString& nativePath)
{
    if (QDir::cleanPath(nativePath) != QDir::cleanPath(indexFilePath())) {
        return;
    }
    // Edits a failed write kept apply after this write; each names its own
    // entry, so they still leave the file right.
    waitForIndexWrites(false);
}

bool NoteStore::beginOperation(OperationLog::Kind kind, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    Q_ASSERT(!m_grouped);
    m_operation = m_recovery.beginOperation();
    m_leftBehind.clear();
    if (!m_log.begin(m_operation, kind, error)) {
        m_recovery.discard(m_operation, nullptr);
        m_operation.clear();
        return false;
    }
    m_grouped = true;
    return true;
}

bool NoteStore::endOperation(QString* error, quint64 indexTicket)
{
    if (!m_grouped) {
        return true;
    }
    m_grouped = false;
    // Old note files before the attachments they name.
    std::stable_sort(m_leftBehind.begin(), m_leftBehind.end(), [](const LeftBehind& a, const LeftBehind& b) {
        return a.note && !b.note;
    });
    QStringList failed;
    for (const LeftBehind& item : std::as_const(m_leftBehind)) {
        const QFileInfo info(item.path);
        bool removed = !info.exists();
        if (!removed) {
            removed = info.isDir() ? FileTransfer(m_ops).removeEntry(item.path) : removeFile(item.path, nullptr);
        }
        if (removed) {
            m_log.done(m_operation, item.step, QString(), nullptr);
        } else {
            failed.append(item.note ? Messages::tr("The note was saved, but its old file \"%1\" could not be removed.")
                                          .arg(QDir::toNativeSeparators(item.path))
                                    : Messages::tr("The attachment was stored, but its original \"%1\" could not be "
                                                   "removed.")
                                          .arg(QDir::toNativeSeparators(item.path)));
        }
    }
    m_leftBehind.clear();
    const QString operation = std::exchange(m_operation, QString());
    if (!failed.isEmpty()) {
        // Left unfinished: the next start removes what is left.
        if (error) {
            *error = failed.join(QLatin1Char('\n'));
        }
        return false;
    }
    return finishOperation(operation, error, indexTicket);
}

bool NoteStore::finishOperation(const QString& operation, QString* error, quint64 indexTicket)
{
    if (indexTicket != 0) {
        finishWhenIndexWritten(operation, indexTicket);
        return true;
    }
    QString why;
    if (!m_log.finish(operation, &why)) {
        // Its copies stay with the unfinished record for the next start.
        if (error) {
            *error = unrecordedMessage(why);
        }
        return false;
    }
    const bool discarded = letGoOfCopies(operation, error);
    m_log.clearIfIdle();
    return discarded;
}

void NoteStore::abandonOperation(bool copiesStay)
{
    if (!m_grouped) {
        return;
    }
    m_grouped = false;
    m_leftBehind.clear();
    const QString operation = std::exchange(m_operation, QString());
    // An end that cannot be recorded leaves the copies for the next start.
    if (!copiesStay && m_log.finish(operation, nullptr)) {
        letGoOfCopies(operation);
        m_log.clearIfIdle();
    }
}

bool NoteStore::beginResaveRun(QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    if (!m_resaveRun.isEmpty()) {
        return true;
    }
    const QString run = m_recovery.beginOperation();
    // The beginning reaches the disk with the first note's synced intent,
    // before that note is renamed into place.
    if (!m_log.begin(run, OperationLog::Kind::ResaveRun, error)) {
        m_recovery.discard(run, nullptr);
        return false;
    }
    m_resaveRun = run;
    return true;
}

bool NoteStore::endResaveRun(QString* error, quint64 indexTicket)
{
    if (m_resaveRun.isEmpty()) {
        return true;
    }
    return finishOperation(std::exchange(m_resaveRun, QString()), error, indexTicket);
}

bool NoteStore::letGoOfCopies(const QString& operation, QString* error)
{
    if (m_recovery.discard(operation, error)) {
        return true;
    }
    m_log.keepFor(operation);
    return false;
}

bool NoteStore::resolve(const QString& storedPath, QString* nativePath, QString* error) const
{
    QString why;
    if (resolveStoredPath(m_docsPath, storedPath, nativePath, &why)) {
        return true;
    }
    if (error) {
        *error = Messages::tr("The note path \"%1\" cannot be used: %2").arg(storedPath, why);
    }
    return false;
}

bool NoteStore::keepCopy(GuardedOperation& operation,
                         const QString& nativePath,
                         QString* error,
                         OperationLog::Sync absentSync)
{
    QString why;
    if (operation.guard(nativePath, RecoveryCopies::Kind::Note, &why, absentSync)) {
        return true;
    }
    if (error) {
        *error = Messages::tr("No recovery copy of \"%1\" could be made, so it was left unchanged: %2")
                     .arg(QDir::toNativeSeparators(nativePath), why);
    }
    return false;
}

QStringList NoteStore::takeNoteChanges()
{
    QStringList changed = std::exchange(m_changedNotes, {});
    changed.removeDuplicates();
    return changed;
}

void NoteStore::noteRemoved(const QString& storedPath)
{
    if (m_watchingNotes) {
        m_changedNotes.append(storedPath);
    }
}

void NoteStore::addNoteChanges(const QStringList& storedPaths)
{
    if (m_watchingNotes) {
        m_changedNotes += storedPaths;
    }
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
    if (refusesWriting(error)) {
        return false;
    }
    QString target;
    QString old;
    if (!resolve(newStoredPath, &target, error)) {
        return false;
    }
    if (!oldStoredPath.isEmpty() && !resolve(oldStoredPath, &old, error)) {
        return false;
    }
    if (m_watchingNotes) {
        // Recorded first: whatever part of the write happens, the file is read again.
        m_changedNotes.append(newStoredPath);
        if (!oldStoredPath.isEmpty() && oldStoredPath != newStoredPath) {
            m_changedNotes.append(oldStoredPath);
        }
    }
    const bool moving = !old.isEmpty() && QDir::cleanPath(old) != QDir::cleanPath(target);
    const bool oldThere = moving && QFileInfo(old).isFile();

    GuardedOperation operation(
        *this, QFileInfo::exists(target) || oldThere ? OperationLog::Kind::Update : OperationLog::Kind::Save);
    // Every intent is on record before the first file changes: those that
    // need no copy reach the disk with the write's, one sync for them all.
    constexpr OperationLog::Sync withWrite = OperationLog::Sync::WithNext;
    if (!keepCopy(operation, target, error, withWrite)) {
        return false;
    }
    if (oldThere && !keepCopy(operation, old, error)) {
        return false;
    }
    const int removeStep
        = oldThere ? operation.intend(OperationLog::Action::Remove, old, QString(), error, -1, 0, withWrite) : 0;
    if (removeStep < 0) {
        return false;
    }
    const int writeStep = operation.intend(
        OperationLog::Action::Write, target, QString(), error, bytes.size(), OperationLog::crc32(bytes));
    if (writeStep < 0) {
        return false;
    }
    const QString folder = QFileInfo(target).absolutePath();
    if (!makeFolders(folder)) {
        if (error) {
            *error = Messages::tr("Could not make the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
        }
        return false;
    }
    // An atomic write leaves the old file whole when it fails.
    if (!writeAtomically(m_ops, target, bytes, error)) {
        return false;
    }
    if (!sameBytesOnDisk(target, bytes)) {
        const bool putBack = operation.rollBack(nullptr);
        if (error) {
            *error = putBack ? Messages::tr("\"%1\" did not read back as written; no changes were saved.")
                                   .arg(QDir::toNativeSeparators(target))
                             : Messages::tr("\"%1\" did not read back as written, and its previous version could not "
                                            "be put back yet; the next start of Quillmar puts it back.")
                                   .arg(QDir::toNativeSeparators(target));
        }
        return false;
    }
    // The record carries the file's size and checksum: should this mark not
    // reach the disk, the next start finds the file complete by them.
    operation.stepDone(writeStep, QString(), OperationLog::Sync::WithNext);
    if (oldThere && m_grouped) {
        // Removed once the whole operation has its new files in place.
        m_leftBehind.append({ old, removeStep, true, QString() });
    } else if (oldThere) {
        if (!removeFile(old, nullptr)) {
            if (error) {
                *error = Messages::tr("The note was saved, but its old file \"%1\" could not be removed.")
                             .arg(QDir::toNativeSeparators(old));
            }
            // The new file stands; the caller decides whether it goes.
            operation.commit();
            return false;
        }
        operation.stepDone(removeStep);
    }
    QString why;
    if (!operation.commit(&why)) {
        if (error) {
            *error = unrecordedMessage(why);
        }
        return false;
    }
    return true;
}

bool NoteStore::deleteNote(const QString& storedPath, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    QString target;
    if (!resolve(storedPath, &target, error)) {
        return false;
    }
    if (!HomeFile::isRegularFile(target)) {
        const HomeFile::Refusal refusal = HomeFile::refusalOf(target);
        if (error) {
            // A link, a pipe or a folder at the note's place is left alone.
            *error = refusal != HomeFile::Refusal::Missing ? HomeFile::refusalMessage(target, refusal)
                                                           : Messages::tr("File not found.");
        }
        return false;
    }
    GuardedOperation operation(*this, OperationLog::Kind::Delete);
    if (!keepCopy(operation, target, error)) {
        return false;
    }
    noteRemoved(storedPath);
    if (!removeFile(target, nullptr)) {
        if (error) {
            *error = Messages::tr("Could not delete \"%1\".").arg(QDir::toNativeSeparators(target));
        }
        return false;
    }
    QString why;
    if (!operation.commit(&why)) {
        if (error) {
            *error = unrecordedMessage(why);
        }
        return false;
    }
    return true;
}

bool NoteStore::makeFolder(const QString& storedFolderPath, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    QString folder;
    if (!resolve(storedFolderPath, &folder, error)) {
        return false;
    }
    // Inside an operation the first folder it makes is on record before it
    // is made: a start that takes the operation back removes what it made,
    // and nothing that was there before.
    QString first;
    const QString docs = QDir::cleanPath(m_docsPath);
    for (QString above = QDir::cleanPath(folder);
         above != docs && !QFileInfo::exists(above) && !QFileInfo(above).isSymLink() && liesWithin(docs, above);
         above = QFileInfo(above).absolutePath()) {
        first = above;
    }
    if (m_grouped && !first.isEmpty()) {
        GuardedOperation operation(*this);
        const int step = operation.intend(
            OperationLog::Action::MakeFolder, first, QString(), error, -1, 0, OperationLog::Sync::WithNext);
        operation.commit();
        if (step < 0) {
            return false;
        }
    }
    if (makeFolders(folder)) {
        return true;
    }
    if (error) {
        *error = Messages::tr("Could not make the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
    }
    return false;
}

void NoteStore::removeEmptiedFolders(const QString& storedFolderPath)
{
    if (isReadOnly()) {
        return;
    }
    QString folder;
    if (resolve(storedFolderPath, &folder, nullptr)) {
        removeEmptiedNoteFolders(m_ops, m_docsPath, folder);
    }
}

FileResult NoteStore::storeAttachment(const QString& sourcePath, const QString& storedFolderPath, bool move)
{
    QString refused;
    if (refusesWriting(&refused)) {
        return FileResult::failed(refused);
    }
    QString folder;
    QString why;
    if (!resolve(storedFolderPath, &folder, &why)) {
        return FileResult::failed(Messages::tr("Error: %1").arg(why));
    }
    const QString name = QFileInfo(sourcePath).fileName().replace(QLatin1Char(':'), QLatin1Char('-'));
    FileMover mover(m_ops, temporaryFolder(true));
    if (!m_grouped) {
        return mover.MoveCopyFile(sourcePath, folder, move, name);
    }
    // Inside an operation a move is a copy now and a removal at the end, so
    // that a crash never leaves a note naming an attachment that is gone.
    // The copy's place is on record before it is made: a crash before its
    // done mark lets the next start find it and take it away.
    GuardedOperation operation(*this);
    const QString destination = QDir(folder).filePath(FileMover::freeNameIn(folder, name));
    // The next start never opens a source outside the notes home: the size
    // recorded here is what tells it that a copy found is the source's.
    const int copyStep = operation.intend(
        OperationLog::Action::AttachCopyTo, destination, sourcePath, &why, FileTransfer::footprint(sourcePath));
    if (copyStep < 0) {
        operation.commit();
        return FileResult::failed(Messages::tr("Error: %1").arg(why));
    }
    const FileResult result = mover.MoveCopyFile(sourcePath, folder, false, name);
    const QString copy = result.ok ? QDir(folder).filePath(result.name) : QString();
    operation.stepDone(copyStep, copy);
    if (result.ok && move) {
        // A start after a crash acts only inside the notes home: a source
        // outside it is not put on record, and stays should the move not end.
        // Nor is one that no start would remove on the log's word.
        const bool recorded = liesWithin(m_homePath, sourcePath) && removableByOperation(sourcePath);
        const int removeStep
            = recorded ? operation.intend(OperationLog::Action::Remove, sourcePath, QString(), &why) : -1;
        if (recorded && removeStep < 0) {
            FileTransfer(m_ops).removeEntry(copy);
            operation.commit();
            return FileResult::failed(Messages::tr("Error: %1").arg(why));
        }
        m_leftBehind.append({ QDir::cleanPath(sourcePath), removeStep, false, QDir::cleanPath(copy) });
    }
    operation.commit();
    return result;
}

bool NoteStore::takeBackAttachment(const QString& storedPath, const QString& originalPath, bool moved, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    QString stored;
    if (!resolve(storedPath, &stored, error)) {
        return false;
    }
    FileTransfer transfer(m_ops);
    // A move not yet finished left the original where it was: the copy goes.
    for (qsizetype i = 0; i < m_leftBehind.size(); ++i) {
        if (!m_leftBehind[i].note && m_leftBehind[i].copy == QDir::cleanPath(stored)) {
            m_leftBehind.removeAt(i);
            moved = false;
            break;
        }
    }
    const bool ok
        = moved ? transfer.moveVerified(stored, originalPath) == FileErrorCode::None : transfer.removeEntry(stored);
    if (!ok && error) {
        *error = moved ? Messages::tr("The attachment \"%1\" could not be put back to \"%2\".")
                             .arg(QDir::toNativeSeparators(stored), QDir::toNativeSeparators(originalPath))
                       : Messages::tr("The copy \"%1\" could not be removed.").arg(QDir::toNativeSeparators(stored));
    }
    return ok;
}

namespace {

// The folder at path, each link on the way resolved.
QString canonicalFolder(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool holdsNotes(const QString& folderPath)
{
    // Links are not entered: they lead to nothing the removal takes.
    QDirIterator it(folderPath, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (isQuillmoDoc(it.next())) {
            return true;
        }
    }
    return false;
}

} // namespace

bool NoteStore::removableByOperation(const QString& nativePath) const
{
    const QString path = placeOfName(nativePath);
    const QString home = canonicalFolder(m_homePath);
    const QString docs = canonicalFolder(m_docsPath);
    if (path.isEmpty() || home.isEmpty() || !path.startsWith(home + QLatin1Char('/')) || path == docs) {
        return false;
    }
    for (const QString& own : { indexFilePath(), m_log.filePath(), InPlaceIndexWrite::recordPath(indexFilePath()) }) {
        if (path == placeOfName(own)) {
            return false;
        }
    }
    const QFileInfo item(path);
    const bool folder = item.isDir() && !item.isSymLink();
    // Inside the temporary folder: a recovery copy or a temporary, never one
    // of the folders the program keeps there.
    const QString temporary = QDir(home).filePath(QStringLiteral("Temporary Items"));
    if (path.startsWith(temporary + QLatin1Char('/'))) {
        const QString own = path.mid(temporary.size() + 1);
        return own != QLatin1String("xfer") && own != QFileInfo(m_recovery.noteFolder()).fileName()
            && own != QFileInfo(m_recovery.indexFolder()).fileName();
    }
    if (!folder && TemporaryPart::isInterruptedWriteLeftover(item.fileName())) {
        return true;
    }
    if (!path.startsWith(docs + QLatin1Char('/'))) {
        return false;
    }
    // An attachment, or a folder attached whole, lies in an "Attachments" folder.
    QStringList parts = path.mid(docs.size() + 1).split(QLatin1Char('/'));
    parts.removeLast();
    if (parts.contains(QStringLiteral("Attachments"), Qt::CaseInsensitive)) {
        return !folder || !holdsNotes(path);
    }
    return !folder && isQuillmoDoc(path);
}

QString NoteStore::temporaryFolder(bool transfer)
{
    return GetTempFolder(m_ops, m_homePath, transfer, &m_mended);
}

QStringList NoteStore::takeNotices()
{
    QStringList notices = std::exchange(m_mended, {});
    notices += m_recovery.takeMended();
    return notices;
}

QString NoteStore::indexFilePath() const
{
    return QDir(m_homePath).filePath(indexFileName());
}

bool NoteStore::writeIndex(const QByteArray& bytes, QString* error, bool copyHeldByCaller)
{
    return writeIndexFile(indexFilePath(), bytes, error, copyHeldByCaller);
}

bool NoteStore::writeFile(const QString& nativePath, const QByteArray& bytes, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    settleWriterFor(nativePath);
    return writeAtomically(m_ops, nativePath, bytes, error);
}

bool NoteStore::makeFolders(const QString& nativeFolderPath)
{
    if (isReadOnly()) {
        return false;
    }
    return m_ops.makeFolder(nativeFolderPath) == 0;
}

bool NoteStore::moveFile(const QString& fromPath, const QString& toPath)
{
    if (isReadOnly()) {
        return false;
    }
    return m_ops.rename(fromPath, toPath) == 0;
}

bool NoteStore::removeFile(const QString& nativePath, QString* error)
{
    if (refusesWriting(error)) {
        return false;
    }
    const int failure = m_ops.remove(nativePath);
    if (failure == 0) {
        return true;
    }
    if (error) {
        *error = qt_error_string(failure);
    }
    return false;
}

bool NoteStore::removeEmptyFolder(const QString& nativeFolderPath)
{
    if (isReadOnly()) {
        return false;
    }
    return m_ops.removeFolder(nativeFolderPath) == 0;
}

void NoteStore::removeEmptiedFoldersAt(const QString& nativeFolderPath)
{
    if (isReadOnly()) {
        return;
    }
    removeEmptiedNoteFolders(m_ops, m_docsPath, nativeFolderPath);
}

bool NoteStore::readNote(const QString& storedPath, QByteArray* bytes, QString* error) const
{
    QString path;
    if (!resolve(storedPath, &path, error)) {
        return false;
    }
    return HomeFile::read(path, bytes, error);
}

bool NoteStore::writeIndexFile(
    const QString& indexPath, const QByteArray& bytes, QString* error, bool copyHeldByCaller, QString* unrecorded)
{
    return writeIndexFile(indexPath, QList<QByteArray> { bytes }, error, copyHeldByCaller, unrecorded);
}

bool NoteStore::writeIndexFile(const QString& indexPath,
                               const QList<QByteArray>& parts,
                               QString* error,
                               bool copyHeldByCaller,
                               QString* unrecorded)
{
    return replaceIndexFile(
        indexPath,
        [&](QString* why) { return writeAtomicallyChecked(m_ops, indexPath, parts, why); },
        error,
        copyHeldByCaller,
        unrecorded);
}

std::unique_ptr<StreamedAtomicWrite> NoteStore::beginIndexFile(const QString& indexPath)
{
    return std::make_unique<StreamedAtomicWrite>(m_ops, indexPath);
}

bool NoteStore::finishIndexFile(StreamedAtomicWrite& file, QString* error, QString* unrecorded)
{
    // The old file is copied aside only now, after the writer's edits of it:
    // until the rename nothing touches it.
    return replaceIndexFile(
        file.path(), [&](QString* why) { return file.replace(why); }, error, false, unrecorded);
}

bool NoteStore::replaceIndexFile(const QString& indexPath,
                                 const std::function<CheckedWrite(QString* error)>& write,
                                 QString* error,
                                 bool copyHeldByCaller,
                                 QString* unrecorded)
{
    if (refusesWriting(error)) {
        return false;
    }
    settleWriterFor(indexPath);
    const auto notAsWritten = [&] {
        if (error) {
            *error = Messages::tr("The index file \"%1\" did not read back as written.")
                         .arg(QDir::toNativeSeparators(indexPath));
        }
    };
    if (copyHeldByCaller) {
        const CheckedWrite written = write(error);
        if (written == CheckedWrite::NotAsWritten) {
            notAsWritten();
        }
        return written == CheckedWrite::Written;
    }
    GuardedOperation operation(*this, OperationLog::Kind::RebuildWrite);
    QString why;
    if (!operation.guard(indexPath, RecoveryCopies::Kind::Index, &why)) {
        if (error) {
            *error
                = Messages::tr("No recovery copy of the index file \"%1\" could be made, so it was left unchanged: %2")
                      .arg(QDir::toNativeSeparators(indexPath), why);
        }
        return false;
    }
    const CheckedWrite written = write(error);
    if (written != CheckedWrite::Written) {
        if (written == CheckedWrite::NotAsWritten) {
            notAsWritten();
        }
        // Only the folder's sync may have failed with the new file in place,
        // or what is on disk is not what was written: the old file goes back
        // (its copy stays for the recovery offer if it cannot).
        operation.rollBack(nullptr);
        return false;
    }
    if (!operation.commit(&why)) {
        if (unrecorded) {
            *unrecorded = unrecordedMessage(why);
            return true;
        }
        if (error) {
            *error = unrecordedMessage(why);
        }
        return false;
    }
    return true;
}

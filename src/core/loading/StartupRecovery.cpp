#include "core/loading/StartupRecovery.h"

#include "core/app/FilePaths.h"
#include "core/app/PathResolver.h"
#include "core/indexfile/IndexEntryEdits.h"
#include "core/indexfile/IndexFileReader.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/InPlaceIndexWrite.h"
#include "core/notefile/NoteFileParser.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/files/FileOps.h"
#include "core/files/FileTransfer.h"
#include "core/files/HomeFile.h"
#include "core/storage/HomeLock.h"
#include "core/storage/NoteStore.h"
#include "core/storage/OperationLog.h"
#include "core/storage/TempFolder.h"
#include "core/text/DisplayNameText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

using Action = OperationLog::Action;
using Kind = OperationLog::Kind;

// Notes, copies and the index are the store's own: never read through a
// link, never from a pipe.
bool readAll(const QString& path, QByteArray* bytes)
{
    return HomeFile::read(path, bytes, nullptr);
}

// The bytes a Write step records: a file that holds others is not the one
// the operation wrote.
bool holdsWritten(const OperationLog::Step& write, const QString& path)
{
    QByteArray bytes;
    return readAll(path, &bytes) && bytes.size() == write.size && OperationLog::crc32(bytes) == write.crc;
}

// Whether the operation made the file at path, which its Guard step found
// missing: a file that holds what one of its Write steps records for it (a
// step of an earlier version without a size tells nothing against it).
bool madeByOperation(const OperationLog::Operation& operation, const QString& path)
{
    for (const OperationLog::Step& step : operation.steps) {
        if (step.action == Action::Write && step.path == path && (step.size < 0 || holdsWritten(step, path))) {
            return true;
        }
    }
    return false;
}

bool parsesAsNote(const QByteArray& bytes)
{
    return !bytes.isEmpty() && NoteFileParser::parseNoteFile(bytes).item.has_value();
}

// The new file is there in full: marked done after its read-back, or
// carrying the bytes the record describes (a crash between rename and mark).
bool writeComplete(const OperationLog::Step& step)
{
    QByteArray bytes;
    if (!readAll(step.path, &bytes) || !parsesAsNote(bytes)) {
        return false;
    }
    return step.done || (bytes.size() == step.size && OperationLog::crc32(bytes) == step.crc);
}

// taken: files that a later operation, which goes forward, copied aside or
// removed: this operation's version of them was complete when it began.
bool rollsForward(const OperationLog::Operation& operation, const QSet<QString>& taken)
{
    bool wrote = false;
    for (const OperationLog::Step& step : operation.steps) {
        if (step.action == Action::Write) {
            wrote = true;
            if (!taken.contains(step.path) && !writeComplete(step)) {
                return false;
            }
        } else if ((step.action == Action::AttachCopy || step.action == Action::AttachCopyTo) && !step.done) {
            return false;
        }
    }
    // A save that never began its note file has nothing to go forward to.
    return wrote || (operation.kind != Kind::Save && operation.kind != Kind::Update);
}

// Whether every note file in the documents folder is one of these: then an
// index of just these notes is the whole index.
bool onlyNotesThere(const QString& docsPath, const QStringList& notePaths)
{
    QDirIterator it(docsPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (isQuillmoDoc(path) && !notePaths.contains(path)) {
            return false;
        }
    }
    return true;
}

} // namespace

StartupRecovery::StartupRecovery(NoteStore& store)
    : m_store(store)
{
}

bool StartupRecovery::removeEmptiedFolders(const QString& removedPath)
{
    // The folder the note or attachment left, or the first one above it
    // that is still there (the crash may have come while they went).
    const QString docs = QDir::cleanPath(m_store.docsPath());
    const auto nearest = [&docs](const QString& removed) {
        QString folder = QFileInfo(removed).absolutePath();
        while (!QFileInfo(folder).isDir() && folder != docs && liesWithin(docs, folder)) {
            folder = QFileInfo(folder).absolutePath();
        }
        return folder;
    };
    const QString folder = nearest(removedPath);
    if (folder == docs || !liesWithin(docs, folder)) {
        return true;
    }
    m_store.removeEmptiedFoldersAt(folder);
    // What should have gone and is still there: empty, or holding nothing but
    // an empty "Attachments" folder.
    const QDir left(nearest(removedPath));
    if (QDir::cleanPath(left.path()) == docs) {
        return true;
    }
    const QFileInfoList items
        = left.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (items.isEmpty()) {
        return false;
    }
    return !(items.size() == 1 && items.first().fileName() == QLatin1String("Attachments") && items.first().isDir()
             && !items.first().isSymLink()
             && QDir(items.first().filePath())
                    .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

bool StartupRecovery::removeMadeFolder(const QString& path)
{
    const QString docs = QDir::cleanPath(m_store.docsPath());
    const QFileInfo folder(path);
    // Only below the documents folder, and only a real folder: a link or a
    // file standing at its name now is none of the operation's.
    if (QDir::cleanPath(path) == docs || !liesWithin(docs, path) || !folder.exists() || folder.isSymLink()
        || !folder.isDir()) {
        return true;
    }
    // Emptied from the bottom up; a folder that holds a file stays, with
    // every folder above it, as it may be someone's.
    QStringList folders;
    QDirIterator below(
        path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (below.hasNext()) {
        const QFileInfo item(below.next());
        if (!item.isDir() || item.isSymLink()) {
            return true;
        }
        folders.append(item.filePath());
    }
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    folders.append(path);
    FileOps& ops = m_store.fileOps();
    for (const QString& each : std::as_const(folders)) {
        if (ops.removeFolder(each) != 0) {
            return false;
        }
    }
    ops.syncFolder(folder.absolutePath());
    return true;
}

bool StartupRecovery::removeEntry(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        return true;
    }
    FileOps& ops = m_store.fileOps();
    return (info.isDir() && !info.isSymLink() ? ops.removeTree(path) : ops.remove(path)) == 0;
}

// A copy whose done mark a crash took: made at the place its intent named,
// and still the source's bytes, it is the operation's and goes. Anything
// else found there is left alone.
bool StartupRecovery::removeUnmarkedCopy(const OperationLog::Step& step)
{
    const QFileInfo copy(step.path);
    if (!copy.exists() && !copy.isSymLink()) {
        return true;
    }
    if (step.other.isEmpty()) {
        // A source outside the notes home is never opened: the copy is known
        // by the size its intent recorded, in the attachments folder it named.
        if (step.size < 0 || FileTransfer::footprint(step.path) != step.size
            || copy.dir().dirName() != QLatin1String("Attachments")) {
            return true;
        }
    } else if (QDir::cleanPath(step.path) == QDir::cleanPath(step.other)
               || !FileTransfer::sameContent(step.other, step.path)) {
        return true;
    }
    return removeEntry(step.path);
}

bool StartupRecovery::placeInHome(OperationLog::Operation& operation, QString* refused, Refusal* why) const
{
    const QString home = m_store.homePath();
    *why = Refusal::Outside;
    if (!isOperationName(operation.name)) {
        // No run gives such a name: the record is damaged, whatever it says.
        *why = Refusal::Damaged;
        return false;
    }
    // Its copies go with it: their folders must be the recovery folder's own.
    for (const QString& kindFolder : { m_store.recovery().noteFolder(), m_store.recovery().indexFolder() }) {
        const QString folder = QDir(kindFolder).filePath(operation.name);
        const QFileInfo info(folder);
        if ((info.exists() || info.isSymLink()) && !liesWithin(kindFolder, folder)) {
            *refused = folder;
            return false;
        }
    }
    const auto place = [&](QString& recorded) {
        QString native;
        if (!resolveHomePath(home, recorded, &native)) {
            *refused = recorded;
            return false;
        }
        recorded = native;
        return true;
    };
    for (OperationLog::Step& step : operation.steps) {
        if (!place(step.path) || !place(step.result)) {
            return false;
        }
        // A removal takes only what an operation removes: never the documents
        // folder, a folder of notes, the index or the log itself.
        if (step.action == Action::Remove && !step.path.isEmpty() && !m_store.removableByOperation(step.path)) {
            *refused = step.path;
            *why = Refusal::NotRemovable;
            return false;
        }
        if (step.action == Action::AttachCopy || step.action == Action::AttachCopyTo) {
            // An attachment's source may lie anywhere; only one in the home is read.
            QString native;
            step.other = resolveHomePath(home, step.other, &native) ? native : QString();
        } else if (!place(step.other)) {
            return false;
        }
    }
    return true;
}

bool StartupRecovery::isOperationName(const QString& name)
{
    if (!FileTransfer::isValidName(name)) {
        return false;
    }
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isPrint(); });
}

QString
StartupRecovery::leftAloneMessage(const OperationLog::Operation& operation, const QString& refused, Refusal why) const
{
    RecoveryCopies& copies = m_store.recovery();
    const QString logPath = QDir::toNativeSeparators(m_store.operationLog().filePath());
    if (why == Refusal::Damaged) {
        return tr("A record of the operation log \"%1\" is damaged: it does not name its operation as Quillmar "
                  "names one. The operation it belongs to was left as it is, and the log keeps its record.")
            .arg(logPath);
    }
    const QString kindFolder = operation.kind == Kind::RebuildWrite ? copies.indexFolder() : copies.noteFolder();
    const QString folder = QDir::toNativeSeparators(QDir(kindFolder).filePath(operation.name));
    const QString home = QDir::toNativeSeparators(QDir::cleanPath(m_store.homePath()));
    if (why == Refusal::NotRemovable) {
        return tr("The interrupted operation \"%1\" was left as it is: its record would remove \"%2\", which no "
                  "operation of Quillmar removes. Its recovery copies, if it made any, are in \"%3\"; the operation "
                  "log \"%4\" keeps its record.")
            .arg(operation.name, QDir::toNativeSeparators(refused), folder, logPath);
    }
    return tr("The interrupted operation \"%1\" was left as it is: its record names \"%2\", which is no place "
              "inside the notes folder \"%3\". Its recovery copies, if it made any, are in \"%4\"; the operation "
              "log \"%5\" keeps its record.")
        .arg(operation.name, refused, home, folder, logPath);
}

void StartupRecovery::removeLeftoversOf(const OperationLog::Operation& operation)
{
    QSet<QString> folders;
    for (const OperationLog::Step& step : operation.steps) {
        for (const QString* path : { &step.path, &step.other, &step.result }) {
            if (!path->isEmpty()) {
                folders.insert(QFileInfo(*path).absolutePath());
            }
        }
    }
    for (const QString& folder : std::as_const(folders)) {
        if (liesWithin(m_store.homePath(), folder)) {
            removeWriteLeftovers(m_store.fileOps(), folder);
        }
    }
}

StartupRecovery::Result StartupRecovery::run()
{
    Result result;
    // What another program left unfinished may be running still: only the
    // program that holds the home settles it.
    // No home folder holds nothing to settle.
    if (m_store.isReadOnly()) {
        // Nothing can be finished or taken back on a disk that takes no
        // changes; the first start that can write settles it.
        if (QFileInfo::exists(QDir(m_store.homePath()).filePath(OperationLog::fileName()))) {
            result.problems.append(tr("What was interrupted when the notes folder was last used stays as it is "
                                      "until Quillmar opens it on a disk that takes changes."));
        }
        return result;
    }
    if (!m_store.holdsHome()) {
        if (const HomeLock* lock = m_store.homeLock()) {
            result.problems.append(lock->refusalMessage());
        }
        return result;
    }
    settle(result);
    // Every save puts its copies in the temporary folder: one that a link
    // takes anywhere is put right now, and the user told once.
    const QString temporary = QDir(m_store.homePath()).filePath(QStringLiteral("Temporary Items"));
    for (const QString& folder : { temporary, m_store.recovery().noteFolder(), m_store.recovery().indexFolder() }) {
        if (!RemoveNonFolderAt(m_store.fileOps(), folder, &result.notices)) {
            result.notices.append(tr("\"%1\" stands where Quillmar keeps a folder of its own, and was left as it "
                                     "is. Move or rename it: until then Quillmar cannot keep copies of the notes it "
                                     "changes, and refuses to change them.")
                                      .arg(QDir::toNativeSeparators(folder)));
            break;
        }
    }
    result.notices += m_store.takeNotices();
    return result;
}

bool StartupRecovery::isForeign(const QString& path,
                                const QString& removedMessage,
                                const QString& folderMessage,
                                Result& result)
{
    const QFileInfo item(path);
    if ((!item.exists() && !item.isSymLink()) || HomeFile::isRegularFile(path)) {
        return false;
    }
    // The store's own name: whatever stands there goes, but a folder, which
    // may hold someone's files, only tells.
    if (item.isDir() && !item.isSymLink()) {
        result.notices.append(folderMessage.arg(QDir::toNativeSeparators(path)));
        return true;
    }
    if (m_store.fileOps().remove(path) == 0) {
        m_store.fileOps().syncFolder(item.absolutePath());
        result.notices.append(removedMessage.arg(QDir::toNativeSeparators(path)));
    } else {
        result.notices.append(HomeFile::refusalMessage(path, HomeFile::refusalOf(path)));
    }
    return true;
}

void StartupRecovery::settle(Result& result)
{
    // An in-place update of the index file that a crash cut short is
    // written whole first: everything below reads the file.
    QString unfinished;
    const auto readsAsIndex = [](const QByteArray& bytes) {
        IndexFileReader::Contents contents;
        return IndexFileReader::read(bytes, &contents, nullptr);
    };
    const QString recordPath = InPlaceIndexWrite::recordPath(m_store.indexFilePath());
    if (!isForeign(recordPath,
                   tr("The index update record \"%1\" was a link, a named pipe or a device, not a file of its own. "
                      "Quillmar did not read it, and removed it."),
                   tr("The index update record \"%1\" is a folder. Quillmar did not read it; remove or rename the "
                      "folder, or Quillmar cannot change its index file in place."),
                   result)
        && !InPlaceIndexWrite::finishInterrupted(
            m_store.fileOps(), m_store.indexFilePath(), &unfinished, readsAsIndex)) {
        result.problems.append(unfinished);
    }
    const QString logPath = m_store.operationLog().filePath();
    if (isForeign(logPath,
                  tr("The operation log \"%1\" was a link, a named pipe or a device, not a file of its own. "
                     "Quillmar did not read it, and removed it: nothing it may name was touched."),
                  tr("The operation log \"%1\" is a folder. Quillmar did not read it; remove or rename the "
                     "folder, or Quillmar cannot record its operations."),
                  result)
        || !QFileInfo::exists(logPath)) {
        return;
    }
    const QString indexPath = QDir::cleanPath(m_store.indexFilePath());
    bool damaged = false;
    bool tooLarge = false;
    QList<OperationLog::Operation> operations = OperationLog::readFile(logPath, &damaged, &tooLarge);
    if (tooLarge) {
        // No log of ours grows so large: it is left as it is, and nothing it
        // may name is touched.
        result.problems.append(tr("The operation log \"%1\" is larger than any log Quillmar writes. Quillmar did "
                                  "not read it and left it as it is; move it away if it is not Quillmar's.")
                                   .arg(QDir::toNativeSeparators(logPath)));
        return;
    }
    if (damaged) {
        result.problems.append(tr("The operation log \"%1\" is damaged: a record names a step it cannot have. What "
                                  "came before it was settled; the rest was ignored.")
                                   .arg(QDir::toNativeSeparators(logPath)));
    }
    // Sends to a calendar touch no file of the home: the start's calendar
    // follow-up finishes them, and until then the log keeps their records.
    QSet<QString> calendarSends;
    for (const OperationLog::Operation& operation : std::as_const(operations)) {
        if (operation.kind == Kind::CalendarSend && !operation.finished) {
            calendarSends.insert(operation.name);
        }
    }
    operations.removeIf([](const OperationLog::Operation& operation) { return operation.kind == Kind::CalendarSend; });
    QStringList touched;
    // Folders the operations taken back made, with the operation: they go
    // once the temporaries of writes in them have gone.
    QList<std::pair<QString, QString>> madeFolders;
    QSet<QString> keep; // operations whose copies are still needed
    QSet<QString> taken;
    // Operations whose records name a place outside the notes home: nothing
    // of theirs is touched, and the log keeps them.
    QSet<QString> leftAlone;
    bool damagedTold = false;
    for (OperationLog::Operation& operation : operations) {
        QString refused;
        Refusal why = Refusal::Outside;
        if (!operation.finished && !placeInHome(operation, &refused, &why)) {
            leftAlone.insert(operation.name);
            keep.insert(operation.name);
            // One damaged record is told as a hundred are.
            if (why != Refusal::Damaged || !damagedTold) {
                result.problems.append(leftAloneMessage(operation, refused, why));
            }
            damagedTold = damagedTold || why == Refusal::Damaged;
        }
    }

    // Saves whose index write was still pending can follow one another on
    // the same note (a second update removes the file the first one wrote),
    // so the last is settled first: what it puts back or keeps decides
    // whether the one before it is complete.
    for (auto each = operations.crbegin(); each != operations.crend(); ++each) {
        const OperationLog::Operation& operation = *each;
        if (operation.finished) {
            ++result.finishedBefore;
            // Its index write may have finished it before the folders its
            // removals emptied went: they go now.
            OperationLog::Operation placed = operation;
            QString refused;
            Refusal why = Refusal::Outside;
            if (placeInHome(placed, &refused, &why)) {
                for (const OperationLog::Step& step : std::as_const(placed.steps)) {
                    const QFileInfo removed(step.path);
                    if (step.action == Action::Remove && !step.path.isEmpty() && !removed.exists()
                        && !removed.isSymLink()) {
                        removeEmptiedFolders(step.path);
                    }
                }
            }
            continue;
        }
        if (leftAlone.contains(operation.name)) {
            continue;
        }
        for (const OperationLog::Step& step : operation.steps) {
            if ((step.action == Action::Write || step.action == Action::Guard) && step.path != indexPath
                && !step.path.isEmpty() && !touched.contains(step.path)) {
                touched.append(step.path);
            }
        }
        if (rollsForward(operation, taken)) {
            ++result.rolledForward;
            for (const OperationLog::Step& step : operation.steps) {
                if ((step.action == Action::Guard || step.action == Action::Remove) && !step.path.isEmpty()) {
                    taken.insert(step.path);
                }
                if (step.action == Action::Remove) {
                    if (!removeEntry(step.path)) {
                        // Kept on record: a later start removes it, or the note stands twice.
                        keep.insert(operation.name);
                        result.problems.append(
                            tr("\"%1\" could not be removed.").arg(QDir::toNativeSeparators(step.path)));
                    } else if (!removeEmptiedFolders(step.path)) {
                        keep.insert(operation.name);
                        result.problems.append(tr("The folder \"%1\" could not be removed.")
                                                   .arg(QDir::toNativeSeparators(QFileInfo(step.path).absolutePath())));
                    }
                }
            }
            continue;
        }
        ++result.rolledBack;
        // Last changed, first put back; the first copy of a file is the
        // state before the operation, so it is applied last.
        for (auto it = operation.steps.crbegin(); it != operation.steps.crend(); ++it) {
            if (it->action == Action::AttachCopy || it->action == Action::AttachCopyTo) {
                const QString copy = it->done ? it->result : it->path;
                const bool removed = it->done            ? (copy.isEmpty() || removeEntry(copy))
                    : it->action == Action::AttachCopyTo ? removeUnmarkedCopy(*it)
                                                         : true;
                if (!removed) {
                    keep.insert(operation.name);
                    result.problems.append(tr("\"%1\" could not be removed.").arg(QDir::toNativeSeparators(copy)));
                }
            }
            if (it->action == Action::MakeFolder && !it->path.isEmpty()) {
                madeFolders.append({ operation.name, it->path });
            }
            if (it->action != Action::Guard || it->path.isEmpty()) {
                continue;
            }
            if (it->other.isEmpty()) {
                // The operation made this file; it goes, and so do the folders
                // it made for it and left empty. A file that holds other bytes
                // than it wrote there is not its own, and stays.
                if (HomeFile::isRegularFile(it->path) && madeByOperation(operation, it->path)) {
                    if (!removeEntry(it->path)) {
                        keep.insert(operation.name);
                        result.problems.append(
                            tr("\"%1\" could not be removed.").arg(QDir::toNativeSeparators(it->path)));
                    } else {
                        m_store.removeEmptiedFoldersAt(QFileInfo(it->path).absolutePath());
                    }
                }
                continue;
            }
            QByteArray original;
            if (!readAll(it->other, &original)) {
                continue; // no copy was made, so the file was never touched
            }
            QByteArray now;
            if (readAll(it->path, &now) && now == original) {
                continue;
            }
            QString why;
            if (!m_store.makeFolders(QFileInfo(it->path).absolutePath())
                || !m_store.recovery().restore(it->other, it->path, &why)) {
                keep.insert(operation.name);
                result.problems.append(
                    tr("\"%1\" could not be put back: %2 Its copy was kept at \"%3\".")
                        .arg(QDir::toNativeSeparators(it->path), why, QDir::toNativeSeparators(it->other)));
            }
        }
    }

    // A run of re-saves that the crash cut short left its notes written anew
    // beside an index file that still holds their old entries: every note an
    // operation touched since the run began is entered as its file now is.
    const QSet<QString> already(touched.cbegin(), touched.cend());
    for (const QString& path : touchedSinceResaveRun(operations, leftAlone)) {
        if (path != indexPath && !already.contains(path)) {
            touched.append(path);
        }
    }

    // What a write that the crash cut short left beside its file.
    for (const OperationLog::Operation& operation : std::as_const(operations)) {
        if (!operation.finished && !leftAlone.contains(operation.name)) {
            removeLeftoversOf(operation);
        }
    }

    for (const auto& [operation, folder] : std::as_const(madeFolders)) {
        if (!removeMadeFolder(folder)) {
            keep.insert(operation);
            result.problems.append(tr("The folder \"%1\" could not be removed.").arg(QDir::toNativeSeparators(folder)));
        }
    }

    if (!syncIndex(touched, result)) {
        // The index file could not take the notes in (a full disk): the log
        // and the copies stay, and the next start tries again.
        return;
    }

    for (const OperationLog::Operation& operation : operations) {
        if (!keep.contains(operation.name)) {
            m_store.recovery().discard(operation.name, nullptr);
        }
    }
    // A roll-back that could not be finished (a read-only folder) keeps its
    // record as well as its copies: a later start finishes it.
    QSet<QString> unsettled = leftAlone + calendarSends;
    for (const OperationLog::Operation& operation : std::as_const(operations)) {
        if (!operation.finished && keep.contains(operation.name)) {
            unsettled.insert(operation.name);
        }
    }
    if (!unsettled.isEmpty()) {
        // What was settled goes from the log; what was left alone stays in it.
        m_store.operationLog().keepOnly(unsettled, nullptr);
        return;
    }
    // Every operation is settled: the log starts afresh.
    m_store.operationLog().startAfresh();
}

QStringList StartupRecovery::touchedSinceResaveRun(const QList<OperationLog::Operation>& operations,
                                                   const QSet<QString>& leftAlone) const
{
    // The log lists operations in the order they began.
    const auto run = std::find_if(operations.cbegin(), operations.cend(), [&](const OperationLog::Operation& each) {
        return each.kind == Kind::ResaveRun && !each.finished && !leftAlone.contains(each.name);
    });
    if (run == operations.cend()) {
        return {};
    }
    QStringList paths;
    QSet<QString> seen;
    // The log retires the finished operations of a long run (OperationLog::
    // clearIfIdle), so every note of the documents folder is entered anew,
    // and every note the index lists is taken out where its file has gone
    // (a note of an early version written again under the current extension).
    const auto add = [&paths, &seen](const QString& native) {
        const QString path = QDir::cleanPath(native);
        if (!seen.contains(path)) {
            seen.insert(path);
            paths.append(path);
        }
    };
    for (const QString& note : RebuildNoteFiles::scan(m_store.docsPath()).noteFiles) {
        add(note);
    }
    IndexFileReader::Contents listed;
    if (HomeFile::isRegularFile(m_store.indexFilePath())
        && IndexFileReader::readFile(m_store.indexFilePath(), &listed, nullptr)) {
        for (const NoteItem& entry : std::as_const(listed.notes)) {
            QString native;
            if (resolveStoredPath(m_store.docsPath(), entry.Path, &native, nullptr)) {
                add(native);
            }
        }
    }
    for (auto each = run + 1; each != operations.cend(); ++each) {
        if (leftAlone.contains(each->name)) {
            continue;
        }
        // A finished operation's paths are still as recorded; one that leads
        // outside the notes home names nothing to enter.
        OperationLog::Operation placed = *each;
        QString refused;
        Refusal why = Refusal::Outside;
        if (each->finished && !placeInHome(placed, &refused, &why)) {
            continue;
        }
        for (const OperationLog::Step& step : std::as_const(placed.steps)) {
            if ((step.action == Action::Write || step.action == Action::Guard) && !step.path.isEmpty()
                && !seen.contains(step.path)) {
                seen.insert(step.path);
                paths.append(step.path);
            }
        }
    }
    return paths;
}

// Each touched note's entry is taken out and, where its file is a sound
// note, written anew from the file, so the index names exactly the notes
// that are there. False when the index file could not be written.
bool StartupRecovery::syncIndex(const QStringList& notePaths, Result& result)
{
    const QString indexPath = m_store.indexFilePath();
    // Mapped rather than read: a copy of a file of a few hundred megabytes
    // costs the start more than looking through it. The mapping goes before
    // the file is changed in place.
    QFile file(indexPath);
    uchar* mapped = nullptr;
    QByteArray before;
    if (notePaths.isEmpty()) {
        return true;
    }
    const QFileInfo item(indexPath);
    if (!item.exists() && !item.isSymLink()) {
        // The first notes of a new folder, saved while their index was being
        // written: their entries are the whole index. Any other folder
        // without an index is the rebuild's, which the load offers.
        if (!onlyNotesThere(m_store.docsPath(), notePaths)) {
            return true;
        }
    } else if (!HomeFile::open(file, indexPath, HomeFile::Links::Refuse, nullptr, nullptr)) {
        // A link or a pipe is no index to bring in step: the load refuses it too.
        return true;
    } else {
        mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
        before = mapped ? QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()))
                        : file.readAll();
    }
    // Every touched note's entries out, its file's entry in: one pass over
    // the index for them all. The load that follows is the file's judge.
    IndexEntryEdits edits;
    edits.leaveCheckToLoader();
    for (const QString& path : notePaths) {
        const QString stored = GetRelPath(m_store.docsPath(), path);
        // Outside the documents folder there is no stored form, hence no entry.
        if (!stored.startsWith(kStoredPathSeparator)) {
            continue;
        }
        edits.removeEveryEntry(stored);
        QByteArray note;
        if (!readAll(path, &note)) {
            continue;
        }
        NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(note);
        if (!parsed.item) {
            continue;
        }
        NoteItem entry = std::move(*parsed.item);
        entry.Path = stored;
        if (entry.FileName.isEmpty()) {
            entry.FileName = QFileInfo(path).completeBaseName();
        }
        entry.DisplayName = DisplayNameText::flattened(entry.DisplayName);
        edits.appendEntry(entry);
    }
    // In place when it can be: a start after a crash then costs the disk the
    // entries it brings in, not a rewrite of the whole file.
    IndexFilePatch patch;
    bool sound = false;
    // Not a file with a second name (a snapshot backup's): written anew, it keeps its own.
    if (!before.isEmpty() && InPlaceIndexWrite::canPatch(indexPath) && edits.planInPlace(before, &patch, &sound)) {
        if (patch.isEmpty()) {
            return true;
        }
        patch.keepUndo(before);
        before = QByteArray();
        if (mapped) {
            file.unmap(mapped);
        }
        file.close();
        QString error;
        bool touched = false;
        if (!InPlaceIndexWrite::write(m_store.fileOps(), indexPath, patch, &error, &touched)) {
            // The file as it was, for the load that follows; the log stays.
            QByteArray now;
            if (touched && readAll(indexPath, &now)
                && now.size() >= (patch.tailOffset >= 0 ? patch.tailOffset : patch.oldSize)) {
                patch.undo(now);
                if (m_store.writeFile(indexPath, now, nullptr)) {
                    InPlaceIndexWrite::discardRecord(m_store.fileOps(), indexPath, nullptr);
                }
            }
            result.problems.append(error);
            return false;
        }
        result.indexChanged = true;
        return true;
    }
    QByteArray bytes = before;
    QString failed;
    if (!edits.apply(bytes, &failed)) {
        // A damaged index is the load's to report.
        result.problems.append(failed);
        return true;
    }
    if (bytes == before) {
        return true;
    }
    QString error;
    if (!m_store.writeFile(indexPath, bytes, &error)) {
        result.problems.append(error);
        return false;
    }
    result.indexChanged = true;
    return true;
}

StartupRecovery::Result recoverInterruptedOperations(NoteStore& store)
{
    return StartupRecovery(store).run();
}

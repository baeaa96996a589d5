#include "core/rebuild/IndexRebuild.h"

#include "core/app/PathResolver.h"

#include "core/app/DialogSeam.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileCombiner.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/index/EntryTextPool.h"
#include "core/index/IndexObject.h"
#include "core/index/IndexSlabs.h"
#include "core/rebuild/OrphanAttachments.h"
#include "core/rebuild/RebuildFolderHousekeeping.h"
#include "core/rebuild/RebuildView.h"
#include "core/rebuild/ReleasedPoolThread.h"
#include "core/rebuild/ZeroSizeFiles.h"
#include "core/security/IndexCipher.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/NoteStore.h"
#include "core/ui/CancelToken.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

const QString kBlank = QStringLiteral(" ");
constexpr int kProgressStep = 256;
// The least the new index is filed in at a time.
constexpr qsizetype kFilingBatch = 8192;
// How far the reading runs ahead of the file's writer, in bytes of entries:
// a hundred thousand notes read faster than their file is written and
// synced, and every entry waiting was memory beside both indexes.
constexpr qint64 kUnwrittenBound = qint64(16) << 20;
// How often the filing hands back what the reading freed.
constexpr std::chrono::milliseconds kGiveBackEvery(250);
// The longest the GUI thread applies notes only indexed before it returns
// to the event loop.
constexpr std::chrono::milliseconds kSliceTime(20);
// A waiting worker looks at the cancel token this often.
constexpr std::chrono::milliseconds kRoomCheck(20);

// One path a line, each in double quotes.
QString quotedLines(const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths) {
        lines.append(QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"'));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList distinctIgnoringCase(const QStringList& items)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& item : items) {
        if (!seen.contains(item.toCaseFolded())) {
            seen.insert(item.toCaseFolded());
            distinct.append(item);
        }
    }
    return distinct;
}

} // namespace

IndexRebuild::IndexRebuild(Settings settings,
                           Hooks hooks,
                           NoteStore& store,
                           DialogSeam& dialogs,
                           RebuildView& view,
                           const IndexCipher* cipher,
                           QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_hooks(std::move(hooks))
    , m_store(store)
    , m_dialogs(dialogs)
    , m_view(view)
    , m_cipher(cipher)
    , m_token(std::make_shared<CancelToken>())
{
    connect(&m_scanWatcher, &QFutureWatcher<void>::finished, this, &IndexRebuild::scanned);
}

IndexRebuild::~IndexRebuild()
{
    m_token->cancel();
    m_scanWatcher.waitForFinished();
    m_candidates.waitForFinished();
    // Their tasks name the file and the new index.
    m_writer.reset();
    m_filer.reset();
}

QString IndexRebuild::notesFoundText(int count)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

QDateTime IndexRebuild::now() const
{
    return m_settings.now ? m_settings.now() : QDateTime::currentDateTime();
}

void IndexRebuild::showNotice(const QString& message, const QString& explanation, DialogIcon icon)
{
    NoticeRequest notice;
    notice.message = message;
    notice.explanation = explanation;
    notice.icon = icon;
    m_dialogs.showNotice(notice);
}

QString IndexRebuild::movedMessage(Moved what, int count, const QString& folder)
{
    if (what == Moved::Empty) {
        return count == 1 ? tr("1 file was moved to the folder \"%1\" because it was empty.").arg(folder)
                          : tr("%1 files were moved to the folder \"%2\" because they were empty.")
                                .arg(QString::number(count), folder);
    }
    return count == 1 ? tr("1 file was moved to the folder \"%1\" because it was not attached to any note.").arg(folder)
                      : tr("%1 files were moved to the folder \"%2\" because they were not attached to any notes.")
                            .arg(QString::number(count), folder);
}

QString IndexRebuild::housekeepingPath(const QString& folder, const QString& run) const
{
    // Where the files went on this desktop, as the file manager shows it.
    return QDir::cleanPath(QDir(m_settings.homePath).filePath(folder + QLatin1Char('/') + run));
}

void IndexRebuild::FinishedItems::waitForRoom(qsizetype item, const CancelToken& token)
{
    std::unique_lock held(lock);
    while (unwritten >= kUnwrittenBound && item > nextItem && !token.isCanceled()) {
        room.wait_for(held, kRoomCheck);
    }
}

void IndexRebuild::FinishedItems::count(qint64 bytes)
{
    if (bytes == 0) {
        return;
    }
    {
        const std::lock_guard held(lock);
        unwritten += bytes;
    }
    if (bytes < 0) {
        room.notify_all();
    }
}

void IndexRebuild::countUnwritten(qint64 bytes)
{
    if (m_finished) {
        m_finished->count(bytes);
    }
}

template <typename List> void IndexRebuild::releaseInBackground(List& held)
{
    // A hundred thousand records take a while to free, and nothing waits for
    // that: another core does it while the rebuild goes on.
    (void)QtConcurrent::run([gone = std::move(held)]() mutable { gone = List(); });
    held = List();
}

void IndexRebuild::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    m_token->reset();
    m_view.showRebuildProgress(m_token);
    if (m_settings.homePath.isEmpty() || !QFileInfo(m_settings.homePath).isDir()) {
        showNotice(tr("Your Quillmar folder cannot be located.  Indexing cannot continute."));
        end(false);
        return;
    }
    if (!QFileInfo(m_settings.docsPath).isDir()) {
        // Nothing to build from: the index in use stays.
        end(false);
        return;
    }
    // The index in use goes before the reading, so that it and the new one
    // are never in memory together; a run that ends without a new index
    // loads it again from its file, which the run leaves as it was.
    m_released = m_hooks.releaseIndexInUse && m_hooks.releaseIndexInUse();
    m_view.UpdateProgressBar(tr("Searching your hard drive..."), kBlank, 0, 0);
    m_finished = std::make_shared<FinishedItems>();
    m_nextItem = 0;
    m_ready = {};
    m_readyAt = 0;
    m_listed = false;
    m_sliceQueued = false;
    m_position = 0;
    m_lastPosition = -1;
    m_shownPosition = -1;
    m_builtCount = 0;
    m_filedCount = 0;
    m_givenBack = std::chrono::steady_clock::now();
    m_headWritten = false;
    m_fileWhole = false;
    m_appliedUnlocked = false;
    m_appliedLocked = false;
    m_index = std::make_unique<IndexObject>(m_cipher);
    m_index->Initialize();
    m_texts = std::make_shared<EntryTextPool>();
    m_file = m_store.beginIndexFile(m_settings.indexPath);
    m_vouched = std::make_unique<IndexFileCheck::Pieces>();
    m_writer = std::make_unique<SerialThread>();
    m_filer = std::make_unique<SerialThread>();
    const QString docsPath = m_settings.docsPath;
    const std::shared_ptr<CancelToken> token = m_token;
    const bool resaveAll = m_settings.ForceNoteResave;
    const IndexCipher* const cipher = m_cipher;
    const std::shared_ptr<EntryTextPool> texts = m_texts;
    // Each note file is read as soon as its folder is listed, in place: the
    // results are never copied out of a result store. Each note's file entry
    // and in-memory entry are made there too, so that what is left for this
    // thread is handing them on. Each item read is taken at once, never
    // waited for.
    RebuildNoteFiles::Found* const found = &m_found;
    const std::shared_ptr<FinishedItems> finished = m_finished;
    const auto itemRead = [this, finished](qsizetype item, QList<RebuildNoteFiles::Read>& reads) {
        bool wake = false;
        {
            const std::lock_guard held(finished->lock);
            // Moved, never shared: a copy left with the worker's list would
            // keep every note's entry until the listing ends.
            finished->items.emplace(item, std::exchange(reads, {}));
            wake = !std::exchange(finished->wakePosted, true);
        }
        if (wake) {
            QMetaObject::invokeMethod(this, &IndexRebuild::takeFinished, Qt::QueuedConnection);
        }
    };
    m_scanWatcher.setFuture(QtConcurrent::run([docsPath, token, resaveAll, cipher, texts, found, finished, itemRead] {
        *found = RebuildNoteFiles::scanAndRead(
            docsPath,
            [&](RebuildNoteFiles::Read& one) {
                const qsizetype item = one.item;
                if (!one.readTogether) {
                    finished->waitForRoom(item, *token);
                }
                one = RebuildNoteFiles::read(
                    one.filePath, docsPath, token.get(), RebuildNoteFiles::Detail::ForIndex, resaveAll);
                one.item = item;
                finished->count(one.entry.size());
                RebuildNoteFiles::buildEntry(one, cipher, resaveAll, texts.get());
                if (one.built.entry) {
                    // Freed where it was made, its memory is the next note's.
                    RebuildNoteFiles::letGoOfNote(one);
                }
            },
            itemRead);
    }));
    // Only reads: whether anything found there is an orphan is judged after the
    // index is written.
    m_candidates.waitForFinished();
    m_housekeeping = std::make_unique<RebuildFolderHousekeeping>(
        m_store.fileOps(), m_settings.docsPath, m_settings.homePath, m_settings.seconds);
    RebuildFolderHousekeeping* listing = m_housekeeping.get();
    m_candidates
        = QtConcurrent::run([docsPath, listing] { return OrphanAttachments::FindCandidates(docsPath, *listing); });
}

void IndexRebuild::scanned()
{
    RebuildNoteFiles::Found found = std::move(m_found);
    m_found = {};
    m_scan = std::move(found.scan);
    for (const QString& leftover : std::as_const(m_scan.leftovers)) {
        m_store.removeFile(leftover, nullptr);
    }
    m_lastPosition = int(m_scan.noteFiles.size()) - 1;
    m_listed = true;
    releaseInBackground(found.reads);
    // Every item is read now: what is not yet applied is, slice by slice.
    takeFinished();
}

void IndexRebuild::takeFinished()
{
    if (!m_running || !m_finished) {
        return;
    }
    {
        const std::lock_guard held(m_finished->lock);
        m_finished->wakePosted = false;
        for (auto at = m_finished->items.find(m_nextItem); at != m_finished->items.end();
             at = m_finished->items.find(++m_nextItem)) {
            m_ready.append(std::move(*at));
            m_finished->items.erase(at);
        }
        m_finished->nextItem = m_nextItem;
    }
    m_finished->room.notify_all();
    if (!m_ready.isEmpty() || m_listed) {
        queueSlice();
    }
}

void IndexRebuild::queueSlice()
{
    // One slice waits at a time, queued after the last one ended: what the
    // user did meanwhile (a Cancel) comes first.
    if (!std::exchange(m_sliceQueued, true)) {
        QMetaObject::invokeMethod(this, &IndexRebuild::applySlice, Qt::QueuedConnection);
    }
}

void IndexRebuild::applySlice()
{
    m_sliceQueued = false;
    if (!m_running || !m_finished) {
        return;
    }
    if (m_applying) {
        // Queued from a modal loop inside a save: the slice that runs queues
        // the next once it is over.
        m_calledWhileApplying = true;
        return;
    }
    // A slice ends after a note written again (a whole save) or after a
    // while of notes only indexed.
    QElapsedTimer slice;
    slice.start();
    m_applying = true;
    m_calledWhileApplying = false;
    while (!m_ready.isEmpty() && !m_token->isCanceled()) {
        QList<RebuildNoteFiles::Read>& part = m_ready.first();
        const int saves = m_saves;
        if (m_readyAt < part.size()) {
            applyNote(part[m_readyAt++], m_position++);
        }
        if (m_readyAt >= part.size()) {
            // What is left of each read once applied is its path and the
            // room of its record: it goes now, not with the run.
            m_ready.removeFirst();
            m_readyAt = 0;
        }
        if (m_saves != saves || slice.elapsed() >= kSliceTime.count()) {
            break;
        }
    }
    m_applying = false;
    if (m_token->isCanceled()) {
        // Stopped between two notes; the run ends once the listing is over.
        if (m_listed) {
            releaseInBackground(m_ready);
            m_readyAt = 0;
            m_finished.reset();
            cancelRun();
        }
        return;
    }
    handOn(false);
    if (!m_ready.isEmpty() || m_calledWhileApplying) {
        queueSlice();
    } else if (m_listed) {
        allApplied();
    }
}

void IndexRebuild::allApplied()
{
    m_finished.reset();
    if (m_position > 0 && m_shownPosition != m_position - 1) {
        // The last note's count, which could not be told as the last while
        // the listing went on.
        m_view.UpdateProgressBar(tr("Identifying Quillmar files..."),
                                 tr("%1 notes found so far").arg(notesFoundText(m_builtCount)),
                                 m_position - 1,
                                 (m_position - 1) * 2);
    }
    if (m_token->isCanceled()) {
        cancelRun();
        return;
    }
    finishRun();
}

void IndexRebuild::handOn(bool last)
{
    // The file's head goes with its first entry: a file of no entries is
    // another document.
    if (!m_entries.isEmpty() || last) {
        QList<QByteArray> entries = std::exchange(m_entries, {});
        qint64 counted = 0;
        for (const QByteArray& entry : std::as_const(entries)) {
            counted += entry.size();
        }
        if (!m_headWritten && !entries.isEmpty()) {
            m_headWritten = true;
            entries.prepend(IndexFileCombiner::entriesHead(IndexFileWriter::currentVersion()));
        }
        if (last) {
            entries.append(IndexFileCombiner::entriesEnd(m_builtCount, IndexFileWriter::currentVersion()));
        }
        m_writer->post([this,
                        file = m_file.get(),
                        vouched = m_vouched.get(),
                        token = m_token,
                        flow = m_finished,
                        counted,
                        entries = std::move(entries),
                        last]() mutable {
            // Written or not, the entries make room for the reading.
            const auto done = qScopeGuard([&] {
                entries = {};
                if (flow) {
                    flow->count(-counted);
                }
            });
            for (const QByteArray& entry : std::as_const(entries)) {
                if (token->isCanceled() || !file->append(entry)) {
                    return;
                }
                vouched->append(entry);
            }
            if (last && file->close()) {
                m_fileWhole = true;
            }
        });
    }
    // Filed in batches that grow with the index: each batch's bulk insert
    // walks the entries already filed.
    const qsizetype batch = std::max<qsizetype>(kFilingBatch, m_filedCount / 8);
    if (m_built.size() >= batch || (last && !m_built.isEmpty())) {
        m_filedCount += int(m_built.size());
        {
            const std::lock_guard held(m_unfiled.lock);
            m_unfiled.built.append(std::exchange(m_built, {}));
        }
        m_filer->post([this, index = m_index.get(), giveBack = m_hooks.giveBackFreeMemory] {
            // What came while the last batch was filed joins this one: a
            // filing that fell behind catches up in fewer, larger batches.
            QList<IndexEntryBuilder::Built> built;
            {
                const std::lock_guard held(m_unfiled.lock);
                built = std::exchange(m_unfiled.built, {});
            }
            if (built.isEmpty()) {
                return;
            }
            // The filing uses the pool too, which the reading keeps busy: it
            // gets a place of its own there.
            const ReleasedPoolThread room;
            // Numbered as IndexNotes numbers a batch: from the first serial on.
            index->reserveSerials(int(built.size()));
            index->FileBuiltEntries(built);
            built = {};
            // What the readers freed lies in their arenas beside what they
            // still hold: given back as the run goes, it never adds up to
            // a second index at the run's peak. Each time stops the readers
            // of each arena for a moment, so not after every batch.
            const auto now = std::chrono::steady_clock::now();
            if (giveBack && now - m_givenBack >= kGiveBackEvery) {
                m_givenBack = now;
                giveBack();
            }
        });
    }
}

void IndexRebuild::cancelRun()
{
    m_writer->dropQueued();
    m_writer->waitForIdle();
    m_file.reset();
    m_writer.reset();
    dropNewIndex();
    releaseInBackground(m_entries);
    if (restoreIndexInUse()) {
        showNotice(tr("The rebuild was cancelled.  Your previous index is still in use; rebuild it fully to bring "
                      "it up to date."));
    }
    end(false);
}

void IndexRebuild::dropNewIndex()
{
    if (m_filer) {
        m_filer->dropQueued();
        m_filer->waitForIdle();
    }
    {
        const std::lock_guard held(m_unfiled.lock);
        releaseInBackground(m_unfiled.built);
    }
    m_filer.reset();
    m_index.reset();
    m_texts.reset();
    releaseInBackground(m_built);
}

bool IndexRebuild::restoreIndexInUse(const QString& explanation)
{
    if (!m_released) {
        return true;
    }
    m_released = false;
    m_view.UpdateProgressBar(tr("Loading the previous index..."), kBlank, 0, 0);
    if (m_hooks.restoreIndexInUse && m_hooks.restoreIndexInUse(m_settings.indexPath)) {
        return true;
    }
    showNotice(tr("The rebuild did not finish, and the previous index file could not be read, so no notes are "
                  "listed.  Choose File > Index > Rebuild... > Index File to build the index again."),
               explanation);
    return false;
}

void IndexRebuild::finishRun()
{
    m_view.UpdateProgressBar(
        tr("Building the index file..."), tr("%1 notes found").arg(notesFoundText(m_builtCount)), 0, 0);
    handOn(true);
    // The housekeeping's looking needs neither the file nor the new index, so
    // it runs beside both; what it found is moved or removed only once the
    // file is written.
    QFuture<Tidying> looked = QtConcurrent::run(
        [candidates = m_candidates, known = m_attachmentPaths, keep = m_keepFolders, listing = m_housekeeping.get()] {
            const ReleasedPoolThread waiting; // the folders are looked at on every core
            Tidying found;
            found.orphans = OrphanAttachments::JudgeOrphans(candidates.result(), known, keep);
            found.emptyFolders = listing->FindEmptyFolders();
            return found;
        });
    m_view.UpdateProgressBar(tr("Writing the index file to disk..."), kBlank, 0, 0);
    // What is left of the write: its last blocks and the sync.
    m_writer->waitForIdle();
    if (m_token->isCanceled() && !m_fileWhole) {
        // Cancelled on another thread while the end was written: the file
        // holds part of the entries and never goes into place.
        looked.waitForFinished();
        cancelRun();
        return;
    }
    QString error;
    QString unrecorded;
    const bool written = writeIndex(&error, &unrecorded);
    if (written && m_headWritten) {
        // Made of the writer's own entries: the first save after the run
        // starts from the file without reading it through.
        m_vouched->vouch();
    }
    m_vouched.reset();
    if (written && unrecorded.isEmpty()) {
        // The file in place holds the notes the run wrote again.
        m_store.endResaveRun(&unrecorded);
        m_resavedPaths.clear();
    }
    if (!written) {
        dropNewIndex();
        if (restoreIndexInUse(error)) {
            showNotice(tr("The index file could not be written, so the previous index stays in use."), error);
        }
    } else if (!unrecorded.isEmpty()) {
        showNotice(unrecorded);
    }
    Tidying found = looked.result();
    if (written) {
        moveAside(found);
    }
    m_writer.reset();
    if (!written) {
        end(false);
        return;
    }
    m_filer->waitForIdle();
    m_filer.reset();
    m_texts.reset(); // the entries hold what they share
    // The notes were locked or unlocked between two items: the entries
    // filed before follow the lock as it now is, as the index in use did.
    const bool unlocked = m_cipher && m_cipher->isUnlocked();
    if (unlocked ? m_appliedLocked : m_appliedUnlocked) {
        m_index->ToggleCryption(unlocked ? IndexObject::ShowEncrypted : IndexObject::HideEncrypted, nullptr);
    }
    m_view.UpdateProgressBar(tr("Loading the screen..."), kBlank, 0, 0);
    Q_EMIT indexReady();
    m_view.UpdateProgressBar(tr("Deleting any empty note folders..."), kBlank, 0, 0);
    m_housekeeping->RemoveEmptyFolders(found.emptyFolders);
    m_badFiles += m_housekeeping->BadFilesToReport();
    end(true);
}

bool IndexRebuild::applyNote(RebuildNoteFiles::Read& result, int position)
{
    // What the worker counted for this note; a note read again here counts what it now holds.
    const qint64 counted = result.entry.size();
    const bool unlocked = m_cipher && m_cipher->isUnlocked();
    (unlocked ? m_appliedUnlocked : m_appliedLocked) = true;
    if (result.built.entry && result.builtUnlocked != unlocked) {
        // The notes were locked or unlocked while the workers built: the
        // note is read again here and built as they now are.
        result = RebuildNoteFiles::read(result.filePath,
                                        m_settings.docsPath,
                                        nullptr,
                                        RebuildNoteFiles::Detail::ForIndex,
                                        m_settings.ForceNoteResave);
    }
    if (result.note && RebuildNoteFiles::toBeResaved(*result.note, m_settings.ForceNoteResave)) {
        resave(result);
    }
    if (!result.note && !result.built.entry) {
        countUnwritten(-counted);
        m_unreadable.append(result.filePath);
        // Its attachments are not known, so they are never taken for orphans.
        m_keepFolders.insert(QDir::cleanPath(QFileInfo(result.filePath).absolutePath()));
        return false;
    }
    if (!result.built.entry) {
        // Written again, or read again, here.
        const IndexSlabs::Scope inSlabs(true); // the rebuilt index's entries
        IndexEntryBuilder::build(*result.note, 0, m_cipher, &result.built, nullptr, m_texts.get());
        RebuildNoteFiles::letGoOfNote(result);
    }
    if (result.sealedAttachmentNames) {
        // Sealed attachment paths cannot be compared with the files.
        m_keepFolders.insert(QDir::cleanPath(QFileInfo(result.filePath).absolutePath()));
    }
    m_attachmentPaths += result.attachmentPaths;
    countUnwritten(result.entry.size() - counted);
    m_entries.append(std::move(result.entry));
    IndexEntryBuilder::renumber(result.built, m_builtCount++);
    m_built.append(std::move(result.built));
    // Shown for the first note, the last, and every so many between: a
    // hundred thousand updates of the bar cost more than the notes. While
    // the listing goes on, how many notes there are is not known yet.
    if (position == 0 || position == m_lastPosition || position % kProgressStep == 0) {
        m_shownPosition = position;
        m_view.UpdateProgressBar(tr("Identifying Quillmar files..."),
                                 tr("%1 notes found so far").arg(notesFoundText(m_builtCount)),
                                 position,
                                 std::max(m_lastPosition, 0) * 2);
    }
    return true;
}

void IndexRebuild::resave(RebuildNoteFiles::Read& result)
{
    if (!m_hooks.resaveNote) {
        m_notResaved.append(result.filePath);
        return;
    }
    QString error;
    // The index file in use keeps the note's old entry until the rebuilt file
    // replaces it: the run is on record first, so that after a crash the next
    // start enters the note as its file then holds it.
    if (!m_store.beginResaveRun(&error)) {
        m_notResaved.append(result.filePath);
        return;
    }
    m_resavedPaths.append(result.note->Path);
    // Its own saves the rebuild enters itself: they are not changes made beside it.
    const bool watching = m_store.isWatchingNoteChanges();
    m_store.setWatchingNoteChanges(false);
    const std::optional<NoteItem> saved = m_hooks.resaveNote(*result.note, &error);
    ++m_saves;
    m_store.setWatchingNoteChanges(watching);
    QString written;
    if (!saved || !resolveStoredPath(m_settings.docsPath, saved->Path, &written, nullptr)) {
        // A failed save puts the file back as it was: the note is indexed as read.
        m_notResaved.append(result.filePath);
        return;
    }
    if (saved->Path != result.note->Path) {
        m_resavedPaths.append(saved->Path);
    }
    m_resavedVersion = IndexFileWriter::currentVersion().toInt();
    // Indexed as its file now holds it, like every other note: an encrypted
    // note's entry keeps its sealed fields.
    RebuildNoteFiles::Read reread
        = RebuildNoteFiles::read(written, m_settings.docsPath, nullptr, RebuildNoteFiles::Detail::ForIndex);
    if (!reread.note) {
        result.note.reset();
        return;
    }
    result = std::move(reread);
}

bool IndexRebuild::writeIndex(QString* error, QString* unrecorded)
{
    // Not cancelled, a write that stopped part-way did so on a failure,
    // which replacing it reports; one that holds every entry is renamed
    // into place.
    const bool written = m_store.finishIndexFile(*m_file, error, unrecorded);
    m_file.reset();
    return written;
}

void IndexRebuild::moveAside(Tidying& found)
{
    m_view.UpdateProgressBar(tr("Checking for orphaned attachments..."), kBlank, 0, 0);
    // Notes saved beside the rebuild may hold attachments that the notes it
    // read do not name.
    QSet<QString> savedMeanwhile;
    for (const QString& changed : m_store.noteChanges()) {
        QString native;
        if (resolveStoredPath(m_settings.docsPath, changed, &native, nullptr)) {
            savedMeanwhile.insert(QDir::cleanPath(QFileInfo(native).absolutePath()));
        }
    }
    const OrphanAttachments::Result orphans = OrphanAttachments::MoveJudged(
        m_store.fileOps(), found.orphans, savedMeanwhile, m_settings.homePath, now(), [this](int n, int count) {
            m_view.UpdateProgressBar(tr("Moving orphaned attachments..."), kBlank, n, count);
        });
    m_orphans = orphans.count;
    m_orphanFolder = orphans.runFolder;
    m_badFiles += orphans.notMoved;
    // The folders that moves may have left empty are looked at again.
    QStringList movedFrom;
    for (const OrphanAttachments::Candidate& orphan : std::as_const(found.orphans)) {
        movedFrom.append(orphan.titleFolder);
    }

    if (!m_scan.emptyFiles.isEmpty()) {
        m_view.UpdateProgressBar(tr("Moving empty files..."), kBlank, 0, 0);
        QString error;
        const QString runFolder
            = ZeroSizeFiles(m_store).MoveZeroSizeFiles(m_scan.emptyFiles, m_settings.homePath, now(), &error);
        if (runFolder.isEmpty()) {
            showNotice(tr("The empty note files could not be moved aside."), error);
        } else {
            const qsizetype count = m_scan.emptyFiles.size();
            const QString folder = housekeepingPath(QStringLiteral("Zero Size Files"), runFolder);
            showNotice(movedMessage(Moved::Empty, int(count), folder), QString(), DialogIcon::Note);
        }
        for (const QString& file : std::as_const(m_scan.emptyFiles)) {
            movedFrom.append(QFileInfo(file).absolutePath());
        }
    }
    m_housekeeping->LookAgain(&found.emptyFolders, movedFrom);
}

void IndexRebuild::report()
{
    if (m_orphans > 0) {
        const QString folder = housekeepingPath(QStringLiteral("Orphaned Attachments"), m_orphanFolder);
        showNotice(movedMessage(Moved::Orphaned, m_orphans, folder), QString(), DialogIcon::Note);
    }
    // The lists may be long: each is shown where it scrolls and can be kept.
    if (!m_unreadable.isEmpty()) {
        showList(tr("Some files could not be indexed (they may be damaged).  Try opening them in a text editor to "
                    "salvage some text:"),
                 quotedLines(m_unreadable),
                 tr("Unreadable Notes.txt"));
    }
    if (!m_notResaved.isEmpty()) {
        showList(tr("Some notes could not be brought up to date; they were indexed as they are.  Open and save them "
                    "again to update them:"),
                 quotedLines(m_notResaved),
                 tr("Notes Not Updated.txt"));
    }
    if (!m_badFiles.isEmpty()) {
        showList(tr("These are the files that may need to be deleted or moved manually.  They may be bad aliases "
                    "or shortcuts."),
                 distinctIgnoringCase(m_badFiles).join(QLatin1Char('\n')),
                 QString());
    }
}

void IndexRebuild::showList(const QString& prompt, const QString& text, const QString& fileName)
{
    ScrollingTextRequest request;
    request.prompt = prompt;
    request.text = text;
    request.fileName = fileName;
    m_dialogs.showScrollingText(request);
}

void IndexRebuild::end(bool replaced)
{
    if (!replaced) {
        // The index that stays in use still has the old entries of the notes
        // written again: they are entered there like notes saved beside the
        // rebuild, and the run ends once its file holds them.
        m_store.addNoteChanges(m_resavedPaths);
    }
    m_resavedPaths.clear();
    m_view.UpdateProgressBar(tr("Finished"), kBlank, 0, -1);
    report();
    if (m_settings.VersionFromPrefs < m_resavedVersion && m_hooks.savePreferences) {
        QString error;
        if (!m_hooks.savePreferences(&error)) {
            showNotice(tr("The preferences file could not be written."), error);
        }
    }
    m_running = false;
    Q_EMIT finished(replaced);
}

std::unique_ptr<IndexObject> IndexRebuild::takeIndex()
{
    return std::move(m_index);
}

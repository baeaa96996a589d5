#pragma once

#include "core/app/DialogSeam.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/model/NoteItem.h"
#include "core/rebuild/OrphanAttachments.h"
#include "core/rebuild/RebuildFolderHousekeeping.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/rebuild/SerialThread.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CancelToken;
class DialogSeam;
class EntryTextPool;
class IndexCipher;
class IndexObject;
class NoteStore;
class RebuildView;
class StreamedAtomicWrite;

// Builds the note index again from the note files alone. Workers list the
// documents folder, read the notes and make their entries, for the file and
// for memory, in parallel, while another walks the attachment folders; this
// object, on the GUI thread, takes each listed item as soon as it and those
// before it are read, re-saves notes of early versions, and hands the entries
// on as they come: to the new index file, written aside on a thread of its
// own, and to a new index object, filed on another, which is handed over once
// the file is in place (indexReady). The old in-memory index goes before the
// reading (releaseIndexInUse), so that the two are never in memory together.
// A cancelled or failed run leaves the old index file as it was, and nothing
// of the new file behind, and the old index is loaded from that file again
// (restoreIndexInUse). After a written index the notes folder is tidied:
// empty note files and orphaned attachments are moved aside into dated
// folders and empty note folders go; files that could not be read are
// reported.
class IndexRebuild : public QObject
{
    Q_OBJECT

public:
    // What the housekeeping moved aside, for its notice.
    enum class Moved
    {
        Empty,
        Orphaned,
    };
    // "1 file was moved to the folder ... because it was empty.", the count's plural right.
    static QString movedMessage(Moved what, int count, const QString& folder);

    struct Settings
    {
        QString homePath; // the notes home folder; empty when it cannot be found
        QString docsPath;
        QString indexPath;
        bool ForceNoteResave = false; // re-save every readable note
        int VersionFromPrefs = 0; // the version the preferences file records
        std::function<QDateTime()> now; // names the dated folders; the clock when unset
        std::function<qint64()> seconds; // times folder items; the clock when unset
    };

    struct Hooks
    {
        // Writes the note again in the current format through the note writer
        // and gives the record read back, or none (error says why). A note not
        // written (or with the hook unset) is indexed as read and reported as
        // not brought up to date.
        std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> resaveNote;
        // Writes the preferences file (after notes were re-saved).
        std::function<bool(QString* error)> savePreferences;
        // Before the notes are read: lets go of the in-memory index in use,
        // whose file then holds all it held; true when it went. Unset, or
        // false, it stays in use beside the new one until indexReady.
        std::function<bool()> releaseIndexInUse;
        // After a run that wrote no new index, once the index in use went:
        // loads it again from its file, at indexPath; false when that could
        // not be read.
        std::function<bool(const QString& indexPath)> restoreIndexInUse;
        // Hands the memory freed so far back to the system, on the calling
        // thread (one of the run's own, between two filings).
        std::function<void()> giveBackFreeMemory;
    };

    IndexRebuild(Settings settings,
                 Hooks hooks,
                 NoteStore& store,
                 DialogSeam& dialogs,
                 RebuildView& view,
                 const IndexCipher* cipher,
                 QObject* parent = nullptr);
    // Cancels and joins the workers.
    ~IndexRebuild() override;

    void start();
    bool isRunning() const { return m_running; }
    std::shared_ptr<CancelToken> cancelToken() const { return m_token; }

    // The new index, once indexReady was emitted.
    std::unique_ptr<IndexObject> takeIndex();

    // What the last run found, for its reports.
    const QStringList& unreadableFiles() const { return m_unreadable; }
    const QStringList& notResavedFiles() const { return m_notResaved; }
    const QStringList& badFilesToReport() const { return m_badFiles; }

    static QString notesFoundText(int count);

Q_SIGNALS:
    // The index file was written; takeIndex() gives the new index.
    void indexReady();
    // The run is over; replaced tells whether a new index was written.
    void finished(bool replaced);

private:
    // The reads of the listing's items as the workers finish them, in no
    // order; the GUI thread takes them in listing order. The workers read
    // ahead of the file's writer only so far: the entries read and not yet
    // written are bounded, except those of the item taken next, which
    // nothing else waits for.
    struct FinishedItems
    {
        std::mutex lock;
        QHash<qsizetype, QList<RebuildNoteFiles::Read>> items;
        bool wakePosted = false;
        std::condition_variable room;
        qint64 unwritten = 0; // bytes of entries read, not yet written
        qsizetype nextItem = 0; // the item the GUI thread takes next

        // On a worker, before it reads a note of item.
        void waitForRoom(qsizetype item, const CancelToken& token);
        // Bytes of entries come (read) or go (written, or never to be).
        void count(qint64 bytes);
    };

    void scanned();
    // Takes the items finished in listing order so far, to be applied.
    void takeFinished();
    // Applies them a slice at a time and hands their entries on to the file
    // and the new index. Each slice is a turn of the event loop of its own,
    // so that a Cancel pressed during one stops the run between two notes.
    void queueSlice();
    void applySlice();
    // Once the listing is over and every item applied.
    void allApplied();
    void handOn(bool last);
    // What is left once every note is applied: the file's end and the rest.
    void finishRun();
    void cancelRun();
    bool applyNote(RebuildNoteFiles::Read& result, int position);
    void countUnwritten(qint64 bytes);
    // Writes an early (or, when asked, any) note again in the current format
    // and puts what its file then holds in result.
    void resave(RebuildNoteFiles::Read& result);
    // What the housekeeping found beside the write.
    struct Tidying
    {
        QList<OrphanAttachments::Candidate> orphans;
        RebuildFolderHousekeeping::EmptyFolders emptyFolders;
    };

    bool writeIndex(QString* error, QString* unrecorded);
    // Lets go of the new index and what waits to be filed in it.
    void dropNewIndex();
    // Loads the index in use again when it went; false, told to the user,
    // when its file could not be read (explanation: why the run failed).
    bool restoreIndexInUse(const QString& explanation = QString());
    template <typename List> static void releaseInBackground(List& held);
    // Moves the orphaned attachments and the empty note files aside, and
    // looks again at the folders they leave.
    void moveAside(Tidying& found);
    void report();
    void end(bool replaced);
    void showNotice(const QString& message, const QString& explanation = QString(), DialogIcon icon = DialogIcon::Stop);
    // The path of a housekeeping folder's run folder, "/" between its parts.
    QString housekeepingPath(const QString& folder, const QString& run) const;
    void showList(const QString& prompt, const QString& text, const QString& fileName);
    QDateTime now() const;

    Settings m_settings;
    Hooks m_hooks;
    NoteStore& m_store;
    DialogSeam& m_dialogs;
    RebuildView& m_view;
    const IndexCipher* m_cipher;
    std::shared_ptr<CancelToken> m_token;
    bool m_running = false;

    QFutureWatcher<void> m_scanWatcher;
    // Filled in place by the workers: never copied out of a result store.
    RebuildNoteFiles::Found m_found;
    RebuildNoteFiles::Scan m_scan;
    // Walks the attachment folders while the notes are read; its listing is
    // then used on the GUI thread for the empty folders.
    std::unique_ptr<RebuildFolderHousekeeping> m_housekeeping;
    QFuture<QList<OrphanAttachments::Candidate>> m_candidates;

    std::shared_ptr<FinishedItems> m_finished;
    qsizetype m_nextItem = 0;
    // Taken in listing order, not yet applied: the first from m_readyAt on.
    QList<QList<RebuildNoteFiles::Read>> m_ready;
    qsizetype m_readyAt = 0;
    bool m_listed = false; // the listing and every read are over
    bool m_sliceQueued = false;
    bool m_applying = false;
    bool m_calledWhileApplying = false;
    int m_saves = 0; // notes written again, or tried
    int m_position = 0; // reads applied so far
    int m_lastPosition = -1; // known once the listing has ended
    int m_shownPosition = -1;
    int m_builtCount = 0; // entries made
    int m_filedCount = 0; // handed to filing
    bool m_headWritten = false;
    // Every entry and the end written and synced (by the writer's thread).
    std::atomic<bool> m_fileWhole = false;
    // Whether notes were applied with the notes unlocked, and locked: the
    // GUI thread takes items between other events, a lock among them.
    bool m_appliedUnlocked = false;
    bool m_appliedLocked = false;
    // The index in use went for this run (releaseIndexInUse).
    bool m_released = false;

    std::unique_ptr<IndexObject> m_index;
    // What the new index's entries hold alike, until they are filed.
    std::shared_ptr<EntryTextPool> m_texts;
    // Applied, not yet handed on, in order: the file's entries, and the
    // in-memory ones numbered.
    QList<QByteArray> m_entries;
    QList<IndexEntryBuilder::Built> m_built;
    // The new index file, written as the entries come on a thread of its
    // own, and the new index, filed on another.
    std::unique_ptr<StreamedAtomicWrite> m_file;
    // What the file's writer wrote, to vouch for the file once in place.
    std::unique_ptr<IndexFileCheck::Pieces> m_vouched;
    std::unique_ptr<SerialThread> m_writer;
    std::unique_ptr<SerialThread> m_filer;
    // Handed to filing, not yet taken by it.
    struct Unfiled
    {
        std::mutex lock;
        QList<IndexEntryBuilder::Built> built;
    };
    Unfiled m_unfiled;
    // When the filing last gave back the memory freed (on the filer's thread).
    std::chrono::steady_clock::time_point m_givenBack;
    QStringList m_attachmentPaths;
    QSet<QString> m_keepFolders;
    QStringList m_unreadable;
    QStringList m_notResaved;
    QStringList m_badFiles;
    int m_resavedVersion = 0;
    // The stored paths the run's re-saves wrote or left, until the index
    // file holds them.
    QStringList m_resavedPaths;
    int m_orphans = 0;
    QString m_orphanFolder;
};

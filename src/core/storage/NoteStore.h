#pragma once

#include "core/files/FileResult.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/HomeLock.h"
#include "core/storage/OperationLog.h"
#include "core/storage/RecoveryCopies.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FileOps;
class GuardedOperation;
class JoinableIndexEdit;
class IndexWriter;
class QObject;

// The one place that writes to the notes folder, on the GUI thread, one
// operation after another: note files, their recovery copies and deletions.
// The notes folder has one store, and every write, move and removal under
// the notes home goes through it or through its file operations (fileOps()),
// so a test that hands in failing operations sees every step.
// Paths are stored paths (":Category:Title:Name.Quillmo"), resolved inside the
// documents folder. Before a file is replaced or removed, a copy of it is
// taken and verified; the copy goes once the operation has finished, and
// stays for the recovery offer if the program stops half-way. Every
// operation records its intent in the operation log first (OperationLog), so
// the next start finishes or takes back what a crash interrupted.
//
// Saves and deletions change the index file through the background writer
// (IndexWriter, the store's own): their operations stay
// unfinished in the log, with their copies, until the file that holds their
// edits has been written and read back. A crash before that leaves complete
// note files that the next start enters in the index.
class NoteStore
{
public:
    // ops: the file operations every step runs on; they outlive the store.
    // lock: the home's lock, taken already by whoever chose the home (a
    // folder switch that asks before it lets go of the old one); without it
    // the store takes the lock itself.
    NoteStore(FileOps& ops,
              const QString& docsPath,
              const QString& notesHomePath,
              std::unique_ptr<HomeLock> lock = nullptr);
    // Waits for the index writes this store's operations wait for.
    ~NoteStore();
    NoteStore(const NoteStore&) = delete;
    NoteStore& operator=(const NoteStore&) = delete;

    // Whether this store may write its notes home: it holds the home's lock
    // (HomeLock), taken as the store opened or, when the home folder was not
    // there yet, now. False while another program holds it, and on a home
    // that is read only (isReadOnly): the store's owner then writes nothing
    // there (and start-up recovery acts on nothing).
    bool holdsHome();
    // The home's lock as it stands: null while there is no home folder.
    const HomeLock* homeLock() const { return m_lock.get(); }
    // Whether the home lies on a disk that takes no changes: it is read, and
    // every write of the store refuses at once (refusesWriting) with one plain
    // message, changing nothing.
    bool isReadOnly() const;
    // True, with the message in *error, when the store writes nothing.
    bool refusesWriting(QString* error) const;

    const QString& docsPath() const { return m_docsPath; }
    const QString& homePath() const { return m_homePath; }
    FileOps& fileOps() const { return m_ops; }
    RecoveryCopies& recovery() { return m_recovery; }
    OperationLog& operationLog() { return m_log; }

    // Groups several writes into one logged operation whose copies are kept
    // until it ends; without it each call is an operation of its own. False
    // (nothing touched) when the log cannot record the beginning.
    // Inside a group, what a moving update leaves behind (the old note file,
    // attachments moved to the new folder) is copied first and removed only
    // by endOperation(), after everything new is in place.
    bool beginOperation(OperationLog::Kind kind = OperationLog::Kind::Housekeeping, QString* error = nullptr);
    // Removes what the group left behind, old note files first, then marks
    // it finished and drops its copies. False, with the message, when
    // something could not be removed: the next start finishes the job.
    // indexTicket: the index edit (queueIndexEdit) the operation needs; it is
    // marked finished, and its copies go, once the index file holds that edit.
    bool endOperation(QString* error, quint64 indexTicket = 0);
    // The group failed and the caller has put things back: nothing left
    // behind is removed. copiesStay: something could not be put back; the
    // operation stays unfinished for the next start, with its copies.
    void abandonOperation(bool copiesStay);
    // Removes a finished operation's recovery copies. Copies that cannot go
    // keep the log for the next start, which removes them without asking
    // (false, with the reason).
    bool letGoOfCopies(const QString& operation, QString* error = nullptr);
    // The grouped operation's name while one runs; empty otherwise.
    QString groupedOperation() const { return m_grouped ? m_operation : QString(); }

    // A run of re-saves whose notes the index file in use does not hold until
    // it is written anew (a rebuild's "Index and Notes"): begun before the
    // run's first note is written, it keeps the operation log, and every note
    // written while it runs is entered in the index by a start after a crash.
    // False, with the reason, when the log cannot record it: no note may be
    // written for the run then. Begun once; later calls find it running.
    bool beginResaveRun(QString* error);
    bool isResaveRunning() const { return !m_resaveRun.isEmpty(); }
    // The index file holds the run's notes: the rebuilt file is in place
    // (indexTicket 0), or the edit with this ticket that enters them in the
    // index kept in use is queued, and the run ends once it is written. False,
    // with the message, when the disk failed to record the end (the next start
    // enters the notes once more, which changes nothing). No run: true.
    bool endResaveRun(QString* error, quint64 indexTicket = 0);

    // Writes (or rewrites) the note file at the stored path, making its
    // folders, and reads it back.
    bool writeNote(const QString& storedPath, const QByteArray& bytes, QString* error);

    // Writes the note at newStoredPath and then removes the file at
    // oldStoredPath, when that is another file (a renamed or refiled note).
    bool
    replaceNote(const QString& oldStoredPath, const QString& newStoredPath, const QByteArray& bytes, QString* error);

    bool deleteNote(const QString& storedPath, QString* error);

    // While a rebuild reads the documents folder, the stored paths of the
    // notes written, moved or deleted meanwhile are kept (watching on), so
    // that the rebuilt index takes them in once it is in use.
    void setWatchingNoteChanges(bool on) { m_watchingNotes = on; }
    bool isWatchingNoteChanges() const { return m_watchingNotes; }
    QStringList takeNoteChanges();
    const QStringList& noteChanges() const { return m_changedNotes; }
    // A note file that went through removeFile (a deletion) rather than here.
    void noteRemoved(const QString& storedPath);
    // Notes written while the watching was off for them (a rebuild's own
    // re-saves, which a rebuild that ends without its index leaves to the
    // index in use).
    void addNoteChanges(const QStringList& storedPaths);

    // Makes the folder at a stored path and every missing one above it.
    bool makeFolder(const QString& storedFolderPath, QString* error);

    // Removes a note folder left with nothing but an empty "Attachments"
    // folder, and the folders above it that are left empty.
    void removeEmptiedFolders(const QString& storedFolderPath);

    // Brings a file or folder (native path) into the folder at a stored path,
    // moving it or copying it, under a free name in which every ":" (the
    // stored-path separator) has become "-". The result carries that name, or
    // the text that says what failed; nothing is lost either way, and a failure
    // leaves the item where it was and nothing of it in the notes folder. A
    // stored copy is synced and verified before a moved source goes.
    FileResult storeAttachment(const QString& sourcePath, const QString& storedFolderPath, bool move);

    // Takes back what storeAttachment did: the item at the stored path goes
    // back to originalPath when it was moved, and is removed when it was a copy.
    bool takeBackAttachment(const QString& storedPath, const QString& originalPath, bool moved, QString* error);

    // Whether an operation of this store removes such an item once what is
    // new is in place, and so whether a Remove step of the operation log may
    // name it: a note file or an attachment (a file, or a folder holding no
    // note, in an "Attachments" folder) in the documents folder, a recovery
    // copy or a temporary in the temporary folder, a write's leftover
    // temporary. Never the notes home, the documents folder, a folder that
    // holds notes, the index file, the operation log or the redo record. The
    // item is taken where its name is: a link in its last part is the link.
    bool removableByOperation(const QString& nativePath) const;

    // The temporary folder (transfer: its "xfer" folder), a real folder inside
    // the notes home: one that was a link is put right (GetTempFolder), and
    // takeNotices() says so.
    QString temporaryFolder(bool transfer);
    // What the store found in the notes home and put right since the last
    // call (a temporary or recovery folder that was a link), each once, for
    // the user.
    QStringList takeNotices();

    // The index file "Quillmar Index.xml" in the notes home folder.
    QString indexFilePath() const;

    // Hands an edit of the index file to the background writer; returns its
    // ticket. The edit runs on the writer's thread, on the file's bytes.
    using IndexEdit = std::function<bool(QByteArray& bytes, QString* error)>;
    quint64 queueIndexEdit(IndexEdit edit);
    // An edit the writer joins with those of its kind that wait beside it
    // (whole-entry edits: one pass over the file for a batch of saves).
    quint64 queueIndexEdit(const JoinableIndexEdit& edit);
    // An operation that began outside a group (GuardedOperation) and ends
    // once the index file holds the edit with this ticket.
    void finishWhenIndexWritten(const QString& operation, quint64 ticket);
    // Blocks until the index file holds every queued edit, or a write failed
    // (false, with the reason); finishes the operations that waited for it.
    // retry: edits a failed write kept are tried again first. Also false,
    // with the message, when the disk failed to record the end of one of
    // them since the last call (the next start checks it).
    bool waitForIndexWrites(bool retry = true, QString* error = nullptr);
    // Operations still waiting for the index file.
    bool hasPendingIndexWrites() const { return !m_waiting.isEmpty(); }
    // The writer of this store's index file, for its signals.
    IndexWriter& indexWriter();
    // Rewrites this store's index file; see writeIndexFile.
    bool writeIndex(const QByteArray& bytes, QString* error, bool copyHeldByCaller = false);

    // Housekeeping on native paths inside the notes home or documents folder
    // (the rebuild's repairs, the recovery offer): an atomic rewrite, the
    // folder and every missing one above it, a rename. Callers word their own
    // messages for the last two.
    bool writeFile(const QString& nativePath, const QByteArray& bytes, QString* error);
    bool makeFolders(const QString& nativeFolderPath);
    bool moveFile(const QString& fromPath, const QString& toPath);
    // Removes a file; the error carries the system's reason.
    bool removeFile(const QString& nativePath, QString* error);
    // Removes an empty folder; false when it is not empty or cannot go.
    bool removeEmptyFolder(const QString& nativeFolderPath);
    // removeEmptiedFolders for a native folder path.
    void removeEmptiedFoldersAt(const QString& nativeFolderPath);

    // The bytes of the note at a stored path; false when it cannot be read.
    bool readNote(const QString& storedPath, QByteArray* bytes, QString* error) const;

    // Replaces the index file at indexPath (a native path) with bytes in one
    // atomic write and reads it back. A copy of the old file is kept while it
    // is replaced; on any failure the old file stays as it was.
    // copyHeldByCaller: the caller already keeps a recovery copy of the file
    // as it was, so another full copy of a large index would only cost time.
    // unrecorded: given, a new index that is in place but whose operation the
    // disk failed to mark finished counts as written, with the message there
    // (the next start finishes the operation); not given, it is a failure.
    bool writeIndexFile(const QString& indexPath,
                        const QByteArray& bytes,
                        QString* error,
                        bool copyHeldByCaller = false,
                        QString* unrecorded = nullptr);
    // The same for a file given as parts written one after another.
    bool writeIndexFile(const QString& indexPath,
                        const QList<QByteArray>& parts,
                        QString* error,
                        bool copyHeldByCaller = false,
                        QString* unrecorded = nullptr);

    // writeIndexFile for a file whose parts come while it is written: the
    // write (given its parts on any one thread, then closed) goes into place
    // with finishIndexFile, with writeIndexFile's copy, log and read-back;
    // dropped unfinished, it leaves the old file as it was.
    std::unique_ptr<StreamedAtomicWrite> beginIndexFile(const QString& indexPath);
    bool finishIndexFile(StreamedAtomicWrite& file, QString* error, QString* unrecorded = nullptr);

private:
    bool replaceIndexFile(const QString& indexPath,
                          const std::function<CheckedWrite(QString* error)>& write,
                          QString* error,
                          bool copyHeldByCaller,
                          QString* unrecorded);

    struct LeftBehind
    {
        QString path;
        int step = -1;
        bool note = false;
        QString copy; // an attachment's copy in its new folder
    };

    struct Waiting
    {
        QString operation;
        quint64 ticket = 0;
    };

    // Marks an operation finished and lets go of its copies: now, or once the
    // index file holds the edit with indexTicket (not 0).
    bool finishOperation(const QString& operation, QString* error, quint64 indexTicket);
    bool resolve(const QString& storedPath, QString* nativePath, QString* error) const;
    bool keepCopy(GuardedOperation& operation,
                  const QString& nativePath,
                  QString* error,
                  OperationLog::Sync absentSync = OperationLog::Sync::Now);
    void indexWritten(quint64 ticket);
    // A direct write of the index file first lets the writer finish.
    void settleWriterFor(const QString& nativePath);

    FileOps& m_ops;
    // Goes last, once every write of the store has ended.
    std::unique_ptr<HomeLock> m_lock;
    QString m_docsPath;
    QString m_homePath;
    RecoveryCopies m_recovery;
    OperationLog m_log;
    QString m_operation;
    QList<LeftBehind> m_leftBehind;
    bool m_grouped = false;
    QString m_resaveRun;
    QList<Waiting> m_waiting;
    QString m_unrecorded;
    bool m_watchingNotes = false;
    QStringList m_changedNotes;
    QStringList m_mended;
    std::unique_ptr<IndexWriter> m_writer;
    // Receives the writer's reports on the GUI thread; goes before the writer.
    std::unique_ptr<QObject> m_receiver;
};

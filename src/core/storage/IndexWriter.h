#pragma once

#include "core/storage/JoinableIndexEdit.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class FileOps;
class QFile;

// Writes the index file on one worker thread, so that a save does not wait
// for a large index to be rewritten. Callers hand it edits, each a function
// from the file's current bytes to its new bytes; edits that arrive while a
// write runs are applied together by the next write, so a burst of saves
// costs one or two writes. Each write is atomic and read back; a batch of
// whole-entry edits changes the file in place instead (InPlaceIndexWrite),
// which a crash cannot leave half done either. Edits carry
// tickets in the order they came; written(ticket) tells the GUI thread that
// the file now holds every edit up to it. A failed write keeps its edits,
// says so once (writeFailed) and tries again with the next edit or wait.
//
// The notes folder's one store owns its one writer, so two writers never
// edit one file at once. Only the GUI thread hands in edits; every step on
// the disk goes through the store's file operations.
class IndexWriter : public QObject
{
    Q_OBJECT

public:
    // Changes bytes in place; false, with the reason, when it cannot.
    using Edit = std::function<bool(QByteArray& bytes, QString* error)>;

    IndexWriter(FileOps& ops, const QString& indexPath);
    // Waits for the write that runs; edits still waiting are dropped (the
    // operation log keeps their saves for the next start).
    ~IndexWriter() override;

    const QString& indexPath() const { return m_path; }

    // Queues an edit and returns its ticket (from 1 up). A writer that
    // failed tries again now, with this edit too.
    quint64 enqueue(Edit edit);
    // Queues a copy of an edit that joins the edits of its kind waiting
    // beside it, so that they are applied together.
    quint64 enqueue(const JoinableIndexEdit& edit);

    // Blocks until no write runs and no edit waits, or the last write failed;
    // then reports like a finished write. retry: edits kept by an earlier
    // failure are written first. False when edits are still waiting (a
    // failure, or a paused writer).
    bool waitForWrites(bool retry = true, QString* error = nullptr);
    // While paused, edits wait and no new write starts (the one that runs
    // ends): a caller that saves many notes at once gets them all into one
    // write, and a test gets the writer's steps after its own.
    void setPaused(bool paused);
    // Edits kept by a failed write are tried again now, without waiting;
    // settled() tells when that is over.
    void retryFailed();

    // The last ticket the file holds.
    quint64 writtenTicket() const;
    // No write runs and no edit waits.
    bool isIdle() const;
    // Edits wait because the last write failed, and none runs.
    bool hasFailed() const;

    static QString failureMessage();

Q_SIGNALS:
    // The index file holds every edit up to ticket.
    void written(quint64 ticket);
    // A write failed, for the reason given; sent once until a write
    // succeeds again. failureMessage() is what the user is told.
    void writeFailed(const QString& reason);
    // No write runs any more: every edit is written, or the last write failed.
    void settled();

private:
    struct Job
    {
        quint64 ticket = 0;
        Edit edit; // or
        std::shared_ptr<const JoinableIndexEdit> joinable;
    };

    quint64 enqueueJob(Job job);
    void run();
    // Holds the worker a moment while more edits of a burst come in.
    void gatherBurst(std::unique_lock<std::mutex>& lock);
    bool writeBatch(const std::deque<Job>& batch, QString* error);
    // The whole file, read into bytes with room to grow.
    static bool readWithRoom(QFile& file, QByteArray* bytes);
    // The batch's edits joined into one, when they are all joinable together.
    static std::unique_ptr<JoinableIndexEdit> joinedWhole(const std::deque<Job>& batch);
    // The file replaced by bytes, atomically, and read back; on a failure
    // keepLastGood keeps base for the next write.
    bool writeWhole(const QByteArray& base,
                    const QByteArray& bytes,
                    QString* error,
                    const std::function<void(const QByteArray&)>& keepLastGood);
    void deliver();

    FileOps& m_ops;
    const QString m_path;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_settled;
    std::deque<Job> m_pending;
    quint64 m_nextTicket = 1;
    quint64 m_written = 0;
    bool m_busy = false;
    bool m_failed = false; // edits wait for a retry
    bool m_lastWriteFailed = false;
    bool m_stop = false;
    bool m_paused = false;
    int m_waiters = 0; // callers of waitForWrites: nothing is gathered then
    QString m_failure;
    // Worker only: the file's bytes before a failed write.
    std::optional<QByteArray> m_lastGood;
    // Worker only: the room in-place updates left in the file (-1: not known).
    qint64 m_slack = -1;
    // Grows with each failure that follows a success (or the start).
    quint64 m_failureRun = 0;
    // GUI thread only: what was last reported.
    quint64 m_reported = 0;
    quint64 m_failureRunTold = 0;
    std::thread m_thread;
};

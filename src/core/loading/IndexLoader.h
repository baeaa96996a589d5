#pragma once

#include "core/index/IndexEntryBuilder.h"
#include "core/loading/IndexLoadReader.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <memory>

class CancelToken;
class DialogSeam;
class IndexCipher;
class IndexLoaderView;
class NoteStore;
class IndexObject;
class IndexRebuildHook;
class IndexWriter;
class LateBatchFiling;

// Loads the index file at start-up and on reload. A worker reads the file once
// into per-status batches; the GUI thread then fills a new index with the Open
// notes in timer-driven steps, installs it and shows the main window. The
// Closed and Other notes are built and filed on a worker, into a copy of the
// installed index that then takes its place (LateBatchFiling), while the
// program is already usable; a timer moves the load bar meanwhile. The Open
// steps only build entries; they are filed in one sorted insert when the
// phase ends, because every insert walks all the entries already there.
// No index write runs while the file is read: the reader maps the file, which
// saves update in place.
// An unusable index file ends in the rebuild question, never in a stuck or
// emptied program. Recovery copies are offered at the end of every load.
class IndexLoader : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        QString indexPath; // empty when the index file could not be named
        QString docsPath;
        // The notes folder's store: its interrupted operations are settled
        // before the load, and its recovery copies offered after it. Null
        // when there is no notes home: neither happens.
        NoteStore* store = nullptr;
        const IndexCipher* cipher = nullptr;
    };

    enum class Outcome
    {
        Loaded,
        RebuildNeeded,
        Canceled,
    };
    Q_ENUM(Outcome)

    IndexLoader(IndexLoaderView& view, DialogSeam& dialogs, IndexRebuildHook& rebuild, QObject* parent = nullptr);
    ~IndexLoader() override;

    // False when a load is already running.
    bool start(const Setup& setup);
    // Stops the running load; whatever was added stays, whole. A later start
    // runs normally.
    void cancel();
    // Joins the worker threads; call before quitting.
    void waitForWorkers();

    bool isLoading() const { return m_running; }
    // Keeps a document for after the load; false when no load runs (open it now).
    bool queueIfLoading(const QString& path);
    std::shared_ptr<IndexObject> index() const { return m_index; }
    // Notes that could not be indexed (an encrypted field that did not open).
    const QStringList& indexErrors() const { return m_indexErrors; }

    static QString rebuildQuestion();
    // Notes added per step of the GUI thread.
    static constexpr int kStepSize = 500;

Q_SIGNALS:
    void openNotesLoaded();
    void finished(IndexLoader::Outcome outcome);

private:
    enum class Phase
    {
        Reading,
        Open,
        Rest,
    };

    void onRead(const IndexLoadReader::Outcome& outcome);
    void step();
    // Builds the entries of the next notes of the status's batch; returns how
    // many. They wait in m_pending until fileBuilt files them all at once, so
    // that a step costs what its notes cost, not a pass over the whole index.
    int addChunk(int status, IndexObject& index, bool* done);
    void fileBuilt(IndexObject& index);
    void showOpenNotes();
    void fileLateNotes();
    // Holds the folder's index writes while the worker reads the file.
    void holdIndexWrites();
    void releaseIndexWrites();
    void finishLoad();
    void askForRebuild();
    void openQueuedDocuments(bool rebuildStarted);
    void offerRecoveryCopies();

    IndexLoaderView& m_view;
    DialogSeam& m_dialogs;
    IndexRebuildHook& m_rebuild;
    Setup m_setup;
    std::shared_ptr<CancelToken> m_token;
    QList<QFuture<IndexLoadReader::Outcome>> m_workers;
    QTimer m_stepTimer;
    QTimer m_progressTimer;
    Phase m_phase = Phase::Reading;
    bool m_running = false;
    bool m_rebuildNeeded = false;
    QString m_problem;
    IndexLoadReader::Outcome m_batches;
    int m_nextInBatch = 0;
    int m_openLoaded = 0;
    IndexWriter* m_heldWriter = nullptr;
    std::unique_ptr<LateBatchFiling> m_late;
    std::shared_ptr<IndexObject> m_building;
    QList<IndexEntryBuilder::Built> m_pending;
    std::shared_ptr<IndexObject> m_index;
    QStringList m_queued;
    QStringList m_indexErrors;
};

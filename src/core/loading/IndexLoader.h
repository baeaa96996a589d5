#pragma once

#include "core/loading/IndexLoadReader.h"
#include "core/loading/LateBatchFiling.h"
#include "core/loading/PendingCalendarSends.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CalendarExchange;
class CancelToken;
class DialogSeam;
class IndexCipher;
class IndexLoaderView;
class NoteStore;
class IndexObject;
class IndexRebuildHook;
class IndexWriter;
class ParsedEntryBuilder;

// Loads the index file at start-up and on reload. A worker cuts the file into
// entries, parses the first few thousand and hands them over at once: the GUI
// thread fills a new index with their Open notes, installs it and shows the
// main window. Once the window shows, the worker parses the rest, building
// each entry as it is parsed and letting its record go (ParsedEntryBuilder),
// so the load holds the index and a few records, never every record beside
// it, nor more of the mapped file than the part it is reading. Then the
// remaining Open notes, the Closed and the Other ones (each status in file
// order, so the arrays end as filing the whole file would leave them) are
// numbered and filed on a worker, into a copy of the installed index that
// then takes its place (LateBatchFiling), and the lists are filled again
// where late Open notes came. A timer moves the load bar meanwhile. A fault
// found in the rest empties the shown index again before the rebuild
// question: no index is left half shown. No index write runs while the file
// is read: the reader maps the file, which saves update in place. Once a load
// has ended, what it freed is handed back to the system (HeapRelease).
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
        // The user's calendars: sends to them that an earlier run left on
        // record are finished after the settling. Null: they wait.
        CalendarExchange* calendar = nullptr;
        // Takes into a note what its calendars changed since an earlier run
        // left its to-dos on their way there (NoteRewrite::calendarTakeIn).
        PendingCalendarSends::TakeIntoNote takeIntoNote;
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
    // Milliseconds from any fixed moment, for the time-left estimate; the
    // monotonic clock unless a test sets its own.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Keeps a document for after the load; false when no load runs (open it now).
    bool queueIfLoading(const QString& path);
    // The index the last load filled, while anyone still holds it: once the
    // load has ended the loader keeps no hold of its own, so that an index a
    // rebuild replaces goes at once.
    std::shared_ptr<IndexObject> index() const { return m_index ? m_index : m_loaded.lock(); }
    // Notes that could not be indexed (an encrypted field that did not open).
    const QStringList& indexErrors() const { return m_indexErrors; }
    // Note records read from the index file that the loader still holds, in
    // its own lists and its workers' (none once a load has ended).
    qsizetype heldRecords() const;

    static QString rebuildQuestion();
    // Entries read before the window shows: a screenful of Open rows and more.
    static constexpr int kFirstEntries = 4000;
    // The longest the worker waits for the window to show them before it goes on.
    static constexpr int kFirstShownWaitMs = 2000;

Q_SIGNALS:
    void openNotesLoaded();
    void finished(IndexLoader::Outcome outcome);

private:
    enum class Phase
    {
        Reading,
        Shown, // the window shows the first Open notes
    };

    // One reading of the file: its worker, and where it leaves its outcome
    // (taken by onRead, so that nothing finished holds the file's records).
    struct Reading
    {
        QFuture<void> worker;
        std::shared_ptr<IndexLoadReader::Outcome> outcome;
    };

    void onFirstRead(IndexLoadReader::FirstEntries first);
    // The index of the first Open notes installed and the window shown.
    void showFirstOpen(std::shared_ptr<IndexObject> index, qsizetype openCount, qsizetype total);
    void onRead(IndexLoadReader::Outcome outcome);
    void fileLateNotes(QList<LateBatchFiling::Batch> late);
    // The bar and the estimate, from the late notes built so far.
    void showLateProgress(int built);
    void clearEstimate();
    void onLateFiled();
    // A caution with the start's findings, one a line; nothing when there are none.
    void tellOfStart(const QString& message, const QStringList& lines);
    // Holds the folder's index writes while the worker reads the file.
    void holdIndexWrites();
    void releaseIndexWrites();
    void finishLoad();
    void afterFollowUps();
    // The loader's hold on the index it filled becomes a look.
    void letGoOfIndex();
    void askForRebuild();
    void openQueuedDocuments(bool rebuildStarted);
    void offerRecoveryCopies();

    IndexLoaderView& m_view;
    DialogSeam& m_dialogs;
    IndexRebuildHook& m_rebuild;
    Setup m_setup;
    std::shared_ptr<CancelToken> m_token;
    QList<Reading> m_workers;
    // Builds the entries after the first ones as the running reading parses them.
    std::shared_ptr<ParsedEntryBuilder> m_parsed;
    QTimer m_progressTimer;
    Phase m_phase = Phase::Reading;
    bool m_running = false;
    bool m_rebuildNeeded = false;
    QString m_problem;
    // The first entries' Closed and Other notes, filed after the rest's Open ones.
    QList<NoteItem> m_firstClosed;
    QList<NoteItem> m_firstOther;
    int m_lateTotal = 0;
    bool m_lateOpen = false; // Open notes come after the window showed
    IndexWriter* m_heldWriter = nullptr;
    std::function<qint64()> m_clock;
    qint64 m_loadStart = 0;
    qint64 m_lateStart = 0;
    QString m_estimate; // the one shown
    std::unique_ptr<LateBatchFiling> m_late;
    std::shared_ptr<IndexObject> m_index; // while loading
    std::weak_ptr<IndexObject> m_loaded;
    QStringList m_queued;
    QStringList m_indexErrors;
};

#pragma once

#include "core/output/PageCollection.h"
#include "core/output/PageFolder.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class CancelToken;
class DialogSeam;
class FileOps;
class NoteCipher;
class ProgressBarWindow;
class QWidget;

// One run of the linked-pages export ("Export to HTML...", "Update Pages").
// The questions come first, on the GUI thread through the dialog seam: the
// folder, whether to replace the pages already there, All or Open. Then a
// worker reads the notes of a copy of the index's paths, builds the pages and
// writes them, while the progress window shows where it is. Cancel stops the
// run until the saving starts; from then on every page is written, and the
// run ends with the folder holding this run's pages alone. Problems are told
// in one notice at the end.
class PageExportJob : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        DialogSeam& dialogs;
        FileOps& ops;
        const NoteCipher& cipher;
        QWidget* mainWindow = nullptr; // the progress window's anchor and parent
    };

    struct Request
    {
        QString docsPath;
        QStringList paths; // the index's stored paths, taken once
        // "All" or "Open": the pages of that scope into folder, unasked.
        // Empty: the folder and the scope are asked.
        QString iPodSyncStatus;
        QString folder;
        // The encrypted notes among paths, and those of them Open: while the
        // notes are unlocked they go out in plain text, and the scope
        // question says how many.
        int encryptedNotes = 0;
        int encryptedOpenNotes = 0;
    };

    struct Outcome
    {
        bool started = false; // not when a question was cancelled
        bool canceled = false;
        QString folder;
        bool openOnly = false;
        int notes = 0; // exported
        int pages = 0;
        int encryptedLeftOut = 0;
        int unreadable = 0;
        PageFolder::Outcome saved;
        QStringList problems; // the notice's lines, in order
    };

    PageExportJob(Services services, QObject* parent = nullptr);
    // Cancels and joins the worker.
    ~PageExportJob() override;

    // Asks what it must and starts the worker; false when nothing was started
    // (finished() follows only a start).
    bool start(const Request& request);
    // Stops before the saving; a no-op once the saving has begun.
    void cancel();
    // The quit's step: stops, between two pages if the saving has begun, and
    // waits for the worker. No notice follows.
    void stopAndWait();

    bool isRunning() const { return m_running; }
    const std::shared_ptr<CancelToken>& cancelToken() const { return m_token; }
    ProgressBarWindow* progressWindow() const;
    const Outcome& outcome() const { return m_outcome; }

    static QString scopeQuestion();
    // What the scope question adds while the notes are unlocked and some are encrypted.
    static QString plainTextExplanation(int encrypted, int encryptedOpen);
    static QString replaceQuestion(const QString& folder);
    static QString lockedMessage(int count);
    static QString unreadableMessage(int count);

Q_SIGNALS:
    // The run is over and its notice, if any, was shown.
    void finished();

private:
    enum class Phase
    {
        Collecting,
        Building,
        Saving,
    };
    struct Worked
    {
        PageCollection::Result collected;
        int notes = 0;
        int pages = 0;
        bool canceled = false;
        PageFolder::Outcome saved;
    };

    bool ask(Request& request);
    void showProgress(const Request& request);
    void onProgress(Phase phase, int value, int maximum);
    void onFinished();
    void end(bool quiet);
    Worked work(const Request& request);
    void post(Phase phase, int value, int maximum);

    Services m_services;
    std::shared_ptr<CancelToken> m_token; // Cancel, until the saving starts
    std::shared_ptr<CancelToken> m_quit; // the quit, also while saving
    QFutureWatcher<Worked> m_watcher;
    QPointer<ProgressBarWindow> m_progress;
    bool m_named = false; // a scope word was given: the messages name the folder
    bool m_running = false;
    Outcome m_outcome;
};

#pragma once

#include "core/output/ExportRun.h"

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <memory>

class CancelProgress;
class CancelToken;
class DialogSeam;
enum class DialogIcon;
class ExportDialogs;
class ExportWindow;
class FileOps;
class NoteCipher;
class QWidget;

// File > Export: the export window and the file or folder chooser run first,
// on the GUI thread; then a worker reads the notes and writes the file or
// files (ExportRun) while a progress window counts the notes and offers
// Cancel, which raises this job's own token. At the end the progress window
// closes and one notice each tells of a failed write and of notes left out.
class ExportJob : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        DialogSeam& dialogs;
        ExportDialogs& windows;
        const NoteCipher& cipher;
        FileOps& ops; // the system's: the files go where the user chose
    };

    struct Setup
    {
        QStringList paths; // the notes, taken once, in the table's order
        QString docsPath;
        QString homePath;
        QString documentsFolder; // where a single RTF file is first offered
        PrintReport::Options report;
        QWidget* mainWindow = nullptr; // the windows' parent and the progress window's anchor
    };

    ExportJob(Services services, Setup setup, QObject* parent = nullptr);
    // Cancels and waits for the worker.
    ~ExportJob() override;

    // Runs the dialogs and starts the worker; false when nothing started
    // (cancelled, or nothing that could be exported), and the job is over.
    bool start();
    bool isRunning() const { return m_running; }
    void cancel();
    // Waits until the worker has ended (the quit's step after cancel).
    void join();

    std::shared_ptr<CancelToken> cancelToken() const { return m_token; }
    CancelProgress* progressWindow() const;
    const ExportRun::Outcome& outcome() const { return m_outcome; }

    static QString progressText(int note, int total);
    static QString lockedMessage(int count);
    static QString unreadableMessage(int count);

Q_SIGNALS:
    // The worker has ended and the notices have been shown.
    void finished();

private:
    struct Shared;

    bool chooseTextTarget(ExportRun::Request& request);
    bool chooseRtfTarget(ExportRun::Request& request);
    void showProgress(int total);
    void applyProgress();
    void workerEnded();
    void notice(const QString& message, DialogIcon icon);

    Services m_services;
    Setup m_setup;
    std::shared_ptr<CancelToken> m_token;
    std::shared_ptr<Shared> m_shared;
    QPointer<CancelProgress> m_progress;
    QFutureWatcher<ExportRun::Outcome> m_watcher;
    ExportRun::Outcome m_outcome;
    bool m_running = false;
};

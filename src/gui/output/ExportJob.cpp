/*
 * Runs one export from the first dialog to the last notice. start() fills a request from the
 * export window and a file or folder chooser, then hands a copy to a worker thread. The worker
 * reports its progress through atomics and a queued call, so the progress window is touched on the
 * GUI thread only. When the worker ends, workerEnded() stores the outcome, closes the window,
 * shows the notices and emits finished(). Cancelling only raises the token; join() is what waits.
 */
#include "gui/output/ExportJob.h"

#include "core/app/DialogSeam.h"
#include "core/output/ExportNoteReader.h"
#include "core/output/RtfFileName.h"
#include "core/security/NoteCipher.h"
#include "core/ui/CancelToken.h"
#include "gui/app/ExportDialogs.h"
#include "gui/output/ExportWindow.h"
#include "gui/ui/dialogs/CancelProgress.h"

#include <QDir>
#include <QtConcurrent>

#include <atomic>

// What the worker and the GUI thread share: the note the worker has reached,
// and whether an update of the progress window is already on its way (so a
// fast run posts one at a time, not one per note).
struct ExportJob::Shared
{
    std::atomic<int> note { 0 };
    std::atomic<int> total { 0 };
    std::atomic<bool> updatePosted { false };
};

ExportJob::ExportJob(Services services, Setup setup, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_setup(std::move(setup))
    , m_token(std::make_shared<CancelToken>())
    , m_shared(std::make_shared<Shared>())
{
    connect(&m_watcher, &QFutureWatcher<ExportRun::Outcome>::finished, this, &ExportJob::workerEnded);
}

ExportJob::~ExportJob()
{
    // The token is raised before the wait, so that the worker is told to stop first. The wait must
    // come before any member goes, because the worker's lambda holds a plain pointer to this job.
    cancel();
    join();
    delete m_progress;
}

CancelProgress* ExportJob::progressWindow() const
{
    return m_progress;
}

QString ExportJob::progressText(int note, int total)
{
    return tr("Exporting note %1 of %2...").arg(note).arg(total);
}

QString ExportJob::lockedMessage(int count)
{
    return tr("%n encrypted note(s) left out: unlock the notes to export them.", nullptr, count);
}

QString ExportJob::unreadableMessage(int count)
{
    return tr("%n note(s) left out: their files could not be read.", nullptr, count);
}

void ExportJob::cancel()
{
    m_token->cancel();
}

void ExportJob::join()
{
    // Blocks without running the event loop, so workerEnded() has not run when the wait returns:
    // isRunning() stays true and outcome() stays unset until the event loop delivers the end.
    if (m_watcher.isRunning()) {
        m_watcher.waitForFinished();
    }
}

bool ExportJob::start()
{
    if (m_setup.paths.isEmpty()) {
        return false;
    }
    ExportWindow window(m_setup.mainWindow);
    if (!m_services.windows.showExportWindow(window) || window.UserCanceled) {
        return false;
    }
    ExportRun::Request request;
    request.kind = window.isRtf() ? ExportRun::Kind::Rtf : window.isTab() ? ExportRun::Kind::Tab : ExportRun::Kind::Csv;
    request.fields = window.Flds;
    request.paths = m_setup.paths;
    request.docsPath = m_setup.docsPath;
    request.homePath = m_setup.homePath;
    request.report = m_setup.report;
    const bool chosen = request.kind == ExportRun::Kind::Rtf ? chooseRtfTarget(request) : chooseTextTarget(request);
    if (!chosen) {
        return false;
    }
    // A single RTF file is written without a progress window. Text exports are counted even for
    // one note; RTF is counted when chooseRtfTarget() set intoFolder, that is for two notes or
    // more.
    const bool counted = !(request.kind == ExportRun::Kind::Rtf && !request.intoFolder);
    if (counted) {
        showProgress(int(request.paths.size()));
    }
    m_running = true;
    // The request is copied and the token and counters are shared, but ops and cipher are plain
    // references: what they refer to must outlive the worker. The watcher was connected in the
    // constructor, so even a run that ends at once is noticed.
    m_watcher.setFuture(QtConcurrent::run(
        [request, &ops = m_services.ops, &cipher = m_services.cipher, token = m_token, shared = m_shared, job = this] {
            return ExportRun::run(request, ops, cipher, *token, [&](int note, int total) {
                shared->note.store(note);
                shared->total.store(total);
                // exchange gives the old value, so only the first report after an update posts a
                // call. If notes 1, 2 and 3 are reported before the GUI thread gets to run, one
                // call is queued and it shows note 3.
                if (!shared->updatePosted.exchange(true)) {
                    // The job outlives the worker (its destructor joins), and a
                    // queued call to a deleted object is dropped.
                    QMetaObject::invokeMethod(job, &ExportJob::applyProgress, Qt::QueuedConnection);
                }
            });
        }));
    return true;
}

bool ExportJob::chooseTextTarget(ExportRun::Request& request)
{
    const bool tab = request.kind == ExportRun::Kind::Tab;
    FileRequest save;
    save.caption = tr("Export Quillmar");
    save.prompt = tr("Please enter a file name");
    save.suggestedName = tab ? QStringLiteral("Quillmar Export.txt") : QStringLiteral("Quillmar Export.csv");
    save.nameFilters = { tab ? tr("Text (*.txt)") : tr("CSV (*.csv)") };
    const std::optional<QString> file = m_services.dialogs.saveFile(save);
    if (!file || file->isEmpty()) {
        return false;
    }
    request.target = *file;
    return true;
}

bool ExportJob::chooseRtfTarget(ExportRun::Request& request)
{
    if (request.paths.size() > 1) {
        FileRequest folder;
        folder.caption = tr("Select a Folder");
        folder.prompt = tr("Select a folder to save your files...");
        folder.acceptCaption = tr("Select");
        const std::optional<QString> chosen = m_services.dialogs.chooseFolder(folder);
        if (!chosen || chosen->isEmpty()) {
            return false;
        }
        request.target = *chosen;
        request.intoFolder = true;
        return true;
    }
    // One note: its name is suggested, so it is read here first.
    const ExportNoteReader::Result read
        = ExportNoteReader::read(m_setup.docsPath, request.paths.first(), m_services.cipher);
    if (read.outcome == ExportNoteReader::Outcome::Locked) {
        notice(lockedMessage(1), DialogIcon::Caution);
        return false;
    }
    if (read.outcome == ExportNoteReader::Outcome::Unreadable) {
        notice(unreadableMessage(1), DialogIcon::Caution);
        return false;
    }
    FileRequest save;
    save.caption = tr("Export Quillmar");
    save.prompt = tr("Please enter a file name");
    save.suggestedName = RtfFileName::suggested(read.note);
    save.directory = m_setup.documentsFolder;
    save.nameFilters = { tr("Rich Text Format (*.rtf)") };
    const std::optional<QString> file = m_services.dialogs.saveFile(save);
    if (!file || file->isEmpty()) {
        return false;
    }
    request.target = *file;
    return true;
}

void ExportJob::showProgress(int total)
{
    m_progress = new CancelProgress(m_token, m_setup.mainWindow);
    m_progress->setMessage(tr("Exporting notes..."));
    m_progress->setMaximum(total);
    m_progress->setValue(0);
    m_progress->show();
}

void ExportJob::applyProgress()
{
    // Cleared before the counters are read: a report that comes in after the reads then posts a
    // new call. Cleared last, it could swallow that report and leave the window a step behind.
    m_shared->updatePosted.store(false);
    const int note = m_shared->note.load();
    const int total = m_shared->total.load();
    // The pointer is null for a single RTF file and clears itself once the window is deleted, so a
    // late queued call does nothing.
    if (m_progress && note > 0) {
        m_progress->setMessage(progressText(note, total));
        m_progress->setValue(note);
    }
}

void ExportJob::workerEnded()
{
    m_outcome = m_watcher.result();
    m_running = false;
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater();
    }
    // The three checks are independent: a run with a write error, two locked notes and one
    // unreadable note shows three notices, and finished() follows the last.
    if (!m_outcome.error.isEmpty()) {
        notice(m_outcome.error, DialogIcon::Stop);
    }
    if (m_outcome.locked > 0) {
        notice(lockedMessage(m_outcome.locked), DialogIcon::Caution);
    }
    if (m_outcome.unreadable > 0) {
        notice(unreadableMessage(m_outcome.unreadable), DialogIcon::Caution);
    }
    Q_EMIT finished();
}

void ExportJob::notice(const QString& message, DialogIcon icon)
{
    NoticeRequest request;
    request.message = message;
    request.icon = icon;
    m_services.dialogs.showNotice(request);
}

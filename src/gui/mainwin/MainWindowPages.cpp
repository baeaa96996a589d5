/*
 * Turns two menu commands into runs of a single PageExportJob. A command passes through answers(),
 * then run(), then its own action, which settles the scope and the starting folder, and both
 * actions meet in startJob(). That method copies what the job needs out of the index and the
 * application into a request. The job object is made at the first run and used again for later
 * ones.
 */
#include "gui/mainwin/MainWindowPages.h"

#include "core/app/DialogSeam.h"
#include "core/index/IndexObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/output/PageExportJob.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

MainWindowPages::MainWindowPages(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

MainWindowPages::~MainWindowPages() = default;

bool MainWindowPages::handles(MenuCommand command) const
{
    return command == MenuCommand::IndexExporttoHTML || command == MenuCommand::FileUpdateiPod;
}

bool MainWindowPages::pagesFolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool MainWindowPages::isRunning() const
{
    // The job outlives its run, so having one does not mean that it is working.
    return m_job && m_job->isRunning();
}

bool MainWindowPages::answers(MenuCommand command) const
{
    if (!handles(command) || isRunning() || !m_window.shownIndex()) {
        return false;
    }
    // A loading index rules out the update, which asks no question about it; the export stays
    // available and warns in its action instead.
    if (command == MenuCommand::FileUpdateiPod) {
        return pagesFolderExists(m_app.DefaultiPodPath) && !m_window.state().isIndexLoading;
    }
    return true;
}

bool MainWindowPages::run(MenuCommand command)
{
    // The conditions are tested again here because they may have changed since the menu item was
    // enabled.
    if (!answers(command)) {
        return false;
    }
    if (command == MenuCommand::IndexExporttoHTML) {
        _IndexExporttoHTML_Action();
    } else {
        _FileUpdateiPod_Action();
    }
    return true;
}

void MainWindowPages::_IndexExporttoHTML_Action()
{
    if (m_window.state().isIndexLoading) {
        QApplication::beep();
        ChoiceRequest question;
        question.icon = DialogIcon::Caution;
        question.message = tr("The index is still loading.  Do you want to continue?");
        question.explanation = tr("If you do the index you export will be incomplete.  Either wait for the index to "
                                  "finish loading or cancel and try again later.");
        question.buttons = { { Answer::Continue, tr("Continue") }, { Answer::Cancel, tr("Cancel") } };
        question.cancelButton = Answer::Cancel;
        // Anything but Continue gives up before a job is made or a folder is looked for.
        if (m_app.dialogs().choose(question) != Answer::Continue) {
            return;
        }
    }
    // The preferences' folder is only a starting point here, with the documents folder in its
    // place when it does not exist.
    const QString start = pagesFolderExists(m_app.DefaultiPodPath)
        ? m_app.DefaultiPodPath
        : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    startJob(QString(), start);
}

void MainWindowPages::_FileUpdateiPod_Action()
{
    if (!pagesFolderExists(m_app.DefaultiPodPath)) {
        return;
    }
    // Only "Open" limits the pages to the open notes; no scope set asks as Export to HTML does.
    const QString option = m_app.DefaultiPodSyncOption;
    // An option of "open" becomes "Open", "Closed" becomes "All", and an empty one stays empty.
    const QString scope = option.isEmpty()                                ? QString()
        : option.compare(QLatin1String("Open"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Open")
                                                                          : QStringLiteral("All");
    startJob(scope, m_app.DefaultiPodPath);
}

bool MainWindowPages::startJob(const QString& iPodSyncStatus, const QString& folder)
{
    const IndexObject* index = m_window.shownIndex();
    if (!index || isRunning()) {
        return false;
    }
    // The services are handed over once, at the first run; what varies from run to run belongs in
    // the request.
    if (!m_job) {
        m_job = std::make_unique<PageExportJob>(
            PageExportJob::Services { m_app.dialogs(), m_app.fileOps(), m_app.noteCipher(), &m_window });
    }
    PageExportJob::Request request;
    request.docsPath = m_app.QuillmarDocsPath;
    // Taken once: the index may change while the worker reads.
    request.paths = index->pathsList();
    request.iPodSyncStatus = iPodSyncStatus;
    request.folder = folder;
    // Encrypted entries are counted in full and again by Status 0. Three encrypted entries with
    // Status 0, 0 and 2 give encryptedNotes 3 and encryptedOpenNotes 2.
    for (const dObjectPtr& entry : index->dList()) {
        if (entry->isEncrypted()) {
            ++request.encryptedNotes;
            request.encryptedOpenNotes += entry->Status == 0 ? 1 : 0;
        }
    }
    return m_job->start(request);
}

void MainWindowPages::stopForQuit()
{
    if (m_job) {
        m_job->stopAndWait();
    }
}

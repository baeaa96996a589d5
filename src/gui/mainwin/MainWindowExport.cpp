/*
 * Gathers the selected paths, the app's folders and the default font into a setup, and keeps the
 * job made from it until the next export replaces it.
 */
#include "gui/mainwin/MainWindowExport.h"

#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/output/ExportJob.h"

#include <QLocale>

MainWindowExport::MainWindowExport(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

// Defined here because the unique_ptr needs the complete ExportJob to delete it.
MainWindowExport::~MainWindowExport() = default;

bool MainWindowExport::isBusy() const
{
    // start() can show dialogs, and the menu may ask again meanwhile; without m_starting a second
    // command could replace the job inside its own start().
    return m_starting || (m_job && m_job->isRunning());
}

bool MainWindowExport::answers(MenuCommand command) const
{
    // Answered while it can act: some selected row names a note.
    return handles(command) && !isBusy() && !m_window.bulk().selectedPaths().isEmpty();
}

bool MainWindowExport::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    _FileExport_Action();
    return true;
}

void MainWindowExport::_FileExport_Action()
{
    ExportJob::Setup setup;
    setup.paths = m_window.bulk().selectedPaths();
    setup.docsPath = m_app.QuillmarDocsPath;
    setup.homePath = m_app.QuillmarFolderPath;
    setup.documentsFolder = m_app.prefsLocations.documentsFolder;
    setup.report.font = m_app.DefaultNoteFont;
    // A stored size of 0 becomes 12, while 14 stays 14.
    setup.report.size = m_app.DefaultNoteFontSize > 0 ? m_app.DefaultNoteFontSize : 12;
    setup.report.locale = QLocale::system();
    setup.mainWindow = &m_window;
    const ExportJob::Services services { m_app.dialogs(), m_app.exportDialogs(), m_app.noteCipher(), m_app.fileOps() };
    // This destroys the previous job, so come here through run(), which has checked isBusy().
    m_job = std::make_unique<ExportJob>(services, std::move(setup));
    m_starting = true;
    m_job->start();
    m_starting = false;
}

void MainWindowExport::stopForQuit()
{
    if (m_job) {
        m_job->cancel();
        m_job->join();
    }
}

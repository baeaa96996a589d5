/*
 * Collects the paths of the matching notes from the loaded index, hands them to the bulk runner
 * with one fixed rename, and mirrors the job's progress in the main window's shared progress
 * window. The caller fills the four name fields before Run, which reads them once. The job's
 * outcome callback and the destructor both end in endProgress, which gives the window back hidden
 * and with its earlier modality.
 */
#include "gui/mainwin/GlobalChangeThread.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/RenameTargets.h"
#include "core/index/IndexObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

GlobalChangeThread::GlobalChangeThread(MainWindowBulk& bulk, MainWindow& window, App& app)
    : m_bulk(bulk)
    , m_window(window)
    , m_app(app)
{
}

GlobalChangeThread::~GlobalChangeThread()
{
    // The progress window belongs to the main window and would otherwise stay up, still modal,
    // after this object is gone.
    endProgress();
}

bool GlobalChangeThread::Run()
{
    bool allTitles = false;
    if (oldTitle.compare(RenameTargets::allTitlesEntry(), Qt::CaseInsensitive) == 0) {
        oldTitle.clear();
        allTitles = true;
    }
    const IndexObject* index = m_window.loading().thisIndex();
    // Without a loaded index the list is empty, so that case ends in the same notice as no match.
    const QStringList paths = index ? RenameTargets::paths(*index, oldCat, oldTitle, allTitles) : QStringList();
    if (paths.isEmpty()) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = RenameTargets::noMatchMessage(oldCat, oldTitle);
        notice.icon = DialogIcon::Stop;
        m_app.dialogs().showNotice(notice);
        return false;
    }
    BulkJob* job = m_bulk.startJob(
        paths,
        [change = NoteEdit::Rename { newCat, newTitle, allTitles }](const QString&) { return change; },
        [this](const BulkJob::Outcome&) { endProgress(); });
    if (!job) {
        return false;
    }
    showProgress(int(paths.size()));
    if (m_progress) {
        m_progress->setCancelToken(job->cancelToken());
    }
    connect(job, &BulkJob::progress, this, [this](int position, int total) {
        if (m_progress) {
            m_progress->MessageText()->setText(tr("Converting %1 out of %2").arg(position).arg(total));
            m_progress->ProgressBar()->setValue(position);
        }
    });
    return true;
}

void GlobalChangeThread::showProgress(int total)
{
    m_progress = m_window.CurrentProgressBarWindow;
    if (!m_progress) {
        m_progress = new ProgressBarWindow(&m_window, &m_window);
        m_window.CurrentProgressBarWindow = m_progress;
    }
    // Nothing else in the main window may change the notes meanwhile.
    m_modalityBefore = m_progress->windowModality();
    // Qt applies a modality change only to a hidden window, so this comes before show(), and
    // endProgress hides before it restores.
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->SubMessageText()->clear();
    m_progress->MessageText()->setText(tr("Beginning conversion..."));
    // With 10 paths the range is 0 to 10, and position 3 sets the bar to 3.
    m_progress->ProgressBar()->setRange(0, total);
    m_progress->ProgressBar()->setValue(0);
    m_progress->show();
}

void GlobalChangeThread::endProgress()
{
    // Null before a run shows progress and after one has ended, so a repeated call does nothing.
    if (!m_progress) {
        return;
    }
    m_progress->MessageText()->clear();
    m_progress->ProgressBar()->setValue(0);
    m_progress->hide();
    m_progress->setCancelToken(nullptr);
    m_progress->setWindowModality(m_modalityBefore);
    m_progress = nullptr;
}

/*
 * Starts a bulk job that applies one and the same status change to the listed paths, then opens a
 * progress window tied to that job. Position reports move the bar, and the job's outcome closes
 * the window. The destructor closes a window that is still there.
 */
#include "gui/mainwin/ChangeStatusThread.h"

#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBulk.h"
#include "gui/ui/dialogs/CancelProgress.h"

ChangeStatusThread::ChangeStatusThread(MainWindowBulk& bulk, MainWindow& window)
    : m_bulk(bulk)
    , m_window(window)
{
}

ChangeStatusThread::~ChangeStatusThread()
{
    if (m_progress) {
        m_progress->close();
        m_progress->deleteLater();
    }
}

QString ChangeStatusThread::progressMessage(const QString& word)
{
    return tr("Changing status to %1...").arg(word);
}

bool ChangeStatusThread::Run()
{
    BulkJob* job = m_bulk.startJob(
        pathList,
        [change = NoteEdit::SetStatus { item }](const QString&) { return change; },
        [this](const BulkJob::Outcome&) {
            if (m_progress) {
                m_progress->close();
            }
        });
    if (!job) {
        return false;
    }
    // The window takes the job's cancel token, so it comes after the job; both callbacks therefore
    // check the pointer first.
    m_progress = new CancelProgress(job->cancelToken(), &m_window, &m_window);
    m_progress->setMaximum(int(pathList.size()));
    m_progress->setValue(0);
    m_progress->setMessage(progressMessage(item));
    m_progress->show();
    connect(job, &BulkJob::progress, this, [this](int position, int) {
        if (m_progress) {
            m_progress->setValue(position);
        }
    });
    return true;
}

#include "gui/mainwin/CryptionThread.h"

#include "core/index/IndexObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

CryptionThread::CryptionThread(MainWindow& window, App& app, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_app(app)
{
}

bool CryptionThread::Run()
{
    if (m_running) {
        return false;
    }
    m_running = true;
    const bool unlocked = m_window.state().isUnlocked;
    showProgress(unlocked);
    // A zero timer: the window is drawn before the work starts.
    QTimer::singleShot(0, this, [this, unlocked] { step(unlocked); });
    return true;
}

void CryptionThread::step(bool unlocked)
{
    QString error;
    bool ok = true;
    IndexObject* index = m_window.listedIndex();
    if (index) {
        ok = index->ToggleCryption(unlocked ? IndexObject::ShowEncrypted : IndexObject::HideEncrypted, &error);
    }
    m_window.loading().PopulateInitialState();
    hideProgress();
    m_running = false;
    if (!ok) {
        NoticeRequest notice;
        notice.message = error;
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
    }
    Q_EMIT finished();
}

void CryptionThread::showProgress(bool unlocked)
{
    ProgressBarWindow* progress = m_window.CurrentProgressBarWindow;
    // Another job's progress (a rebuild) stays as it is.
    if (!progress || progress->isVisible()) {
        return;
    }
    progress->Reset();
    progress->setCancelToken(nullptr);
    progress->MessageText()->setText(unlocked ? showingMessage() : hidingMessage());
    progress->ProgressBar()->setRange(0, 0);
    // Unlocking from a note window in front leaves that window alone; locking
    // always shows the window over the main window.
    const QWidget* front = m_app.GetFrontWindow();
    if (unlocked && front && front != &m_window) {
        return;
    }
    m_wasActive = QApplication::activeWindow();
    m_oldModality = progress->windowModality();
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
    m_progressShown = true;
}

void CryptionThread::hideProgress()
{
    ProgressBarWindow* progress = m_window.CurrentProgressBarWindow;
    if (!progress || !m_progressShown) {
        return;
    }
    progress->Reset();
    progress->setWindowModality(m_oldModality);
    m_progressShown = false;
    // The window the user worked in gets the keyboard back.
    if (m_wasActive && m_wasActive->isVisible()) {
        m_wasActive->activateWindow();
    }
    m_wasActive = nullptr;
}

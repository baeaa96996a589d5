/*
 * Lays out the update dialog and handles its closing; the texts, the bar and the choice of visible
 * buttons are driven from outside by UpdateCheck. Either button ends in done(), through reject()
 * or accept(), as do Escape and the title bar's close box. There the holder is told before the
 * dialog is deleted.
 */
#include "gui/help/CheckForUpdateWindow.h"

#include "platform/desktop/DesktopServices.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CheckForUpdateWindow::CheckForUpdateWindow(DesktopServices& desktop,
                                           const QUrl& downloadPage,
                                           QWidget* splash,
                                           QWidget* mainWindow)
    : QDialog(mainWindow)
    , m_desktop(desktop)
    , m_downloadPage(downloadPage)
{
    setObjectName(QStringLiteral("CheckForUpdateWindow"));
    setWindowTitle(tr("Check for Update"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setFixedSize(designSize());

    m_msgText = new QLabel(this);
    m_msgText->setObjectName(QStringLiteral("MsgText"));
    m_msgText->setGeometry(20, 16, 313, 71);
    m_msgText->setAlignment(Qt::AlignCenter);
    m_msgText->setWordWrap(true);
    // What the version page says is shown as it is, never read as markup.
    m_msgText->setTextFormat(Qt::PlainText);

    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("pBar"));
    m_pBar->setGeometry(48, 98, 256, 20);
    // UpdateCheck sets the maximum to 0 while it probes, which turns the bar into a busy
    // indicator.
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setTextVisible(false);

    m_cancelBtn = new QPushButton(tr("Not Now"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setGeometry(136, 130, 80, 24);
    m_cancelBtn->setAutoDefault(false);
    connect(m_cancelBtn, &QPushButton::clicked, this, &CheckForUpdateWindow::CancelBtn_Action);

    m_getItBtn = new QPushButton(tr("Get It"), this);
    m_getItBtn->setObjectName(QStringLiteral("GetItBtn"));
    m_getItBtn->setGeometry(253, 130, 80, 24);
    m_getItBtn->setDefault(true);
    // Stays hidden until UpdateCheck::report() finds a newer version.
    m_getItBtn->hide();
    connect(m_getItBtn, &QPushButton::clicked, this, &CheckForUpdateWindow::GetItBtn_Action);

    Event_Open(splash);
}

// The splash may be null or already hidden. It is only hidden here, not closed, so its owner keeps
// it.
void CheckForUpdateWindow::Event_Open(QWidget* splash)
{
    if (splash && splash->isVisible()) {
        splash->hide();
    }
}

void CheckForUpdateWindow::CancelBtn_Action()
{
    reject();
}

void CheckForUpdateWindow::GetItBtn_Action()
{
    // No error text is asked for, and the window closes whether or not the browser started.
    m_desktop.openUrl(m_downloadPage, nullptr);
    accept();
}

void CheckForUpdateWindow::done(int result)
{
    // The flag keeps dismissed() to one emission even if done() runs again. It goes out before
    // QDialog::done(), which schedules the deletion under WA_DeleteOnClose, so the holder drops
    // its pointer while the window still exists.
    if (!m_dismissed) {
        m_dismissed = true;
        Q_EMIT dismissed();
    }
    QDialog::done(result);
}

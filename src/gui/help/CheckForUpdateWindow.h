#pragma once

#include <QDialog>
#include <QPointer>
#include <QUrl>

class DesktopServices;
class QLabel;
class QProgressBar;
class QPushButton;

// "Check for Update": the small window the update check reports in, modal to
// the main window alone. "Get It" opens the download page through the
// desktop services; every way of closing it says so by dismissed(), so its
// holder lets go of it at once.
class CheckForUpdateWindow : public QDialog
{
    Q_OBJECT

public:
    // splash: the start-up splash, hidden when the window opens over it.
    CheckForUpdateWindow(DesktopServices& desktop, const QUrl& downloadPage, QWidget* splash, QWidget* mainWindow);

    static constexpr QSize designSize() { return { 353, 178 }; }

    QLabel* MsgText() const { return m_msgText; }
    QProgressBar* pBar() const { return m_pBar; }
    QPushButton* CancelBtn() const { return m_cancelBtn; }
    QPushButton* GetItBtn() const { return m_getItBtn; }

    void done(int result) override;

Q_SIGNALS:
    void dismissed();

private:
    void Event_Open(QWidget* splash);
    void CancelBtn_Action();
    void GetItBtn_Action();

    DesktopServices& m_desktop;
    QUrl m_downloadPage;
    QLabel* m_msgText = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_getItBtn = nullptr;
    bool m_dismissed = false;
};

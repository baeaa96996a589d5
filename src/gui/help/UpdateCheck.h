#pragma once

#include "core/help/VersionPage.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class CheckForUpdateWindow;
class DesktopServices;
class DialogSeam;
class QAbstractSocket;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// Help > "Check for Update..." and the silent check at start-up, all on the
// GUI thread and never waiting: a connection probe to the update address's
// host, then a GET of <address>/version.html read by VersionPage. A shown
// check reports every step in the update window (updateWin); a silent one
// opens a window only for a newer version. Nothing fetched is saved or run.
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    // address: the build's update address; empty for a build without one.
    // mainWindow: what the update window is modal to. splash: the start-up
    // splash, hidden when an update window opens over it.
    UpdateCheck(const QUrl& address,
                DesktopServices& desktop,
                DialogSeam& dialogs,
                QWidget* mainWindow,
                std::function<QWidget*()> splash,
                QObject* parent = nullptr);
    ~UpdateCheck() override;

    // The build's own address (QUILLMAR_UPDATE_URL).
    static QUrl buildAddress();
    static QString noAddressText();
    static QUrl versionPage(const QUrl& address);
    static QUrl downloadPage(const QUrl& address);

    // For tests: the probe's and the fetch's time limits, and the probe's socket.
    void setProbeTimeout(int milliseconds) { m_probeTimeout = milliseconds; }
    void setFetchTimeout(int milliseconds) { m_fetchTimeout = milliseconds; }
    void setSocketFactory(std::function<QAbstractSocket*()> factory) { m_makeSocket = std::move(factory); }

    // shown: the menu command's check, with its window from the start;
    // otherwise the silent check.
    void InitiateTCPConnection(bool shown);

    // The open update window, if any.
    QPointer<CheckForUpdateWindow> updateWin;

Q_SIGNALS:
    // A check has ended, with its outcome (the probe's failure is an Error).
    void finished(VersionPage::Kind kind);

private:
    void TCPSock_Connected(QAbstractSocket* socket);
    void TCPSockTimer_Action(QAbstractSocket* socket);
    void startFetch();
    void HTTPSockThread_Run(QNetworkReply* reply);
    void report(const VersionPage::Outcome& outcome);
    CheckForUpdateWindow* makeWindow();
    void setWindow(CheckForUpdateWindow* window);

    QUrl m_address;
    DesktopServices& m_desktop;
    DialogSeam& m_dialogs;
    QPointer<QWidget> m_mainWindow;
    std::function<QWidget*()> m_splash;
    std::function<QAbstractSocket*()> m_makeSocket;
    QNetworkAccessManager* m_network = nullptr;
    int m_probeTimeout = 30000;
    int m_fetchTimeout = 60000;
};

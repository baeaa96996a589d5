/*
 * Checks for a newer version in two stages: a bare TCP connection to the host under a time limit,
 * then a fetch of the version page. InitiateTCPConnection() starts the probe; success leads
 * through startFetch() and HTTPSockThread_Run() to report(), failure ends in
 * TCPSockTimer_Action(). Both ends emit finished(). updateWin is the window on show, if there is
 * one: it is null in a quiet check and after the user closes the window, so the stages test it
 * before touching it. The work goes on without a window, and report() makes one if there is a
 * newer version.
 */
#include "gui/help/UpdateCheck.h"

#include "core/app/BuildInfo.h"
#include "core/app/DialogSeam.h"
#include "gui/help/CheckForUpdateWindow.h"

#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>

UpdateCheck::UpdateCheck(const QUrl& address,
                         DesktopServices& desktop,
                         DialogSeam& dialogs,
                         QWidget* mainWindow,
                         std::function<QWidget*()> splash,
                         QObject* parent)
    : QObject(parent)
    , m_address(address)
    , m_desktop(desktop)
    , m_dialogs(dialogs)
    , m_mainWindow(mainWindow)
    , m_splash(std::move(splash))
    , m_makeSocket([] { return new QTcpSocket(); })
{
}

UpdateCheck::~UpdateCheck() = default;

QUrl UpdateCheck::buildAddress()
{
    return QUrl(QStringLiteral(QUILLMAR_UPDATE_URL));
}

QString UpdateCheck::noAddressText()
{
    return tr("This copy of Quillmar was built without an update address, so it cannot check for updates.");
}

namespace {

// Trailing slashes are dropped so that exactly one stands before the page: "/app//" becomes
// "/app/version.html", and an empty path becomes "/version.html".
QUrl pageUnder(const QUrl& address, const QString& page)
{
    QUrl url = address;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    url.setPath(path + QLatin1Char('/') + page);
    return url;
}

} // namespace

QUrl UpdateCheck::versionPage(const QUrl& address)
{
    return pageUnder(address, QStringLiteral("version.html"));
}

QUrl UpdateCheck::downloadPage(const QUrl& address)
{
    return pageUnder(address, QStringLiteral("download_index.html"));
}

void UpdateCheck::InitiateTCPConnection(bool shown)
{
    if (m_address.isEmpty() || !m_address.isValid() || m_address.host().isEmpty()) {
        // Without an address there is nothing to ask: no socket, no request.
        if (shown) {
            NoticeRequest notice;
            notice.message = noAddressText();
            notice.icon = DialogIcon::Note;
            m_dialogs.showNotice(notice);
        }
        return;
    }
    if (shown) {
        CheckForUpdateWindow* window = makeWindow();
        window->MsgText()->setText(tr("Checking for internet connection..."));
        // A range of 0 to 0 makes the bar show activity without a share done.
        window->pBar()->setMaximum(0);
        window->show();
    }
    // A fresh socket and time limit for every probe, so checks never share one.
    QAbstractSocket* socket = m_makeSocket();
    // The check takes ownership of the socket, and the socket owns the timer. That is how
    // endProbe() finds the timer, and why deleting the socket is enough to remove both.
    socket->setParent(this);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    timer->setInterval(m_probeTimeout);
    connect(timer, &QTimer::timeout, this, [this, socket] { TCPSockTimer_Action(socket); });
    connect(socket, &QAbstractSocket::connected, this, [this, socket] { TCPSock_Connected(socket); });
    // A refused connection or an unknown host is known at once; waiting out
    // the time limit would only keep the user looking at a busy bar.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] {
        // An error after the connection stands is no failure to connect, so it is passed over.
        if (socket->state() != QAbstractSocket::ConnectedState) {
            TCPSockTimer_Action(socket);
        }
    });
    timer->start();
    const bool secure = m_address.scheme() == QLatin1String("https");
    // A port given in the address wins; otherwise it is 443 for https and 80 for the rest.
    socket->connectToHost(m_address.host(), quint16(m_address.port(secure ? 443 : 80)));
}

namespace {

// Ends a probe: its socket closes and goes, with its time limit.
void endProbe(QAbstractSocket* socket, QObject* check)
{
    // The order matters. The timer and the socket are cut off from the check before abort(), whose
    // own signals could otherwise report a second result for the same probe. The socket goes by
    // deleteLater() because this runs inside one of its signals or its timer's.
    if (auto* timer = socket->findChild<QTimer*>()) {
        timer->stop();
        timer->disconnect(check);
    }
    socket->disconnect(check);
    socket->abort();
    socket->deleteLater();
}

} // namespace

void UpdateCheck::TCPSock_Connected(QAbstractSocket* socket)
{
    // The probe has done its work; it carries no data.
    endProbe(socket, this);
    if (updateWin) {
        updateWin->MsgText()->setText(tr("Internet connection established, connecting to %1...").arg(m_address.host()));
    }
    startFetch();
}

// Serves both the time limit and an early connection error; endProbe() makes sure only the first
// of them gets here.
void UpdateCheck::TCPSockTimer_Action(QAbstractSocket* socket)
{
    endProbe(socket, this);
    if (updateWin) {
        updateWin->pBar()->hide();
        updateWin->MsgText()->setText(tr("An internet connection could not be established.  Please confirm you "
                                         "have an internet connection and try again."));
    }
    Q_EMIT finished(VersionPage::Kind::Error);
}

void UpdateCheck::startFetch()
{
    // Made at the first fetch and kept for later checks.
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
    }
    QNetworkRequest request(versionPage(m_address));
    request.setTransferTimeout(m_fetchTimeout);
    // Never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > VersionPage::maximumBytes()) {
            // Marked before abort(), because abort() raises finished() at once and
            // HTTPSockThread_Run() reads the mark there.
            reply->setProperty("quillmarTooLong", true);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { HTTPSockThread_Run(reply); });
}

void UpdateCheck::HTTPSockThread_Run(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError || reply->property("quillmarTooLong").toBool()) {
        report(VersionPage::failure());
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // One byte past the limit is read, so that a body that is too long can be told from one that
    // just fits.
    const QByteArray body = reply->read(VersionPage::maximumBytes() + 1);
    report(VersionPage::read(
        body,
        status,
        VersionPage::versionNumber(QUILLMAR_VERSION_MAJOR, QUILLMAR_VERSION_MINOR, QUILLMAR_VERSION_PATCH)));
}

// An open window is given any outcome. Without one, only a newer version brings up a window; a
// failure or an up-to-date answer then goes out through finished() alone.
void UpdateCheck::report(const VersionPage::Outcome& outcome)
{
    if (updateWin || outcome.newer()) {
        CheckForUpdateWindow* window = updateWin ? updateWin.data() : makeWindow();
        window->MsgText()->setText(outcome.message);
        window->pBar()->hide();
        window->GetItBtn()->setVisible(outcome.newer());
        window->CancelBtn()->show();
        window->pBar()->setValue(0);
        // With nothing to get, the one button left only confirms. For a newer version it keeps
        // "Not Now" beside "Get It".
        if (!outcome.newer()) {
            window->CancelBtn()->setText(tr("OK"));
        }
        if (!window->isVisible()) {
            window->show();
        }
    }
    Q_EMIT finished(outcome.kind);
}

CheckForUpdateWindow* UpdateCheck::makeWindow()
{
    // The splash is asked for when the window is made, not remembered from the start, since it may
    // have gone by then. An empty function counts as no splash.
    auto* window
        = new CheckForUpdateWindow(m_desktop, downloadPage(m_address), m_splash ? m_splash() : nullptr, m_mainWindow);
    setWindow(window);
    return window;
}

void UpdateCheck::setWindow(CheckForUpdateWindow* window)
{
    updateWin = window;
    connect(window, &CheckForUpdateWindow::dismissed, this, [this, window] {
        // A second check may have put another window in place; the older one's dismissal must not
        // clear that pointer.
        if (updateWin == window) {
            updateWin = nullptr;
        }
    });
}

#include "gui/help/CheckForUpdateWindow.h"
#include "gui/help/UpdateCheck.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/ScriptedDialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A web server on 127.0.0.1 that answers every request with one reply, or
// never answers at all.
class VersionServer : public QObject
{
public:
    explicit VersionServer(int status, const QByteArray& body, bool answers = true)
        : m_status(status)
        , m_body(body)
        , m_answers(answers)
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    if (m_answers && m_request.contains("\r\n\r\n")) {
                        ++requests;
                        socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                                      + " Whatever\r\nContent-Type: "
                                        "text/html\r\nContent-Length: "
                                      + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                        socket->disconnectFromHost();
                    }
                });
            }
        });
    }
    QUrl address() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }
    int requests = 0;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    bool m_answers;
    QByteArray m_request;
};

// A socket that never gets anywhere.
class StuckSocket : public QTcpSocket
{
public:
    void connectToHost(const QString&, quint16, OpenMode, NetworkLayerProtocol) override { }
};

struct Fixture
{
    FakeDesktopServices desktop;
    ScriptedDialogs dialogs;
    QWidget main;
    QWidget splash;
    int sockets = 0;

    std::unique_ptr<UpdateCheck> check(const QUrl& address)
    {
        auto check = std::make_unique<UpdateCheck>(address, desktop, dialogs, &main, [this] { return &splash; });
        check->setSocketFactory([this]() -> QAbstractSocket* {
            ++sockets;
            return new QTcpSocket();
        });
        return check;
    }
};

VersionPage::Kind runToEnd(UpdateCheck& check, bool shown, int waitMs = 10000)
{
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.InitiateTCPConnection(shown);
    if (!finished.wait(waitMs)) {
        return VersionPage::Kind(-1);
    }
    return finished.first().first().value<VersionPage::Kind>();
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replies_data();
    void replies();
    void noteIsPlainText();
    void serverThatNeverAnswers();
    void noListenerIsReportedAtOnce();
    void socketThatNeverConnects();
    void silentCheckShowsOnlyNewer();
    void emptyAddressGivesTheNotice();
    void getItOpensTheDownloadPage();
    void everyCloseClearsUpdateWin();
};

void TestUpdateCheck::replies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("getIt");
    QTest::addColumn<QString>("cancelCaption");

    const QString problem = VersionPage::problemText();
    QTest::newRow("newer") << 200 << QByteArray("Quillmar\n<p>201</p>\n\n<p>Better help.</p>\n")
                           << int(VersionPage::Kind::Newer) << "There is a new version available. Better help." << true
                           << "Not Now";
    QTest::newRow("current") << 200 << QByteArray("Quillmar\n200\n\nnote\n") << int(VersionPage::Kind::Current)
                             << "You have the most current version." << false << "OK";
    QTest::newRow("404 not found page") << 200 << QByteArray("404 not found\n300\n\nnote\n")
                                        << int(VersionPage::Kind::Error) << problem << false << "OK";
    QTest::newRow("status 500") << 500 << QByteArray("v\n300\n\nnote\n") << int(VersionPage::Kind::Error) << problem
                                << false << "OK";
    QTest::newRow("dotted version") << 200 << QByteArray("v\n2.1.3\n\nnote\n") << int(VersionPage::Kind::Error)
                                    << problem << false << "OK";
    QTest::newRow("three lines") << 200 << QByteArray("v\n300\nx") << int(VersionPage::Kind::Error) << problem << false
                                 << "OK";
    QTest::newRow("1 MB") << 200 << (QByteArray("v\n300\n\nnote\n") + QByteArray(1024 * 1024, 'x'))
                          << int(VersionPage::Kind::Error) << problem << false << "OK";
}

void TestUpdateCheck::replies()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(bool, getIt);
    QFETCH(QString, cancelCaption);
    VersionServer server(status, body);
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(server.address());
    QCOMPARE(int(runToEnd(*check, true)), kind);
    QVERIFY(check->updateWin);
    QCOMPARE(check->updateWin->MsgText()->text(), message);
    QCOMPARE(check->updateWin->GetItBtn()->isVisibleTo(check->updateWin), getIt);
    QCOMPARE(check->updateWin->CancelBtn()->text(), cancelCaption);
    QVERIFY(check->updateWin->pBar()->isHidden());
    QCOMPARE(check->updateWin->size(), CheckForUpdateWindow::designSize());
    QCOMPARE(server.requests, 1);
    QCOMPARE(f.sockets, 1);
}

void TestUpdateCheck::noteIsPlainText()
{
    VersionServer server(200, "v\n300\n\n<b>x</b>\n");
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(server.address());
    QCOMPARE(runToEnd(*check, true), VersionPage::Kind::Newer);
    QCOMPARE(check->updateWin->MsgText()->textFormat(), Qt::PlainText);
    QCOMPARE(check->updateWin->MsgText()->text(), QStringLiteral("There is a new version available. <b>x</b>"));
}

void TestUpdateCheck::serverThatNeverAnswers()
{
    VersionServer server(200, "", false);
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(server.address());
    check->setFetchTimeout(200);
    QCOMPARE(runToEnd(*check, true), VersionPage::Kind::Error);
    QCOMPARE(check->updateWin->MsgText()->text(), VersionPage::problemText());
}

void TestUpdateCheck::noListenerIsReportedAtOnce()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    // Far shorter than the probe's time limit.
    QCOMPARE(runToEnd(*check, true, 5000), VersionPage::Kind::Error);
    QVERIFY(check->updateWin->MsgText()->text().startsWith(QLatin1String("An internet connection could not be")));
    QVERIFY(check->updateWin->pBar()->isHidden());
    QCOMPARE(check->updateWin->CancelBtn()->text(), QStringLiteral("Not Now"));
}

void TestUpdateCheck::socketThatNeverConnects()
{
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(QUrl(QStringLiteral("http://127.0.0.1:9")));
    check->setSocketFactory([] { return new StuckSocket(); });
    check->setProbeTimeout(50);
    QSignalSpy finished(check.get(), &UpdateCheck::finished);
    check->InitiateTCPConnection(true);
    QCOMPARE(check->updateWin->MsgText()->text(), QStringLiteral("Checking for internet connection..."));
    QCOMPARE(check->updateWin->pBar()->maximum(), 0);
    QVERIFY(finished.wait(5000));
    QVERIFY(check->updateWin->MsgText()->text().startsWith(QLatin1String("An internet connection could not be")));
}

void TestUpdateCheck::silentCheckShowsOnlyNewer()
{
    {
        VersionServer server(200, "v\n200\n\nnote\n");
        Fixture f;
        std::unique_ptr<UpdateCheck> check = f.check(server.address());
        QCOMPARE(runToEnd(*check, false), VersionPage::Kind::Current);
        QVERIFY(!check->updateWin);
    }
    VersionServer server(200, "v\n210\n\nnote\n");
    Fixture f;
    f.splash.show();
    std::unique_ptr<UpdateCheck> check = f.check(server.address());
    QCOMPARE(runToEnd(*check, false), VersionPage::Kind::Newer);
    QVERIFY(check->updateWin);
    QVERIFY(check->updateWin->isVisible());
    QCOMPARE(check->updateWin->parentWidget(), &f.main);
    QCOMPARE(check->updateWin->windowModality(), Qt::WindowModal);
    QVERIFY(!f.splash.isVisible());
}

void TestUpdateCheck::emptyAddressGivesTheNotice()
{
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(QUrl());
    check->InitiateTCPConnection(false);
    QVERIFY(f.dialogs.notices.isEmpty());
    check->InitiateTCPConnection(true);
    QCOMPARE(f.dialogs.notices.size(), 1);
    QCOMPARE(f.dialogs.notices.first().message, UpdateCheck::noAddressText());
    QCOMPARE(f.dialogs.notices.first().icon, DialogIcon::Note);
    QCOMPARE(f.sockets, 0);
    QVERIFY(!check->updateWin);
}

void TestUpdateCheck::getItOpensTheDownloadPage()
{
    VersionServer server(200, "v\n300\n\nnote\n");
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(server.address());
    QCOMPARE(runToEnd(*check, true), VersionPage::Kind::Newer);
    QVERIFY(check->updateWin->GetItBtn()->isDefault());
    QTest::mouseClick(check->updateWin->GetItBtn(), Qt::LeftButton);
    QVERIFY(!check->updateWin);
    QCOMPARE(f.desktop.calls.size(), 1);
    QCOMPARE(f.desktop.calls.first().arguments.first(), server.address().toString() + "/download_index.html");
    QCOMPARE(UpdateCheck::versionPage(QUrl(QStringLiteral("https://u.example.org/q/"))).toString(),
             QStringLiteral("https://u.example.org/q/version.html"));
}

void TestUpdateCheck::everyCloseClearsUpdateWin()
{
    Fixture f;
    std::unique_ptr<UpdateCheck> check = f.check(QUrl(QStringLiteral("http://127.0.0.1:9")));
    check->setSocketFactory([] { return new StuckSocket(); });
    check->InitiateTCPConnection(true);
    QVERIFY(check->updateWin);
    check->updateWin->close();
    QVERIFY(!check->updateWin);
    check->InitiateTCPConnection(true);
    QTest::keyClick(check->updateWin, Qt::Key_Escape);
    QVERIFY(!check->updateWin);
    check->InitiateTCPConnection(true);
    QTest::mouseClick(check->updateWin->CancelBtn(), Qt::LeftButton);
    QVERIFY(!check->updateWin);
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"

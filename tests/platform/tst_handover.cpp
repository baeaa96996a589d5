/*
 * Tests how a second start of the program hands its file paths to the one already running.
 * HandOverMessage turns a list of paths into JSON bytes and back, refusing whatever breaks its
 * rules, and SingleInstance carries those bytes over a local socket. The running side has to
 * listen first; it then reports each message through a signal, either pathsReceived or
 * messageRejected. Each socket lies in a temporary folder, so the tests cannot meet a real running
 * instance.
 */
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/SingleInstance.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestHandOver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip();
    void rejects_data();
    void rejects();
    void serverReceivesPathsInOrder();
    void serverRejectsBadMessages();
    void staleSocketIsReplacedButALiveOneIsNot();
    void nobodyListening();
};

void TestHandOver::roundTrip()
{
    const QStringList paths = { "/home/me/Notes/a.Quillmo", "/tmp/b \u00e9t\u00e9.brevix" };
    QStringList decoded;
    QString error;
    QVERIFY(HandOverMessage::decode(HandOverMessage::encode(paths), &decoded, &error));
    QCOMPARE(decoded, paths);
    // An empty list is a valid message. The output still holds the two paths from before, so
    // decode() has to replace its contents and not add to them.
    QVERIFY(HandOverMessage::decode(HandOverMessage::encode({}), &decoded, &error));
    QVERIFY(decoded.isEmpty());
}

void TestHandOver::rejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("not json") << QByteArray("open these please");
    QTest::newRow("array instead of object") << QByteArray(R"(["/a"])");
    QTest::newRow("no list") << QByteArray(R"({"open":"/a"})");
    QTest::newRow("relative path") << QByteArray(R"({"open":["notes/a.Quillmo"]})");
    QTest::newRow("empty path") << QByteArray(R"({"open":[""]})");
    QTest::newRow("number") << QByteArray(R"({"open":[42]})");
    // The doubled backslash leaves the escape for the JSON parser, which makes a real NUL
    // character of it. A path with one inside would end early wherever it is used as a C string.
    QTest::newRow("NUL inside") << QByteArray("{\"open\":[\"/a\\u0000b\"]}");
    // The path has 5001 characters with its slash. encode() applies no limit of its own here,
    // which is what lets this table build messages that decode() must refuse.
    QTest::newRow("path too long") << HandOverMessage::encode({ QLatin1Char('/') + QString(5000, QLatin1Char('x')) });
    QStringList many;
    for (int i = 0; i < 300; ++i) {
        many << QStringLiteral("/n%1").arg(i);
    }
    QTest::newRow("too many paths") << HandOverMessage::encode(many);
    QTest::newRow("too large") << QByteArray(HandOverMessage::kMaxBytes + 1, ' ');
    // A second start writes one member, the list: many more are no message of
    // ours, whether they fit the size or not.
    const auto members = [](int count) {
        QByteArray text = R"({"open":["/a"])";
        for (int i = 0; i < count; ++i) {
            text += ",\"k" + QByteArray::number(i) + "\":0";
        }
        return text + "}";
    };
    QTest::newRow("a member beside the list") << members(1);
    QTest::newRow("20,000 members beside the list") << members(20000);
    QTest::newRow("100,000 members beside the list") << members(100000);
}

void TestHandOver::rejects()
{
    QFETCH(QByteArray, bytes);
    // Filled beforehand to show that a refused message leaves the caller's list untouched.
    QStringList paths = { "unchanged" };
    QString error;
    QVERIFY(!HandOverMessage::decode(bytes, &paths, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(paths, QStringList { "unchanged" });
}

void TestHandOver::serverReceivesPathsInOrder()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("instance"));
    SingleInstance first(name);
    QString error;
    QVERIFY2(first.listen(&error), qPrintable(error));
    // The spy must be connected before anything is sent, because it sees only signals emitted
    // after its creation.
    QSignalSpy received(&first, &SingleInstance::pathsReceived);

    SingleInstance second(name);
    QVERIFY2(second.sendToRunning({ "/n/one.Quillmo", "/n/two.Quillmo" }, &error), qPrintable(error));
    // Both instances live in this thread, so wait() runs the event loop that lets the first one
    // take in the message.
    QVERIFY(received.wait());
    QCOMPARE(received.first().first().toStringList(), QStringList({ "/n/one.Quillmo", "/n/two.Quillmo" }));
}

void TestHandOver::serverRejectsBadMessages()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("instance"));
    SingleInstance first(name);
    QString error;
    QVERIFY(first.listen(&error));
    QSignalSpy received(&first, &SingleInstance::pathsReceived);
    QSignalSpy rejected(&first, &SingleInstance::messageRejected);

    QLocalSocket raw;
    raw.connectToServer(name);
    QVERIFY(raw.waitForConnected(2000));
    raw.write(R"({"open":["relative.Quillmo"]})");
    QVERIFY(raw.waitForBytesWritten(2000));
    // Closing the connection marks the end of the message, which has no length in front.
    raw.disconnectFromServer();
    QVERIFY(rejected.wait());
    QCOMPARE(received.count(), 0);

    // A sender that never stops is cut off at the limit.
    QLocalSocket flood;
    flood.connectToServer(name);
    QVERIFY(flood.waitForConnected(2000));
    // This sender keeps its connection open, so the refusal can come only from the size having
    // been passed and not from the end of the message.
    flood.write(QByteArray(HandOverMessage::kMaxBytes + 4096, 'x'));
    QVERIFY(rejected.wait());
    // The spy counts from the start of the test: one refusal for the relative path and one for the
    // flood.
    QCOMPARE(rejected.count(), 2);
    QCOMPARE(received.count(), 0);
}

void TestHandOver::staleSocketIsReplacedButALiveOneIsNot()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("instance"));
    {
        // A socket file with nobody listening, as a crash leaves it.
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance first(name);
    QString error;
    QVERIFY2(first.listen(&error), qPrintable(error));

    // The first instance is still in scope and listening, so the name is taken for good reason.
    // listen() has to tell this case from the leftover file above.
    SingleInstance rival(name);
    QVERIFY(!rival.listen(&error));
    QVERIFY(!error.isEmpty());
}

void TestHandOver::nobodyListening()
{
    QTemporaryDir dir;
    SingleInstance lone(dir.filePath(QStringLiteral("instance")));
    QString error;
    // This false result is how a start learns that no other instance is there to take its files.
    QVERIFY(!lone.sendToRunning({ "/n/a.Quillmo" }, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(SingleInstance::defaultServerName().contains(QStringLiteral("quillmar-")));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"

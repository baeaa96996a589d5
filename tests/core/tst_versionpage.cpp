/*
 * Checks how VersionPage::read judges a fetched version page from its body, its HTTP status and
 * the running version number. The second line of the body holds the offered number and the fourth
 * a note for the user. The outcome is Newer with the note, Current, or Error with one fixed text.
 * Each row is independent of the others.
 */
#include "core/help/VersionPage.h"

#include <QTest>

using Kind = VersionPage::Kind;

class TestVersionPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outcomes_data();
    void outcomes();
};

void TestVersionPage::outcomes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");

    const QString problem = VersionPage::problemText();
    const QString current = QStringLiteral("You have the most current version.");
    // The return type is written out because a plain lambda would return QTestData by value, and
    // the values must be streamed into the row that Qt Test keeps.
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
    // 201 is above the running 200. The paragraph marks are removed around both number and note,
    // in either case of the letter.
    row("newer, in paragraph marks") << QByteArray("Quillmar\n<p>201</p>\n\n<p>Faster help.</p>\n") << 200
                                     << int(Kind::Newer) << "There is a new version available. Faster help.";
    row("the same version") << QByteArray("Quillmar\n200\n\nnote\n") << 200 << int(Kind::Current) << current;
    row("an older version") << QByteArray("Quillmar\n150\n\nnote") << 200 << int(Kind::Current) << current;
    row("carriage returns") << QByteArray("Quillmar\r\n<P>213</P>\r\n\r\nNew.\r\n") << 200 << int(Kind::Newer)
                            << "There is a new version available. New.";
    // Only paragraph marks are removed; other markup is passed on as plain characters.
    row("markup in the note stays text") << QByteArray("v\n300\n\n<b>x</b>\n") << 200 << int(Kind::Newer)
                                         << "There is a new version available. <b>x</b>";
    // The phrase in the first line makes this an error although the status is 200 and the number
    // 300 would count as newer.
    row("404 not found") << QByteArray("404 not found\n300\n\nnote\n") << 200 << int(Kind::Error) << problem;
    row("not found on line 2 is fine") << QByteArray("v\n200\nNot Found\nnote\n") << 200 << int(Kind::Current)
                                       << current;
    row("status 500") << QByteArray("v\n300\n\nnote\n") << 500 << int(Kind::Error) << problem;
    row("status 404") << QByteArray("v\n300\n\nnote\n") << 404 << int(Kind::Error) << problem;
    row("no reply") << QByteArray() << 0 << int(Kind::Error) << problem;
    row("dotted version") << QByteArray("v\n2.1.3\n\nnote\n") << 200 << int(Kind::Error) << problem;
    row("words for a version") << QByteArray("v\nsoon\n\nnote\n") << 200 << int(Kind::Error) << problem;
    // The final line feed gives a third, empty line, but the note needs a fourth.
    row("three lines") << QByteArray("v\n300\n") << 200 << int(Kind::Error) << problem;
    // The size alone decides: the first four lines are a valid answer for 300, yet the body of 64
    // KB plus 12 bytes is refused.
    row("over 64 KB") << (QByteArray("v\n300\n\nnote\n") + QByteArray(64 * 1024, 'x')) << 200 << int(Kind::Error)
                      << problem;
}

void TestVersionPage::outcomes()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(int, kind);
    QFETCH(QString, message);
    // Version 2.0.0 gives 200, the number on which the rows with 150, 200 and 201 turn.
    const VersionPage::Outcome outcome = VersionPage::read(body, status, VersionPage::versionNumber(2, 0, 0));
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.newer(), kind == int(Kind::Newer));
}

QTEST_GUILESS_MAIN(TestVersionPage)
#include "tst_versionpage.moc"

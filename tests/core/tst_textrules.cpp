#include "core/text/ApostropheMarker.h"

#include <QTest>

// The small format rules that several readers and writers share, each in one
// table: what the stored files hold on one side, what the program uses on the
// other.
class TestTextRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void apostropheMarker_data();
    void apostropheMarker();
};

void TestTextRules::apostropheMarker_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("marked");
    // clang-format off
    QTest::newRow("empty")          << QString() << QString();
    QTest::newRow("no apostrophe")  << QStringLiteral(":Work:Plans:a.Quillmo") << QStringLiteral(":Work:Plans:a.Quillmo");
    QTest::newRow("one")            << QStringLiteral(":Work:Bob's Plans:a.Quillmo")
                                    << QStringLiteral(":Work:Bob!!??apos;s Plans:a.Quillmo");
    QTest::newRow("several")        << QStringLiteral("'a''b'") << QStringLiteral("!!??apos;a!!??apos;!!??apos;b!!??apos;");
    QTest::newRow("other entities") << QStringLiteral("Tom & \"Jo\"") << QStringLiteral("Tom & \"Jo\"");
    QTest::newRow("emoji")          << QStringLiteral("Ann's 🌱") << QStringLiteral("Ann!!??apos;s 🌱");
    // clang-format on
}

void TestTextRules::apostropheMarker()
{
    QFETCH(QString, plain);
    QFETCH(QString, marked);
    QCOMPARE(ApostropheMarker::marked(plain), marked);
    QCOMPARE(ApostropheMarker::plain(marked), plain);
    QCOMPARE(ApostropheMarker::plain(plain), plain); // a plain path reads as itself
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_textrules.moc"

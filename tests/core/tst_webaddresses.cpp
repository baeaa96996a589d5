/*
 * Runs FindWebAddresses over short texts and compares the flat list of integers it returns. The
 * list holds a start and a length for each address, in text order, and ends with -1, -1, which
 * stands alone when nothing is found. Positions count UTF-16 units from 0.
 */
#include "core/text/WebAddressFinder.h"

#include <QtTest>

class tst_WebAddresses : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data();
    void addresses();
};

void tst_WebAddresses::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");

    // "http" starts at 4 and runs 17 characters, trailing comma included, up to the space at 21.
    // The second starts at 26 and stops before the number sign after 10.
    QTest::newRow("two addresses, any case, cut at a number sign")
        << QStringLiteral("see http://a.b/c?d=1, and HTTP://x.y#frag") << QList<int> { 4, 17, 26, 10, -1, -1 };
    QTest::newRow("no address") << QStringLiteral("abc") << QList<int> { -1, -1 };
    QTest::newRow("empty text") << QString() << QList<int> { -1, -1 };
    QTest::newRow("inside a word, the letters before stay out")
        << QStringLiteral("xhttp://q r") << QList<int> { 1, 8, -1, -1 };
    QTest::newRow("an accented letter ends it")
        << QStringLiteral("http://caf\u00e9.fr") << QList<int> { 0, 10, -1, -1 };
    QTest::newRow("at the very end, full stop included")
        << QStringLiteral("go http://a.b/c.") << QList<int> { 3, 13, -1, -1 };
    QTest::newRow("per cent sign cuts it") << QStringLiteral("http://a/%20") << QList<int> { 0, 9, -1, -1 };
    QTest::newRow("tilde cuts it") << QStringLiteral("http://a/~me") << QList<int> { 0, 9, -1, -1 };
    // The search goes on after the end of a match, not inside it.
    QTest::newRow("http inside the path starts nothing new")
        << QStringLiteral("http://a/http/b c") << QList<int> { 0, 15, -1, -1 };
    QTest::newRow("closing parenthesis belongs to it")
        << QStringLiteral("(http://a.b/x) y") << QList<int> { 1, 13, -1, -1 };
    QTest::newRow("line end ends it") << QStringLiteral("http://a\nb") << QList<int> { 0, 8, -1, -1 };
    QTest::newRow("bare letters are an address too") << QStringLiteral("Http") << QList<int> { 0, 4, -1, -1 };
}

void tst_WebAddresses::addresses()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    QCOMPARE(FindWebAddresses(text), expected);
}

QTEST_GUILESS_MAIN(tst_WebAddresses)
#include "tst_webaddresses.moc"

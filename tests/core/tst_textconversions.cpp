/*
 * Pins down the conversions between values and stored text: text cleaned for XML, booleans as
 * words, and colours as hexadecimal text in both directions. Each table is filled by a _data
 * function, and its test runs once for each row. The last test joins the two colour conversions
 * and checks that a colour comes back unchanged.
 */
#include "core/text/TextConversions.h"

#include <QTest>

class TestTextConversions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanForXml_data();
    void cleanForXml();
    void booleanToString();
    void colorToString_data();
    void colorToString();
    void stringToColor_data();
    void stringToColor();
    void colourRoundTrip();
};

void TestTextConversions::cleanForXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The two halves of U+1F600, kept apart so that rows can use them together, alone or in the
    // wrong number.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    // clang-format off
    QTest::newRow("tab, line feed, return") << "a\tb\nc\rd"                          << "a\tb\nc\rd";
    // Joined from pieces because a char literal read as a C string would end at code 0.
    QTest::newRow("codes 0, 7 and 31")      << QString("x") + QChar(0) + "y\x07z\x1F" << "xyz";
    QTest::newRow("one code 1")             << "ab\x01"                             << "ab";
    QTest::newRow("delete kept")            << "a\x7F"                              << "a\x7F";
    // These two are not legal XML 1.0 characters; U+FFFD, in the next row, is.
    QTest::newRow("U+FFFE and U+FFFF")      << QString("a") + QChar(0xFFFE) + "b" + QChar(0xFFFF) << "ab";
    QTest::newRow("U+FFFD kept")            << QString(QChar(0xFFFD))               << QString(QChar(0xFFFD));
    QTest::newRow("pair kept")              << QString("a") + high + low            << QString("a") + high + low;
    QTest::newRow("lone high surrogate")    << QString("a") + high + "b"            << "ab";
    QTest::newRow("lone low surrogate")     << QString("a") + low + "b"             << "ab";
    QTest::newRow("high at the end")        << QString("a") + high                  << "a";
    // The first high half is not directly followed by a low one and is dropped; the second has its
    // partner and stays.
    QTest::newRow("two highs then low")     << QString(high) + high + low           << QString(high) + low;
    QTest::newRow("empty")                  << ""                                   << "";
    // clang-format on
}

void TestTextConversions::cleanForXml()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CleanForXML(text), expected);
}

void TestTextConversions::booleanToString()
{
    QCOMPARE(BooleanToString(true), QStringLiteral("true"));
    QCOMPARE(BooleanToString(false), QStringLiteral("false"));
}

void TestTextConversions::colorToString_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("black")        << QColor(0, 0, 0)       << "#000000";
    QTest::newRow("white")        << QColor(255, 255, 255) << "#FFFFFF";
    QTest::newRow("orange")       << QColor(255, 128, 0)   << "#FF8000";
    // 10 is 0A in hexadecimal: one digit gets a leading zero, and letters are upper case.
    QTest::newRow("padded, upper") << QColor(10, 128, 255) << "#0A80FF";
    // clang-format on
}

void TestTextConversions::colorToString()
{
    QFETCH(QColor, color);
    QFETCH(QString, expected);
    QCOMPARE(ColorToString(color), expected);
}

void TestTextConversions::stringToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("expected");
    // clang-format off
    QTest::newRow("number sign")        << "#FF8000"    << QColor(255, 128, 0);
    QTest::newRow("ampersand")          << "&FF8000"    << QColor(255, 128, 0);
    QTest::newRow("lower case")         << "#ff8000"    << QColor(255, 128, 0);
    // Black has to be a valid colour: a default QColor is invalid and does not compare equal to
    // it.
    QTest::newRow("empty")              << ""           << QColor(0, 0, 0);
    // Two digits are read for each channel: "FF" is 255, the single "F" is 15, and nothing is 0.
    QTest::newRow("no short form")      << "#FFF"       << QColor(255, 15, 0);
    // The first character is skipped whatever it is, which leaves "F8", "00" and "0".
    QTest::newRow("no marker")          << "FF8000"     << QColor(248, 0, 0);
    QTest::newRow("trailing ignored")   << "#0A80FFEE"  << QColor(10, 128, 255);
    // A pair counts up to its first character that is no hex digit: "1G" is 1, "2H" is 2, "ZZ" is
    // 0.
    QTest::newRow("leading digit only") << "#1G2HZZ"    << QColor(1, 2, 0);
    // The marker is one character but two UTF-16 units, and both must be skipped. The literal is
    // split because the hex escape would otherwise take in the digits after it.
    QTest::newRow("non-BMP marker")     << QString::fromUtf8("\xF0\x9F\x8E\xA8" "0A80FF") << QColor(10, 128, 255);
    // clang-format on
}

void TestTextConversions::stringToColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, expected);
    QCOMPARE(StringToColor(text), expected);
}

void TestTextConversions::colourRoundTrip()
{
    for (int value = 0; value < 256; value += 5) {
        // The channels move in different ways, so swapped ones would be noticed; the remainder
        // keeps blue below 256. For 40 the colour is (40, 215, 24), written "#28D718".
        const QColor color(value, 255 - value, (value * 7) % 256);
        QCOMPARE(StringToColor(ColorToString(color)), color);
    }
}

QTEST_GUILESS_MAIN(TestTextConversions)
#include "tst_textconversions.moc"

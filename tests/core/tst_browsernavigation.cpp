/*
 * Checks keyboard selection and scrolling in the browser lists, apart from any widget. TypeAhead
 * gathers typed keys in a buffer and finds the row that fits it; ScrollPositions turns a selected
 * row, the current top row and the heights into a new top row. The tests feed both with tables of
 * cases and compare plain numbers and texts.
 */
#include "core/browser/ScrollPositions.h"
#include "core/browser/TypeAhead.h"

#include <QTest>

// Needed for the table column that holds whole lists of BrowserList values.
Q_DECLARE_METATYPE(QList<BrowserList>)

class TestBrowserNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeAhead_data();
    void typeAhead();
    void typeAheadKeys_data();
    void typeAheadKeys();
    void scrollPosition_data();
    void scrollPosition();
    void rowHeight_data();
    void rowHeight();
    void listsAdjusted_data();
    void listsAdjusted();
};

void TestBrowserNavigation::typeAhead_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("keys"); // "<clear>": the clearing timer fired
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<QString>("buffer");
    // Banana and bar share their first two letters, so "ba" finds row 1 and it takes the r to
    // reach row 2.
    const QStringList fruit { "apple", "Banana", "bar" };
    // clang-format off
    QTest::newRow("B then a selects Banana") << fruit << QStringList{"B", "a"} << 1 << false << "ba";
    QTest::newRow("after the clear a selects apple") << fruit << QStringList{"b", "<clear>", "a"} << 0 << false << "a";
    // No row begins with "bx", so the search falls back to the shorter "b" and finds Banana. The
    // buffer keeps the x all the same.
    QTest::newRow("bx keeps b silently") << fruit << QStringList{"b", "x"} << 1 << false << "bx";
    QTest::newRow("bxe still b") << fruit << QStringList{"b", "x", "e"} << 1 << false << "bxe";
    QTest::newRow("bar") << fruit << QStringList{"b", "a", "r"} << 2 << false << "bar";
    QTest::newRow("case ignored in rows") << fruit << QStringList{"A", "P"} << 0 << false << "ap";
    // Not even the first letter fits a row, so nothing is left to fall back to: row -1 and a beep.
    QTest::newRow("no match beeps") << fruit << QStringList{"z"} << -1 << true << "z";
    QTest::newRow("empty buffer picks the first row") << fruit << QStringList{} << 0 << false << "";
    QTest::newRow("other keys are not added") << fruit << QStringList{" ", "-", "\u00E9", "b"} << 1 << false << "b";
    QTest::newRow("same prefix: the upper row") << QStringList{"Plan", "plan B"} << QStringList{"p", "l"} << 0 << false << "pl";
    QTest::newRow("digits") << QStringList{"1999", "2024 taxes"} << QStringList{"2", "0"} << 1 << false << "20";
    QTest::newRow("empty list beeps") << QStringList{} << QStringList{"a"} << -1 << true << "a";
    // The longest prefix is tried first. Row 0 would fit the shorter "ab", but "abc" already finds
    // row 1.
    QTest::newRow("row shorter than the buffer") << QStringList{"ab", "abc"} << QStringList{"a", "b", "c"} << 1 << false << "abc";
    // clang-format on
}

void TestBrowserNavigation::typeAhead()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, keys);
    QFETCH(int, row);
    QFETCH(bool, beep);
    QFETCH(QString, buffer);
    TypeAhead typeAhead;
    for (const QString& key : keys) {
        if (key == QLatin1String("<clear>")) {
            typeAhead.clear();
        } else {
            // The return value is ignored here: a key that does not count leaves the buffer as it
            // was.
            typeAhead.append(key);
        }
    }
    QCOMPARE(typeAhead.buffer(), buffer);
    // The search works on the finished buffer and keeps no result from earlier keys, so one call
    // after the last key is enough.
    const TypeAhead::Match match = TypeAhead::find(typeAhead.buffer(), rows);
    QCOMPARE(match.row, row);
    QCOMPARE(match.beep, beep);
}

void TestBrowserNavigation::typeAheadKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("typeAhead");
    // clang-format off
    QTest::newRow("lower-case letter") << "a" << true;
    QTest::newRow("upper-case letter") << "Z" << true;
    QTest::newRow("digit") << "7" << true;
    QTest::newRow("space") << " " << false;
    QTest::newRow("hyphen") << "-" << false;
    // Letters count within a to z in either case, so an accented one is refused.
    QTest::newRow("accented letter") << "\u00E9" << false;
    QTest::newRow("return") << "\r" << false;
    QTest::newRow("no text") << "" << false;
    // clang-format on
}

void TestBrowserNavigation::typeAheadKeys()
{
    QFETCH(QString, key);
    QFETCH(bool, typeAhead);
    QCOMPARE(TypeAhead::isTypeAheadKey(key), typeAhead);
    TypeAhead buffer;
    // Accepting a key and recognising it must agree, and a refused key leaves the buffer empty.
    QCOMPARE(buffer.append(key), typeAhead);
    QCOMPARE(buffer.buffer().size(), typeAhead ? 1 : 0);
}

void TestBrowserNavigation::scrollPosition_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("reference");
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("expected");
    // clang-format off
    QTest::newRow("row 12 stays at 5")      << 12 << 5 << 170 << 17 << 5;
    // The list shows 170 / 17 = 10 rows. With row 5 at the top, 5 + 10 = 15 is the last row that
    // leaves the position alone.
    QTest::newRow("row 15 stays at 5")      << 15 << 5 << 170 << 17 << 5;
    QTest::newRow("row 5 stays at 5")       << 5  << 5 << 170 << 17 << 5;
    // Outside that range the row is placed two below the top: 16 - 2 = 14.
    QTest::newRow("row 16 goes to 14")      << 16 << 5 << 170 << 17 << 14;
    QTest::newRow("row 3 goes to 1")        << 3  << 5 << 170 << 17 << 1;
    // 1 - 2 would be negative, so the position stops at 0.
    QTest::newRow("row 1 shows the first")  << 1  << 5 << 170 << 17 << 0;
    QTest::newRow("row 0 shows the first")  << 0  << 5 << 170 << 17 << 0;
    QTest::newRow("no row shows the first") << -1 << 5 << 170 << 17 << 0;
    QTest::newRow("lower than a row: same row stays") << 5 << 5 << 10 << 17 << 5;
    // A list of height 10 holds no whole row of 17, so the range shrinks to row 5 itself and row 6
    // already moves the list to 6 - 2 = 4.
    QTest::newRow("lower than a row: next row moves") << 6 << 5 << 10 << 17 << 4;
    // A row height of 0 must not be divided by. It counts as no visible rows, which gives the same
    // 4.
    QTest::newRow("no row height")          << 6  << 5 << 170 << 0  << 4;
    // clang-format on
}

void TestBrowserNavigation::scrollPosition()
{
    QFETCH(int, row);
    QFETCH(int, reference);
    QFETCH(int, listHeight);
    QFETCH(int, rowHeight);
    QFETCH(int, expected);
    QCOMPARE(ScrollPositions::AdjustScrollPosition(row, reference, listHeight, rowHeight), expected);
}

void TestBrowserNavigation::rowHeight_data()
{
    QTest::addColumn<int>("textHeight");
    // The value -1 means that no height is set and the text height decides.
    QTest::addColumn<int>("defaultRowHeight");
    QTest::addColumn<int>("expected");
    // clang-format off
    QTest::newRow("small font gives 10") << 6 << -1 << 10;
    // Two pixels are added to the text: 15 + 2 = 17. Text of height 6 would give 8, which is
    // raised to the minimum of 10.
    QTest::newRow("line 15 gives 17")    << 15 << -1 << 17;
    QTest::newRow("line 8 gives 10")     << 8 << -1 << 10;
    QTest::newRow("explicit height")     << 15 << 20 << 20;
    // clang-format on
}

void TestBrowserNavigation::rowHeight()
{
    QFETCH(int, textHeight);
    QFETCH(int, defaultRowHeight);
    QFETCH(int, expected);
    QCOMPARE(ScrollPositions::rowHeight(textHeight, defaultRowHeight), expected);
    QCOMPARE(ScrollPositions::visibleRows(170, 17), 10);
}

void TestBrowserNavigation::listsAdjusted_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<BrowserList>>("expected");
    // clang-format off
    QTest::newRow("0") << 0 << QList<BrowserList>{};
    QTest::newRow("categories") << 1 << QList<BrowserList>{BrowserList::CategoryTable};
    QTest::newRow("titles") << 2 << QList<BrowserList>{BrowserList::TitleTable};
    // Value 3 covers the lists of 1 and 2, in that order; the comparison is sensitive to it.
    QTest::newRow("both lists") << 3 << QList<BrowserList>{BrowserList::CategoryTable, BrowserList::TitleTable};
    QTest::newRow("details") << 4 << QList<BrowserList>{BrowserList::DetailsTable};
    // The values are not bit flags: 5 does not mean 1 and 4 together but selects no list.
    QTest::newRow("5") << 5 << QList<BrowserList>{};
    // clang-format on
}

void TestBrowserNavigation::listsAdjusted()
{
    QFETCH(int, which);
    QFETCH(QList<BrowserList>, expected);
    QCOMPARE(ScrollPositions::listsFor(which), expected);
}

QTEST_GUILESS_MAIN(TestBrowserNavigation)
#include "tst_browsernavigation.moc"

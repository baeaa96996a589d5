/*
 * Checks the arithmetic that places a month's days on a grid of numbered cells, seven to a week.
 * Cells count from 1, so the caption of cell n sits at list index n - 1, and a pressed cell of 0
 * means none. Qt Test calls a _data slot first, then runs its partner once per row, with QFETCH
 * reading the columns by name.
 */
#include "core/ui/controls/MonthGrid.h"

#include <QTest>

class TestMonthGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellNames();
    void letters_data();
    void letters();
    void layout_data();
    void layout();
};

void TestMonthGrid::cellNames()
{
    QCOMPARE(MonthGrid::cellName(1), QStringLiteral("w1d1"));
    QCOMPARE(MonthGrid::cellName(7), QStringLiteral("w1d7"));
    // Cell 10 is in week (10 - 1) / 7 + 1 = 2, on day (10 - 1) % 7 + 1 = 3.
    QCOMPARE(MonthGrid::cellName(10), QStringLiteral("w2d3"));
    QCOMPARE(MonthGrid::cellName(35), QStringLiteral("w5d7"));
    QCOMPARE(MonthGrid::cellName(36), QStringLiteral("w6d1"));
    QCOMPARE(MonthGrid::cellName(37), QStringLiteral("w6d2"));
}

void TestMonthGrid::letters_data()
{
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QString>("letters");
    QTest::newRow("Sunday first (en_US)") << int(Qt::Sunday) << "S M T W T F S";
    QTest::newRow("Monday first (de_DE)") << int(Qt::Monday) << "M T W T F S S";
    QTest::newRow("Saturday first") << int(Qt::Saturday) << "S S M T W T F";
}

void TestMonthGrid::letters()
{
    QFETCH(int, firstDay);
    QFETCH(QString, letters);
    QCOMPARE(MonthGrid::weekdayLetters(Qt::DayOfWeek(firstDay)).join(QLatin1Char(' ')), letters);
}

void TestMonthGrid::layout_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("pressedCell");
    QTest::addColumn<int>("downDay");
    const int sunday = Qt::Sunday;
    const QDate today(2026, 12, 18);
    // clang-format off
    QTest::newRow("January 2011, w1d7 to w6d2") << 1 << 2011 << 1 << today << sunday << 7 << 31 << 7 << 1;
    QTest::newRow("February 2015, cells 1 to 28") << 2 << 2015 << 28 << today << sunday << 1 << 28 << 28 << 28;
    QTest::newRow("February 2024, leap year") << 2 << 2024 << 29 << today << sunday << 5 << 29 << 33 << 29;
    QTest::newRow("February 2000, leap century") << 2 << 2000 << 1 << today << sunday << 3 << 29 << 3 << 1;
    QTest::newRow("February 2100, common century") << 2 << 2100 << 1 << today << sunday << 2 << 28 << 2 << 1;
    // Day 0 takes its number from today, here 31. April has no 31st, so no cell is pressed, yet
    // downDay keeps 31.
    QTest::newRow("April 2026 laid out on the 31st") << 4 << 2026 << 0 << QDate(2026, 3, 31) << sunday << 4 << 30 << 0 << 31;
    // Only today's day number counts, not its month: 18 March presses cell 4 + 18 - 1 = 21 of
    // April.
    QTest::newRow("day 0 presses today") << 4 << 2026 << 0 << QDate(2026, 3, 18) << sunday << 4 << 30 << 21 << 18;
    QTest::newRow("31 in a month of 30 presses nothing") << 4 << 2026 << 31 << today << sunday << 4 << 30 << 0 << 31;
    QTest::newRow("negative day keeps the selected day") << 4 << 2026 << -1 << today << sunday << 4 << 30 << 0 << 0;
    QTest::newRow("January 2011 Monday first, from cell 6") << 1 << 2011 << 1 << today << int(Qt::Monday) << 6 << 31 << 6 << 1;
    // The latest start, cell 7, with 31 days ends at cell 7 + 31 - 1 = 37, which needs a sixth
    // week.
    QTest::newRow("March 2026 Monday first, the 1st a Sunday") << 3 << 2026 << 31 << today << int(Qt::Monday) << 7 << 31 << 37 << 31;
    // clang-format on
}

void TestMonthGrid::layout()
{
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, day);
    QFETCH(QDate, today);
    QFETCH(int, firstDay);
    QFETCH(int, firstCell);
    QFETCH(int, days);
    QFETCH(int, pressedCell);
    QFETCH(int, downDay);

    const MonthGrid::Layout layout = MonthGrid::SetDays(month, year, day, today, Qt::DayOfWeek(firstDay));
    QCOMPARE(layout.days, days);
    // A failed QCOMPARE returns from the slot, so a list of the wrong size never reaches at()
    // below.
    QCOMPARE(layout.captions.size(), MonthGrid::CellCount);
    for (int cell = 1; cell <= MonthGrid::CellCount; ++cell) {
        const int n = cell - firstCell + 1;
        // Cells outside the month must be blank. With firstCell 4 and 30 days, cell 3 gives n = 0
        // and cell 34 gives n = 31.
        const QString expected = n >= 1 && n <= days ? QString::number(n) : QString();
        QVERIFY2(layout.captions.at(cell - 1) == expected, qPrintable(MonthGrid::cellName(cell)));
    }
    QCOMPARE(layout.pressedCell, pressedCell);
    QCOMPARE(layout.downDay, downDay);
}

QTEST_GUILESS_MAIN(TestMonthGrid)
#include "tst_monthgrid.moc"

/*
 * Drives the state behind a calendar picker without showing one. A choice opens on the current
 * moment, handOver() may give it a date, and stepping, pop-ups, Today and clicks then move the
 * grid. Two days are followed separately: the selected date, which remains the handed one or its
 * stepped form, and the pressed day in the grid, which done() turns into the result. The current
 * time is passed in on each call, so the tests supply fixed moments instead of reading the clock.
 */
#include "core/ui/controls/CalendarChoice.h"

#include <QTest>

namespace {

// The odd seconds are deliberate test data: 42 shows up again in results whose hour and minute
// come from the time field.
const QDateTime Now(QDate(2026, 12, 18), QTime(15, 5, 42));

// The cell showing `day` in the layout; 0 when none does.
int cellOf(const CalendarChoice& choice, int day)
{
    // Cells count from 1, and indexOf() returns -1 for a day that is not shown, so adding one also
    // produces the 0.
    return int(choice.layout().captions.indexOf(QString::number(day))) + 1;
}

} // namespace

class TestCalendarChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensOnToday();
    void navigation_data();
    void navigation();
    void popupsKeepTheChosenDay();
    void doneTakesPickedDayAndFieldTime();
    void doneClampsDayToMonth();
    void cancelEmptiesTheChoice();
    void doneOnClockChangeDays_data();
    void doneOnClockChangeDays();
    void fieldTime_data();
    void fieldTime();
};

void TestCalendarChoice::opensOnToday()
{
    const CalendarChoice choice(Now, Qt::Sunday);
    // The list reaches 20 years to either side of 2026, from 2006 to 2046, which makes 41 entries
    // and puts the current year at index 20.
    QCOMPARE(choice.years().size(), 41);
    QCOMPARE(choice.years().first(), 2006);
    QCOMPARE(choice.years().last(), 2046);
    QCOMPARE(choice.yearIndex(), 20);
    QCOMPARE(choice.monthIndex(), 11);
    QCOMPARE(choice.downDay(), 18);
    QCOMPARE(choice.layout().pressedCell, cellOf(choice, 18));
    QCOMPARE(choice.layoutTime(), Now.time());
    QVERIFY(!choice.selectedDateTime().has_value());
    QVERIFY(!choice.OKBtnPressed());
    QCOMPARE(CalendarChoice::monthNames().size(), 12);
}

void TestCalendarChoice::navigation_data()
{
    // The column `selected` is the date before done() is called and `doneDate` the one after it.
    // Several rows exist because the two differ.
    QTest::addColumn<QDateTime>("handed");
    QTest::addColumn<QString>("steps"); // "<" back, ">" forward, "t" Today, a digit: that day clicked
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<QDate>("doneDate");
    const QTime time(8, 0);
    // clang-format off
    QTest::newRow("back from January keeps the day") << QDateTime(QDate(2020, 1, 10), time) << "<"
        << 12 << 2019 << QDate(2019, 12, 10) << 2006 << QDate(2019, 12, 10);
    QTest::newRow("forward from December keeps the day") << QDateTime(QDate(2020, 12, 10), time) << ">"
        << 1 << 2021 << QDate(2021, 1, 10) << 2006 << QDate(2021, 1, 10);
    // One step back from January 2006 leaves the 2006 to 2046 list, so it is extended to start at
    // 2005. Its end stays put.
    QTest::newRow("back from January of the first listed year: the list grows")
        << QDateTime(QDate(2006, 1, 5), time) << "<"
        << 12 << 2005 << QDate(2005, 12, 5) << 2005 << QDate(2005, 12, 5);
    // The selected date is cut to 28 February, but the grid cannot press 31 and falls back to
    // today's number, 18. Done follows the grid and returns 18 February.
    QTest::newRow("forward from 31 January: February lacks it, today's number")
        << QDateTime(QDate(2027, 1, 31), time) << ">"
        << 2 << 2027 << QDate(2027, 2, 28) << 2006 << QDate(2027, 2, 18);
    // The selected date was cut to 28 in February and stays 28 in March. The chosen 31 is
    // remembered on its own, so Done returns 31 March.
    QTest::newRow("two steps from 31 January: March has it again")
        << QDateTime(QDate(2027, 1, 31), time) << ">>"
        << 3 << 2027 << QDate(2027, 3, 28) << 2006 << QDate(2027, 3, 31);
    QTest::newRow("a step keeps the day clicked")
        << QDateTime(QDate(2027, 1, 31), time) << "5>"
        << 2 << 2027 << QDate(2027, 2, 28) << 2006 << QDate(2027, 2, 5);
    // Today moves the grid to December 2026 and presses 18, while the selected date stays at 7
    // March 2009 until Done replaces it.
    QTest::newRow("Today keeps the handed date")
        << QDateTime(QDate(2009, 3, 7), time) << "t"
        << 12 << 2026 << QDate(2009, 3, 7) << 2006 << QDate(2026, 12, 18);
    QTest::newRow("a date 30 years back is listed and returned")
        << QDateTime(QDate(1996, 5, 17), time) << ""
        << 5 << 1996 << QDate(1996, 5, 17) << 1996 << QDate(1996, 5, 17);
    QTest::newRow("an invalid date opens on today")
        << QDateTime() << ""
        << 12 << 2026 << QDate(2026, 12, 18) << 2006 << QDate(2026, 12, 18);
    // clang-format on
}

void TestCalendarChoice::navigation()
{
    QFETCH(QDateTime, handed);
    QFETCH(QString, steps);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QDate, selected);
    QFETCH(int, firstYear);
    QFETCH(QDate, doneDate);

    CalendarChoice choice(Now, Qt::Sunday);
    choice.handOver(handed, Now);
    for (const QChar step : steps) {
        if (step == QLatin1Char('t')) {
            choice.goToday(Now);
        } else if (step.isDigit()) {
            choice.pressDay(cellOf(choice, step.digitValue()));
        } else {
            choice.stepMonth(step == QLatin1Char('<') ? -1 : 1, Now);
        }
    }
    // The month index counts from 0 and the expected month from 1, hence the added one.
    QCOMPARE(choice.monthIndex() + 1, month);
    QCOMPARE(choice.years().at(choice.yearIndex()), year);
    QCOMPARE(choice.layout().year, year);
    QVERIFY(choice.selectedDateTime().has_value());
    QCOMPARE(choice.selectedDateTime()->date(), selected);
    QCOMPARE(choice.years().first(), firstYear);
    QCOMPARE(choice.years().last(), 2046);

    choice.done(QTime(9, 30), Now);
    QVERIFY(choice.OKBtnPressed());
    QCOMPARE(choice.selectedDateTime()->date(), doneDate);
}

void TestCalendarChoice::popupsKeepTheChosenDay()
{
    CalendarChoice choice(Now, Qt::Sunday);
    choice.handOver(QDateTime(QDate(2009, 3, 7), QTime(8, 0)), Now);
    // Pop-ups are given list indexes: month 1 is February, which the layout reports as 2, and year
    // 0 further down is the first listed year, 2006.
    choice.chooseMonth(1, Now);
    QCOMPARE(choice.layout().month, 2);
    QCOMPARE(choice.layout().year, 2009);
    QCOMPARE(choice.downDay(), 7);
    QCOMPARE(choice.layout().pressedCell, cellOf(choice, 7));
    choice.chooseYear(0, Now);
    QCOMPARE(choice.layout().year, 2006);
    QCOMPARE(choice.layout().month, 2);
    QCOMPARE(choice.downDay(), 7);
    // The pop-ups leave the handed date alone.
    QCOMPARE(choice.selectedDateTime()->date(), QDate(2009, 3, 7));
    // A day the month lacks: today's number, as the grid always pressed.
    choice.handOver(QDateTime(QDate(2009, 3, 30), QTime(8, 0)), Now);
    choice.chooseMonth(1, Now);
    QCOMPARE(choice.downDay(), 18);
    QCOMPARE(choice.layout().pressedCell, cellOf(choice, 18));
    // April has a 30th, so the day handed over is pressed again. The fallback to 18 in February
    // did not overwrite it.
    choice.chooseMonth(3, Now);
    QCOMPARE(choice.downDay(), 30);
}

void TestCalendarChoice::doneTakesPickedDayAndFieldTime()
{
    CalendarChoice choice(Now, Qt::Sunday);
    choice.handOver(QDateTime(QDate(2009, 3, 7), QTime(8, 0)), Now);
    QCOMPARE(choice.downDay(), 7);
    choice.pressDay(cellOf(choice, 10));
    QCOMPARE(choice.downDay(), 10);
    QCOMPARE(choice.layout().pressedCell, cellOf(choice, 10));
    choice.pressDay(37); // a cell after the 31st holds no day: nothing
    QCOMPARE(choice.downDay(), 10);
    choice.done(QTime(15, 5), Now);
    // Hour and minute come from the field, 15:05, and the seconds from the current moment, 42.
    QCOMPARE(*choice.selectedDateTime(), QDateTime(QDate(2009, 3, 10), QTime(15, 5, 42)));
}

void TestCalendarChoice::doneClampsDayToMonth()
{
    const QDateTime now31(QDate(2026, 3, 31), QTime(10, 0));
    CalendarChoice choice(now31, Qt::Sunday);
    choice.chooseMonth(1, now31); // February, today's number 31
    // Here even the fallback, today's number 31, is missing from February. No cell is pressed, and
    // done() cuts the day to 28.
    QCOMPARE(choice.downDay(), 31);
    QCOMPARE(choice.layout().pressedCell, 0);
    choice.done(QTime(10, 0), now31);
    QCOMPARE(choice.selectedDateTime()->date(), QDate(2026, 2, 28));
}

void TestCalendarChoice::cancelEmptiesTheChoice()
{
    CalendarChoice choice(Now, Qt::Sunday);
    choice.handOver(QDateTime(QDate(2009, 3, 7), QTime(8, 0)), Now);
    choice.stepMonth(1, Now);
    choice.cancel();
    QVERIFY(!choice.OKBtnPressed());
    QVERIFY(!choice.selectedDateTime().has_value());
}

void TestCalendarChoice::doneOnClockChangeDays_data()
{
    QTest::addColumn<QDate>("picked");
    // In Berlin the clocks skip from 2:00 to 3:00 on this night, so 2:30 does not exist. In
    // October it occurs twice. Only the date is compared, as the hour may depend on the machine's
    // time zone.
    QTest::newRow("clocks forward in Berlin") << QDate(2026, 3, 29);
    QTest::newRow("clocks back in Berlin") << QDate(2026, 10, 25);
}

void TestCalendarChoice::doneOnClockChangeDays()
{
    QFETCH(QDate, picked);
    // Starting on the first of the same month puts the picked day in the grid without any
    // stepping.
    const QDateTime now(QDate(2026, picked.month(), 1), QTime(2, 30));
    CalendarChoice choice(now, Qt::Sunday);
    choice.pressDay(cellOf(choice, picked.day()));
    choice.done(QTime(2, 30), now);
    QCOMPARE(choice.selectedDateTime()->date(), picked);
}

void TestCalendarChoice::fieldTime_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QDateTime>("handed");
    QTest::addColumn<QTime>("shown");
    const int clock = int(CalendarChoice::FieldTime::FromClock);
    const int handedDate = int(CalendarChoice::FieldTime::FromHandedDate);
    const QDateTime tenThirty(QDate(2025, 1, 15), QTime(10, 30, 12));
    // clang-format off
    QTest::newRow("the sheet shows the clock") << clock << tenThirty << Now.time();
    QTest::newRow("the handed time, without its seconds") << handedDate << tenThirty << QTime(10, 30);
    QTest::newRow("nothing handed: the clock") << handedDate << QDateTime() << Now.time();
    // clang-format on
}

void TestCalendarChoice::fieldTime()
{
    QFETCH(int, source);
    QFETCH(QDateTime, handed);
    QFETCH(QTime, shown);
    CalendarChoice choice(Now, Qt::Sunday, CalendarChoice::FieldTime(source));
    choice.handOver(handed, Now);
    QCOMPARE(choice.layoutTime(), shown);
    // Every later layout keeps the same source.
    const QDateTime later = Now.addSecs(3600);
    choice.stepMonth(-1, later);
    choice.chooseYear(3, later);
    choice.goToday(later);
    // One hour later the clock rows expect 16:05:42, while the handed time stays at 10:30 through
    // all three layout changes.
    const QTime expected = shown == Now.time() ? later.time() : shown;
    QCOMPARE(choice.layoutTime(), expected);
    choice.done(choice.layoutTime(), later);
    // Done again takes its seconds from the current moment, so the handed 10:30 is returned as
    // 10:30:42.
    QCOMPARE(choice.selectedDateTime()->time(), QTime(expected.hour(), expected.minute(), later.time().second()));
}

QTEST_GUILESS_MAIN(TestCalendarChoice)
#include "tst_calendarchoice.moc"

/*
 * Checks the functions that read dates out of text and those that put a date into words. The
 * readers get a fixed moment as "now", from which they take parts the text doesn't give, such as
 * the time of day; the wording functions get a fixed "today" and compare calendar days with it.
 * Tables supply input and expected result, with an invalid date for refused text. The last test
 * calls the overloads that read the real clock.
 */
#include "core/app/DateParsing.h"
#include "core/app/DateWording.h"

#include <QLocale>
#include <QTest>

namespace {

// The fixed moment every reader starts from: the last day of a 31-day month, so
// that setting a shorter month on it would overflow if fields went one by one.
const QDateTime kNow(QDate(2026, 1, 31), QTime(14, 15, 16));

} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void applescriptDate_data();
    void applescriptDate();
    void stringToDate_data();
    void stringToDate();
    void convertStringToDate_data();
    void convertStringToDate();
    void dateName_data();
    void dateName();
    void dateAsWords_data();
    void dateAsWords();
    void wordsIgnoreTimeOfDay();
    void currentClockOverloads();
};

void TestDates::initTestCase()
{
    // The zone has to be set in the environment before the program starts; if this check fails, Qt
    // Test runs none of the tests. Berlin matters because some rows lie around its clock changes
    // of 29 March and 25 October 2026.
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestDates::applescriptDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime none;
    // clang-format off
    QTest::newRow("full text")          << "Wednesday, March 09, 2005 03:07:05 PM" << QDateTime(QDate(2005, 3, 9), QTime(15, 7, 5));
    QTest::newRow("evening")            << "Sunday, January 5, 2020 10:30:00 PM"   << QDateTime(QDate(2020, 1, 5), QTime(22, 30, 0));
    QTest::newRow("pm small letters")   << "Sunday, January 5, 2020 10:30:00 pm"   << QDateTime(QDate(2020, 1, 5), QTime(22, 30, 0));
    QTest::newRow("pm mixed case")      << "Sunday, January 5, 2020 10:30:00 Pm"   << QDateTime(QDate(2020, 1, 5), QTime(22, 30, 0));
    QTest::newRow("morning")            << "Sunday, January 5, 2020 10:30:00 AM"   << QDateTime(QDate(2020, 1, 5), QTime(10, 30, 0));
    // The twelve o'clock hours are the exception to adding 12 for PM: 12 AM becomes hour 0 and 12
    // PM stays 12, while 10 PM becomes 22.
    QTest::newRow("12 AM is midnight")  << "Sunday, January 5, 2020 12:10:00 AM"   << QDateTime(QDate(2020, 1, 5), QTime(0, 10, 0));
    QTest::newRow("12 PM is noon")      << "Sunday, January 5, 2020 12:10:00 PM"   << QDateTime(QDate(2020, 1, 5), QTime(12, 10, 0));
    QTest::newRow("month in lower case") << "Sunday, january 5, 2020 10:30:00 AM"  << QDateTime(QDate(2020, 1, 5), QTime(10, 30, 0));
    // If the month is kept from now, as the row's name has it, January comes from kNow and not
    // from "Jan", and moving kNow to another month would change this result.
    QTest::newRow("abbreviated month keeps now's") << "Sunday, Jan 5, 2020 10:30:00 AM" << QDateTime(QDate(2020, 1, 5), QTime(10, 30, 0));
    QTest::newRow("no seconds")         << "Sunday, January 5, 2020 10:30 PM"      << QDateTime(QDate(2020, 1, 5), QTime(22, 30, 0));
    QTest::newRow("day as 5th")         << "Sunday, January 5th, 2020 10:30:00 AM" << QDateTime(QDate(2020, 1, 5), QTime(10, 30, 0));
    QTest::newRow("trailing words")     << "Sunday, January 5, 2020 10:30:00 AM CET x" << QDateTime(QDate(2020, 1, 5), QTime(10, 30, 0));
    QTest::newRow("no overflow from 31st") << "Saturday, February 28, 2026 09:00:00 AM" << QDateTime(QDate(2026, 2, 28), QTime(9, 0, 0));
    QTest::newRow("without weekday")    << "January 5, 2020 10:30:00 AM"           << QDateTime(QDate(10, 1, 10), QTime(0, 0, 0));
    // A day that doesn't exist is refused here and not carried into March; minute 75 below is
    // refused in the same way.
    QTest::newRow("day out of month")   << "Monday, February 30, 2026 09:00:00 AM" << none;
    QTest::newRow("day 0")              << "Monday, February 0, 2026 09:00:00 AM"  << none;
    QTest::newRow("one word")           << "Tuesday"                               << none;
    QTest::newRow("minute 75")          << "Sunday, January 5, 2020 10:75:00 AM"   << none;
    QTest::newRow("empty")              << ""                                      << none;
    // clang-format on
}

void TestDates::applescriptDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(ConvertApplescriptDate(text, kNow), expected);
}

// The first piece decides the order of the fields, whichever separator is used: four digits mean
// year first, otherwise the month leads. A time counts when it is complete and valid, as 3:07:05
// is; otherwise the time of now, 14:15:16, stays and the date is still taken.
void TestDates::stringToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime none;
    const QTime nowTime = kNow.time();
    // clang-format off
    QTest::newRow("month first")        << "3/9/2005"            << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("year first")         << "2005-03-09"          << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("year first, slash")  << "2005/3/9"            << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("month first, dash")  << "3-9-2005"            << QDateTime(QDate(2005, 3, 9), nowTime);
    // Two digits in front aren't taken as a year, so this is month 5, day 3 and year 9, with no
    // century added.
    QTest::newRow("two-digit first")    << "05/3/9"              << QDateTime(QDate(9, 5, 3), nowTime);
    QTest::newRow("no overflow from 31st") << "2/15/2026"        << QDateTime(QDate(2026, 2, 15), nowTime);
    QTest::newRow("time and pm")        << "3/9/2005 3:07:05 pm" << QDateTime(QDate(2005, 3, 9), QTime(15, 7, 5));
    QTest::newRow("time and PM")        << "3/9/2005 3:07:05 PM" << QDateTime(QDate(2005, 3, 9), QTime(15, 7, 5));
    QTest::newRow("time without pm")    << "3/9/2005 3:07:05"    << QDateTime(QDate(2005, 3, 9), QTime(3, 7, 5));
    QTest::newRow("12 am is midnight")  << "3/9/2005 12:07:05 am" << QDateTime(QDate(2005, 3, 9), QTime(0, 7, 5));
    QTest::newRow("12 pm is noon")      << "3/9/2005 12:07:05 pm" << QDateTime(QDate(2005, 3, 9), QTime(12, 7, 5));
    // With a fourth word the pm no longer counts, and the hour stays 3 instead of becoming 15.
    QTest::newRow("fourth word")        << "3/9/2005 3:07:05 pm x" << QDateTime(QDate(2005, 3, 9), QTime(3, 7, 5));
    // Without seconds the time is ignored, pm included, and the result has 14:15:16 from now.
    // ConvertApplescriptDate, by contrast, accepts 10:30 and sets the seconds to 0.
    QTest::newRow("two-field time")     << "3/9/2005 3:07 pm"    << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("not a time")         << "3/9/2005 foo"        << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("hour 24")            << "3/9/2005 24:00:00"   << QDateTime(QDate(2005, 3, 9), nowTime);
    QTest::newRow("two pieces")         << "3/9"                 << none;
    QTest::newRow("leading blank")      << " 3/9/2005"           << none;
    QTest::newRow("month 13")           << "13/9/2005"           << none;
    QTest::newRow("day 0")              << "2005-03-00"          << none;
    QTest::newRow("February 30")        << "2/30/2026"           << none;
    QTest::newRow("empty")              << ""                    << none;
    // clang-format on
}

void TestDates::stringToDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QCOMPARE(StringToDate(text, kNow), expected);
}

// Here the separator fixes the order: dashes go with year-month-day, slashes with month/day/year,
// and the opposite pairing is refused, unlike in StringToDate. A two-digit year is taken
// literally, so 05 is the year 5.
void TestDates::convertStringToDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    // clang-format off
    QTest::newRow("year first")           << "2005-03-09"          << QDate(2005, 3, 9);
    QTest::newRow("year first, short")    << "2005-3-9"            << QDate(2005, 3, 9);
    QTest::newRow("month first")          << "3/9/2005"            << QDate(2005, 3, 9);
    QTest::newRow("two-digit year")       << "3/9/05"              << QDate(5, 3, 9);
    QTest::newRow("no overflow from 31st") << "2026-02-15"         << QDate(2026, 2, 15);
    // The day piece may have two characters: "9x" fits and is read as 9, while "09x" in the next
    // row has three and is refused.
    QTest::newRow("trailing letter")      << "2005-3-9x"           << QDate(2005, 3, 9);
    QTest::newRow("day too long")         << "2005-03-09x"         << QDate();
    QTest::newRow("with a time")          << "2005-03-09 10:00:00" << QDate();
    QTest::newRow("four pieces")          << "3/9/2005/1"          << QDate();
    // Split at the dashes, this gives 2005, "3/9" and 1, and the middle piece is no month.
    QTest::newRow("dash wins over slash") << "2005-3/9-1"          << QDate();
    QTest::newRow("dash, month first")    << "3-9-2005"            << QDate();
    QTest::newRow("slash, year first")    << "2005/3/9"            << QDate();
    QTest::newRow("month 13")             << "2005-13-01"          << QDate();
    QTest::newRow("day 0")                << "3/0/2005"            << QDate();
    QTest::newRow("single letter")        << "x"                   << QDate();
    QTest::newRow("empty")                << ""                    << QDate();
    // clang-format on
}

void TestDates::convertStringToDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const QDateTime result = ConvertStringToDate(text, kNow);
    QCOMPARE(result.date(), expected);
    // A good text must keep the time of now. For a refused one an invalid date part isn't enough:
    // the whole QDateTime has to be invalid.
    if (expected.isValid()) {
        QCOMPARE(result.time(), kNow.time());
    } else {
        QVERIFY(!result.isValid());
    }
}

// Today and yesterday get a word; other days, tomorrow included, are shown as month/day/two-digit
// year. Text that is no date gives a fixed phrase, not an empty string.
void TestDates::dateName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    const QDate today(2026, 3, 10);
    // clang-format off
    QTest::newRow("today")                 << "2026-03-10"          << today << "Today";
    QTest::newRow("today with a time")     << "2026-03-10 08:15:00" << today << "Today";
    QTest::newRow("yesterday")             << "2026-03-09"          << today << "Yesterday";
    QTest::newRow("tomorrow is a date")    << "2026-03-11"          << today << "3/11/26";
    QTest::newRow("a year ago")            << "2025-03-10"          << today << "3/10/25";
    QTest::newRow("across a month")        << "2026-02-28"          << QDate(2026, 3, 1) << "Yesterday";
    QTest::newRow("after clocks go back")  << "2026-10-24"          << QDate(2026, 10, 25) << "Yesterday";
    // 29 March 2026 has 23 hours in Berlin, so counting full 24-hour spans from midnight to
    // midnight would give 0 days and the word "Today".
    QTest::newRow("after clocks go ahead") << "2026-03-29"          << QDate(2026, 3, 30) << "Yesterday";
    QTest::newRow("not a date")            << "2026-02-30"          << today << "Invalid Date Format";
    QTest::newRow("not numbers")           << "yesterday"           << today << "Invalid Date Format";
    QTest::newRow("empty")                 << ""                    << today << "Invalid Date Format";
    // clang-format on
}

void TestDates::dateName()
{
    QFETCH(QString, text);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QCOMPARE(GetDateName(text, today), expected);
}

// Neighbouring days get a word. Farther back the count stands before the date, farther ahead it
// follows in brackets. Days are counted across month ends: 28 February to 4 March 2008 is 5, since
// that February has 29 days.
void TestDates::dateAsWords_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("expected");
    const QDate today(2008, 3, 4);
    // clang-format off
    QTest::newRow("yesterday")          << QDate(2008, 3, 3)   << today << "Yesterday";
    QTest::newRow("today")              << today               << today << "Today";
    QTest::newRow("tomorrow")           << QDate(2008, 3, 5)   << today << "Tomorrow";
    QTest::newRow("first of the month") << QDate(2008, 3, 1)   << QDate(2008, 3, 2) << "Yesterday";
    QTest::newRow("last of the month before") << QDate(2008, 2, 29) << QDate(2008, 3, 1) << "Yesterday";
    QTest::newRow("new year's eve")     << QDate(2008, 12, 31) << QDate(2009, 1, 1) << "Yesterday";
    QTest::newRow("two days back")      << QDate(2008, 3, 2)   << today << "2 days ago on Sunday, March 2, 2008";
    QTest::newRow("five days back")     << QDate(2008, 2, 28)  << today << "5 days ago on Thursday, February 28, 2008";
    QTest::newRow("two days ahead")     << QDate(2008, 3, 6)   << today << "Thursday, March 6, 2008 (2 days from now)";
    QTest::newRow("seven days ahead")   << QDate(2008, 3, 11)  << today << "Tuesday, March 11, 2008 (7 days from now)";
    QTest::newRow("twenty days ahead")  << QDate(2008, 3, 24)  << today << "Monday, March 24, 2008 (20 days from now)";
    // From midnight to midnight the two days hold 47 hours here and 49 in the next row, where the
    // clocks go back; both must count as 2.
    QTest::newRow("back over clocks ahead") << QDate(2026, 3, 28) << QDate(2026, 3, 30) << "2 days ago on Saturday, March 28, 2026";
    QTest::newRow("ahead over clocks back") << QDate(2026, 10, 26) << QDate(2026, 10, 24) << "Monday, October 26, 2026 (2 days from now)";
    QTest::newRow("invalid")            << QDate()             << today << "";
    // clang-format on
}

void TestDates::dateAsWords()
{
    QFETCH(QDate, date);
    QFETCH(QDate, today);
    QFETCH(QString, expected);
    QCOMPARE(FormatDateAsWords(date, today), expected);
}

void TestDates::wordsIgnoreTimeOfDay()
{
    // Late on the evening before the clocks go ahead, then early on the day
    // after: fewer than 48 hours apart, yet two calendar days.
    const QDateTime lateEvening(QDate(2026, 3, 28), QTime(23, 30));
    // From 23:30 to the midnight that starts 30 March is 23.5 hours, because one hour is skipped.
    // Comparing the dates gives 2; elapsed time would not.
    QCOMPARE(FormatDateAsWords(lateEvening, QDate(2026, 3, 30)),
             QStringLiteral("2 days ago on Saturday, March 28, 2026"));
    QCOMPARE(FormatDateAsWords(QDateTime(QDate(2026, 3, 29), QTime(0, 1)), QDate(2026, 3, 30)),
             QStringLiteral("Yesterday"));
}

void TestDates::currentClockOverloads()
{
    const QDate today = QDate::currentDate();
    // The date is read above and the overloads read the clock again later. If midnight fell in
    // between, "Today" would no longer match, so the last ten seconds of a day are skipped.
    if (QTime::currentTime() >= QTime(23, 59, 50)) {
        QSKIP("Too close to midnight to compare with the clock");
    }
    QCOMPARE(GetDateName(today.toString(Qt::ISODate)), QStringLiteral("Today"));
    QCOMPARE(FormatDateAsWords(today.addDays(1)), QStringLiteral("Tomorrow"));
    // Just the date is compared, since the time part comes from the running clock. The text in the
    // last check gives date and time itself, so there the whole value can be compared.
    QCOMPARE(StringToDate(QStringLiteral("2005-03-09")).date(), QDate(2005, 3, 9));
    QCOMPARE(ConvertStringToDate(QStringLiteral("2005-03-09")).date(), QDate(2005, 3, 9));
    QCOMPARE(ConvertApplescriptDate(QStringLiteral("Sunday, January 5, 2020 10:30:00 PM")),
             QDateTime(QDate(2020, 1, 5), QTime(22, 30)));
}

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"

/*
 * Turns date texts into QDateTime values by cutting them at fixed separators and reading a number
 * from each piece. The three readers share the small helpers at the top and keep no state; the
 * forms without now read the clock and pass it on. Each checks the date before using it, and a bad
 * one ends the call with an invalid QDateTime. They differ in what now fills in: the month in the
 * first, the time of day in the other two.
 */
#include "core/app/DateParsing.h"

#include "core/text/CodePoints.h"
#include "core/text/LeadingNumber.h"

#include <QStringList>

#include <array>

namespace {

// Field n (from 1) of text at separator; empty beyond the last one.
QString field(const QString& text, QChar separator, qsizetype n)
{
    // Adjacent separators give empty parts, so a doubled blank shifts every later field by one.
    const QStringList parts = text.split(separator);
    return n >= 1 && n <= parts.size() ? parts.at(n - 1) : QString();
}

qsizetype fieldCount(const QString& text, QChar separator)
{
    return text.count(separator) + 1;
}

// Full English names only, in any case: "march" gives 3, while "Mar" gives 0, which the caller
// takes as no match.
int monthFromName(const QString& name)
{
    static const std::array<const char*, 12> names
        = { "January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December" };
    for (int i = 0; i < 12; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            return i + 1;
        }
    }
    return 0;
}

// Moves a 12-hour clock hour onto the 24-hour clock.
int hourFromMeridiem(int hour, bool pm)
{
    if (hour == 12) {
        return pm ? 12 : 0;
    }
    // 3 PM becomes 15. An hour outside 1 to 12 comes back unchanged, so 25 PM is left to fail the
    // caller's QTime check.
    if (pm && hour >= 1 && hour <= 11) {
        return hour + 12;
    }
    return hour;
}

} // namespace

QDateTime ConvertApplescriptDate(const QString& text)
{
    return ConvertApplescriptDate(text, QDateTime::currentDateTime());
}

QDateTime ConvertApplescriptDate(const QString& text, const QDateTime& now)
{
    if (text.isEmpty()) {
        return QDateTime();
    }
    // In "Wednesday, March 09, 2005 03:07:05 PM" the second comma field is "March 09", while
    // blanks make the year field 4, the time field 5 and the meridiem field 6.
    const QString monthAndDay = field(text, QLatin1Char(','), 2).trimmed();
    const QString monthName = field(monthAndDay, QLatin1Char(' '), 1).trimmed();
    const QString dayText = field(monthAndDay, QLatin1Char(' '), 2).trimmed();
    const QString yearText = field(text, QLatin1Char(' '), 4).trimmed();
    const QString timeText = field(text, QLatin1Char(' '), 5).trimmed();
    const QString meridiem = field(text, QLatin1Char(' '), 6).trimmed();

    const int namedMonth = monthFromName(monthName);
    const int month = namedMonth > 0 ? namedMonth : now.date().month();
    // The day is checked against the month in use, so after an unknown month name day 31 fails
    // when now is in April.
    const QDate date(leadingNumber(yearText), month, leadingNumber(dayText));
    if (!date.isValid()) {
        return QDateTime();
    }
    int hour = leadingNumber(field(timeText, QLatin1Char(':'), 1));
    if (meridiem.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0) {
        hour = hourFromMeridiem(hour, true);
    } else if (meridiem.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0) {
        hour = hourFromMeridiem(hour, false);
    }
    const QTime time(
        hour, leadingNumber(field(timeText, QLatin1Char(':'), 2)), leadingNumber(field(timeText, QLatin1Char(':'), 3)));
    if (!time.isValid()) {
        return QDateTime();
    }
    return QDateTime(date, time);
}

QDateTime StringToDate(const QString& text)
{
    return StringToDate(text, QDateTime::currentDateTime());
}

QDateTime StringToDate(const QString& text, const QDateTime& now)
{
    if (text.isEmpty()) {
        return QDateTime();
    }
    const QString datePart = field(text, QLatin1Char(' '), 1);
    if (datePart.isEmpty()) {
        return QDateTime();
    }
    QStringList pieces;
    // Anything but exactly three pieces is refused, which keeps the at() calls below within range.
    if (fieldCount(datePart, QLatin1Char('/')) == 3) {
        pieces = datePart.split(QLatin1Char('/'));
    } else if (fieldCount(datePart, QLatin1Char('-')) == 3) {
        pieces = datePart.split(QLatin1Char('-'));
    } else {
        return QDateTime();
    }
    // "2005-03-09" has four characters first and reads as year, month, day; "3/9/2005" reads as
    // month, day, year. The separator plays no part in this choice.
    const bool yearFirst = CodePoints::length(pieces.at(0)) == 4;
    const int year = leadingNumber(pieces.at(yearFirst ? 0 : 2));
    const int month = leadingNumber(pieces.at(yearFirst ? 1 : 0));
    const int day = leadingNumber(pieces.at(yearFirst ? 2 : 1));
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return QDateTime();
    }

    QTime time = now.time();
    const qsizetype words = fieldCount(text, QLatin1Char(' '));
    const QString timePart = field(text, QLatin1Char(' '), 2);
    // A time needs both colons: "3:07" is passed over and now's time stays.
    if (words >= 2 && fieldCount(timePart, QLatin1Char(':')) == 3) {
        int hour = leadingNumber(field(timePart, QLatin1Char(':'), 1));
        // The meridiem counts only as the third and last word: "3/9/2005 3:07:05 pm" gives hour
        // 15.
        if (words == 3) {
            const QString meridiem = field(text, QLatin1Char(' '), 3).toLower();
            if (meridiem == QLatin1String("pm")) {
                hour = hourFromMeridiem(hour, true);
            } else if (meridiem == QLatin1String("am")) {
                hour = hourFromMeridiem(hour, false);
            }
        }
        const QTime given(hour,
                          leadingNumber(field(timePart, QLatin1Char(':'), 2)),
                          leadingNumber(field(timePart, QLatin1Char(':'), 3)));
        if (given.isValid()) {
            time = given;
        }
    }
    return QDateTime(date, time);
}

QDateTime ConvertStringToDate(const QString& text)
{
    return ConvertStringToDate(text, QDateTime::currentDateTime());
}

QDateTime ConvertStringToDate(const QString& text, const QDateTime& now)
{
    if (text.isEmpty()) {
        return QDateTime();
    }
    QString yearText;
    QString monthText;
    QString dayText;
    // One "-" anywhere picks the year-first form, so "3/9-2005" splits into two pieces and is
    // refused.
    if (text.contains(QLatin1Char('-'))) {
        const QStringList pieces = text.split(QLatin1Char('-'));
        if (pieces.size() != 3) {
            return QDateTime();
        }
        yearText = pieces.at(0);
        monthText = pieces.at(1);
        dayText = pieces.at(2);
    } else {
        const QStringList pieces = text.split(QLatin1Char('/'));
        if (pieces.size() != 3) {
            return QDateTime();
        }
        monthText = pieces.at(0);
        dayText = pieces.at(1);
        yearText = pieces.at(2);
    }
    const qsizetype yearLength = CodePoints::length(yearText);
    const qsizetype monthLength = CodePoints::length(monthText);
    const qsizetype dayLength = CodePoints::length(dayText);
    // The lengths also refuse trailing text: in "3/9/2005 3:07:05" the year piece is "2005
    // 3:07:05", longer than 4 characters.
    if (yearLength < 1 || yearLength > 4 || monthLength < 1 || monthLength > 2 || dayLength < 1 || dayLength > 2) {
        return QDateTime();
    }
    const QDate date(leadingNumber(yearText), leadingNumber(monthText), leadingNumber(dayText));
    if (!date.isValid()) {
        return QDateTime();
    }
    return QDateTime(date, now.time());
}

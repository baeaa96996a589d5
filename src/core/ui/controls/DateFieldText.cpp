/*
 * Converts between the date field's text and QDate, and words the reason a text is refused. Both
 * directions of reading split the text at the slashes and take a number from each field.
 * fromString and toDate then roll excess days and months over through carried, while exactDate
 * builds the day directly, so a day the month lacks comes out invalid. The refusal checks rest on
 * exactDate, not on the lenient reading.
 */
#include "core/ui/controls/DateFieldText.h"

#include "core/text/LeadingNumber.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace {

QDate carried(int year, int month, int day)
{
    const QDate start(year, 1, 1);
    if (!start.isValid()) {
        return {};
    }
    // Months are added first, from day 1, so no month is too short for the step. For 02/30/2008, 1
    // January plus 1 month is 1 February, and 29 more days give 1 March.
    return start.addMonths(month - 1).addDays(day - 1);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString DateFieldText::placeholder()
{
    return QStringLiteral("mm/dd/yyyy");
}

QString DateFieldText::fromDate(const QDate& date)
{
    if (!date.isValid()) {
        return placeholder();
    }
    // The year always fills its four places, as the field's segments expect.
    return twoDigits(date.month()) + QLatin1Char('/') + twoDigits(date.day()) + QLatin1Char('/')
        + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DateFieldText::fromString(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('/'));
    if (fields.size() != 3) {
        return placeholder();
    }
    return fromDate(carried(leadingNumber(fields.at(2)), leadingNumber(fields.at(0)), leadingNumber(fields.at(1))));
}

bool DateFieldText::isIncomplete(const QString& text)
{
    // Letters count in either case, so "MM/DD/YYYY" is incomplete too.
    return text.isEmpty() || text.contains(QLatin1Char('m'), Qt::CaseInsensitive)
        || text.contains(QLatin1Char('d'), Qt::CaseInsensitive) || text.contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

QDate DateFieldText::toDate(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('/'));
    if (isIncomplete(text) || fields.size() != 3) {
        return {};
    }
    return carried(leadingNumber(fields.at(2)), leadingNumber(fields.at(0)), leadingNumber(fields.at(1)));
}

QDate DateFieldText::exactDate(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('/'));
    if (isIncomplete(text) || fields.size() != 3) {
        return {};
    }
    const int year = leadingNumber(fields.at(2));
    // Only this reading limits the year; toDate has no such range.
    if (year < FirstYear || year > LastYear) {
        return {};
    }
    return QDate(year, leadingNumber(fields.at(0)), leadingNumber(fields.at(1)));
}

bool DateFieldText::isImpossible(const QString& text)
{
    return !isIncomplete(text) && text.split(QLatin1Char('/')).size() == 3 && !exactDate(text).isValid();
}

QString DateFieldText::impossibleMessage(const QString& text)
{
    if (!isImpossible(text)) {
        return QString();
    }
    const QStringList fields = text.split(QLatin1Char('/'));
    const int month = leadingNumber(fields.at(0));
    const int year = leadingNumber(fields.at(2));
    // The first of the month tells a bad month from a bad day: 13/01/2008 fails here, while
    // 02/30/2008 passes and goes on to the month's length.
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        return QCoreApplication::translate("DateFieldText", "\"%1\" is not a date.").arg(text);
    }
    if (year < FirstYear || year > LastYear) {
        return QCoreApplication::translate("DateFieldText", "\"%1\" is not a due date: its year must be from %2 to %3.")
            .arg(text, QString::number(FirstYear), QString::number(LastYear));
    }
    // Reached only when month and year are good, so the day must be at fault.
    return QCoreApplication::translate("DateFieldText", "\"%1\" is not a date: %2 %3 has %4 days.")
        .arg(text, QLocale().monthName(month), QString::number(first.year()), QString::number(first.daysInMonth()));
}

bool DateFieldText::isHalfTyped(const QString& text)
{
    // Ignores case as isIncomplete does, so an upper-case placeholder is not taken for a partly
    // typed date.
    return !text.isEmpty() && isIncomplete(text) && text.compare(placeholder(), Qt::CaseInsensitive) != 0;
}

QString DateFieldText::refusalMessage(const QString& text)
{
    // Asked first, because impossibleMessage is empty for a text that still holds placeholder
    // letters.
    if (isHalfTyped(text)) {
        return QCoreApplication::translate("DateFieldText",
                                           "\"%1\" is not a whole date: type the rest of it, or clear each part with "
                                           "Backspace for no due date.")
            .arg(text);
    }
    return impossibleMessage(text);
}

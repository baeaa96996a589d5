/*
 * Puts a date into words by comparing calendar days with today, and uses the default locale's
 * forms for the rest. GetDateName reads a text and has no word for a day ahead; the
 * FormatDateAsWords overloads all end in the one taking two QDate values, which picks the wording.
 */
#include "core/app/DateWording.h"

#include "core/text/LeadingNumber.h"

#include <QLocale>
#include <QStringList>

namespace {

// The long form cut to weekday, month and day, and year, for dates close ahead.
QString shortenedLongForm(const QString& longForm)
{
    // A US English long form, "Wednesday, March 9, 2005", has just three parts and comes back the
    // same; a form with fewer than two commas is kept whole.
    const QStringList parts = longForm.split(QLatin1Char(','));
    if (parts.size() < 3) {
        return longForm;
    }
    QStringList kept;
    for (qsizetype i = 0; i < 3; ++i) {
        kept.append(parts.at(i).trimmed());
    }
    return kept.join(QLatin1String(", "));
}

} // namespace

QString GetDateName(const QString& sortableDate)
{
    return GetDateName(sortableDate, QDate::currentDate());
}

QString GetDateName(const QString& sortableDate, const QDate& today)
{
    const QStringList fields = sortableDate.split(QLatin1Char('-'));
    // value() gives an empty text for a missing field, where at() would go out of range.
    const QDate date(leadingNumber(fields.value(0)), leadingNumber(fields.value(1)), leadingNumber(fields.value(2)));
    if (!date.isValid()) {
        return QStringLiteral("Invalid Date Format");
    }
    if (date == today) {
        return QStringLiteral("Today");
    }
    if (date == today.addDays(-1)) {
        return QStringLiteral("Yesterday");
    }
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString FormatDateAsWords(const QDate& date)
{
    return FormatDateAsWords(date, QDate::currentDate());
}

QString FormatDateAsWords(const QDate& date, const QDate& today)
{
    // daysTo gives 0 when either date is invalid, which would read as "Today".
    if (!date.isValid() || !today.isValid()) {
        return QString();
    }
    // Positive for a date ahead: with today March 9, March 6 gives -3 and reads "3 days ago".
    const qint64 days = today.daysTo(date);
    if (days == -1) {
        return QStringLiteral("Yesterday");
    }
    if (days == 0) {
        return QStringLiteral("Today");
    }
    if (days == 1) {
        return QStringLiteral("Tomorrow");
    }
    const QString longForm = QLocale().toString(date, QLocale::LongFormat);
    if (days < 0) {
        return QStringLiteral("%1 days ago on %2").arg(QString::number(-days), longForm);
    }
    const QString shown = days <= 7 ? shortenedLongForm(longForm) : longForm;
    return QStringLiteral("%1 (%2 days from now)").arg(shown, QString::number(days));
}

QString FormatDateAsWords(const QDateTime& date)
{
    return FormatDateAsWords(date.date(), QDate::currentDate());
}

QString FormatDateAsWords(const QDateTime& date, const QDate& today)
{
    return FormatDateAsWords(date.date(), today);
}

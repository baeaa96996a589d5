/*
 * Reads a stored due text into a calendar day, and writes days out as due texts or as keys. Both
 * key functions go through dayOf, so a text it refuses gets the undated value in either form.
 */
#include "core/todos/ToDoDue.h"

#include "core/app/DateParsing.h"

#include <QDateTime>
#include <QTime>

namespace ToDoDue {

std::optional<QDate> dayOf(const QString& dueText)
{
    // "2008-05-03" has no slash and stops here; "2/30/2008" passes and is left to the validity
    // test below.
    if (dueText.count(QLatin1Char('/')) != 2 || dueText.contains(QLatin1Char('-'))) {
        return std::nullopt;
    }
    // Only the day is wanted: a fixed moment keeps the clock out of it.
    static const QDateTime s_anyMoment(QDate(2000, 1, 1), QTime(12, 0));
    const QDateTime read = ConvertStringToDate(dueText, s_anyMoment);
    if (!read.isValid()) {
        return std::nullopt;
    }
    return read.date();
}

QString textOf(const QDate& day)
{
    if (!day.isValid()) {
        return QString();
    }
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString keyOf(const QString& dueText)
{
    const std::optional<QDate> day = dayOf(dueText);
    return day ? day->toString(QStringLiteral("yyyy-MM-dd")) : noDueKey();
}

QString listSortDigits(const QString& dueText)
{
    const std::optional<QDate> day = dayOf(dueText);
    return day ? day->toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("99999999");
}

} // namespace ToDoDue

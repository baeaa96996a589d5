/*
 * Converts between a QTime and its 12-hour text. fromString() checks only the shape of a text,
 * then sends it through toTime() and fromTime(), so both the wrapping of large numbers and the
 * padding to two digits happen in one place.
 */
#include "core/ui/controls/TimeFieldText.h"

#include "core/text/LeadingNumber.h"

#include <QStringList>

namespace {

bool isPm(const QString& marker)
{
    return marker.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
}

// An index past the last part gives an empty string, so callers need not check for missing
// separators.
QString field(const QString& text, QChar separator, int index)
{
    const QStringList parts = text.split(separator);
    return index < parts.size() ? parts.at(index) : QString();
}

} // namespace

QString TimeFieldText::fromTime(const QTime& time)
{
    const int hour = time.isValid() ? time.hour() : 0;
    const int minute = time.isValid() ? time.minute() : 0;
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(shown, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QLatin1String("AM") : QLatin1String("PM"));
}

QTime TimeFieldText::toTime(const QString& text)
{
    const int hour = leadingNumber(field(text, QLatin1Char(':'), 0));
    const int minute = leadingNumber(field(field(text, QLatin1Char(':'), 1), QLatin1Char(' '), 0));
    // 12 becomes 0 before the afternoon's 12 is added, so 12 AM is hour 0 and 12 PM hour 12.
    int hour24 = hour % 12;
    if (isPm(field(text, QLatin1Char(' '), 1))) {
        hour24 += 12;
    }
    // "11:75 PM" is 1455 minutes, which wraps to 15, or 00:15. The 64-bit sum cannot overflow on a
    // huge minute.
    const qint64 minutes = (qint64(hour24) * 60 + minute) % (24 * 60);
    return QTime(int(minutes / 60), int(minutes % 60));
}

std::optional<QString> TimeFieldText::fromString(const QString& text)
{
    const QString marker = field(text, QLatin1Char(' '), 1);
    if (text.split(QLatin1Char(':')).size() != 2 || text.split(QLatin1Char(' ')).size() != 2
        || (!isPm(marker) && marker.compare(QLatin1String("AM"), Qt::CaseInsensitive) != 0)) {
        return std::nullopt;
    }
    return fromTime(toTime(text));
}

#include "core/preview/PreviewCreatedDate.h"

#include "core/app/DateWording.h"
#include "core/text/LeadingNumber.h"

#include <QCoreApplication>
#include <QLocale>

namespace PreviewCreatedDate {

namespace {

    // This file's messages are translated under its own name.
    struct Messages
    {
        Q_DECLARE_TR_FUNCTIONS(PreviewCreatedDate)
    };

    // Characters from..from+count-1, counted from 0, as a number; 0 when they hold none.
    int part(const QString& text, qsizetype from, qsizetype count)
    {
        return leadingNumber(text.mid(from, count));
    }

} // namespace

QDateTime partsOf(const QString& sortable)
{
    const QDate date(part(sortable, 0, 4), part(sortable, 5, 2), part(sortable, 8, 2));
    const QTime time(part(sortable, 11, 2), part(sortable, 14, 2), part(sortable, 17, 2));
    if (!date.isValid() || !time.isValid()) {
        return QDateTime();
    }
    return QDateTime(date, time);
}

QString longLine(const QDateTime& moment)
{
    const QLocale locale;
    return Messages::tr("Created %1 at %2")
        .arg(locale.toString(moment.date(), QLocale::LongFormat),
             // Of the whole moment, so the zone named is the one in force on that day.
             locale.toString(moment, locale.timeFormat(QLocale::LongFormat)));
}

Lines linesFor(const QString& sortable, const QDate& today)
{
    const QDateTime moment = partsOf(sortable);
    Lines lines;
    if (!moment.isValid()) {
        // Shown as stored: a made-up date would be saved back as if it were true.
        lines.created = sortable;
        lines.longLine = sortable.isEmpty() ? QString() : Messages::tr("Created %1").arg(sortable);
        return lines;
    }
    lines.valid = true;
    const QString day = GetDateName(moment.date().toString(QStringLiteral("yyyy-MM-dd")), today);
    lines.created = Messages::tr("%1 at %2").arg(day, QLocale().toString(moment.time(), QLocale::ShortFormat));
    lines.longLine = longLine(moment);
    return lines;
}

} // namespace PreviewCreatedDate

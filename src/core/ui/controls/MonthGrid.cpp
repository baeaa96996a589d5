/*
 * Lays a month out as captions over a fixed row of cells, shifted by the weekday of its first day.
 */
#include "core/ui/controls/MonthGrid.h"

QString MonthGrid::cellName(int cell)
{
    const int index = cell - 1;
    return QStringLiteral("w%1d%2").arg(index / 7 + 1).arg(index % 7 + 1);
}

QStringList MonthGrid::weekdayLetters(Qt::DayOfWeek firstDay)
{
    // Monday to Sunday, as Qt::DayOfWeek counts them.
    static const char letters[] = "MTWTFSS";
    QStringList headings;
    for (int i = 0; i < 7; ++i) {
        // With Sunday (7) first, the index starts at 6 and wraps to 0 for Monday.
        headings.append(QString(QLatin1Char(letters[(int(firstDay) - 1 + i) % 7])));
    }
    return headings;
}

MonthGrid::Layout MonthGrid::SetDays(int month, int year, int day, const QDate& today, Qt::DayOfWeek firstDay)
{
    Layout layout;
    layout.month = month;
    layout.year = year;
    layout.captions = QStringList(CellCount, QString());
    if (day == 0) {
        day = today.day();
    }
    // Recorded before the month is checked, so an invalid month keeps it too.
    if (day > 0) {
        layout.downDay = day;
    }
    const QDate first(year, month, 1);
    if (!first.isValid()) {
        return layout;
    }
    layout.days = first.daysInMonth();
    // Adding 7 avoids a negative remainder: a Monday first in a Sunday week gives (1 - 7 + 7) % 7
    // + 1 = 2. At the latest, cell 7, 31 days end exactly at cell 37.
    const int firstCell = (first.dayOfWeek() - int(firstDay) + 7) % 7 + 1;
    for (int n = 1; n <= layout.days; ++n) {
        const int cell = firstCell + n - 1;
        layout.captions[cell - 1] = QString::number(n);
        if (n == day) {
            layout.pressedCell = cell;
        }
    }
    return layout;
}

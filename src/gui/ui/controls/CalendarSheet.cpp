/*
 * Builds a calendar sheet, gives it the starting date before it opens, and ties its deletion to
 * the finished signal.
 */
#include "gui/ui/controls/CalendarSheet.h"

DateTimeControl* CalendarSheet::openOver(QWidget* window, const QDateTime& date, DateTimeControl::Clock clock)
{
    auto* sheet = new DateTimeControl(window, std::move(clock));
    sheet->handOver(date);
    QObject::connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->open();
    return sheet;
}

/*
 * Configures the calendar dialog through constructor arguments and sets its modality before it can
 * be shown, since a visible window would not take the change.
 */
#include "gui/ui/controls/DateTimeControl.h"

DateTimeControl::DateTimeControl(QWidget* opener, Clock clock)
    : CalendarDialog(nullptr, opener, std::move(clock), { 38, { 14, 55 }, 274 }, CalendarChoice::FieldTime::FromClock)
{
    setObjectName(QStringLiteral("DateTimeControl"));
    setWindowModality(Qt::WindowModal);
}

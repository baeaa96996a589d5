#pragma once

#include "gui/ui/dialogs/CalendarDialog.h"

// The calendar sheet of the date fields: window-modal over its opener, it
// hands the chosen date back through `chosen`.
class DateTimeControl : public CalendarDialog
{
    Q_OBJECT

public:
    explicit DateTimeControl(QWidget* opener, Clock clock = {});
};

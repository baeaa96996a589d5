#pragma once

#include "gui/ui/controls/DateTimeControl.h"

// Opens calendar sheets over a window without a nested event loop: the call
// returns at once with the sheet shown window-modal, and the caller goes on
// from the sheet's `chosen` and `finished` signals, which it connects before
// returning to the event loop. The sheet deletes itself once closed.
namespace CalendarSheet {

// `date` is the date to start from; an invalid one opens on today.
DateTimeControl* openOver(QWidget* window, const QDateTime& date, DateTimeControl::Clock clock = {});

} // namespace CalendarSheet

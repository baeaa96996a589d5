#pragma once

#include "gui/ui/dialogs/CalendarDialog.h"

// The date picker for a to-do's due date or alarm. It opens centred over the
// main window when several screens are attached, and hands its result back
// through the dialog object: the caller opens it, and once `finished` comes
// reads `OKBtnPressed` and `selectedDateTime` (the chosen moment after Done,
// none after Cancel). The time field takes the time of the handed-over date,
// so Done gives back the time it was offered.
class DateTimeControlDialog : public CalendarDialog
{
    Q_OBJECT

public:
    // `mainWindow` is the window to centre over; `opener` is the window the
    // dialog is modal to.
    explicit DateTimeControlDialog(QWidget* mainWindow, QWidget* opener = nullptr, Clock clock = {});

    // Centres the dialog on the mouse pointer instead of the main window,
    // kept wholly on the pointer's screen.
    void placeAtPointer(const QPoint& pointer);
};

/*
 * Gives the shared calendar its own layout and modality, and can move it to the pointer in place
 * of the centring.
 */
#include "gui/ui/dialogs/DateTimeControlDialog.h"

#include "core/ui/DialogPlacement.h"
#include "gui/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>

DateTimeControlDialog::DateTimeControlDialog(QWidget* mainWindow, QWidget* opener, Clock clock)
    : CalendarDialog(
        mainWindow, opener, std::move(clock), { 35, { 13, 52 }, 292 }, CalendarChoice::FieldTime::FromHandedDate)
{
    setObjectName(QStringLiteral("DateTimeControlDialog"));
    setWindowModality(Qt::ApplicationModal);
}

void DateTimeControlDialog::placeAtPointer(const QPoint& pointer)
{
    // The pointer's place replaces the centring over the main window.
    setAnchor(nullptr);
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The available area leaves out space the window system reserves, such as a task bar.
        screens.append(screen->availableGeometry());
    }
    move(pointerTopLeft(pointer, size(), ScreenPlacement::frameOf(this), screens));
}

#pragma once

#include "core/mainwin/BottomBarGeometry.h"

#include <QPoint>
#include <QString>

#include <functional>

class ControlEventFilter;
class MainWindow;

// The press, release and pointer of the bottom bar's New, Edit, Print and
// Save buttons. A button acts only when it is pressed and released on it
// while it is drawn enabled; the pressed look lasts from the press to the
// release. Where the buttons are is worked out at each event from the width
// of the preview's Notes section.
class BottomBarButtons
{
public:
    // available: the buttons drawn enabled at this moment.
    BottomBarButtons(MainWindow& window,
                     ControlEventFilter& events,
                     std::function<BottomBarGeometry::Buttons()> available);

    // "New", "Edit", "Print" or "Save" while the mouse is down on it; else empty.
    QString pressedName() const { return m_pressed; }
    // As a click on the button: it acts while it is available.
    void press(BottomBarGeometry::Button button);

private:
    bool BottomBar_MouseDown(const QPoint& point);
    void BottomBar_MouseUp(const QPoint& point);
    void BottomBar_MouseMove(const QPoint& point);
    int buttonAt(const QPoint& point) const;
    void run(BottomBarGeometry::Button button);
    // Edit: the note the preview shows, in a note window, after its edits are saved.
    void edit();

    MainWindow& m_window;
    std::function<BottomBarGeometry::Buttons()> m_available;
    QString m_pressed;
};

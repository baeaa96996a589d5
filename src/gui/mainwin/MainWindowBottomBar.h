#pragma once

#include "gui/mainwin/BottomBarPainter.h"

class ControlEvents;
class QPaintEvent;
class MainWindow;

// The bar along the main window's bottom edge: the lists' summary and the
// New, Edit, Print and Save buttons. It draws from the window's state each
// time; the buttons act once editing, note windows and printing exist.
class MainWindowBottomBar
{
public:
    MainWindowBottomBar(MainWindow& window, ControlEvents& events);

    // The buttons the window offers now; the others are drawn disabled.
    BottomBarGeometry::Buttons availableButtons() const;
    const BottomBarPainter& painter() const { return m_painter; }

private:
    void BottomBar_Paint(QPaintEvent* event);
    BottomBarPainter::Scene scene() const;

    MainWindow& m_window;
    BottomBarPainter m_painter;
};

#pragma once

#include "gui/mainwin/BottomBarPainter.h"
#include "gui/ui/controls/DrawnParts.h"

#include <QCoreApplication>

#include <memory>

class BottomBarButtons;
class ControlEventFilter;
class QPaintEvent;
class MainWindow;

// The bar along the main window's bottom edge: the lists' summary and the
// New, Edit, Print and Save buttons. It draws from the window's state each
// time. Save is offered while the preview has unsaved edits; New, Edit and
// Print once note windows and printing exist. Its buttons are named after
// their commands, as tooltips and for screen readers.
class MainWindowBottomBar : public DrawnParts
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowBottomBar)

public:
    MainWindowBottomBar(MainWindow& window, ControlEventFilter& events);
    ~MainWindowBottomBar() override;

    // The four buttons, New to Save, as DrawnParts indexes.
    int partCount() const override { return BottomBarGeometry::ButtonCount; }
    Description describePart(int index) const override;
    void pressPart(int index) override;

    // The buttons the window offers now; the others are drawn disabled.
    BottomBarGeometry::Buttons availableButtons() const;
    const BottomBarPainter& painter() const { return m_painter; }
    // What the bar shows now: the painter takes it at each paint.
    BottomBarPainter::Scene scene() const;

private:
    void BottomBar_Paint(QPaintEvent* event);

    MainWindow& m_window;
    BottomBarPainter m_painter;
    std::unique_ptr<BottomBarButtons> m_buttons;
};

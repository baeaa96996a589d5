#pragma once

#include <QRect>
#include <QString>

// What hiding and showing the sides asks of the main window. The window
// implements it; tests record the calls. Controls are named as the window
// names them (objectName).
class PreviewHidingView
{
public:
    virtual ~PreviewHidingView() = default;

    virtual void setControlVisible(const QString& name, bool visible) = 0;
    virtual void setControlLeft(const QString& name, int left) = 0;
    // Window coordinates.
    virtual QRect controlGeometry(const QString& name) const = 0;
    virtual int windowWidth() const = 0;
    virtual void setWindowWidth(int width) = 0;
    // Runs the pane layout with PaneLayout::FullLayout or DragLayout from the
    // settings as they stand, and applies it.
    virtual void ResizeWindowItems(int mode) = 0;
    virtual void setMenuItemText(const QString& itemName, const QString& text) = 0;
    // Shows the current note again, read anew from its file; nothing when no
    // note is current or the file cannot be read.
    virtual void reshowCurrentNote() = 0;
};

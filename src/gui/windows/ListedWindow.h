#pragma once

#include "core/text/TextStyle.h"

#include <QString>

// Implemented by the windows the Window menu lists: the main window, the note
// windows and the preferences window. The registry finds them among the
// top-level widgets with a dynamic_cast.
class ListedWindow
{
public:
    enum class Kind
    {
        Main,
        Note,
        Prefs,
    };

    virtual ~ListedWindow() = default;

    virtual Kind listedKind() const = 0;

    // The note a note window shows (relative path); empty for other windows.
    virtual QString CurrentFilePath() const { return QString(); }

    // Font and size commands of the Font and Size menus. A window that cannot
    // apply them yet answers false, and those items stay disabled.
    virtual bool answersStyleCommands() const { return false; }
    virtual void HandleCMForFonts(const QString& fontName) { Q_UNUSED(fontName); }
    virtual void HandleCMForStyles(TextStyle style) { Q_UNUSED(style); }
    virtual void HandleCMForSize(int points) { Q_UNUSED(points); }

    // Creation number for the Window menu, taken from App::WindowCtr.
    int WindowCreationOrder = 0;
    // While true, a note window's activation moves only the Window menu's check marks.
    bool KillChangeEvent = false;
};

#pragma once

#include <QRect>
#include <QString>

// What a preferences window asks of the main window: where it stands, the
// state of its index, its idle lock, the look new note windows take, and the
// move to another notes folder. The main window provides it and opens the
// preferences windows.
class PrefsWindowHost
{
public:
    virtual ~PrefsWindowHost() = default;

    // The main window's content (below its menu bar), in screen coordinates.
    virtual QRect mainWindowRect() const = 0;
    virtual bool isIndexLoading() const = 0;
    // The notes folder cannot change now: the index loads or rebuilds, or a
    // job on many notes runs.
    virtual bool refusesFolderChange() const = 0;
    // Re-arms the idle lock from the settings (the window's close).
    virtual void ArmLockTimer() = 0;
    // The "toolbar,header" state the next note window opens with.
    virtual void setNoteWindowToolbarHeaderState(const QString& state) = 0;
    // Repaints the main window and every visible note window in the current theme.
    virtual void ManagePreviewPaneAndColors() = 0;

    // Moves the program to the notes home folder `homePath` (ending with "/"):
    // closes the note windows, settles the preview and the index writes, then
    // opens the new folder's store and rebuilds its index. False, with the
    // settings as they were, when a window or the preview refused or the
    // switch could not start; the reason has been told.
    virtual bool switchNotesFolder(const QString& homePath) = 0;
};

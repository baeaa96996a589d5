#pragma once

#include <QPoint>

class IndexObject;
class QWidget;

// What the application and the windows below the main window ask of it. The
// main window registers itself with App while it is open; App sits below the
// windows it is handed to, so it knows the main window only through this.
class AppMainWindow
{
public:
    virtual ~AppMainWindow() = default;

    virtual QWidget* mainWidget() = 0;
    // The index is shown and notes may be opened.
    virtual bool showsNotes() const = 0;
    // The index in use; null while none is loaded.
    virtual const IndexObject* shownIndex() const = 0;

    // Steps of quitting, in the order App runs them; false stops the quit
    // (the user refused, or it starts again once jobs have stopped).
    virtual bool settlePreviewForQuit() = 0;
    virtual bool jobsStoppedForQuit() = 0;
    // Where the window stands, for the settings.
    virtual QPoint placeForQuit() const = 0;
    virtual void closeForQuit() = 0;
};

#pragma once

#include <QString>

class App;
class MainWindow;

// The note info window as the main window drives it: File > "Get Info..."
// opens it beside the window, and each note the preview shows refreshes it
// while it is open.
class MainWindowInfo
{
public:
    MainWindowInfo(MainWindow& window, App& app);

    // Get Info: enabled while the preview shows a note.
    bool mayRun() const;
    bool run();

    // Opens the info window 20 pixels below the main window's top, at three
    // quarters of its width, and fills it.
    void _FileGetInfo_Action();
    // Fills an open info window from the preview's note; without either, nothing.
    void ShowWindowInfo();

private:
    MainWindow& m_window;
    App& m_app;
};

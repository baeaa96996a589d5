#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QString>

class App;
class MainWindow;

// The note info window as the main window drives it: File > "Get Info..."
// opens it beside the window, and each note the preview shows refreshes it
// while it is open.
class MainWindowInfo : public MainWindowCommandPart
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowInfo)

public:
    MainWindowInfo(MainWindow& window, App& app);

    // Get Info: answered while the preview shows a note or the details table
    // has a row; with no note shown it says that one must be selected first.
    bool handles(MenuCommand command) const override { return command == MenuCommand::FileGetInfo; }
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // Opens the info window at infoWindowPlace, fitted to the screen, and fills it.
    void _FileGetInfo_Action();
    // Where the info window's frame goes: 20 pixels below the main window's
    // top, three quarters of the main window's width from the left edge of
    // its screen; the main window's own left is not added.
    static QPoint infoWindowPlace(const QRect& mainFrame, const QRect& screen);
    // Fills an open info window from the preview's note; without either, nothing.
    void ShowWindowInfo();

private:
    MainWindow& m_window;
    App& m_app;
};

#pragma once

#include "gui/mainwin/BrowserPane.h"
#include "gui/menus/MenuCommand.h"

class App;
class MainWindow;

// The View menu's commands in the main window (and the Debug menu's Color
// Picker): the panes shown or hidden, the to-do view and its groups, the
// details' date column, the keyboard focus on a list and the status filter.
class MainWindowViewCommands
{
public:
    MainWindowViewCommands(MainWindow& window, App& app);

    static bool isViewCommand(MenuCommand command);
    bool answers(MenuCommand command) const;
    bool run(MenuCommand command);

    // Switches the details' date column to creation dates (2) or modification
    // dates (1); the lists keep their selection and the table its sort column.
    void sortDetailsBy(int detailsDateCol);

private:
    bool hasToDoRows() const;
    void focusList(BrowserPane::List list);

    MainWindow& m_window;
    App& m_app;
};

#pragma once

#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowCommandPart.h"

class App;
class MainWindow;

// The View menu's commands in the main window (and the Debug menu's Color
// Picker): the panes shown or hidden, the to-do view and its groups, the
// details' date column, the keyboard focus on a list and the status filter.
class MainWindowViewCommands : public MainWindowCommandPart
{
public:
    MainWindowViewCommands(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // Switches the details' date column to creation dates (2) or modification
    // dates (1); the lists keep their selection and the table its sort column.
    void sortDetailsBy(int detailsDateCol);

private:
    bool hasToDoRows() const;
    void focusList(BrowserPane::List list);

    MainWindow& m_window;
    App& m_app;
};

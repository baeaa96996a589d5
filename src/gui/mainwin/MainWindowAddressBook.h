#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

class ABook;
class App;
class MainWindow;

// The main window's hold on the Address Book window: it builds the one
// window, hidden, as the main window opens, and runs View > Address Book and
// Edit > Copy while the Address Book is shown.
class MainWindowAddressBook : public MainWindowCommandPart
{
public:
    MainWindowAddressBook(MainWindow& window, App& app);

    // Builds the window, keeps it in CurrentABWindow and hands it to the application.
    void build();

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // View > Address Book: a shown window only comes to the front; a hidden
    // one opens with the text selected in the preview's note.
    void _ViewAddressBook_Action();

private:
    ABook* window() const;

    MainWindow& m_window;
    App& m_app;
};

#pragma once

#include "core/mainwin/ShownNotes.h"
#include "gui/menus/MenuCommand.h"

#include <QStringList>

class BrowserPane;
class MainWindow;

// The Edit menu's commands on notes while the main window is in front: Edit
// Note, Find and the notes view's Delete. The to-do view's Delete is the
// to-dos' own; cutting, copying, pasting, clearing and selecting belong to
// the focused field.
class MainWindowEditCommands
{
public:
    explicit MainWindowEditCommands(MainWindow& window);

    static bool isEditCommand(MenuCommand command);
    bool answers(MenuCommand command) const;
    // True when the command was carried out; false leaves it to others.
    bool run(MenuCommand command);

private:
    void _EditEditNote_Action();
    // What the window shows; an empty value before the browser is built.
    ShownNotes shown() const;

    MainWindow& m_window;
};

#pragma once

#include "core/mainwin/ShownNotes.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QStringList>

class BrowserPane;
class MainWindow;

// The Edit menu's commands on notes while the main window is in front: Edit
// Note, Find and the notes view's Delete. The to-do view's Delete is the
// to-dos' own; cutting, copying, pasting, clearing and selecting belong to
// the focused field.
class MainWindowEditCommands : public MainWindowCommandPart
{
public:
    explicit MainWindowEditCommands(MainWindow& window);

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    // True when the command was carried out; false leaves it to others.
    bool run(MenuCommand command) override;

private:
    void _EditEditNote_Action();
    // What the window shows; an empty value before the browser is built.
    ShownNotes shown() const;

    MainWindow& m_window;
};

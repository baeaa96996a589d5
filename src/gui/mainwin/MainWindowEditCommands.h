#pragma once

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
    // The details table's row the commands act on: the current one, else
    // the first selected; -1 when none.
    static int listIndex(const BrowserPane* browser);

private:
    void _EditEditNote_Action();
    int listIndex() const;
    QString pathOfListIndex() const;
    // The notes the notes view's Delete deletes: the selected rows', in order.
    QStringList notesToDelete() const;

    MainWindow& m_window;
};

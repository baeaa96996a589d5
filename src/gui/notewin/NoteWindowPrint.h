#pragma once

#include "gui/menus/MenuCommandTarget.h"

#include <QObject>

class NoteWindow;

// A note window's print part: File > Print (and with it Page Setup...) and
// the toolbar's Print hand the window's note to the main window's print
// command.
class NoteWindowPrint : public QObject, public MenuCommandTarget
{
    Q_OBJECT

public:
    explicit NoteWindowPrint(NoteWindow& window);

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;

private:
    NoteWindow& m_window;
};

#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

class App;
class MainWindow;

// The File menu's Index items: the index file read again, or rebuilt from
// the note files (with every note file written again, if asked). A load that
// still runs is stopped first; its stop silences the reader's questions only
// while it lasts, so the new load or rebuild reports its problems again.
class MainWindowIndexCommands : public MainWindowCommandPart
{
public:
    MainWindowIndexCommands(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override;
    // Not while a rebuild runs: its index would be replaced under it.
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

private:
    // Before the index is replaced: the preview's edits settled (false when
    // the user kept them) and the to-do view left.
    bool leaveShownNotes();
    void reload();
    void rebuild(bool resaveNotes);
    // Stops a running load, whose stop must not keep later reads silent.
    void stopLoad();

    MainWindow& m_window;
    App& m_app;
};

#pragma once

#include "gui/menus/MenuCommandTarget.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class FindInNote;
class NoteWindow;

// The menu commands of a note window in front, and the enabling and captions
// of the shared menu bar's items while it is. Parts added with addPart are
// asked first: each answers its own items (the text's commands, the styles,
// the attachments, printing). The window's own commands are the file, undo,
// find, flag, status and view items; an item nobody answers stays disabled.
class NoteWindowMenus : public QObject, public MenuCommandTarget
{
    Q_OBJECT

public:
    explicit NoteWindowMenus(NoteWindow& window);
    ~NoteWindowMenus() override;

    // A part asked before the window's own commands, in the order added. Not
    // owned: a part lives as long as the window (a child of it).
    void addPart(MenuCommandTarget* part);
    // The in-note find that Find Next repeats and whose position enables it.
    void setFindInNote(FindInNote* finder);
    // The text of the last paste into the note text, for its default-style item.
    void setLastPasteText(std::function<QString()> lastPasteText);
    // The sound of an undo with nothing left; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper);

    bool answersMenuCommand(MenuCommand command) const override;
    // The first part that answers the item runs it, else the window's own
    // command. Close reports false after closing, so the application's Close
    // runs as well.
    bool handleMenuCommand(MenuCommand command) override;
    // The parts' enabling, then the window's steps, which have the last word:
    // an item is enabled only when someone answers it.
    void enableMenuItems(MenuBar1& bar) override;

    // The window's own commands.
    void _FileNew_Action();
    void _FileSaveAsNewNote_Action();
    void _FileUnlockNotes_Action();
    void _FilePageSetup_Action();
    void _EditFind_Action();
    void _EditFindAgain_Action();
    void _EditToggleFlag_Action();
    void _ViewSetWindowStyle_Action();
    // Undo (or redo) in the focused field, through the window's undo steps; a
    // beep when nothing is left, nothing at all when no note field has the focus.
    void undoInFocus(bool redo);

    // The "toolbar,header" text of a window's look: "1" shown, "-1" hidden.
    static QString toolbarHeaderState(bool toolbarShown, bool headerShown);

protected:
    // Keyboard shortcuts match only enabled items: the enabling is brought up
    // to date before the menu bar looks for one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuCommandTarget* partFor(MenuCommand command) const;
    bool answersOwn(MenuCommand command) const;
    bool runOwn(MenuCommand command);
    bool isAnswered(MenuCommand command) const;

    NoteWindow& m_window;
    std::vector<MenuCommandTarget*> m_parts;
    QPointer<FindInNote> m_finder;
    std::function<QString()> m_lastPasteText;
    std::function<void()> m_beep;
};

#pragma once

#include "gui/menus/MenuCommandTarget.h"
#include "gui/notewin/NoteTextMenu.h"
#include "gui/text/TextInserts.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class ABook;
class FindInNote;
class NoteWindow;
class QMouseEvent;
class QKeyEvent;
class QMenu;
class QPoint;
class SearchFieldContainer;
class SpellCheckEditField;

// The note window's tools that act on its text: the find field under the
// text, the text's contextual menu, the toolbar's Stamp, Bullet, Color and
// Spelling buttons, Alt+Return (bullet) and Alt+Shift+Return (stamp),
// Alt-click selecting a web address, and the menu items for the same
// commands. The window makes one at construction; it lives as the window's child.
class NoteWindowTextTools : public QObject, public MenuCommandTarget
{
    Q_OBJECT

public:
    explicit NoteWindowTextTools(NoteWindow& window);
    ~NoteWindowTextTools() override;

    // The menu items answered here.
    static QList<MenuCommand> commands();

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;
    // Whether the item may run now (the menu-enabling pass reads it).
    bool isCommandEnabled(MenuCommand command) const;

    // The toolbar's text buttons by key ("stamp", "bullet", "color",
    // "spelling"); false for a key that is not one of them.
    bool TB_Action(const QString& key);

    // Finds the next occurrence of text in the note, as Return in the find field does.
    void FindInNote(const QString& text);
    // Ends the search: white, editable, selection collapsed.
    void endFind();
    // Edit > Find: the caret at the end of the find field's text.
    void focusFindField();
    bool mayFindNext() const;
    ::FindInNote& finder() const { return *m_find; }

    // The text's contextual menu as it would open now (the caller owns it),
    // and the command of one of its items.
    QMenu* BuildCMForNotes() const;
    void HandleCMForNotes(NoteTextCommand command);
    // The contextual menu at a point of the text's viewport, as a right-click opens it.
    void showTextMenu(const QPoint& viewportPos);

    // Asks for a colour for the selection; a chosen one marks the note changed.
    void TextColor();
    // A Return in place of the selection, then a bullet or a stamp after it.
    bool insertReturnThen(bool stamp);

    // View > Address Book: a hidden Address Book opens with the selection.
    void _ViewAddressBook_Action();

    // The stamp's clock, locale and fonts (tests fix them).
    void setInsertSettings(std::function<TextInsertSettings()> settings);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool notesKeyDown(QKeyEvent* key);
    bool optionClick(QMouseEvent* mouse);
    void makeHooks();
    // A menu over the application's current desktop services; the bullet and
    // stamp items only where the text takes them.
    std::unique_ptr<NoteTextMenu> makeMenu() const;
    TextInsertSettings insertSettings() const;
    void syncFindState();
    bool textEditable() const;
    // The application's Address Book window; null before the main window built it.
    ABook* addressBook() const;
    QString selectedText() const;
    void lookInAddressBook();
    // A new Address Book entry from the name and phone found in the selection.
    void createAddressEntry();
    bool headerHasFocus() const;
    SpellCheckEditField& notes() const;
    void undoStep(const QString& label) const;
    SearchFieldContainer& findField() const;

    NoteWindow& m_window;
    NoteTextMenu::Hooks m_hooks;
    ::FindInNote* m_find = nullptr; // child
    std::function<TextInsertSettings()> m_insertSettings;
    // A search leaves the text as read-only as it found it (a locked note's text).
    bool m_readOnlyBeforeFind = false;
};

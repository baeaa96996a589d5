#pragma once

#include "core/notewin_base/NoteTextMenuContent.h"
#include "gui/notewin_base/NoteTextCommands.h"

#include <QMap>
#include <QString>

#include <functional>

struct AppSettings;
class DesktopServices;
class QAction;
class QMenu;
class QPoint;
class QTextEdit;

// The contextual menu of a note window's text, built afresh at each opening
// from the window's state, and the commands its items run. Each item holds
// its command id; HandleCMForNotes takes one from the menu or from other
// commands (the toolbar's Bullet, the Text menu's Stamp...).
class NoteTextMenu
{
public:
    // What the window supplies. Unset hooks answer as a window without the
    // part would: not dirty, no note, no status, nothing saved.
    struct Hooks
    {
        std::function<bool()> isNoteDirty;
        std::function<bool()> hasCurrentNote;
        std::function<int()> selectedStatus; // 0 Open, 1 Closed, 2 Other, -1 none
        std::function<bool()> isNoteLocked; // the window shows a locked note
        std::function<QString()> category;
        std::function<QString()> title;
        std::function<QString()> lastPasteText;
        std::function<bool()> optionKeyDown;
        // The save interaction: 0 asks new or existing, 1 a new note, 2 the existing one.
        std::function<void(int mode)> saveNote;
        // Turns a status button on (the window handles the change) and refreshes the header.
        std::function<void(int status)> setStatus;
        std::function<void()> paste; // the field's own paste when unset
        // The name the data detector finds in a selection for a new address-book entry.
        std::function<QString(const QString& selection)> addressBookName;
        std::function<void(const QString& message)> reportError;
        std::function<void()> beep;
        // The commands the window carries out itself (bullet, stamp, attach,
        // address-book entry...): an item whose command the window leaves
        // out here (a bullet in a read-only text) is disabled.
        QMap<NoteTextCommand, std::function<void()>> laterCommands;
    };

    NoteTextMenu(QTextEdit& notes, DesktopServices& desktop, const AppSettings& settings);

    void setHooks(Hooks hooks);
    Hooks& hooks() { return m_hooks; }

    NoteTextMenuContent::State currentState() const;

    // Appends the items to base, or to a new menu when base is null. Each
    // action carries its choice as data (NoteTextMenuItems).
    QMenu* BuildCMForNotes(QMenu* base = nullptr) const;
    void HandleCMForNotes(NoteTextCommand command);
    // The command an action of the menu holds; None for any other action.
    static NoteTextCommand commandOf(const QAction* action);
    // Builds the menu, shows it at a global point and runs the chosen item.
    void popUp(const QPoint& globalAt);

    // Opens a mail message: subject "category-title", every part percent-encoded.
    bool EMailNote(const QString& address, const QString& category, const QString& title, const QString& body);

private:
    bool runLater(NoteTextCommand command);
    // The clipboard, web and mail commands, which the preview shares.
    NoteTextCommands commands() const;

    QTextEdit& m_notes;
    DesktopServices& m_desktop;
    const AppSettings& m_settings;
    Hooks m_hooks;
};

#pragma once

#include "core/ui/MenuCommand.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The main window's say on the menu bar before a menu opens or a shortcut is
// matched: which items are enabled, checked and retitled, worked out from one
// snapshot of the window. An item is enabled only when its command is
// answered, so the items of features still to come stay disabled whatever the
// window's state. Items the pass leaves out keep the bar's own enabling.
class MenuEnabling
{
    Q_DECLARE_TR_FUNCTIONS(MenuEnabling)

public:
    // What the pass reads, gathered by the window at once.
    struct State
    {
        // The commands someone can carry out now.
        QSet<MenuCommand> answered;

        bool loading = false; // the index is being read
        bool toDoView = false; // the details table lists to-dos
        int selectedRows = 0; // of the details table
        // The notes the commands act on, read from what the window shows
        // (ShownNotes): those of the selected rows, and those of the rows or
        // else the preview's note; both 0 while the rows and the preview disagree.
        int rowNotes = 0;
        int notesActedOn = 0;
        bool noteShown = false; // the preview shows a note
        bool shownNoteInWindow = false; // that note is open in a note window too
        bool noteDirty = false; // the preview's note has unsaved edits
        QString undoLabel; // the last undoable edit ("Typing"); empty when none
        // The to-do view's group rows: whether any shows its to-dos, whether any hides them.
        bool groupRowExpanded = false;
        bool groupRowCollapsed = false;
        int detailsDateColumn = 1; // 1: the details show modification dates; 2: creation dates
        bool preferencesShown = false; // a visible preferences window
        bool hasBookmarks = false;
        bool historyExists = false; // the window keeps a navigation history
        bool canGoBack = false;
        bool canGoForward = false;
        bool hasHistoryEntries = false;
        QString historySort; // the history entries' order: "a", else newest first
        int attachmentsSelected = 0; // of the preview's attachment list
        bool attachmentCurrentRow = false;
        bool previewPathShown = false; // the preview's note has a file
        bool notesTextFocused = false; // the preview's note text has the keyboard focus
        QString iPodVolume; // the name of the preferences' pages folder; empty when none or gone
    };

    struct Item
    {
        MenuCommand command;
        bool enabled = false;
        std::optional<bool> checked; // none: left as it is
        QString caption; // empty: left as it is
    };

    // Submenus carry no command; they are found by their item's name.
    enum class Submenu
    {
        FileAttachments,
        ChangeStatusTo,
        TextFont,
        TextSize,
    };
    struct SubmenuItem
    {
        Submenu submenu;
        std::optional<bool> enabled; // none: left as it is
        QString caption; // empty: left as it is
    };

    struct Outcome
    {
        std::vector<Item> items; // in the order the pass decides them
        std::vector<SubmenuItem> submenus;
        // The history order setting after the pass: "a", or "c" for anything else.
        QString historySort;

        // The item's state; null when the pass leaves it alone.
        const Item* item(MenuCommand command) const;
        const SubmenuItem* submenu(Submenu which) const;
    };

    static Outcome pass(const State& state);

    // The item name a submenu is found by.
    static QString nameOf(Submenu submenu);
    // The captions the pass gives, which note windows put back to their own.
    static QString undoCaption(const QString& label);
    static QString sortDetailsCaption(int detailsDateColumn);
    static QString toggleFlagCaption(int selectedRows);
    static QString changeStatusCaption(int selectedRows);
};

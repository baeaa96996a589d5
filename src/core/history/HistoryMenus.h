#pragma once

#include "core/browser/SearchMenuEntry.h"
#include "core/history/HistoryManager.h"

#include <QCoreApplication>

#include <functional>
#include <vector>

// The entries of the history menus: the History menu of the menu bar, the
// History submenus of the contextual and search-field menus, and the
// arrows' pop-up lists. Every menu shows them alike.
class HistoryMenus
{
    Q_DECLARE_TR_FUNCTIONS(HistoryMenus)

public:
    // Tag of a listed entry; its Name is the entry's path.
    static const QString EntryTag; // "history"
    // Tag of an arrow list's entry; its Name is the entry's position in the stack.
    static const QString StackTag; // "history-stack"

    using Known = std::function<bool(const QString& path)>;

    // Whether a sort setting orders by name: "a" in either letter case.
    static bool isAlphabetical(const QString& sortOrder);

    // One entry per listed visit whose note the index still knows: by name
    // when alphabetical, otherwise the newest first. Empty when none is left;
    // the menus that need one add "No History" themselves.
    static std::vector<SearchMenuEntry>
    BuildHistoryMenu(const HistoryManager& history, const QString& sortOrder, const Known& known);
    // The same with "No History" when nothing is listed: a History submenu.
    static std::vector<SearchMenuEntry>
    historySubmenu(const HistoryManager& history, const QString& sortOrder, const Known& known);

    // An arrow's list: first the stack loses the entries whose note the
    // index no longer knows (that stays), then one entry per remaining one,
    // the back list oldest first and the forward list next step first (by
    // name A to Z for back and Z to A for forward when alphabetical), or
    // "No History". history may be null (nothing recorded yet).
    static std::vector<SearchMenuEntry>
    arrowMenu(HistoryManager* history, HistoryManager::Stack stack, const QString& sortOrder, const Known& known);
    // The stack position an arrow list's entry names; -1 for any other entry.
    static int stackPosition(const SearchMenuEntry& entry);
};

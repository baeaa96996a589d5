#pragma once

#include "core/browser/SearchMenuEntry.h"

#include <functional>
#include <vector>

class QAction;
class QMenu;

// Builds a row's right-click menu from its entries: lines, submenus enabled
// as their entries say, and one action per item, ticked when its entry is.
// `finish` gives each item its enabled state and what it runs; a long
// submenu's items are made, and finished, when it first opens, so `finish`
// must last as long as the menu.
namespace RowMenuFill {

void fill(QMenu& menu,
          const std::vector<SearchMenuEntry>& entries,
          const std::function<void(QAction& action, const SearchMenuEntry& entry)>& finish);

} // namespace RowMenuFill

#include "gui/mainwin/RowMenuFill.h"

#include "gui/menus/MenuText.h"

#include <QAction>
#include <QMenu>

void RowMenuFill::fill(QMenu& menu,
                       const std::vector<SearchMenuEntry>& entries,
                       const std::function<void(QAction& action, const SearchMenuEntry& entry)>& finish)
{
    for (const SearchMenuEntry& entry : entries) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        if (entry.isSubmenu()) {
            QMenu* sub = menu.addMenu(MenuText::asTyped(entry.Text));
            sub->setObjectName(entry.Name);
            sub->menuAction()->setEnabled(entry.enabled);
            fill(*sub, entry.submenu, finish);
            continue;
        }
        QAction* action = menu.addAction(MenuText::asTyped(entry.Text));
        action->setObjectName(entry.Name);
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        finish(*action, entry);
    }
}

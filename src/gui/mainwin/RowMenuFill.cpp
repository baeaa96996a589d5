#include "gui/mainwin/RowMenuFill.h"

#include "gui/menus/MenuText.h"

#include <QAction>
#include <QMenu>

namespace {

// A submenu longer than this (the index's keywords, which may run to
// thousands) gets its actions when it first opens: a menu takes each new
// action in time that grows with the actions it holds, and most right-clicks
// never open it.
constexpr size_t kFilledAtOnce = 100;

} // namespace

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
            if (entry.submenu.size() <= kFilledAtOnce) {
                fill(*sub, entry.submenu, finish);
            } else {
                QObject::connect(
                    sub,
                    &QMenu::aboutToShow,
                    sub,
                    [sub, entries = entry.submenu, finish] { fill(*sub, entries, finish); },
                    Qt::SingleShotConnection);
            }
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

/*
 * Builds a menu from a tree of entries, calling itself for submenus, and later reads the choice
 * back from an action. Font items are existing actions that are added as they are; other items are
 * created here and carry their entry's choice as data. The count in placed tracks which font comes
 * next across all levels.
 */
#include "gui/notewin_base/NoteTextMenuItems.h"

#include "gui/menus/FontMenuItem.h"
#include "gui/menus/MenuText.h"

#include <QAction>
#include <QMenu>

int NoteTextMenuItems::fill(QMenu& menu,
                            const QList<NoteTextMenuContent::Entry>& entries,
                            const Available& available,
                            const QList<QAction*>& fonts)
{
    int placed = 0;
    for (const NoteTextMenuContent::Entry& entry : entries) {
        if (entry.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // Once the fonts are used up, a Font entry falls through and becomes an ordinary item.
        if (entry.choice.command == NoteTextCommand::Font && placed < fonts.size()) {
            auto* item = static_cast<FontMenuItem*>(fonts.at(placed++));
            item->setChecked(entry.checked);
            item->setEnabled(item->canApply());
            menu.addAction(item);
            continue;
        }
        QAction* action = nullptr;
        // A "&" in a selected address must not turn into a shortcut mark.
        if (entry.isSubmenu) {
            QMenu* sub = menu.addMenu(MenuText::asTyped(entry.text));
            // Keeps separators that QMenu would otherwise fold away, such as doubled ones or one
            // at the end.
            sub->setSeparatorsCollapsible(false);
            // The submenu goes on where this level stopped: with 2 of 5 fonts placed it starts at
            // the third, and its own count is added.
            placed += fill(*sub, entry.submenu, available, fonts.mid(placed));
            action = sub->menuAction();
        } else {
            action = menu.addAction(MenuText::asTyped(entry.text));
            action->setData(QVariant::fromValue(entry.choice));
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
        }
        // available is asked only about entries that are enabled themselves, and must hold a
        // function then.
        action->setEnabled(entry.enabled && available(entry.choice.command));
    }
    return placed;
}

NoteTextChoice NoteTextMenuItems::choiceOf(const QAction* action)
{
    const QVariant data = action ? action->data() : QVariant();
    return data.canConvert<NoteTextChoice>() ? data.value<NoteTextChoice>() : NoteTextChoice();
}

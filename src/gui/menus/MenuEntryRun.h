#pragma once

#include "core/browser/SearchMenuEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QMenu;

// A run of entries that a menu gets afresh each time it may open: the
// History menu's visits, the Bookmarks menu's bookmarks, the Keywords
// submenu. A menu pass runs on every focus move and before every menu opens,
// also while an entry's own choice is being carried out (the choice moves
// the focus), so the actions are kept: a fill gives them their new texts in
// place, adds the ones missing, and takes the ones left over out of the menu,
// releasing them only after the event that runs. The choice is told by the
// entry's place in the latest fill, read when the action fires.
class MenuEntryRun : public QObject
{
    Q_OBJECT

public:
    using Chosen = std::function<void(const SearchMenuEntry& entry)>;

    // The entries' actions carry objectName; chosen gets a copy of the entry.
    MenuEntryRun(QMenu& menu, const QString& objectName, Chosen chosen, QObject* parent = nullptr);
    // Takes the entries out of the menu; they go after the running event.
    ~MenuEntryRun() override;

    // The menu shows these entries, above `before` (an action of the menu),
    // or at its end when it is none.
    void fill(const std::vector<SearchMenuEntry>& entries, QAction* before = nullptr);

private:
    void choose(const QAction* action) const;
    void release(QAction* action);

    QPointer<QMenu> m_menu;
    QString m_objectName;
    Chosen m_chosen;
    QList<QPointer<QAction>> m_actions;
    std::vector<SearchMenuEntry> m_entries;
};

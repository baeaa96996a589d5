#pragma once

#include "gui/menus/MenuCommand.h"

#include <QList>
#include <QObject>

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

// The help window's menu bar: File with Close, Edit with the editing commands.
// One object for the whole run, made on first use; every help window shows its
// menus in its own QMenuBar, as the other windows show MenuBar1's. Close is
// always enabled and goes to the front window; the Edit items go to the
// focused text field and are enabled as far as it allows them (on the
// read-only page, Copy and Select All).
class HelpBar : public QObject
{
    Q_OBJECT

public:
    explicit HelpBar(QObject* parent = nullptr);
    ~HelpBar() override;

    // The builders: the File menu, then the Edit menu.
    void Untitled0();
    void Untitled1();

    void attachTo(QMenuBar* bar) const;
    QList<QMenu*> topLevelMenus() const;
    QAction* findItem(const QString& name) const;

    // Offers a chosen item to the front window, then to the focused control.
    bool dispatch(MenuCommand command);
    // Enables the Edit items by what the focused text field allows.
    void refreshEnabling();

private:
    QMenu* addMenu(const char* name, const char* text);
    void addItem(QMenu* menu, const char* name, const char* text, const char* shortcut);

    std::vector<std::unique_ptr<QMenu>> m_menus;
    QList<QAction*> m_items;
};

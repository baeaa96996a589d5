/*
 * Keeps a block of actions in a menu in step with a list of entries. fill pairs the two by
 * position: it reuses the action at each place, makes the missing ones and releases the surplus. A
 * triggered action goes through choose, which finds its place and hands the entry stored there to
 * the callback. Both lists therefore have to change together in fill, or a choice would pick
 * another entry.
 */
#include "gui/menus/MenuEntryRun.h"

#include "gui/menus/MenuRelease.h"
#include "gui/menus/MenuText.h"

#include <QAction>
#include <QMenu>
#include <QSet>

MenuEntryRun::MenuEntryRun(QMenu& menu, const QString& objectName, Chosen chosen, QObject* parent)
    : QObject(parent)
    , m_menu(&menu)
    , m_objectName(objectName)
    , m_chosen(std::move(chosen))
{
}

MenuEntryRun::~MenuEntryRun()
{
    for (const QPointer<QAction>& action : std::as_const(m_actions)) {
        release(action);
    }
}

void MenuEntryRun::fill(const std::vector<SearchMenuEntry>& entries, QAction* before)
{
    m_actions.removeAll(nullptr);
    if (!m_menu) {
        m_actions.clear();
        m_entries.clear();
        return;
    }
    // Looked up once: a run may hold thousands of keywords.
    const QList<QAction*> present = m_menu->actions();
    const QSet<const QAction*> inMenu(present.begin(), present.end());
    // insertAction with a null `before` appends, so an action that has left the menu means the end
    // of it.
    if (before && !inMenu.contains(before)) {
        before = nullptr;
    }
    m_entries = entries;
    const qsizetype count = qsizetype(entries.size());
    for (qsizetype i = 0; i < count; ++i) {
        const SearchMenuEntry& entry = entries.at(size_t(i));
        QAction* action = i < m_actions.size() ? m_actions.at(i).data() : nullptr;
        if (!action) {
            // Owned by the menu: a menu that goes takes its entries along.
            action = new QAction(m_menu);
            action->setObjectName(m_objectName);
            connect(action, &QAction::triggered, this, [this, action] { choose(action); });
            m_actions.append(action);
        }
        action->setText(entry.separator ? QString() : MenuText::asTyped(entry.Text));
        action->setSeparator(entry.separator);
        action->setEnabled(entry.enabled);
        action->setCheckable(entry.checked);
        // Choosing a checkable action toggles its check, so a kept action needs its state set
        // again at each fill.
        action->setChecked(entry.checked);
        action->setVisible(true);
        if (!inMenu.contains(action)) {
            m_menu->insertAction(before, action);
        }
    }
    while (m_actions.size() > count) {
        release(m_actions.takeLast());
    }
}

void MenuEntryRun::choose(const QAction* action) const
{
    for (qsizetype i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i) == action && size_t(i) < m_entries.size()) {
            // A copy: the choice may fill the run again before it is done.
            const SearchMenuEntry entry = m_entries.at(size_t(i));
            // The copied callback stays alive during the call even if the choice destroys this
            // run.
            const Chosen chosen = m_chosen;
            chosen(entry);
            return;
        }
    }
}

void MenuEntryRun::release(QAction* action)
{
    if (!action) {
        return;
    }
    // The action lives on until the event is done; cut off here, it can no longer reach choose.
    disconnect(action, nullptr, this, nullptr);
    if (m_menu) {
        MenuRelease::releaseLater(*m_menu, action);
    }
}

/*
 * Builds a small File and Edit menu bar and routes its commands. The constructor builds the menus,
 * then connects focus changes and menu openings to refreshEnabling(), which sets each command by
 * what the focused field allows. A chosen item goes through dispatch(), to the active window first
 * and then to the field. The menus belong to this object, and the bars they are attached to only
 * show them.
 */
#include "gui/menus/HelpBar.h"

#include "gui/menus/FocusedTextField.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/menus/MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

HelpBar::HelpBar(QObject* parent)
    : QObject(parent)
{
    // The order of the two calls is the order of the titles in the bar. Both come before the loop
    // below, which connects just the menus that exist by then.
    Untitled0();
    Untitled1();
    // The Edit items follow the focused field, and their keys with them.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &HelpBar::refreshEnabling);
    }
    for (const auto& menu : m_menus) {
        connect(menu.get(), &QMenu::aboutToShow, this, &HelpBar::refreshEnabling);
    }
    refreshEnabling();
}

// Defined here, where QMenu is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
HelpBar::~HelpBar() = default;

void HelpBar::Untitled0()
{
    QMenu* file = addMenu("FileMenu", "&File");
    addItem(file, "FileClose", "Close", "Cmd+W");
}

void HelpBar::Untitled1()
{
    QMenu* edit = addMenu("EditMenu", "&Edit");
    addItem(edit, "EditUndo", "&Undo", "Cmd+Z");
    addItem(edit, "UntitledMenu1", "-", "");
    addItem(edit, "EditCut", "Cu&t", "Cmd+X");
    addItem(edit, "EditCopy", "&Copy", "Cmd+C");
    addItem(edit, "EditPaste", "&Paste", "Cmd+V");
    addItem(edit, "EditClear", "Clear", "");
    addItem(edit, "UntitledMenu0", "-", "");
    addItem(edit, "EditSelectAll", "Select &All", "Cmd+A");
}

QMenu* HelpBar::addMenu(const char* name, const char* text)
{
    auto menu = std::make_unique<QMenu>(QString::fromUtf8(text));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    // The title's action joins the items, so findItem("EditMenu") finds it too. Moving the
    // unique_ptr leaves the menu where it is, so the pointer stays valid.
    m_items.append(menu->menuAction());
    m_menus.push_back(std::move(menu));
    return m_menus.back().get();
}

void HelpBar::addItem(QMenu* menu, const char* name, const char* text, const char* shortcut)
{
    const QString itemName = QString::fromUtf8(name);
    const bool separator = qstrcmp(text, "-") == 0;
    auto* action = new QAction(separator ? QString() : QString::fromUtf8(text), this);
    action->setObjectName(itemName);
    action->setSeparator(separator);
    action->setShortcut(toKeySequence(QString::fromUtf8(shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    // Without this, Qt on macOS may move an item to the application menu because of its text.
    action->setMenuRole(QAction::NoRole);
    // An item without a command gets no data and no connection, and refreshEnabling() leaves it
    // alone.
    if (const std::optional<MenuCommand> command = MenuCommands::named(itemName); command && !separator) {
        action->setData(QVariant::fromValue(*command));
        connect(action, &QAction::triggered, this, [this, command] { dispatch(*command); });
    }
    menu->addAction(action);
    m_items.append(action);
}

void HelpBar::attachTo(QMenuBar* bar) const
{
    // Clearing first keeps a second call on the same bar from showing the menus twice. It deletes
    // no menu, as the bar does not own them.
    bar->clear();
    for (const auto& menu : m_menus) {
        bar->addMenu(menu.get());
    }
}

QList<QMenu*> HelpBar::topLevelMenus() const
{
    QList<QMenu*> menus;
    for (const auto& menu : m_menus) {
        menus.append(menu.get());
    }
    return menus;
}

QAction* HelpBar::findItem(const QString& name) const
{
    for (QAction* action : m_items) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

void HelpBar::refreshEnabling()
{
    // Looked up once, so all items in this pass are judged by the same field.
    const FocusedTextField field = FocusedTextField::current();
    for (QAction* action : std::as_const(m_items)) {
        const std::optional<MenuCommand> command = MenuCommands::of(action);
        // Separators have no command, and the menu titles stay enabled.
        if (!command || action->menu()) {
            continue;
        }
        // The page is read-only: it allows Copy and Select All; the search
        // field allows every edit.
        action->setEnabled(*command == MenuCommand::FileClose || field.allows(*command));
    }
}

bool HelpBar::dispatch(MenuCommand command)
{
    if (auto* window = dynamic_cast<MenuCommandTarget*>(QApplication::activeWindow());
        window && window->handleMenuCommand(command)) {
        return true;
    }
    // Close gets no further than the window: FocusedTextField allows no such command, so the
    // result is then false.
    return FocusedTextField::current().run(command);
}

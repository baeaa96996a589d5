#include "gui/menus/MenuBar1.h"

#include "gui/menus/FocusedTextField.h"
#include "gui/menus/MenuCommandTarget.h"
#include "gui/menus/MenuShortcuts.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>

namespace {

const char* const kNameProperty = "quillmarItemName";
const char* const kAutoEnableProperty = "quillmarAutoEnable";
const char* const kBuiltTextProperty = "quillmarBuiltText";

// The focused control and its ancestors up to the window, nearest first.
MenuCommandTarget* focusedTarget()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->isWindow()) {
            break;
        }
        if (auto* target = dynamic_cast<MenuCommandTarget*>(w)) {
            return target;
        }
    }
    return nullptr;
}

MenuCommandTarget* frontWindowTarget()
{
    return dynamic_cast<MenuCommandTarget*>(QApplication::activeWindow());
}

} // namespace

MenuBar1::MenuBar1(QObject* parent)
    : QObject(parent)
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
    // Shortcuts of items only fire while enabled, so keep up with focus moves too.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &MenuBar1::refreshEnabling);
        // A window coming to the front (a dialog closed over it, a window
        // opened or closed) moves no widget focus when the widget keeps it.
        connect(app, &QGuiApplication::focusWindowChanged, this, &MenuBar1::refreshEnabling);
    }
}

MenuBar1::~MenuBar1() = default;

void MenuBar1::Untitled0()
{
    build(fileMenuItems());
}

void MenuBar1::Untitled1()
{
    build(editMenuItems());
}

void MenuBar1::Untitled2()
{
    build(textMenuItems());
}

void MenuBar1::Untitled3()
{
    build(historyMenuItems());
}

void MenuBar1::Untitled4()
{
    build(bookmarksMenuItems());
}

void MenuBar1::Untitled5()
{
    build(viewMenuItems());
}

void MenuBar1::Untitled6()
{
    build(debugMenuItems());
}

void MenuBar1::Untitled7()
{
    build(helpMenuItems());
}

void MenuBar1::build(const QList<MenuItemDef>& items)
{
    for (const MenuItemDef& row : items) {
        const QString name = QString::fromUtf8(row.name);
        const QString text = QString::fromUtf8(row.text);
        QMenu* parentMenu = m_menuByName.value(QString::fromUtf8(row.parent));
        Q_ASSERT_X(parentMenu || !*row.parent, "MenuBar1", "menu item placed before its menu");

        const bool isMenu = row.kind == MenuItemDef::Submenu
            || items.end() != std::find_if(items.begin(), items.end(), [&](const MenuItemDef& other) {
                   return qstrcmp(other.parent, row.name) == 0;
               });
        const std::optional<MenuCommand> command = MenuCommands::named(name);
        QAction* action = nullptr;
        if (isMenu || !*row.parent) {
            auto menu = std::make_unique<QMenu>(text);
            menu->setObjectName(name);
            connect(menu.get(), &QMenu::aboutToShow, this, &MenuBar1::refreshEnabling);
            action = menu->menuAction();
            m_menuByName.insert(name, menu.get());
            if (parentMenu) {
                parentMenu->addMenu(menu.get());
            } else {
                m_topLevel.append(menu.get());
            }
            m_menus.push_back(std::move(menu));
        } else {
            const bool separator = text == QLatin1String("-");
            // A separator's text would be drawn beside its line by some styles.
            action = new QAction(separator ? QString() : text, this);
            action->setSeparator(separator);
            action->setShortcuts(shortcutsFor(name, QString::fromUtf8(row.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            switch (row.kind) {
            case MenuItemDef::Quit:
                action->setMenuRole(QAction::QuitRole);
                connect(action, &QAction::triggered, this, &MenuBar1::quitRequested);
                break;
            case MenuItemDef::Preferences:
                action->setMenuRole(QAction::PreferencesRole);
                break;
            case MenuItemDef::About:
                action->setMenuRole(QAction::AboutRole);
                break;
            case MenuItemDef::Plain:
            case MenuItemDef::Submenu:
                action->setMenuRole(QAction::NoRole);
                break;
            }
            if (command && row.kind != MenuItemDef::Quit) {
                action->setData(QVariant::fromValue(*command));
                connect(action, &QAction::triggered, this, [this, command] { dispatch(*command); });
            }
            parentMenu->addAction(action);
        }
        action->setObjectName(name);
        action->setProperty(kNameProperty, name);
        action->setProperty(kAutoEnableProperty, row.autoEnable);
        action->setProperty(kBuiltTextProperty, action->text());
        m_items.append(action);
    }
    refreshEnabling();
}

void MenuBar1::attachTo(QMenuBar* bar)
{
    if (!m_attached.contains(bar)) {
        m_attached.append(bar);
        bar->installEventFilter(this);
    }
    bar->clear();
    for (QMenu* menu : m_topLevel) {
        bar->addMenu(menu);
    }
}

QList<QMenu*> MenuBar1::topLevelMenus() const
{
    return m_topLevel;
}

void MenuBar1::insertTopLevelMenu(int position, QMenu* menu)
{
    m_topLevel.insert(qBound(0, position, int(m_topLevel.size())), menu);
    // Windows made before the insertion show the new menu as well.
    m_attached.removeAll(nullptr);
    for (const QPointer<QMenuBar>& bar : std::as_const(m_attached)) {
        attachTo(bar);
    }
}

QAction* MenuBar1::findItem(const QString& name) const
{
    for (QAction* action : m_items) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

QAction* MenuBar1::findItem(MenuCommand command) const
{
    for (QAction* action : m_items) {
        if (MenuCommands::of(action) == command) {
            return action;
        }
    }
    return nullptr;
}

QMenu* MenuBar1::findMenu(const QString& name) const
{
    return m_menuByName.value(name);
}

QList<QAction*> MenuBar1::allItems() const
{
    return m_items;
}

QString MenuBar1::itemName(const QAction* action) const
{
    return action ? action->property(kNameProperty).toString() : QString();
}

void MenuBar1::addHandler(MenuCommand command, std::function<bool()> handler, std::function<bool()> available)
{
    m_handlers.insert_or_assign(command, Handler { std::move(handler), std::move(available) });
    refreshEnabling();
}

bool MenuBar1::dispatch(MenuCommand command)
{
    // Enabling and acting read the same state: a command whose item the
    // window would show disabled now does nothing, whichever road asks for it.
    refreshEnabling();
    if (const QAction* item = findItem(command); item && !item->isEnabled()) {
        return false;
    }
    if (MenuCommandTarget* control = focusedTarget(); control && control->handleMenuCommand(command)) {
        return true;
    }
    if (MenuCommandTarget* window = frontWindowTarget(); window && window->handleMenuCommand(command)) {
        return true;
    }
    if (const auto it = m_handlers.find(command);
        it != m_handlers.end() && it->second.isAvailable() && it->second.run()) {
        return true;
    }
    return FocusedTextField::isStandardEdit(command) && runStandardEdit(command);
}

bool MenuBar1::isAnswered(MenuCommand command) const
{
    if (const auto it = m_handlers.find(command); it != m_handlers.end() && it->second.isAvailable()) {
        return true;
    }
    if (MenuCommandTarget* control = focusedTarget(); control && control->answersMenuCommand(command)) {
        return true;
    }
    if (MenuCommandTarget* window = frontWindowTarget(); window && window->answersMenuCommand(command)) {
        return true;
    }
    // Cut, Copy, Paste, Clear and Select All follow the focused text field.
    return FocusedTextField::isStandardEdit(command) && FocusedTextField::current().allows(command);
}

void MenuBar1::restoreCaption(const QString& name)
{
    if (QAction* action = findItem(name)) {
        action->setText(action->property(kBuiltTextProperty).toString());
    }
}

bool MenuBar1::runStandardEdit(MenuCommand command) const
{
    return FocusedTextField::current().run(command);
}

namespace {

// What a window's menu bar draws of a top-level menu's title.
struct TitleLook
{
    QString text;
    bool enabled = false;
    bool visible = false;
    bool operator==(const TitleLook&) const = default;
};

TitleLook lookOf(const QAction* action)
{
    return { action->text(), action->isEnabled(), action->isVisible() };
}

} // namespace

bool MenuBar1::eventFilter(QObject* watched, QEvent* event)
{
    // A menu bar told of any change to a title forgets the title it is on, so
    // Left and Right no longer go along it from the open menu. A refresh sets
    // titles back and forth on its way to their state: the bars hear only of
    // titles that end up changed.
    if (m_refreshDepth > 0 && event->type() == QEvent::ActionChanged && qobject_cast<QMenuBar*>(watched)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MenuBar1::refreshEnabling()
{
    m_attached.removeAll(nullptr);
    QHash<QAction*, TitleLook> before;
    if (m_refreshDepth == 0) {
        for (QMenu* menu : std::as_const(m_topLevel)) {
            before.insert(menu->menuAction(), lookOf(menu->menuAction()));
        }
    }
    ++m_refreshDepth;
    refreshEnablingNow();
    --m_refreshDepth;
    if (m_refreshDepth > 0) {
        return;
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (lookOf(it.key()) == it.value()) {
            continue;
        }
        for (const QPointer<QMenuBar>& bar : std::as_const(m_attached)) {
            if (bar && bar->actions().contains(it.key())) {
                QActionEvent changed(QEvent::ActionChanged, it.key());
                QCoreApplication::sendEvent(bar, &changed);
            }
        }
    }
}

void MenuBar1::refreshEnablingNow()
{
    for (QAction* action : std::as_const(m_items)) {
        if (action->isSeparator()) {
            continue;
        }
        // A menu a window closed (a note window's Text menu while its text has
        // no focus) opens again unless the next front window closes it too.
        if (action->menu()) {
            action->setEnabled(action->property(kAutoEnableProperty).toBool());
            continue;
        }
        if (action->menuRole() == QAction::QuitRole) {
            action->setEnabled(true);
            continue;
        }
        const bool autoEnable = action->property(kAutoEnableProperty).toBool();
        const std::optional<MenuCommand> command = MenuCommands::of(action);
        action->setEnabled(autoEnable && command && isAnswered(*command));
    }
    if (MenuCommandTarget* window = frontWindowTarget()) {
        window->enableMenuItems(*this);
    }
}

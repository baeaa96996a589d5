/*
 * Keeps one menu in step with the open windows. Registry signals arrive in onActivated and
 * onShownOrHidden, which call refresh; that either refills the whole menu through fill or just
 * moves the check marks. Entries carry a window's creation number, and choose uses it to look the
 * window up again before bringing it forward. The KillChangeEvent flag on a listed window links
 * choose to onActivated, so that picking a note does not rebuild the menu. Build has to come
 * first, as the other modes need the menu it creates.
 */
#include "gui/menus/WindowMenuController.h"

#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuRelease.h"
#include "gui/windows/WindowRegistry.h"
#include "gui/windows/wMenuItem.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace {

// Holds the key part of a shortcut without its modifier, such as "M" or "12", on the menu's
// actions.
const char* const kShortcutTextProperty = "quillmarShortcutText";

} // namespace

// The registry is kept by reference and must outlive this controller. The number source is called
// at each activation of the preferences window, so whatever it captures must live as long.
WindowMenuController::WindowMenuController(WindowRegistry& registry,
                                           std::function<int()> nextCreationNumber,
                                           QObject* parent)
    : QObject(parent)
    , m_registry(registry)
    , m_nextCreationNumber(std::move(nextCreationNumber))
{
    // Activation has its own handler because it can often do with moving the marks; the other
    // signals change which windows are listed or how they read, and lead to a refill.
    connect(&m_registry, &WindowRegistry::windowActivated, this, &WindowMenuController::onActivated);
    connect(&m_registry, &WindowRegistry::windowShown, this, &WindowMenuController::onShownOrHidden);
    connect(&m_registry, &WindowRegistry::windowHidden, this, &WindowMenuController::onShownOrHidden);
    // An entry reads as its window's title: a note saved under a new name, or
    // emptied by the lock, is listed as it now reads.
    connect(&m_registry, &WindowRegistry::windowRetitled, this, &WindowMenuController::onShownOrHidden);
}

// Defined here, where QMenu is a complete type: the header just declares it, and the unique_ptr
// needs the full class to delete it.
WindowMenuController::~WindowMenuController() = default;

// Null until the first Build. The controller keeps ownership, so callers must not delete the menu.
QMenu* WindowMenuController::menu() const
{
    return m_menu.get();
}

// The bar matters just for the Build that creates the menu; the event handlers pass nullptr.
void WindowMenuController::refresh(int mode, MenuBar1* bar)
{
    switch (mode) {
    case Build:
        // Built once; asking again only refills it, so the bar never holds two.
        if (!m_menu) {
            m_menu = std::make_unique<QMenu>(QStringLiteral("Window"));
            m_menu->setObjectName(QStringLiteral("WindowMenu"));
            fill();
            // Without a bar the menu is still created and filled, but stands in no bar. A later
            // Build finds it existing and does not insert it, so the bar belongs in the first
            // call.
            if (bar) {
                bar->insertTopLevelMenu(6, m_menu.get());
            }
            return;
        }
        fill();
        return;
    case Rebuild:
        if (m_menu) {
            fill();
        }
        return;
    case CheckMarks:
        if (m_menu) {
            moveCheckMarks();
        }
        return;
    default:
        return;
    }
}

// Decides what the menu lists, for both fill and GetWindowByOrderNumber, so that an entry shown
// can also be found again. Hidden windows and those the registry does not know are left out.
bool WindowMenuController::isListable(QWidget* window)
{
    const ListedWindow* item = WindowRegistry::listed(window);
    if (!item || !window->isVisible()) {
        return false;
    }
    switch (item->listedKind()) {
    case ListedWindow::Kind::Note:
        // Compares the exact window type, so a note shown as a dialog or tool window is not
        // listed.
        return window->windowType() == Qt::Window;
    case ListedWindow::Kind::Main:
        // The main and preferences windows count while they bear their usual title, in any letter
        // case.
        return window->windowTitle().compare(QLatin1String("Quillmar"), Qt::CaseInsensitive) == 0;
    case ListedWindow::Kind::Prefs:
        return window->windowTitle().compare(QLatin1String("Preferences"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

// Collects the windows first, then empties the menu and builds it anew. Needs m_menu to exist;
// refresh sees to that.
void WindowMenuController::fill()
{
    struct Entry
    {
        QString title;
        int number;
        QWidget* window;
    };
    QList<Entry> entries;
    // The first listable window in the registry's order gives the check mark, so it must be noted
    // before the sort. With numbers coming as 7, 2, 5 the front is 7; sorted they read 2, 5, 7,
    // and the third entry, Ctrl+3, is checked. With no window listed, -1 stays and is not used.
    int frontNumber = -1;
    for (QWidget* window : m_registry.windows()) {
        if (!isListable(window)) {
            continue;
        }
        const int number = WindowRegistry::listed(window)->WindowCreationOrder;
        if (entries.isEmpty()) {
            frontNumber = number;
        }
        entries.append({ window->windowTitle(), number, window });
    }
    // Equal numbers keep the registry's order.
    std::stable_sort(
        entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });

    // The entry being chosen may be what started this refill.
    MenuRelease::emptyLater(*m_menu);

    // Adds a command that goes straight to a registry method; an empty key leaves it without a
    // shortcut. On macOS Qt reads "Ctrl+" as the Command key.
    auto addCommand = [this](const QString& caption, const QString& key, void (WindowRegistry::*command)()) {
        auto* item = new wMenuItem(caption, m_menu.get());
        if (!key.isEmpty()) {
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + key));
            item->setProperty(kShortcutTextProperty, key);
        }
        connect(item, &QAction::triggered, &m_registry, command);
        m_menu->addAction(item);
    };
    addCommand(QStringLiteral("Minimize"), QStringLiteral("M"), &WindowRegistry::MinimizeFrontWindow);
    addCommand(QStringLiteral("Zoom"), QString(), &WindowRegistry::ZoomFrontWindow);
    // No text: some styles draw a separator's text beside its line.
    auto* separator = new wMenuItem(QString(), m_menu.get());
    separator->setSeparator(true);
    m_menu->addAction(separator);

    // Counts places in the menu from 1; it is not the creation number, which may have gaps.
    int k = 0;
    for (const Entry& entry : std::as_const(entries)) {
        ++k;
        auto* item = new wMenuItem(entry.title, m_menu.get());
        // The number is what choose goes by; theWindow serves moveCheckMarks for comparing
        // pointers.
        item->WindowOrder = entry.number;
        item->theWindow = entry.window;
        item->setCheckable(true);
        item->setChecked(entry.number == frontNumber);
        // Ctrl+1 to Ctrl+9 are keys; from the tenth window on, a two-digit
        // number would be a key chord that shadows Ctrl+1, so those only show it.
        const QString digits = QString::number(k);
        item->setProperty(kShortcutTextProperty, digits);
        if (k <= 9) {
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + digits));
        }
        connect(item, &QAction::triggered, this, [this, item] { choose(item); });
        m_menu->addAction(item);
    }
}

// Compares windows rather than numbers. With no front window, or one that is neither a note nor
// the main window, the marks stay as they were.
void WindowMenuController::moveCheckMarks()
{
    QWidget* front = m_registry.GetFrontWindow();
    if (!front) {
        return;
    }
    if (!WindowRegistry::isListedAs(front, ListedWindow::Kind::Note)
        && !WindowRegistry::isListedAs(front, ListedWindow::Kind::Main)) {
        return;
    }
    for (QAction* action : m_menu->actions()) {
        // Minimize, Zoom and the separator are not made checkable in fill, so they are passed
        // over.
        if (auto* item = qobject_cast<wMenuItem*>(action); item && item->isCheckable()) {
            item->setChecked(item->theWindow == front);
        }
    }
}

// Searches the registry afresh, so a window closed or hidden since the menu was filled gives
// nullptr, not a stale pointer.
QWidget* WindowMenuController::GetWindowByOrderNumber(int number) const
{
    for (QWidget* window : m_registry.windows()) {
        if (isListable(window) && WindowRegistry::listed(window)->WindowCreationOrder == number) {
            return window;
        }
    }
    return nullptr;
}

// The item is read once, before the window is activated: activation can refill the menu and
// release the item, so it must not be used further down.
void WindowMenuController::choose(wMenuItem* item)
{
    QWidget* window = GetWindowByOrderNumber(item->WindowOrder);
    if (!window) {
        return;
    }
    ListedWindow* listed = WindowRegistry::listed(window);
    // A note window brought forward from here only moves the check marks.
    listed->KillChangeEvent = listed->listedKind() == ListedWindow::Kind::Note;
    m_registry.bringToFront(window);
    // Cleared at once, so that a later activation by a click on the note rebuilds the menu again.
    listed->KillChangeEvent = false;
    moveCheckMarks();
}

// Does nothing before the menu exists, which also means no creation number is drawn for the
// preferences window until then.
void WindowMenuController::onActivated(QWidget* window)
{
    ListedWindow* listed = WindowRegistry::listed(window);
    if (!listed || !m_menu) {
        return;
    }
    switch (listed->listedKind()) {
    case ListedWindow::Kind::Main:
        refresh(CheckMarks, nullptr);
        break;
    case ListedWindow::Kind::Note:
        // The flag is set by choose while it brings a note forward; otherwise an activated note
        // leads to a refill.
        refresh(listed->KillChangeEvent ? CheckMarks : Rebuild, nullptr);
        break;
    case ListedWindow::Kind::Prefs:
        // Each activation moves the preferences window to the end of the list.
        listed->WindowCreationOrder = m_nextCreationNumber();
        refresh(Rebuild, nullptr);
        break;
    }
}

// Windows the registry does not list are ignored, so other windows cost no refill.
void WindowMenuController::onShownOrHidden(QWidget* window)
{
    if (WindowRegistry::listed(window)) {
        refresh(Rebuild, nullptr);
    }
}

/*
 * Tracks the front-to-back order of the application's windows and finds windows by title, kind or
 * note path. An event filter on the application sees windows being shown, activated and minimised,
 * and reorders m_order before it sends the matching signal. The lookups walk windows(), so where
 * several windows match, the frontmost is met first. The application object must exist before the
 * registry is made, or neither the filter nor the focus connection is set up.
 */
#include "gui/windows/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QWidget>
#include <QWindowStateChangeEvent>

WindowRegistry::WindowRegistry(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::focusWindowChanged, this, &WindowRegistry::focusCameToWindow);
    }
}

void WindowRegistry::focusCameToWindow(QWindow* focus)
{
    // A window system may hand the keyboard to a window after it has closed
    // (a progress sheet shown and hidden at once, a question answered before
    // its window came up): no key reaches a control then, and the menus
    // follow no window. The front window takes the keyboard back. A menu
    // or a tip never holds the keyboard of a window.
    if (!focus || focus->isVisible() || focus->type() == Qt::Popup || focus->type() == Qt::ToolTip) {
        return;
    }
    // GetFrontWindow() skips hidden and minimised windows, so the keyboard is not handed to
    // another closed one. With no window left on screen, nothing happens.
    if (QWidget* front = GetFrontWindow()) {
        front->activateWindow();
    }
}

WindowRegistry::~WindowRegistry()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

// Null is allowed: eventFilter() passes the result of a cast that fails for objects that are not
// widgets.
bool WindowRegistry::isAppWindow(const QWidget* widget)
{
    if (!widget || !widget->isWindow()) {
        return false;
    }
    switch (widget->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
    case Qt::SplashScreen:
        return true;
    default:
        return false;
    }
}

bool WindowRegistry::isFloating(const QWidget* window)
{
    return window && window->windowType() == Qt::Tool;
}

// Qt still calls a minimised window visible, so both tests are needed.
bool WindowRegistry::isOnScreen(const QWidget* window)
{
    return window->isVisible() && !window->isMinimized();
}

ListedWindow* WindowRegistry::listed(QWidget* window)
{
    return dynamic_cast<ListedWindow*>(window);
}

bool WindowRegistry::isListedAs(QWidget* window, ListedWindow::Kind kind)
{
    const ListedWindow* item = listed(window);
    return item && item->listedKind() == kind;
}

// Known windows come first, then top-level widgets not yet in m_order. With m_order B, A and
// top-level widgets A, B, C the result is B, A, C. Entries whose window was deleted are skipped
// here and removed at the next move.
QList<QWidget*> WindowRegistry::windows() const
{
    QList<QWidget*> result;
    for (const QPointer<QWidget>& window : m_order) {
        if (window && isAppWindow(window)) {
            result.append(window);
        }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (isAppWindow(widget) && !result.contains(widget)) {
            result.append(widget);
        }
    }
    return result;
}

// Removing the old entry first keeps each window in the list once: A, B, C with C activated
// becomes C, A, B.
void WindowRegistry::moveToFront(QWidget* window)
{
    m_order.removeAll(nullptr);
    m_order.removeAll(window);
    m_order.prepend(window);
}

void WindowRegistry::moveToBack(QWidget* window)
{
    m_order.removeAll(nullptr);
    m_order.removeAll(window);
    m_order.append(window);
}

// Only observes: it returns false on every path, so each event still reaches its window. The order
// changes before the signal goes out, so a slot that calls windows() sees the new one. Hiding
// leaves a window's place as it is.
bool WindowRegistry::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide
        && type != QEvent::WindowStateChange && type != QEvent::WindowTitleChange) {
        return false;
    }
    auto* window = qobject_cast<QWidget*>(watched);
    if (!isAppWindow(window)) {
        return false;
    }
    switch (type) {
    case QEvent::WindowActivate:
        moveToFront(window);
        Q_EMIT windowActivated(window);
        break;
    case QEvent::Show:
        moveToFront(window);
        Q_EMIT windowShown(window);
        break;
    case QEvent::Hide:
        Q_EMIT windowHidden(window);
        break;
    case QEvent::WindowTitleChange:
        Q_EMIT windowRetitled(window);
        break;
    default: {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Only the step into the minimised state counts; a later state change of a window already
        // minimised does not move it again.
        if (window->isMinimized() && !(change->oldState() & Qt::WindowMinimized)) {
            moveToBack(window);
            Q_EMIT windowMinimized(window);
        }
        break;
    }
    }
    return false;
}

// Hidden windows count too, since windows() lists them.
bool WindowRegistry::IsWindowOpen(const QString& title) const
{
    for (QWidget* window : windows()) {
        if (window->windowTitle().trimmed() == title) {
            return true;
        }
    }
    return false;
}

// Ignores letter case but does not trim, unlike IsWindowOpen(): for "Notes", a window titled
// "notes" is found here and not there, one titled " Notes " there and not here.
void WindowRegistry::BringWindowFront(const QString& title)
{
    for (QWidget* window : windows()) {
        if (window->windowTitle().compare(title, Qt::CaseInsensitive) == 0) {
            bringToFront(window);
            return;
        }
    }
}

void WindowRegistry::bringToFront(QWidget* window)
{
    // show() alone would leave a minimised window minimised.
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
    // show() sends no Show event for a window already visible, and activation may come later, so
    // the order is set at once.
    moveToFront(window);
}

QWidget* WindowRegistry::GetFrontWindow() const
{
    for (QWidget* window : windows()) {
        if (isOnScreen(window) && !isFloating(window)) {
            return window;
        }
    }
    return nullptr;
}

// Finds minimised note windows as well, as they remain visible to Qt. The isListedAs() test must
// come first: it ensures listed() is not null.
QWidget* WindowRegistry::CheckForThisNoteWindow(const QString& path) const
{
    for (QWidget* window : windows()) {
        if (window->isVisible() && isListedAs(window, ListedWindow::Kind::Note)
            && listed(window)->CurrentFilePath().compare(path, Qt::CaseInsensitive) == 0) {
            return window;
        }
    }
    return nullptr;
}

// Unlike GetFrontWindow(), this includes floating palettes, so Minimize and Zoom can act on one.
QWidget* WindowRegistry::firstOnScreen() const
{
    for (QWidget* window : windows()) {
        if (isOnScreen(window)) {
            return window;
        }
    }
    return nullptr;
}

void WindowRegistry::MinimizeFrontWindow()
{
    if (QWidget* window = firstOnScreen()) {
        window->showMinimized();
    }
}

void WindowRegistry::ZoomFrontWindow()
{
    // Zoom toggles, as a title bar's zoom button does.
    if (QWidget* window = firstOnScreen()) {
        if (window->isMaximized()) {
            window->showNormal();
        } else {
            window->showMaximized();
        }
    }
}

QWidget* WindowRegistry::GetWindowByTitle(const QString& title, bool visibleOnly) const
{
    for (QWidget* window : windows()) {
        if ((!visibleOnly || window->isVisible()) && window->windowTitle().compare(title, Qt::CaseInsensitive) == 0) {
            return window;
        }
    }
    return nullptr;
}

QList<QWidget*> WindowRegistry::GetAllOpenNoteWindodws() const
{
    QList<QWidget*> result;
    for (QWidget* window : windows()) {
        if (window->isVisible() && isListedAs(window, ListedWindow::Kind::Note)) {
            result.append(window);
        }
    }
    return result;
}

int WindowRegistry::GetCountOfNoteWindows() const
{
    return int(GetAllOpenNoteWindodws().size());
}

// The list runs front to back, so this is the rearmost visible note window. Without one it falls
// back to the first of all windows, hidden or floating ones included, and to null when there are
// none.
QWidget* WindowRegistry::GetLastNoteWindow() const
{
    const QList<QWidget*> notes = GetAllOpenNoteWindodws();
    if (!notes.isEmpty()) {
        return notes.last();
    }
    const QList<QWidget*> all = windows();
    return all.isEmpty() ? nullptr : all.first();
}

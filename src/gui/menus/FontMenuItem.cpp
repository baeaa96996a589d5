/*
 * Applies a menu entry's own text to the front window as a font or size. canApply() and
 * Event_Action() find the window through the same callback and filter.
 */
#include "gui/menus/FontMenuItem.h"

#include "gui/windows/ListedWindow.h"

#include <QWidget>

namespace {

// Null for no window, for a window that is not a ListedWindow, and for the preferences window.
ListedWindow* styleTarget(QWidget* window)
{
    auto* listed = dynamic_cast<ListedWindow*>(window);
    if (!listed || listed->listedKind() == ListedWindow::Kind::Prefs) {
        return nullptr;
    }
    return listed;
}

} // namespace

FontMenuItem::FontMenuItem(const QString& text, FrontWindow frontWindow, QObject* parent)
    : QAction(text, parent)
    , m_frontWindow(std::move(frontWindow))
{
    connect(this, &QAction::triggered, this, &FontMenuItem::Event_Action);
}

bool FontMenuItem::canApply() const
{
    const ListedWindow* target = styleTarget(m_frontWindow ? m_frontWindow() : nullptr);
    return target && target->answersStyleCommands();
}

bool FontMenuItem::Event_Action()
{
    ListedWindow* target = styleTarget(m_frontWindow ? m_frontWindow() : nullptr);
    // Asked again on choosing, since the enabled state was set earlier and the front window may
    // have changed.
    if (!target || !target->answersStyleCommands()) {
        return false;
    }
    // The Size menu's items are numbers of points; the Font menu's, font names.
    bool isNumber = false;
    // "12" goes on as the size 12; "Courier" fails the conversion and goes on as a font name.
    const int points = text().toInt(&isNumber);
    if (isNumber) {
        target->HandleCMForSize(points);
    } else {
        target->HandleCMForFonts(text());
    }
    return false;
}

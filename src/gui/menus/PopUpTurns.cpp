#include "gui/menus/PopUpTurns.h"

#include <QMenu>

#include <utility>

PopUpTurns::PopUpTurns(QObject* parent)
    : QObject(parent)
{
}

void PopUpTurns::ask(std::function<void()> open)
{
    // A pop-up already up stays the one: a second press is not a second menu.
    if (m_shown && m_shown->isVisible()) {
        return;
    }
    m_asked = std::move(open);
    queue();
}

QAction* PopUpTurns::run(QMenu& menu, const std::function<QAction*()>& exec)
{
    m_shown = &menu;
    QAction* chosen = exec();
    m_shown = nullptr;
    if (m_asked) {
        queue();
    }
    return chosen;
}

void PopUpTurns::queue()
{
    if (m_queued) {
        return;
    }
    m_queued = true;
    QMetaObject::invokeMethod(this, &PopUpTurns::openAsked, Qt::QueuedConnection);
}

void PopUpTurns::openAsked()
{
    m_queued = false;
    if (m_shown) {
        if (m_shown->isVisible()) {
            m_asked = nullptr;
        }
        // Otherwise the one closing opens it when its loop is done.
        return;
    }
    const std::function<void()> open = std::exchange(m_asked, nullptr);
    if (open) {
        open();
    }
}

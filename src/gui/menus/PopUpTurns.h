#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

// Pop-up menus opened from a window's controls, each once the press, click
// or screen reader's call that asked for it has returned, and one at a time.
// A menu's own loop run inside a screen reader's press left that call
// unanswered until the menu closed, and a press made meanwhile stacked a
// second pop-up over the first, which then showed black.
class PopUpTurns : public QObject
{
    Q_OBJECT

public:
    explicit PopUpTurns(QObject* parent = nullptr);

    // Calls open once the current event is done; nothing while one of these
    // pop-ups is up. Asked again before then, the last asking opens.
    void ask(std::function<void()> open);
    // Whether an opening asked for is still to come.
    bool opening() const { return bool(m_asked); }
    // Runs a pop-up's loop (exec); menu is the one up meanwhile. An opening
    // asked for while it was closing comes right after.
    QAction* run(QMenu& menu, const std::function<QAction*()>& exec);

private:
    void queue();
    void openAsked();

    QPointer<QMenu> m_shown;
    std::function<void()> m_asked;
    bool m_queued = false;
};

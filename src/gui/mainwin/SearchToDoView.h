#pragma once

#include "core/mainwin/ToDoViewSwitch.h"

#include <QObject>

class SearchPart;

// The details table's to-do view, switched on and off: by the strip's to-do
// toggle, the View menu and the lock. While it is on every query of the
// browser carries its to-do code, so the lists and searches fill it.
class SearchToDoView : public QObject
{
    Q_OBJECT

public:
    explicit SearchToDoView(SearchPart& part);

    void ToggleToDos(ToDoViewSwitch::Mode mode);
    // The strip's toggle and the menu command: refused while the index loads.
    // The strip's new state is not used; the view's own state decides.
    void TopControls_ToDoChanged();
    // Beeps and says why while the index is loading; true then.
    bool refusedWhileLoading() const;

private:
    void leave(const ToDoViewSwitch::Next& next, bool inSearchMode);

    SearchPart& m_part;
};

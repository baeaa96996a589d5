/*
 * Sets the to-do flag as the mode asks, then updates the window state and returns the step the
 * window has to take. LastStatus[3] at 1 marks that LastStatus[1] holds the status to return to,
 * which Show saves and Leave hands back.
 */
#include "core/mainwin/ToDoViewSwitch.h"

#include "core/mainwin/MainWindowState.h"

ToDoViewSwitch::Next ToDoViewSwitch::apply(MainWindowState& state, Mode mode, const Moment& moment)
{
    // Read before the flag changes: it tells leaving the view from a view that was off all along.
    const bool wasOn = state.ToDoFlag;
    switch (mode) {
    case Mode::Toggle:
        state.ToDoFlag = !state.ToDoFlag;
        break;
    case Mode::On:
        state.ToDoFlag = true;
        break;
    case Mode::Off:
        state.ToDoFlag = false;
        break;
    case Mode::Again:
        break;
    }
    Next next;
    if (state.ToDoFlag) {
        next.step = Next::Step::Show;
        state.HierarchicalToDoListCollapsedRows.clear();
        state.ToDoCode = codeFor(moment.optionHeld, moment.shiftHeld);
        // A view shown again keeps the status saved on entry: entered at 2, it still returns to 2
        // after the slider has moved.
        if (state.LastStatus[3] != 1) {
            // The status to go back to, as it was before the view or the search began.
            state.LastStatus[1] = moment.inSearchMode ? state.LastStatus[2] : moment.status;
            state.LastStatus[3] = 1;
        }
        return next;
    }
    if (!wasOn) {
        // Nothing to go back to: the slider stays where the user put it.
        return next;
    }
    next.step = Next::Step::Leave;
    next.returnStatus = state.LastStatus[1];
    state.LastStatus[1] = 0;
    if (!moment.inSearchMode) {
        state.LastStatus[3] = 0;
    }
    state.ToDoCode.clear();
    state.LastToDoSortString.clear();
    return next;
}

QString ToDoViewSwitch::codeFor(bool optionHeld, bool shiftHeld)
{
    // Shift alone has no effect; it counts only together with Option.
    if (!optionHeld) {
        return QStringLiteral("1");
    }
    return shiftHeld ? QStringLiteral("2") : QStringLiteral("3");
}

QString ToDoViewSwitch::loadingMessage()
{
    return tr("You cannot check your To-Dos until the index is done loading.");
}

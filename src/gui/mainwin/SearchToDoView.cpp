#include "gui/mainwin/SearchToDoView.h"

#include "core/app/DialogSeam.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "core/todos/ToDoSortOrder.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/SearchFieldHandlers.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QApplication>
#include <QGuiApplication>

SearchToDoView::SearchToDoView(SearchPart& part)
    : m_part(part)
{
}

bool SearchToDoView::refusedWhileLoading() const
{
    if (!m_part.state().isIndexLoading) {
        return false;
    }
    QApplication::beep();
    NoticeRequest notice;
    notice.message = ToDoViewSwitch::loadingMessage();
    m_part.app().dialogs().showNotice(notice);
    return true;
}

void SearchToDoView::TopControls_ToDoChanged()
{
    // The loading check sits here and not in ToggleToDos, so code that calls ToggleToDos directly
    // is not held back by it.
    if (!refusedWhileLoading()) {
        ToggleToDos(ToDoViewSwitch::Mode::Toggle);
    }
}

void SearchToDoView::ToggleToDos(ToDoViewSwitch::Mode mode)
{
    QuillmarControls& strip = m_part.strip();
    ToDoViewSwitch::Moment moment;
    moment.status = strip.GetStatus();
    moment.inSearchMode = strip.GetSearchFieldState();
    // Asks for the keys held at this moment; keyboardModifiers() would give those of the last
    // event received.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    moment.optionHeld = held.testFlag(Qt::AltModifier);
    moment.shiftHeld = held.testFlag(Qt::ShiftModifier);
    const ToDoViewSwitch::Next next = ToDoViewSwitch::apply(m_part.state(), mode, moment);
    if (next.step == ToDoViewSwitch::Next::Step::None) {
        return;
    }
    const bool on = next.step == ToDoViewSwitch::Next::Step::Show;
    m_part.window().frame().ResizeWindowItems(0, QString());
    strip.DrawToDoButton(on);
    if (on) {
        // Every status and every category: the view lists the to-dos the
        // search text and the flag filter leave.
        m_part.Search(true, true);
        ToDoViewModel& rows = *m_part.pane().toDoModel();
        rows.sortToDos(ToDoSortOrder::StatusDuePriority);
        // Keeps the caption of the order just applied, so both lines must name the same order.
        m_part.state().LastToDoSortString = ToDoSortOrders::caption(ToDoSortOrder::StatusDuePriority);
        rows.setAllExpanded(true);
    } else {
        // Uses the search mode read before the switch, not the strip's state after the redraw.
        leave(next, moment.inSearchMode);
    }
}

void SearchToDoView::leave(const ToDoViewSwitch::Next& next, bool inSearchMode)
{
    if (inSearchMode) {
        // The search runs again shortly, now without the to-do filter.
        m_part.fieldHandlers().TopControls_SearchFieldHitReturn();
        return;
    }
    QuillmarControls& strip = m_part.strip();
    if (strip.GetStatus() != next.returnStatus) {
        // The slider's change fills the browser again as the note view.
        strip.SetStatus(next.returnStatus);
        return;
    }
    // The same status: the lists are filled again as they stand, then take
    // the selection kept for that status.
    BrowserPane& pane = m_part.pane();
    // The selected names are read before SetTableState, because the refill replaces the lists they
    // come from.
    BrowserTableState target;
    target.category = pane.selectedName(pane.categoryTable());
    target.title = pane.selectedName(pane.titleTable());
    target.status = strip.GetStatus();
    target.focusName = m_part.focusName();
    target.isUnlocked = m_part.state().isUnlocked;
    target.isFlagged = m_part.state().Flagged;
    m_part.SetTableState(target);
    // Last, because the refill selects the names in target and would otherwise override the kept
    // selection.
    m_part.SetSavedListboxState(2);
}

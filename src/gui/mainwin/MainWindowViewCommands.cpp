/*
 * Carries out the View menu's commands on the main window, in three steps that build on each
 * other. handles names the commands that belong here, answers decides whether one can act in the
 * window's present state, and run asks answers first, so its cases may use the browser pane
 * without testing it again. The pane is looked up anew on each call, since it can be null.
 * Changing the details' date column takes the longest path: the browser's selection and filters
 * are captured, applied again under the new setting, and the sort and menu caption are then
 * brought into line.
 */
#include "gui/mainwin/MainWindowViewCommands.h"

#include "core/app/ScopedFlag.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MenuEnabling.h"
#include "gui/app/App.h"
#include "gui/browser/ToDoViewModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/mainwin/MainWindowSaveRefresh.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchToDoView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QAction>
#include <QTreeView>

MainWindowViewCommands::MainWindowViewCommands(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

// Looks at the command alone, not at the window's state. A new command has to be listed here as
// well as in run: answers falls back on this list, and run does nothing for a command that answers
// refuses.
bool MainWindowViewCommands::handles(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::ViewHidePreview:
    case MenuCommand::ViewHideDetails:
    case MenuCommand::ViewToggleToDos:
    case MenuCommand::ViewExpandAllToDos:
    case MenuCommand::ViewCollapseAllToDos:
    case MenuCommand::ViewSortDetails:
    case MenuCommand::ViewSelectCategoryTable:
    case MenuCommand::ViewSelectTitleTable:
    case MenuCommand::ViewSelectDetailsTable:
    case MenuCommand::ViewOpenStatus:
    case MenuCommand::ViewClosedStatus:
    case MenuCommand::ViewOtherStatus:
    case MenuCommand::ViewAllStatus:
    case MenuCommand::DebugScreen:
        return true;
    default:
        return false;
    }
}

bool MainWindowViewCommands::hasToDoRows() const
{
    const BrowserPane* pane = m_window.browserPane();
    // The order matters: the pane is tested before its model is asked for rows. An empty to-do
    // list counts as nothing to expand or collapse.
    return m_window.state().ToDoFlag && pane && pane->toDoModel()->rowCount() > 0;
}

bool MainWindowViewCommands::answers(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::ViewExpandAllToDos:
    case MenuCommand::ViewCollapseAllToDos:
        return hasToDoRows();
    case MenuCommand::ViewSortDetails:
        // The date column can be switched only while the details are listed, not the to-dos.
        return m_window.browserPane() && !m_window.state().ToDoFlag;
    default:
        // Toggle To-Dos is refused with a word while the index loads; the
        // Color Picker stays enabled and does nothing.
        return handles(command) && m_window.browserPane();
    }
}

// False means the command was refused and nothing was touched. True means it was taken, even if
// nothing changed, as with a date setting of 0.
bool MainWindowViewCommands::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    switch (command) {
    case MenuCommand::ViewHidePreview:
        m_window.frame().HidePreview(!m_app.HiddenPreview);
        return true;
    case MenuCommand::ViewHideDetails:
        m_window.frame().HideDetails(!m_app.HiddenDetails);
        return true;
    case MenuCommand::ViewToggleToDos:
        m_window.searchPart()->toDoView().TopControls_ToDoChanged();
        return true;
    case MenuCommand::ViewExpandAllToDos:
    case MenuCommand::ViewCollapseAllToDos:
        // Both commands share this call: the comparison gives true for expand and false for
        // collapse.
        m_window.browserPane()->toDoModel()->setAllExpanded(command == MenuCommand::ViewExpandAllToDos);
        return true;
    case MenuCommand::ViewSortDetails:
        // Any other setting value has no other date to switch to.
        if (m_app.DetailsDateCol == 1 || m_app.DetailsDateCol == 2) {
            sortDetailsBy(m_app.DetailsDateCol == 1 ? 2 : 1);
        }
        return true;
    case MenuCommand::ViewSelectCategoryTable:
        focusList(BrowserPane::List::Categories);
        return true;
    case MenuCommand::ViewSelectTitleTable:
        focusList(BrowserPane::List::Titles);
        return true;
    case MenuCommand::ViewSelectDetailsTable:
        focusList(BrowserPane::List::Details);
        return true;
    case MenuCommand::ViewOpenStatus:
    case MenuCommand::ViewClosedStatus:
    case MenuCommand::ViewOtherStatus:
    case MenuCommand::ViewAllStatus:
        // As a click on the slider's zone: 1 Open, 2 Closed, 3 Other, 4 All.
        m_window.controls().TopControls->CallEvent_StatusSliderChanged(1 + int(command)
                                                                       - int(MenuCommand::ViewOpenStatus));
        return true;
    // Only DebugScreen gets here, as answers has turned away commands outside the list.
    default:
        return true;
    }
}

void MainWindowViewCommands::focusList(BrowserPane::List list)
{
    if (QTreeView* view = m_window.browserPane()->view(list)) {
        view->setFocus(Qt::OtherFocusReason);
    }
}

void MainWindowViewCommands::sortDetailsBy(int detailsDateCol)
{
    MainWindowSaveRefresh view(m_window);
    // Column and direction are read before the setting and the table change, so that sortDetails
    // can put the same sort back at the end.
    const int column = view.sortColumn();
    const int direction = view.sortDirection(column);
    m_app.DetailsDateCol = detailsDateCol;
    {
        // Lives only for this block: it covers SetTableState but not the sortDetails call after
        // it.
        ScopedFlag kill(m_window.KillChangeEvent);
        BrowserTableState state;
        state.category = view.selectedText(SaveRefreshView::List::Category);
        state.title = view.selectedText(SaveRefreshView::List::Title);
        state.status = view.GetStatus();
        state.searchString = view.GetText();
        state.focusName = view.focusName();
        state.isUnlocked = view.isUnlocked();
        // The flagged-only filter stays as the strip shows it: a new date
        // column is no reason to show notes the user filtered out.
        state.isFlagged = view.GetFlagState();
        view.SetTableState(state);
    }
    view.sortDetails(column, direction);
    if (MenuBar1* bar = m_app.menuBar()) {
        if (QAction* item = bar->findItem(MenuCommand::ViewSortDetails)) {
            item->setText(MenuEnabling::sortDetailsCaption(detailsDateCol));
        }
    }
}

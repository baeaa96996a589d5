/*
 * Keeps the browser lists' selection per slider position and view, and puts it back on request.
 * Saving reads the lists as they stand and files them under the strip's present status, so it has
 * to happen before the slider moves. Restoring goes through the part's SetTableState to refill the
 * lists and then adds what that call does not carry: the selected rows and the scroll positions.
 * Both do nothing while KillChangeEvent is set.
 */
#include "gui/mainwin/SearchSelections.h"

#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/SelectedRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QTreeView>

using BrowserViews::ListCount;
using BrowserViews::ScrollPosition;

SearchSelections::SearchSelections(SearchPart& part)
    : m_part(part)
{
}

void SearchSelections::SetSavedListboxState(int mode)
{
    if (m_part.window().KillChangeEvent) {
        return;
    }
    if (mode == 1) {
        save();
    } else if (mode == 2) {
        restore();
    }
}

SavedSelections::View SearchSelections::currentView() const
{
    const QuillmarControls& strip = m_part.strip();
    const bool toDo = strip.GetToDoState();
    const bool search = strip.GetSearchFieldState();
    if (!toDo && !search) {
        return SavedSelections::View::Notes;
    }
    // Both on: the mode entered last decides.
    const int mode = m_part.state().LastStatus[3];
    // With both modes on, a 1 here gives the to-do view and any other value the search view.
    if (toDo && search) {
        return mode == 1 ? SavedSelections::View::ToDos : SavedSelections::View::Search;
    }
    return toDo ? SavedSelections::View::ToDos : SavedSelections::View::Search;
}

void SearchSelections::save()
{
    BrowserPane& pane = m_part.pane();
    SavedTableState saved;
    saved.cName = pane.selectedName(pane.categoryTable());
    saved.cScrollPos = ScrollPosition(pane.categoryTable());
    saved.tName = pane.selectedName(pane.titleTable());
    saved.tScrollPos = ScrollPosition(pane.titleTable());
    saved.FocusName = m_part.focusName();
    saved.dScrollPos = ScrollPosition(pane.detailsTable());
    // Rows are kept as positions in the table as it is filled now, unlike the category and title,
    // which are kept by name.
    saved.dIndexes = GetSelectedRowNumbers(pane.detailsTable());
    m_store.save(saved, currentView(), m_part.strip().GetStatus());
}

void SearchSelections::restore()
{
    BrowserPane& pane = m_part.pane();
    QuillmarControls& strip = m_part.strip();
    const int status = strip.GetStatus();
    std::optional<SavedTableState> saved;
    // There are three cases. A status without a slot gets a default state and still takes the full
    // rebuild; a slot with content is rebuilt from that content; a slot that exists but is empty
    // leads to no rebuild, and the present names and focus are kept.
    if (m_store.hasSlot(status)) {
        saved = m_store.at(status);
    } else {
        saved = SavedTableState();
    }
    if (!saved) {
        // An empty slot keeps the lists as they stand.
        saved = SavedTableState();
        saved->cName = pane.selectedName(pane.categoryTable());
        saved->tName = pane.selectedName(pane.titleTable());
        saved->FocusName = m_part.focusName();
    } else {
        BrowserTableState target;
        target.category = saved->cName;
        target.title = saved->tName;
        target.status = status;
        target.focusName = saved->FocusName;
        target.isUnlocked = m_part.state().isUnlocked;
        target.isToDo = strip.GetToDoState();
        m_part.SetTableState(target);
        // Must follow SetTableState, which refills the table and would drop rows selected earlier.
        selectSavedRows(*saved);
    }
    // The saved positions stand while they show the chosen rows.
    BrowserViews::setScrollPosition(pane.categoryTable(), saved->cScrollPos);
    BrowserViews::setScrollPosition(pane.titleTable(), saved->tScrollPos);
    pane.AdjustScrollPositions(3);
    // Set after AdjustScrollPositions, so the saved position has the last word for the details
    // table.
    BrowserViews::setScrollPosition(pane.detailsTable(), saved->dScrollPos);
    m_part.focusList(saved->FocusName);
}

void SearchSelections::reselectDetails(const SavedTableState& saved)
{
    // The same guard as in SetSavedListboxState, needed here because the slider's handler calls
    // this method directly.
    if (m_part.window().KillChangeEvent) {
        return;
    }
    selectSavedRows(saved);
    BrowserViews::setScrollPosition(m_part.pane().detailsTable(), saved.dScrollPos);
}

void SearchSelections::selectSavedRows(const SavedTableState& saved)
{
    QTreeView* details = m_part.pane().detailsTable();
    for (int row : std::as_const(saved.dIndexes)) {
        // The refilled table may be shorter than the saved one: with rows 1 and 5 saved and four
        // rows present, row 1 is selected and row 5 is passed over.
        if (row >= 0 && row < ListCount(details)) {
            BrowserViews::selectRow(details, row);
        }
    }
}

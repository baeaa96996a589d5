/*
 * Turns the strip's slider and flag signals into the next browser state and hands it to the part's
 * rebuild or search. A slider press stores the selection of the position being left; the change
 * that follows looks up what was stored for the new position and applies it. While the search
 * field holds text, the search path runs in place of a plain rebuild. KillChangeEvent is the
 * shared guard: while it is set, a status change rebuilds nothing.
 */
#include "gui/mainwin/SearchFilters.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/SavedSelections.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/app/SelectedRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/SearchFieldHandlers.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/mainwin/SearchSelections.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QLineEdit>
#include <QTreeView>

SearchFilters::SearchFilters(SearchPart& part)
    : m_part(part)
{
}

void SearchFilters::TopControls_StatusChanged(int newStatus)
{
    MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    BrowserPane& pane = m_part.pane();
    if (!m_part.window().KillChangeEvent && pane.thisIndex()) {
        const SavedSelections& saved = m_part.savedSelections();
        // A copy taken before the rebuild, because the Return handling below saves into the same
        // store. The second lookup further down is compared with it. It is empty when nothing is
        // kept for this position, and then the names selected now carry over to the new status.
        const std::optional<SavedTableState> before = saved.at(newStatus);
        BrowserTableState target;
        if (before) {
            target.category = before->cName;
            target.title = before->tName;
            target.focusName = before->FocusName;
        } else {
            target.category = pane.selectedName(pane.categoryTable());
            target.title = pane.selectedName(pane.titleTable());
            target.focusName = m_part.focusName();
        }
        if (!strip.GetText().isEmpty()) {
            // The Return handling saves the selection and searches again later.
            m_part.fieldHandlers().TopControls_SearchFieldHitReturn();
        } else {
            target.status = newStatus;
            target.isUnlocked = state.isUnlocked;
            target.isToDo = state.ToDoFlag;
            target.isFlagged = state.Flagged;
            m_part.SetTableState(target);
        }
        if (!strip.GetSearchFieldState() && saved.hasSlot(newStatus)) {
            const std::optional<SavedTableState> now = saved.at(newStatus);
            const bool changed = now && before && now->cName.compare(before->cName, Qt::CaseInsensitive) != 0
                && now->tName.compare(before->tName, Qt::CaseInsensitive) != 0;
            // The full restore rebuilds the lists once more; the other branch can do with
            // reselecting rows, since SetTableState has already put the category and title back.
            if (!now || !before || changed) {
                m_part.SetSavedListboxState(2);
            } else if (strip.GetText().isEmpty()) {
                // The lists are back on the saved category and title; the
                // rows chosen there come back with them, and the preview
                // with the rows.
                m_part.selections().reselectDetails(*before);
            }
        }
        if (!state.ToDoFlag && GetSelectedRowNumbers(pane.detailsTable()).isEmpty()) {
            // No row came back: the shown note's row, where the table lists
            // it, so that the preview and the selection show one note.
            pane.reselectShownRow();
        }
        pane.AdjustScrollPositions(3);
    }
    // Outside the guard, so the field is repainted even when the change itself was ignored.
    strip.searchField()->update();
}

void SearchFilters::TopControls_MouseDownInStatusSlider()
{
    // While this is set, SearchRun::Search leaves the slider where the user puts it, even when it
    // is asked to force all statuses.
    if (m_part.strip().GetSearchFieldState()) {
        m_part.state().MouseDownInStatusSlider = true;
    }
    m_part.SetSavedListboxState(1);
}

void SearchFilters::ToggleFlag()
{
    MainWindow& window = m_part.window();
    MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    BrowserPane& pane = m_part.pane();
    state.Flagged = !state.Flagged;
    strip.SetFlagState(state.Flagged);
    {
        // Row 0 of both lists is chosen with change handling held back, so the two selections do
        // not start rebuilds of their own; the single rebuild below uses the names of those rows.
        ScopedFlag kill(window.KillChangeEvent);
        BrowserViews::selectOnly(pane.categoryTable(), 0);
        BrowserViews::selectOnly(pane.titleTable(), 0);
    }
    const QString focus = m_part.focusName();
    if (strip.GetText().isEmpty()) {
        BrowserTableState target;
        target.category = pane.selectedName(pane.categoryTable());
        target.title = pane.selectedName(pane.titleTable());
        target.status = strip.GetStatus();
        target.searchString = strip.GetText();
        target.focusName = focus;
        target.isUnlocked = state.isUnlocked;
        // This and the flag are read back from the strip, so setStrip finds both equal and clicks
        // neither button. A second flag click would run this method again.
        target.isToDo = strip.GetToDoState();
        target.isFlagged = strip.GetFlagState();
        m_part.SetTableState(target);
    } else {
        m_part.Search(true, false);
    }
}

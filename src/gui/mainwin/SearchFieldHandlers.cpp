/*
 * Turns typing in the search field into one delayed search, and an emptied field back into
 * ordinary browsing. A key first has to get past the preview's unsaved edits; a text change then
 * either restarts the timer or, when the text is gone, records the finished search and restores
 * the earlier view. The handlers share the window state: LastStatus[2] holds the status to return
 * to and LastStatus[3] is 2 while a search has claimed that slot.
 */
#include "gui/mainwin/SearchFieldHandlers.h"

#include "core/app/ScopedFlag.h"
#include "core/browser/RecentSearches.h"
#include "core/browser/SavedSelections.h"
#include "core/browser/SearchPreparation.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/BrowserViews.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/SearchPart.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QLabel>
#include <QTimer>
#include <QTreeView>

SearchFieldHandlers::SearchFieldHandlers(SearchPart& part)
    : m_part(part)
{
}

bool SearchFieldHandlers::mayTakeKey()
{
    // One synchronous flush: it returns with the user's answer and the save's outcome.
    if (PreviewSink::mayProceed(m_part.window().preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return true;
    }
    // The refused key leaves the user in the note text, where the edits still are.
    m_part.window().controls().theNotes->setFocus(Qt::OtherFocusReason);
    return false;
}

void SearchFieldHandlers::TopControls_SearchFieldKeyDown(const QString& key)
{
    Q_UNUSED(key)
    m_part.state().KeyDownInSearchString = true;
}

void SearchFieldHandlers::TopControls_SearchFieldTextChanged(const QString& text)
{
    MainWindowState& state = m_part.state();
    // Changes are ignored until a key or a requested search has set KeyDownInSearchString, and
    // while SkipSearch is set.
    if (!state.KeyDownInSearchString || state.SkipSearch) {
        return;
    }
    if (text.isEmpty()) {
        // Must be read before fieldEmptied(), which sets this slot to 0.
        const int previousStatus = state.LastStatus[2];
        fieldEmptied();
        if (!m_part.window().KillChangeEvent) {
            putBrowsingViewBack(previousStatus);
        }
    } else {
        state.SearchStringFoundInCurrentNote = true;
    }
    if (SearchPreparation::textChangeSchedulesSearch(text)) {
        TopControls_SearchFieldHitReturn();
    }
}

void SearchFieldHandlers::fieldEmptied()
{
    MainWindowState& state = m_part.state();
    // RecentSearchesTemp holds the search in progress; it joins the recent ones only now, so the
    // intermediate texts of typing need not each be listed.
    RecentSearches::record(&state.RecentSearches, state.RecentSearchesTemp);
    state.RecentSearchesTemp.clear();
    state.LastStatus[2] = 0;
    if (!m_part.strip().GetToDoState()) {
        state.LastStatus[3] = 0;
    }
    // The note is shown again as its file holds it, without search marks.
    const QString shownPath = m_part.pane().shownPath();
    if (!shownPath.isEmpty()) {
        if (std::optional<NoteItem> note = m_part.pane().MakeNoteItemFromXML(shownPath, true)) {
            ScopedFlag force(state.ForceDetailsChangeEvent);
            m_part.pane().showReadNote(std::move(*note));
        }
    }
    state.SearchStringFoundInCurrentNote = false;
}

void SearchFieldHandlers::putBrowsingViewBack(int previousStatus)
{
    MainWindow& window = m_part.window();
    MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    BrowserPane& pane = m_part.pane();
    if (strip.GetStatus() != previousStatus && !strip.GetToDoState()) {
        // Raised so that setting the status does not run the window's change handling before the
        // table state below is complete.
        ScopedFlag kill(window.KillChangeEvent);
        strip.SetStatus(previousStatus);
    }
    BrowserTableState target;
    target.category = pane.selectedName(pane.categoryTable());
    target.title = pane.selectedName(pane.titleTable());
    // Read after the status was put back, so the lists are filled for the restored one.
    target.status = strip.GetStatus();
    target.focusName = m_part.focusName();
    target.isUnlocked = state.isUnlocked;
    target.isToDo = state.ToDoFlag;
    target.isFlagged = state.Flagged;
    m_part.SetTableState(target);
    const SavedSelections& saved = m_part.savedSelections();
    // A stored selection is applied only if there is a slot for the status now shown.
    if (!strip.GetSearchFieldState() && saved.size() > 0 && saved.hasSlot(strip.GetStatus())) {
        ScopedFlag force(state.ForceDetailsChangeEvent);
        m_part.SetSavedListboxState(2);
    }
    strip.SetSearchFieldFocus();
}

void SearchFieldHandlers::TopControls_SearchFieldHitReturn()
{
    MainWindowState& state = m_part.state();
    QuillmarControls& strip = m_part.strip();
    m_part.SetSavedListboxState(1);
    state.KeyDownInSearchString = true;
    // The status is kept once per search. If it starts at status 0 and the user moves to 3 before
    // searching again, LastStatus[2] stays 0, and emptying the field returns to 0. In to-do mode
    // LastStatus[1] is kept in place of the strip's status.
    if (state.LastStatus[3] != 2) {
        state.LastStatus[2] = strip.GetToDoState() ? state.LastStatus[1] : strip.GetStatus();
        state.LastStatus[3] = 2;
    }
    QTimer* timer = m_part.searchTimer();
    if (!timer->isActive()) {
        timer->setSingleShot(true);
        timer->setInterval(DelayMs);
    }
    // Starting a running timer begins its period again: calls at 0 and 150 ms give one search at
    // 350 ms.
    timer->start();
}

void SearchFieldHandlers::SearchTimer_Action()
{
    MainWindowState& state = m_part.state();
    // A search asked for by the status slider runs even with an empty field, and its flag is
    // cleared afterwards so that the next timeout is judged by the text.
    if (state.MouseDownInStatusSlider) {
        m_part.Search(false, true);
        state.MouseDownInStatusSlider = false;
    } else if (!m_part.strip().GetText().isEmpty()) {
        // The field may have been emptied while the timer ran, as nothing here stops it; the
        // search is then skipped.
        m_part.Search(false, false);
    }
}

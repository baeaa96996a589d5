#include "gui/notewin/NoteWindowSaveView.h"

#include "core/app/ScopedFlag.h"
#include "core/notewin_base/NameFilter.h"
#include "gui/app/App.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDoSave.h"

#include <QCheckBox>
#include <QLabel>

NoteWindowSaveView::NoteWindowSaveView(NoteWindow& window)
    : m_window(window)
{
}

NoteFields NoteWindowSaveView::fields() const
{
    NoteFields fields = m_window.shownFields(NoteFields::Window::Note);
    fields.createdText = m_window.controls().theDateCreated->text();
    return fields;
}

SaveOutcome NoteWindowSaveView::save(int mode)
{
    const NoteWindow::Services& services = m_window.services();
    if (!services.save) {
        SaveOutcome refused;
        refused.result = SaveOutcome::Result::Refused;
        return refused;
    }
    NoteWindowToDoSave& toDos = m_window.toDoSave();
    toDos.PreSaveAction();
    // A copy saved as a new note leaves the calendars to the note it copies.
    const bool copy = mode == SaveInteraction::SaveAsNewFromMenu;
    const SaveOutcome outcome = services.save(fields(), mode);
    apply(outcome);
    SaveOutcome answer = outcome;
    if (outcome.isSaved() && !copy && toDos.ProcessAllICalToDos(outcome.saved->Encryption)) {
        // The calendar's uids go to the file at once, or the next send would
        // make a second copy.
        const SaveOutcome again = services.save(fields(), SaveInteraction::UpdateExisting);
        apply(again);
        if (!again.isSaved()) {
            // The window stays changed, so its next save writes the uids.
            answer = again;
        }
    }
    toDos.afterSave(outcome, !copy);
    return answer;
}

void NoteWindowSaveView::apply(const SaveOutcome& outcome)
{
    const NoteWindow::Services& services = m_window.services();
    if (!outcome.isSaved()) {
        if (services.refreshAfterSave) {
            services.refreshAfterSave(outcome, m_window.KillChangeEvent);
        }
        return;
    }
    if (outcome.unflag) {
        ScopedFlag guard(m_window.KillChangeEvent);
        m_window.controls().theFlagged->setChecked(false);
    }
    if (outcome.windowTakesSaved) {
        m_window.state().shown.CurrentFilePath = outcome.saved->Path;
        // The rows as stored: copies filed, marks cleared.
        m_window.setAttachmentRows(outcome.attachmentRows);
        m_window.ManageCurrentGlobals(1, &*outcome.saved);
    }
    const SaveRefresh::Result refreshed = services.refreshAfterSave
        ? services.refreshAfterSave(outcome, m_window.KillChangeEvent)
        : SaveRefresh::Result();
    // A duplicate opens in a window of its own (the File menu's command);
    // this window goes on showing its note.
    if (!refreshed.refilled || !outcome.windowTakesSaved) {
        return;
    }
    if (refreshed.readBack) {
        m_window.ManageCurrentGlobals(1, &*refreshed.readBack);
    }
    showTitleOf(*outcome.saved);
}

void NoteWindowSaveView::showTitleOf(const NoteItem& saved)
{
    NoteWindow* self = &m_window;
    m_window.setWindowTitle(NameFilter::CalculateWindowTitle(saved, false, [self](const QString& title) {
        QWidget* other = self->application().GetWindowByTitle(title, true);
        return other && other != self;
    }));
}

#include "gui/notewin/NoteWindowSaveView.h"

#include "core/app/ScopedFlag.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/NameFilter.h"
#include "gui/app/App.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin_base/BookSave.h"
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

SaveOutcome NoteWindowSaveView::save(int mode, bool unattended)
{
    NoteBook* book = m_window.noteBook();
    // A locked note's window holds empty fields, not the note: it never writes.
    if (!book || m_window.isEmptiedByLock()) {
        SaveOutcome refused;
        refused.result = SaveOutcome::Result::Refused;
        return refused;
    }
    NoteWindowToDoSave& toDos = m_window.toDoSave();
    toDos.PreSaveAction();
    // A copy saved as a new note leaves the calendars to the note it copies.
    const bool copy = mode == SaveInteraction::SaveAsNewFromMenu;
    NoteWindowHost* host = m_window.host();
    SaveContext context = host ? host->saveContext() : SaveContext();
    context.unattended = unattended;
    NoteFields saved = fields();
    saved.removedToDoLinks = toDos.linksToRemove();
    NoteSaveOutcome outcome;
    {
        // The window takes the save before the main window's browser follows it.
        const NoteBook::Hold hold(book);
        outcome = saveThroughBook(*book, saved, mode, context);
        apply(outcome.save);
        if (outcome.save.isSaved() && !copy) {
            toDos.takeLinks(outcome.calendar);
        }
        if (outcome.links) {
            apply(*outcome.links);
        }
    }
    toDos.afterSave(outcome.calendar);
    return outcome.answer();
}

void NoteWindowSaveView::apply(const SaveOutcome& outcome)
{
    if (outcome.isSaved()) {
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
    }
    // A duplicate opens in a window of its own (the File menu's command);
    // this window goes on showing its note. A note that left the filter is
    // shown nowhere else: the window keeps the record written.
    if (!outcome.isSaved() || !outcome.windowTakesSaved || outcome.refresh.statusLeftFilter) {
        return;
    }
    if (outcome.readBack) {
        m_window.ManageCurrentGlobals(1, &*outcome.readBack);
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

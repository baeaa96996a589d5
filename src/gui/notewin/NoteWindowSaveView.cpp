#include "gui/notewin/NoteWindowSaveView.h"

#include "core/app/ScopedFlag.h"
#include "core/notewin_base/NameFilter.h"
#include "gui/app/App.h"
#include "gui/notewin/NoteWindow.h"

#include <QCheckBox>
#include <QLabel>

NoteWindowSaveView::NoteWindowSaveView(NoteWindow& window)
    : m_window(window)
{
}

NoteFieldSource& NoteWindowSaveView::fieldSource()
{
    return m_window;
}

QString NoteWindowSaveView::creationText() const
{
    return m_window.controls().theDateCreated->text();
}

QStringList NoteWindowSaveView::ModFieldNames() const
{
    return m_window.state().shown.ModFieldNames;
}

void NoteWindowSaveView::Set_theFlagged(bool flagged)
{
    ScopedFlag guard(m_window.KillChangeEvent);
    m_window.controls().theFlagged->setChecked(flagged);
}

void NoteWindowSaveView::takeSavedNote(const NoteItem& saved)
{
    m_window.ManageCurrentGlobals(1, &saved);
}

void NoteWindowSaveView::Set_KillChangeEvent(bool kill)
{
    m_window.KillChangeEvent = kill;
}

void NoteWindowSaveView::showTitleOf(const NoteItem& saved)
{
    NoteWindow* self = &m_window;
    m_window.setWindowTitle(NameFilter::CalculateWindowTitle(saved, false, [self](const QString& title) {
        QWidget* other = self->application().GetWindowByTitle(title, true);
        return other && other != self;
    }));
}

void NoteWindowSaveView::openNoteWindow(const NoteItem& note)
{
    // A duplicate made here opens in a window of its own once that command comes.
    Q_UNUSED(note);
}

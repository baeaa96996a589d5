/*
 * Writes a status change to the shown note as soon as the user clicks one of the three status
 * buttons. The mouse press comes first and records the old status and that the user acted; the
 * click then compares, settles unsaved edits and asks PreviewSaving to write. A refused or failed
 * write puts the old status back.
 */
#include "gui/mainwin/PreviewStatusButtons.h"

#include "core/app/DialogSeam.h"
#include "core/app/ScopedFlag.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewSaving.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/windows/ControlEventFilter.h"

#include <QLabel>
#include <QRadioButton>

#include <utility>

PreviewStatusButtons::PreviewStatusButtons(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events)
    : m_pane(pane)
    , m_window(window)
    , m_app(app)
{
    const MainWindowControls& c = window.controls();
    for (QRadioButton* button : { c.theStatus2, c.theStatus1, c.theStatus0 }) {
        events.on(
            button, ControlEventFilter::Event::MouseDown, [this](QEvent*, QPoint) { return theStatus_MouseDown(); });
        connect(button, &QAbstractButton::clicked, this, &PreviewStatusButtons::theStatus_Action);
    }
}

bool PreviewStatusButtons::theStatus_MouseDown()
{
    if (m_window.state().isIndexLoading) {
        NoticeRequest notice;
        notice.message = tr("Changes to the note status cannot be made while the index is loading.");
        notice.icon = DialogIcon::Note;
        m_app.dialogs().showNotice(notice);
        return true;
    }
    // Read at the press, because by the time of the click the buttons already show the new choice.
    m_statusBefore = m_window.selectedStatus();
    m_window.state().UserActionInStatus = true;
    return false;
}

void PreviewStatusButtons::theStatus_Action()
{
    // Lowered before any return, so one press answers for one click; a click without a press
    // before it writes nothing.
    const bool byUser = std::exchange(m_window.state().UserActionInStatus, false);
    if (!m_pane.editableWhenActive() || !byUser || m_pane.shownPath().isEmpty()) {
        return;
    }
    const int chosen = m_window.selectedStatus();
    if (chosen == m_statusBefore) {
        return; // the status the note has already: nothing to write
    }
    PreviewTextEditing& editing = m_pane.editing();
    bool editsTaken = false;
    if (editing.isDirty()) {
        using Flush = PreviewSink::FlushResult;
        const Flush answer = m_pane.flushPendingEdits(PreviewSink::FlushMode::TakeIntoNote);
        switch (answer) {
        case Flush::Cancelled:
        case Flush::Failed:
            // The edits stay as they are, and so does the note's status.
            selectStatus(m_statusBefore);
            return;
        case Flush::Discarded:
            // The edits go: the file's text comes back, and only the status is written.
            if (!m_pane.rereadShownNote()) {
                // The pane is empty now, so there is no note left to give a status.
                return;
            }
            // Rereading brought back the status in the file, and saveShownStatus writes the one
            // selected.
            selectStatus(chosen);
            break;
        case Flush::Saved:
            // The edits are in the note but not yet in its file; a failed write below must mark
            // them as unsaved again.
            editsTaken = true;
            break;
        case Flush::NothingToSave:
            break;
        }
    }
    PreviewSaving* saving = m_pane.saving();
    // No saver counts as a failed write.
    if (!saving || !saving->saveShownStatus()) {
        selectStatus(m_statusBefore);
        if (editsTaken) {
            // The edits were not written: they are still the user's to save.
            editing.markEdited();
        }
    }
}

void PreviewStatusButtons::selectStatus(int status)
{
    const MainWindowControls& c = m_window.controls();
    QRadioButton* const buttons[] = { c.theStatus0, c.theStatus1, c.theStatus2 };
    // The status is the index into buttons; a value outside 0 to 2 leaves the selection as it is.
    if (status >= 0 && status < 3) {
        ScopedFlag guard(m_window.KillChangeEvent);
        buttons[status]->setChecked(true);
    }
}

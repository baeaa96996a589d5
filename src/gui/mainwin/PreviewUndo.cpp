/*
 * Ties an undo recorder and its history to the main window's note field. A key can leave a pending
 * label in the window state's TriggerUndo, and the text change that follows records it as a step.
 * Undo and redo ask the recorder for a snapshot, show it in the field and let the search marks
 * follow the new text. reseed() must run once the field holds its new text, since it records what
 * it finds there as the first step.
 */
#include "gui/mainwin/PreviewUndo.h"

#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewSearchMarks.h"
#include "gui/text/SpellCheckEditField.h"

#include <QKeyEvent>
#include <QTextCursor>

PreviewUndo::PreviewUndo(MainWindow& window, App& app)
    : m_window(window)
    , m_recorder(m_history, [&app] {
        // Read from the app at each call, so the recorder uses the default font as it is set at
        // that moment.
        return UndoRecorder::Defaults { app.DefaultNoteFont, app.DefaultNoteFontSize };
    })
{
}

void PreviewUndo::reseed()
{
    m_history.clear();
    m_window.state().TriggerUndo.clear();
    m_recorder.record(*m_window.controls().theNotes, QString());
}

void PreviewUndo::keyRules(const QKeyEvent& key)
{
    m_recorder.keyRules(key, *m_window.controls().theNotes, m_window.state().TriggerUndo, u".?");
}

void PreviewUndo::textChanged()
{
    m_recorder.recordPending(*m_window.controls().theNotes, m_window.state().TriggerUndo);
}

void PreviewUndo::NewUndoEntry(const QString& label)
{
    m_recorder.recordCommand(*m_window.controls().theNotes, m_window.state().TriggerUndo, label);
}

bool PreviewUndo::undo()
{
    SpellCheckEditField& notes = *m_window.controls().theNotes;
    QString& pending = m_window.state().TriggerUndo;
    const std::optional<uObject> shown = m_recorder.undo(notes, pending);
    // Cleared even when there was nothing to undo, so that no stale label is left for
    // textChanged() to record.
    pending.clear();
    if (!shown) {
        return false;
    }
    m_recorder.show(notes, *shown, UndoRecorder::Caret::AfterDeletedSelection);
    if (PreviewPane* pane = m_window.previewPane()) {
        pane->searchMarks().TextChangedEventForSearchText();
    }
    return true;
}

bool PreviewUndo::redo()
{
    SpellCheckEditField& notes = *m_window.controls().theNotes;
    const std::optional<uObject> shown = m_recorder.redo(notes);
    if (!shown) {
        return false;
    }
    m_recorder.show(notes, *shown, UndoRecorder::Caret::AtSelStart);
    if (PreviewPane* pane = m_window.previewPane()) {
        pane->searchMarks().TextChangedEventForSearchText();
    }
    return true;
}

QString PreviewUndo::lastStepLabel() const
{
    return m_recorder.nextUndoLabel(*m_window.controls().theNotes, m_window.state().TriggerUndo);
}

bool PreviewUndo::canRedo() const
{
    const uFamily* family = m_history.redoFamily(m_window.controls().theNotes->objectName());
    return family && !family->children.empty();
}

bool PreviewUndo::canUndo(bool edited) const
{
    const uFamily* family = m_history.undoFamily(m_window.controls().theNotes->objectName());
    // The first child is the seed: with one child the answer is true only if edited, with two it
    // is true either way.
    return edited || (family && family->children.size() > 1);
}

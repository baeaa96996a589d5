#pragma once

#include "core/text/UndoHistory.h"
#include "gui/text/UndoRecorder.h"

#include <QString>

class App;
class MainWindow;
class QKeyEvent;

// Undo steps of the preview's note text. The history belongs to the shown
// note: it is emptied and seeded whenever the pane shows another note or is
// cleared, so an undo never brings in another note's text. Steps are taken at
// word and sentence ends, Return and the deletion of a selection; commands
// take theirs through NewUndoEntry.
class PreviewUndo
{
public:
    PreviewUndo(MainWindow& window, App& app);

    // The pane shows another text: the history starts again from it.
    void reseed();

    // Before the note text applies a key: sets the pending label, or records
    // "Deleting" at once for a Backspace over more than one character.
    void keyRules(const QKeyEvent& key);
    // At every change of the note text: records a pending label.
    void textChanged();
    // Records a step of a command, before the command changes the text.
    void NewUndoEntry(const QString& label);

    // The snapshot shown; false when there was none (the caller beeps).
    bool undo();
    bool redo();
    // Something to go back to: a step above the seed, or edits since the seed.
    bool canUndo(bool edited) const;
    bool canRedo() const;
    // The label of the step an undo takes back now ("Typing", "Make Bold"),
    // also after an undo; empty when the text shows its seed. The pending
    // label (TriggerUndo) names a step only until the text's change records it.
    QString lastStepLabel() const;

    const UndoHistory& history() const { return m_history; }

private:
    MainWindow& m_window;
    UndoHistory m_history;
    UndoRecorder m_recorder;
};

#pragma once

#include "core/text/UndoHistory.h"
#include "gui/text/UndoRecorder.h"

#include <QObject>
#include <QString>

class NoteWindow;
class QComboBox;
class QKeyEvent;

// Undo steps of a note window: the note text, the category and the title,
// each a family of the window's one history. The history belongs to the note
// the window shows: showing a note or starting a new one empties it and seeds
// it with the fields as they are then, so an undo never brings in another
// note's text. The text's own undo is off; Ctrl+Z and the redo keys go to the
// Edit menu's items. Steps of the text are taken at word and sentence ends,
// Return and the deletion of a selection; commands take theirs through
// NewUndoEntry. The boxes record a step when an item is picked from their list.
class NoteWindowUndo : public QObject
{
    Q_OBJECT

public:
    explicit NoteWindowUndo(NoteWindow& window);
    ~NoteWindowUndo() override;

    // The window shows a note: the text with the note's stored style-run
    // string, then the category, then the title.
    void seedShown(const QString& styleString);
    // The window prepared a new note: the category, the title, then the text.
    void seedNew();
    // The notes locked: the opened texts leave the window, and its history with them.
    void clear();

    // Records a command's step, before the command changes the note text.
    void NewUndoEntry(const QString& label);

    // Undo or redo in the focused field (the note text, the category or the
    // title). False when that field had nothing to show or may not be changed
    // (the caller beeps); true otherwise, also when none of the three has the
    // focus (nothing happens then).
    bool undo();
    bool redo();
    // The name of the step Undo takes back now in the focused field ("Typing",
    // "Make Bold"), as the main window names its own; empty when there is none.
    QString nextUndoLabel() const;

    const UndoHistory& history() const { return m_history; }

Q_SIGNALS:
    // The history started again from the fields as they are now.
    void reseeded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool step(bool redo);
    bool stepText(bool redo);
    bool stepBox(QComboBox& box, bool redo);
    void keyRules(const QKeyEvent& key);
    void textChanged();
    void boxTextChanged(QComboBox* box);
    void recordBox(const QComboBox& box, const QString& label);
    void recordText(const QString& label, const QString& styleString = QString());
    // Ctrl+Z and the redo keys: the Edit menu's items, as the menu would run them.
    bool menuKey(const QKeyEvent& key);
    void reset();

    NoteWindow& m_window;
    UndoHistory m_history;
    UndoRecorder m_recorder;
};

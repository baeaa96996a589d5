#pragma once

#include "core/text/UndoHistory.h"

#include <QStringView>

#include <functional>
#include <optional>

class QKeyEvent;
class QTextEdit;

// Takes snapshots of a styled text field into a window's undo history, and
// shows a snapshot back in the field. Synchronous: a snapshot holds the field
// as it is at the call. The field's objectName picks the family.
class UndoRecorder
{
public:
    struct Defaults
    {
        QString font;
        int size = 12;
    };

    // Where the caret goes when a snapshot is shown.
    enum class Caret
    {
        AtSelStart,
        // A "Deleting" snapshot undone in the main window: after the restored
        // selection when that lies within the text.
        AfterDeletedSelection,
    };

    UndoRecorder(UndoHistory& history, std::function<Defaults()> defaults);

    // The field as it is now. A non-empty styleString is stored in place of
    // the field's own style-run string (a note window's seed).
    uObject snapshot(const QTextEdit& field, const QString& label, const QString& styleString = QString()) const;

    void record(const QTextEdit& field, const QString& label, const QString& styleString = QString());
    // The name of the step an Undo takes back now: the pending label, else
    // the history's for the field as it is.
    QString nextUndoLabel(const QTextEdit& field, const QString& pending) const;
    // The snapshot to show; nothing when the field already shows the oldest.
    std::optional<uObject> undo(const QTextEdit& field, const QString& label);
    std::optional<uObject> redo(const QTextEdit& field);

    // Puts the snapshot's text and runs into the field in one edit, then the
    // caret and the scroll position. caret AfterDeletedSelection applies only
    // to a snapshot labelled "Deleting".
    void show(QTextEdit& field, const uObject& shown, Caret caret = Caret::AtSelStart) const;

    UndoHistory& history() const { return m_history; }

    // What a key pressed in the note text does to the pending step: a
    // Backspace over two or more selected characters records "Deleting" at
    // once; Return leaves "Return" pending; a blank or one of marks leaves
    // "Typing"; Enter and Ctrl keys change nothing. pending holds the label
    // the next text change records.
    void keyRules(const QKeyEvent& key, const QTextEdit& field, QString& pending, QStringView marks);
    // At each change of the text: records the pending label, if any, and clears it.
    void recordPending(const QTextEdit& field, QString& pending);
    // A command's step, taken before the command changes the text; its label
    // is the pending one while the step is taken.
    void recordCommand(const QTextEdit& field, QString& pending, const QString& label);
    Defaults defaults() const;

private:
    // The field's family holds a snapshot below its top.
    bool hasEarlier(const QTextEdit& field) const;

    UndoHistory& m_history;
    std::function<Defaults()> m_defaults;
};

#pragma once

#include "core/text/uFamily.h"

#include <optional>
#include <vector>

// The undo and redo stacks of one window: one family per field on each
// stack. It never touches a field; callers take the snapshots and show what
// comes back. Memory is bounded: a family keeps at most maxSnapshots, and the
// whole history at most maxTextUnits of text and style strings. Above either
// bound the oldest snapshot above a family's bottom one goes first; the
// bottom one (the seed, the field as it was opened) always stays.
class UndoHistory
{
public:
    static constexpr int Record = 1;
    static constexpr int Undo = -1;
    static constexpr int Redo = 2;

    static constexpr qsizetype s_maxSnapshots = 100;
    static constexpr qsizetype s_maxTextUnits = 32 * 1024 * 1024 / 2; // 32 MiB of UTF-16

    explicit UndoHistory(qsizetype maxSnapshots = s_maxSnapshots, qsizetype maxTextUnits = s_maxTextUnits);

    // Record: stores current, returns nothing. Undo: stores current unless it
    // equals the top, moves the top to redo while more than one is left, and
    // returns the new top (always a value). Redo: moves the redo top back and
    // returns it, or nothing. Any other action changes nothing and returns an
    // empty snapshot.
    std::optional<uObject> HandleUndo(int action, const QString& fieldName, uObject current);

    // The name of the step an Undo in that field takes back now, the field
    // showing `current` ("Typing", "Make Bold"); empty when there is none.
    // Typing and Return are recorded after the change they name, every
    // other step (a command, "Deleting") before it; snapshots showing what
    // the field shows are passed over, as an Undo passes them.
    QString nextUndoLabel(const QString& fieldName, const uObject& current) const;

    // "theNotesBuffer" is filed with "theNotes"; other fields under their own name.
    static QString familyKey(const QString& fieldName);

    // A snapshot's style string as stored: an empty one becomes one plain run
    // over the whole text in the default font and size; a first run without
    // a font gets the default font and size (that run only).
    static QString
    completedStyleString(const QString& styleString, const QString& text, const QString& defaultFont, int defaultSize);

    const std::vector<uFamily>& UndoStack() const { return m_undo; }
    const std::vector<uFamily>& RedoStack() const { return m_redo; }
    // The family of that field on a stack; null when none was made.
    const uFamily* undoFamily(const QString& fieldName) const;
    const uFamily* redoFamily(const QString& fieldName) const;
    qsizetype textUnits() const { return m_units; }

    // Forgets every snapshot (another note is shown).
    void clear();

private:
    uFamily& family(std::vector<uFamily>& stack, const QString& key);
    void push(std::vector<uObject>& children, uObject snapshot);
    uObject pop(std::vector<uObject>& children);
    void trim(uFamily& undoFamily);

    std::vector<uFamily> m_undo;
    std::vector<uFamily> m_redo;
    qsizetype m_maxSnapshots;
    qsizetype m_maxTextUnits;
    qsizetype m_units = 0;
};

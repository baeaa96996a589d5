#pragma once

#include <QColor>

#include <optional>

struct WindowThemeObject;

// Whether the preview's note text and status buttons may be edited, and the
// colours that go with it. The state is decided afresh from the conditions on
// every call and never remembered.
namespace PreviewEditGuard {

struct Conditions
{
    bool noNoteShown = true; // the preview shows no stored note
    bool openInNoteWindow = false; // a visible note window shows the same note
    bool indexLoading = false;
    bool forceReadOnly = false; // deactivation, a new note
    // The window offers editing at all; false keeps the pane read-only.
    bool editingAvailable = false;
};

struct State
{
    bool readOnly = true; // theNotes
    QColor notesBackColor; // theNotes background
    bool notesBorderShown = true;
    bool statusButtonsEnabled = false; // theStatus0..2
    std::optional<QColor> toDoDisplayBackColor; // ToDoDisplayField; none leaves it

    bool operator==(const State&) const = default;
};

// Grey of read-only note text.
QColor readOnlyColor();

// theme: the current colour theme; none falls back to white for the editable colours.
State decide(const Conditions& conditions, const WindowThemeObject* theme);

} // namespace PreviewEditGuard

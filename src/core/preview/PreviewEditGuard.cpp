/*
 * Turns the conditions into one State: a single blocking condition keeps the read-only defaults,
 * and only when none holds are they overridden for editing.
 */
#include "core/preview/PreviewEditGuard.h"

#include "core/app/WindowThemeObject.h"

namespace PreviewEditGuard {

QColor readOnlyColor()
{
    return QColor(222, 222, 222);
}

State decide(const Conditions& conditions, const WindowThemeObject* theme)
{
    State state;
    const bool readOnly = conditions.noNoteShown || conditions.openInNoteWindow || conditions.indexLoading
        || conditions.forceReadOnly || !conditions.editingAvailable;
    if (readOnly) {
        state.notesBackColor = readOnlyColor();
        // The other fields keep State's defaults here, so changing a default there changes the
        // read-only pane.
        return state;
    }
    state.readOnly = false;
    state.notesBackColor = theme ? theme->NoteFieldBackColor : QColor(Qt::white);
    state.notesBorderShown = false;
    state.statusButtonsEnabled = true;
    state.toDoDisplayBackColor = theme ? theme->ToDoStringBackColor : QColor(Qt::white);
    return state;
}

} // namespace PreviewEditGuard

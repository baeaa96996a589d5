/*
 * Recolours a note window by changing one palette role per widget and redrawing its lists,
 * skipping null widgets, since a lookup by name may find nothing.
 */
#include "gui/notewin/NoteWindowColours.h"

#include "core/app/WindowThemeObject.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/text/SpellCheckEditField.h"

#include <QTextEdit>
#include <QTreeView>

namespace {

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (!widget) {
        return;
    }
    // Edits a copy of the widget's own palette, so its other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void repaintRows(QAbstractItemView* list)
{
    if (list) {
        // An item view draws its rows on the viewport, so that is the widget to update, not the
        // list.
        list->viewport()->update();
    }
}

} // namespace

namespace NoteWindowColours {

void apply(NoteWindow& window, const WindowThemeObject& theme)
{
    const NoteWindowControls& c = window.controls();
    setColour(window.centralWidget(), QPalette::Window, theme.WindowBackColor);
    setColour(window.findChild<QTextEdit*>(QStringLiteral("ToDoString")), QPalette::Base, theme.ToDoStringBackColor);
    // The note text takes the field colour whatever its own edit state.
    setColour(c.theNotes, QPalette::Base, theme.NoteFieldBackColor);
    repaintRows(c.AttListBox);
    repaintRows(window.findChild<QTreeView*>(QStringLiteral("ToDoListBox")));
}

} // namespace NoteWindowColours

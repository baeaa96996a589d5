/*
 * Gives the controls of a note window that carry no text of their own an accessible name, and the
 * buttons a tooltip with the same words. The names come from the window's labels, from a command's
 * caption and from translated literals. They are copied at the moment of the call, so a label
 * whose text changes later is not followed.
 */
#include "gui/notewin/NoteWindowNames.h"

#include "gui/menus/CommandCaption.h"
#include "gui/notewin/FindFieldParts.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// A field takes its label's text; so does the line an editable box types into.
void label(QLabel* label, QComboBox* box)
{
    label->setBuddy(box);
    // Null unless the box is editable. The line edit is a widget of its own, so it needs the name
    // as well as the box.
    if (box->lineEdit()) {
        box->lineEdit()->setAccessibleName(label->text());
    }
}

void nameButton(QAbstractButton* button, const QString& name)
{
    button->setAccessibleName(name);
    button->setToolTip(name);
}

} // namespace

void NoteWindowNames::apply(const NoteWindowControls& c)
{
    label(c.StaticText3, c.theCategory);
    label(c.StaticText1, c.theTitle);
    c.theKeyword->setAccessibleName(tr("Keyword"));
    if (c.theKeyword->lineEdit()) {
        c.theKeyword->lineEdit()->setAccessibleName(tr("Keyword"));
    }
    c.theNotes->setAccessibleName(tr("Note Text"));
    nameButton(c.AttDisclosure, c.AttLabelBlack->text());
    nameButton(c.ToggleHeaderBtn, CommandCaption::of(QStringLiteral("ViewToggleNoteWindowHeader")));
    c.NoteWinToolBar1->setAccessibleName(tr("Note Tools"));
    new FindFieldParts(c.SearchFieldContainer1);
    // The to-do pane's buttons without a caption, hidden until the pane comes.
    const QWidget* content = c.theNotes->parentWidget();
    // clang-format off
    const struct { const char* button; const char* name; } toDoButtons[] = {
        {"Add", QT_TR_NOOP("Add To-Do")},
        {"Remove", QT_TR_NOOP("Remove To-Do")},
        {"ToDoAlarmDateBtn", QT_TR_NOOP("Choose the Alarm Date")},
        {"ToDoStatus", QT_TR_NOOP("Completed")},
    };
    // clang-format on
    for (const auto& [button, name] : toDoButtons) {
        // Looked up by object name at any depth; a button that is not found is passed over and the
        // others still get their names.
        if (auto* found = content->findChild<QAbstractButton*>(QString::fromLatin1(button))) {
            // QT_TR_NOOP only marks the literal for translation; the lookup happens here.
            nameButton(found, tr(name));
        }
    }
}

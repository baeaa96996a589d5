/*
 * Sets accessible names, tooltips and label buddies in one pass over controls that already exist.
 * The texts are copied at the time of the call, so captions must be in place before apply() runs,
 * and a later change of caption needs another call.
 */
#include "gui/mainwin/MainWindowNames.h"

#include "gui/mainwin/MainWindowControls.h"
#include "gui/menus/CommandCaption.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

// The strip's parts that run a menu command take its caption; the strip
// names the others itself.
void nameStripParts(QuillmarControls* strip)
{
    using Part = QuillmarControls::Part;
    // clang-format off
    const struct { Part part; const char* command; } commands[] = {
        {Part::OpenPosition, "ViewOpenStatus"},
        {Part::ClosedPosition, "ViewClosedStatus"},
        {Part::OtherPosition, "ViewOtherStatus"},
        {Part::AllPosition, "ViewAllStatus"},
        {Part::ToDo, "ViewToggleToDos"},
        {Part::Lock, "FileUnlockNotes"},
        {Part::Back, "HistoryBackward"},
        {Part::Fwd, "HistoryForward"},
    };
    // clang-format on
    for (const auto& [part, command] : commands) {
        // The keys must match the names CommandCaption knows; Part::Back, for example, is given
        // the caption of "HistoryBackward".
        strip->setPartName(part, CommandCaption::of(QString::fromLatin1(command)));
    }
}

// A section's triangle takes the name of the section beside it.
void nameTriangle(QToolButton* triangle, const QLabel* section)
{
    // The label's text serves both the screen reader and the tooltip, so the two cannot differ.
    triangle->setAccessibleName(section->text());
    triangle->setToolTip(section->text());
}

} // namespace

void MainWindowNames::apply(const MainWindowControls& c)
{
    nameStripParts(c.TopControls);
    c.CategoryTable->setAccessibleName(tr("Categories"));
    c.TitleTable->setAccessibleName(tr("Titles"));
    c.DetailsTable->setAccessibleName(tr("Notes"));
    // A buddy ties a label to its field: Qt offers the label's text as the field's accessible name
    // when it has none of its own.
    c.StaticText1->setBuddy(c.theCategoryDisplay);
    c.StaticText2->setBuddy(c.theTitleDisplay);
    c.NotesLabelBlack->setBuddy(c.theNotes);
    nameTriangle(c.AttDisclosure, c.AttLabelBlack);
    nameTriangle(c.NotesDisclosure, c.NotesLabelBlack);
    nameTriangle(c.ToDoDisclosure, c.ToDoLabelBlack);
}

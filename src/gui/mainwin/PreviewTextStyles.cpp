/*
 * Ties the shared styled-text commands to the preview's note field: the base class calls back here
 * for the undo entry, the default font and the edited mark.
 */
#include "gui/mainwin/PreviewTextStyles.h"

#include "core/text/StyledTextCombine.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/TextStyleCommands.h"

#include <QTextCursor>
#include <QTextDocument>

PreviewTextStyles::PreviewTextStyles(MainWindow& window, App& app, PreviewTextEditing& editing, PreviewUndo& undo)
    : StyledTextActions(*window.controls().theNotes)
    , m_app(app)
    , m_editing(editing)
    , m_undo(undo)
{
}

void PreviewTextStyles::newUndoEntry(const QString& label)
{
    m_undo.NewUndoEntry(label);
}

// False means the command left the text alone, and the dirty state then stays as it was.
void PreviewTextStyles::changed(bool really)
{
    if (really) {
        m_editing.markEdited();
    }
}

QString PreviewTextStyles::defaultFont() const
{
    return m_app.DefaultNoteFont;
}

int PreviewTextStyles::defaultFontSize() const
{
    return m_app.DefaultNoteFontSize;
}

void PreviewTextStyles::TextColor()
{
    if (!answersStyleCommands()) {
        return;
    }
    // Recorded before chooseColor, which both asks and applies, so the step precedes the new
    // colour.
    m_undo.NewUndoEntry(QStringLiteral("Text Color"));
    changed(chooseColor(notes(), m_app.dialogs()));
}

// The call needs its leading ::, as the bare name would find this member instead of the global
// function.
void PreviewTextStyles::CombineStyledText(const QTextEdit& sourceField, QTextEdit& targetField)
{
    ::CombineStyledText(*sourceField.document(), *targetField.document());
}

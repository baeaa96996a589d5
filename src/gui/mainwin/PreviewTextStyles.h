#pragma once

#include "gui/text/StyledTextActions.h"

#include <QString>

class App;
class MainWindow;
class PreviewTextEditing;
class PreviewUndo;
class QTextEdit;

// The style, size, colour and paste commands on the preview's note text.
// Each records its undo step before it changes anything and marks the note
// edited only when the text really changed. None acts on a read-only text,
// so a note that may not be edited never changes and keeps its dirty state.
class PreviewTextStyles : public StyledTextActions
{
public:
    PreviewTextStyles(MainWindow& window, App& app, PreviewTextEditing& editing, PreviewUndo& undo);

    // Asks for a colour ("Select a Text Color") starting from the selection's.
    void TextColor();
    // The text's menus name each style's undo step after the style.
    void FormatBold() { FormatStyle(TextStyle::Bold); }
    void FormatItalic() { FormatStyle(TextStyle::Italic); }
    void FormatUnderline() { FormatStyle(TextStyle::Underline); }
    void FormatPlain() { FormatStyle(TextStyle::Plain); }

    // The source's styled text in front of the target's.
    static void CombineStyledText(const QTextEdit& sourceField, QTextEdit& targetField);

protected:
    void newUndoEntry(const QString& label) override;
    void changed(bool really) override;
    QString defaultFont() const override;
    int defaultFontSize() const override;

private:
    App& m_app;
    PreviewTextEditing& m_editing;
    PreviewUndo& m_undo;
};

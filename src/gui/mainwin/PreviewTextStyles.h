#pragma once

#include "gui/text/NoteTextPaste.h"

#include <QString>

class App;
class MainWindow;
class PreviewTextEditing;
class PreviewUndo;
class QMimeData;
class QTextEdit;

// The style, size, colour and paste commands on the preview's note text.
// Each records its undo step before it changes anything and marks the note
// edited only when the text really changed. None acts on a read-only text,
// so a note that may not be edited never changes and keeps its dirty state.
class PreviewTextStyles
{
public:
    PreviewTextStyles(MainWindow& window, App& app, PreviewTextEditing& editing, PreviewUndo& undo);

    // The note text may be changed now: the Font and Size items are enabled.
    bool answersStyleCommands() const;

    void HandleCMForFonts(const QString& fontName);
    // "Bold", "Italic", "Underline", "Plain" (any case) or a size in points.
    void HandleCMForStyles(const QString& name);
    // Asks for a colour ("Select a Text Color") starting from the selection's.
    void TextColor();
    void FormatBold() { HandleCMForStyles(QStringLiteral("Bold")); }
    void FormatItalic() { HandleCMForStyles(QStringLiteral("Italic")); }
    void FormatUnderline() { HandleCMForStyles(QStringLiteral("Underline")); }
    void FormatPlain() { HandleCMForStyles(QStringLiteral("Plain")); }
    // "Bigger" and "Smaller": one point, within 1 to 288.
    void StepFontSize(int step);
    // "Set Last Paste to Default Style": the last paste while it is still in place.
    void SetLastPasteToDefaultStyle();
    // "Set Selection to Default Style".
    void SetSelectionToDefaultStyle();

    // Every paste into the note text.
    void PasteActionForAll(const QMimeData* source);
    const NoteTextPaste& lastPaste() const { return m_paste; }
    // The pane shows another text: there is no last paste in it.
    void forgetLastPaste() { m_paste.forget(); }

    // The source's styled text in front of the target's.
    static void CombineStyledText(const QTextEdit& sourceField, QTextEdit& targetField);

private:
    QTextEdit& notes() const;
    void changed(bool really);

    MainWindow& m_window;
    App& m_app;
    PreviewTextEditing& m_editing;
    PreviewUndo& m_undo;
    NoteTextPaste m_paste;
};

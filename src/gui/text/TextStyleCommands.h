#pragma once

#include "core/text/TextStyle.h"

#include <QColor>
#include <QString>

class QTextCharFormat;
class QTextEdit;

// The style commands on a text field's selection, shared by the preview and
// the note windows. They change styles only; undo steps, the dirty state and
// refusing a read-only field are the caller's. Each returns whether the
// field's text or styles really changed.
class TextStyleCommands
{
public:
    static constexpr int s_minSize = 1;
    static constexpr int s_maxSize = 288;

    struct Styles
    {
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    // The selection's states, as the field reports them.
    static Styles selectionStyles(const QTextEdit& field);
    // The states a window's style label shows: only the words after the size
    // count, so a font named "... Bold" does not.
    static Styles stylesInLabel(const QString& label);
    // "Helvetica 12 Bold Underline", "Times 10.5 Plain".
    static QString labelText(const QTextCharFormat& format);
    // The selection's format with what it leaves unset taken from the text's
    // default font, as the text draws it.
    static QTextCharFormat effectiveFormat(const QTextEdit& field);

    static bool applyFont(QTextEdit& field, const QString& fontName);
    // Bold, italic and underline toggle against the current states; Plain
    // clears all three and makes the text black.
    static bool applyStyle(QTextEdit& field, TextStyle style, const Styles& current);
    // A size in points, kept within 1 to 288.
    static bool applySize(QTextEdit& field, double points);
    static bool applyColor(QTextEdit& field, const QColor& color);
    // One point bigger (1) or smaller (-1), within 1 to 288; other steps change nothing.
    static bool stepFontSize(QTextEdit& field, int step);
    // The default font and size in black over a range of UTF-16 positions;
    // bold, italic and underline stay, and so does the selection.
    static bool setDefaultStyle(QTextEdit& field, int start, int end, const QString& font, int size);

private:
    static bool mergeIntoSelection(QTextEdit& field, const QTextCharFormat& format);
};

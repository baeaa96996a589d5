/*
 * Turns each style command into a format holding just the properties to change and merges it into
 * the field's selection, so properties left out stay as they are. mergeIntoSelection() is the
 * shared last step; it compares the selection's HTML before and after to tell a real change. The
 * rest reads styles out: from the field, from a format, or from a label such as labelText() writes
 * and stylesInLabel() parses back.
 */
#include "gui/text/TextStyleCommands.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

int clampedSize(double points)
{
    // Rounds first, then clamps: 10.5 becomes 11, while 0.4 becomes 0 and then 1.
    return std::clamp(qRound(points), TextStyleCommands::s_minSize, TextStyleCommands::s_maxSize);
}

// What the selection holds, styles included, to tell a real change.
QString selectionState(const QTextEdit& field)
{
    const QTextCursor cursor = field.textCursor();
    return cursor.hasSelection() ? cursor.selection().toHtml() : QString();
}

} // namespace

QTextCharFormat TextStyleCommands::effectiveFormat(const QTextEdit& field)
{
    QTextCharFormat format = field.currentCharFormat();
    const QFont base = field.document()->defaultFont();
    const QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() || families.first().isEmpty()) {
        format.setFontFamilies(QStringList { base.family() });
    }
    if (format.fontPointSize() <= 0) {
        format.setFontPointSize(base.pointSizeF());
    }
    return format;
}

TextStyleCommands::Styles TextStyleCommands::selectionStyles(const QTextEdit& field)
{
    const QTextCharFormat format = field.currentCharFormat();
    // Weights above Medium count as bold, DemiBold included.
    return { format.fontWeight() > QFont::Medium, format.fontItalic(), format.fontUnderline() };
}

TextStyleCommands::Styles TextStyleCommands::stylesInLabel(const QString& label)
{
    const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    qsizetype sizeAt = -1;
    // Searches from the right because a font name may hold numbers or style words too: in "Foo
    // Bold 12 Italic" the size is at index 2 and only Italic counts. Without a number all three
    // states are false.
    for (qsizetype i = words.size() - 1; i >= 0; --i) {
        if (number.match(words[i]).hasMatch()) {
            sizeAt = i;
            break;
        }
    }
    const QStringList after = sizeAt < 0 ? QStringList() : words.mid(sizeAt + 1);
    return { after.contains(QLatin1String("Bold")),
             after.contains(QLatin1String("Italic")),
             after.contains(QLatin1String("Underline")) };
}

QString TextStyleCommands::labelText(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    // The fallback is the format's own QFont, which doesn't know the field's default font;
    // effectiveFormat() fills that in.
    const QString font = families.isEmpty() ? format.font().family() : families.first();
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    QString label = font + QLatin1Char(' ') + QString::number(points);
    QString styles;
    if (format.fontWeight() > QFont::Medium) {
        styles += QStringLiteral(" Bold");
    }
    if (format.fontItalic()) {
        styles += QStringLiteral(" Italic");
    }
    if (format.fontUnderline()) {
        styles += QStringLiteral(" Underline");
    }
    return label + (styles.isEmpty() ? QStringLiteral(" Plain") : styles);
}

bool TextStyleCommands::mergeIntoSelection(QTextEdit& field, const QTextCharFormat& format)
{
    const QString before = selectionState(field);
    field.mergeCurrentCharFormat(format);
    // With no selection the merge only sets the format for what is typed next, so the answer is
    // false.
    return field.textCursor().hasSelection() && selectionState(field) != before;
}

bool TextStyleCommands::applyFont(QTextEdit& field, const QString& fontName)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList { fontName });
    return mergeIntoSelection(field, format);
}

bool TextStyleCommands::applyStyle(QTextEdit& field, TextStyle style, const Styles& current)
{
    QTextCharFormat format;
    Styles next = current;
    switch (style) {
    case TextStyle::Bold:
        next.bold = !current.bold;
        break;
    case TextStyle::Italic:
        next.italic = !current.italic;
        break;
    case TextStyle::Underline:
        next.underline = !current.underline;
        break;
    case TextStyle::Plain:
        next = Styles();
        format.setForeground(QColor(Qt::black));
        break;
    }
    // All three properties are written, not just the toggled one, so a mixed selection becomes
    // uniform: with italic alone in current, Bold makes the whole selection bold and italic and
    // removes any underline.
    format.setFontWeight(next.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(next.italic);
    format.setFontUnderline(next.underline);
    return mergeIntoSelection(field, format);
}

bool TextStyleCommands::applySize(QTextEdit& field, double points)
{
    QTextCharFormat format;
    format.setFontPointSize(clampedSize(points));
    return mergeIntoSelection(field, format);
}

bool TextStyleCommands::applyColor(QTextEdit& field, const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(color);
    return mergeIntoSelection(field, format);
}

bool TextStyleCommands::stepFontSize(QTextEdit& field, int step)
{
    if (step != 1 && step != -1) {
        return false;
    }
    const QTextCharFormat current = field.currentCharFormat();
    // A run without a size of its own shows the text's default size.
    const double points
        = current.fontPointSize() > 0 ? current.fontPointSize() : field.document()->defaultFont().pointSizeF();
    QTextCharFormat format;
    // One size goes over the whole selection, even where sizes differ. Rounding follows the step:
    // from 10.5, bigger gives 11.5 and so 12, smaller gives 9.5 and so 10. At 288 a bigger step
    // lands on 288 again.
    format.setFontPointSize(clampedSize(points + step));
    return mergeIntoSelection(field, format);
}

bool TextStyleCommands::setDefaultStyle(QTextEdit& field, int start, int end, const QString& font, int size)
{
    const QTextCursor kept = field.textCursor();
    QTextCursor range = kept;
    range.setPosition(start);
    range.setPosition(end, QTextCursor::KeepAnchor);
    // mergeIntoSelection() works on the field's selection, so the range is selected for the merge
    // and kept is put back afterwards. A format change moves no text, so the positions in kept
    // still hold.
    field.setTextCursor(range);
    QTextCharFormat format;
    format.setFontFamilies(QStringList { font });
    format.setFontPointSize(std::clamp(size, s_minSize, s_maxSize));
    format.setForeground(QColor(Qt::black));
    const bool changed = mergeIntoSelection(field, format);
    field.setTextCursor(kept);
    return changed;
}

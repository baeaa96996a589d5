/*
 * Turns clipboard content into a reduced document, inserts that in place of the field's selection
 * and tracks where it landed. reduce() rebuilds the content block by block with filtered formats,
 * and paste() inserts the result as one fragment. Two cursors in the field's document mark the
 * ends of the paste and move with later edits; lastPasteRange() reports them only while the text
 * between them still equals the stored text.
 */
#include "gui/text/NoteTextPaste.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// Only the properties a style run carries.
QTextCharFormat reduced(const QTextCharFormat& from)
{
    QTextCharFormat format;
    if (from.hasProperty(QTextFormat::ForegroundBrush) && from.foreground().style() != Qt::NoBrush) {
        format.setForeground(from.foreground().color());
    }
    const QStringList families = from.fontFamilies().toStringList();
    // Only the first family is kept; the fallbacks after it are dropped.
    if (!families.isEmpty() && !families.first().isEmpty()) {
        format.setFontFamilies(QStringList { families.first() });
    }
    if (from.hasProperty(QTextFormat::FontPointSize) && from.fontPointSize() > 0) {
        format.setFontPointSize(from.fontPointSize());
    }
    if (from.hasProperty(QTextFormat::FontWeight)) {
        // Weights collapse to two: DemiBold and heavier become Bold, Medium and lighter become
        // Normal.
        format.setFontWeight(from.fontWeight() > QFont::Medium ? QFont::Bold : QFont::Normal);
    }
    if (from.hasProperty(QTextFormat::FontItalic)) {
        format.setFontItalic(from.fontItalic());
    }
    if (from.fontUnderline()) {
        format.setFontUnderline(true);
    }
    return format;
}

} // namespace

NoteTextPaste::NoteTextPaste(QTextEdit& field)
    : m_field(field)
{
}

void NoteTextPaste::reduce(const QMimeData& source, QTextDocument& into)
{
    into.clear();
    QTextDocument parsed;
    // HTML wins when the clipboard offers both forms, since plain text would lose the styles.
    if (source.hasHtml()) {
        parsed.setHtml(source.html());
    } else if (source.hasText()) {
        parsed.setPlainText(source.text());
    } else {
        return;
    }
    QTextCursor cursor(&into);
    // An empty document already holds one block, so a block is inserted only from the second one
    // on; otherwise the result would begin with an empty line.
    bool firstBlock = true;
    for (QTextBlock block = parsed.begin(); block.isValid(); block = block.next()) {
        if (!firstBlock) {
            cursor.insertBlock(QTextBlockFormat(), reduced(block.charFormat()));
        }
        firstBlock = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            // Pictures and other objects stand in the text as U+FFFC.
            text.remove(QChar::ObjectReplacementCharacter);
            if (!text.isEmpty()) {
                cursor.insertText(text, reduced(fragment.charFormat()));
            }
        }
    }
    // An HTML paste of a picture alone leaves only empty lines.
    if (into.toPlainText().trimmed().isEmpty() && !source.hasText()) {
        into.clear();
    }
}

bool NoteTextPaste::paste(const QMimeData& source)
{
    QTextDocument pasted;
    reduce(source, pasted);
    const QString text = pasted.toPlainText();
    m_lastPasteText = text;
    if (text.isEmpty()) {
        forget();
        m_lastPasteText.clear();
        return false;
    }
    QTextCursor cursor = m_field.textCursor();
    // The edit block joins the removal and the insertion into one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Read after the removal, which leaves the cursor where the selection began. With 5 to 9
    // selected and "abc" pasted, the range becomes 5 to 8.
    const int start = cursor.position();
    cursor.insertFragment(QTextDocumentFragment(&pasted));
    cursor.endEditBlock();
    m_field.setTextCursor(cursor);

    // A cursor moves along with text inserted at its own position, so text typed right before the
    // paste pushes m_start on and stays outside the range.
    m_start = QTextCursor(m_field.document());
    m_start.setPosition(start);
    m_end = QTextCursor(m_field.document());
    m_end.setPosition(cursor.position());
    // Text typed right after the paste is not part of it.
    m_end.setKeepPositionOnInsert(true);
    return true;
}

std::optional<std::pair<int, int>> NoteTextPaste::lastPasteRange() const
{
    // The document is compared because positions in a document the field no longer shows mean
    // nothing for the present one.
    if (m_lastPasteText.isEmpty() || m_start.isNull() || m_end.isNull() || m_start.document() != m_field.document()) {
        return std::nullopt;
    }
    QTextCursor range = m_start;
    range.setPosition(m_start.position());
    range.setPosition(m_end.position(), QTextCursor::KeepAnchor);
    // Both sides come from toPlainText(), so line breaks are converted alike and compare equal.
    if (range.selection().toPlainText() != m_lastPasteText) {
        return std::nullopt;
    }
    return std::make_pair(m_start.position(), m_end.position());
}

void NoteTextPaste::forget()
{
    m_lastPasteText.clear();
    m_start = QTextCursor();
    m_end = QTextCursor();
}

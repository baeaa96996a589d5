#pragma once

#include <QString>
#include <QTextCursor>

#include <optional>

class QMimeData;
class QTextDocument;
class QTextEdit;

// Pasting into note text: the clipboard's content is reduced to what the
// style-run string holds (text, colour, font, size, bold, italic,
// underline; no pictures, tables or links), put in place of the selection,
// and remembered as the last paste, whose range follows later edits.
class NoteTextPaste
{
public:
    explicit NoteTextPaste(QTextEdit& field);

    // The clipboard content as styled text; an empty document when it holds no text.
    static void reduce(const QMimeData& source, QTextDocument& into);

    // Pastes; false when nothing was inserted (no text on the clipboard).
    // LastPasteText becomes the pasted text, empty when there was none.
    bool paste(const QMimeData& source);

    const QString& LastPasteText() const { return m_lastPasteText; }
    // The last paste's UTF-16 range while it still holds the pasted text.
    std::optional<std::pair<int, int>> lastPasteRange() const;
    // After the last paste was restyled, or the field shows another text.
    void forget();

private:
    QTextEdit& m_field;
    QString m_lastPasteText;
    QTextCursor m_start;
    QTextCursor m_end;
};

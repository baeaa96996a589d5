#include "core/text/StyledTextCopy.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat withDefaults(QTextCharFormat format, const QString& defaultFont, int defaultSize)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() || families.first().isEmpty()) {
        format.setFontFamilies(QStringList { defaultFont });
    }
    if (!format.hasProperty(QTextFormat::FontPointSize) || format.fontPointSize() <= 0) {
        format.setFontPointSize(defaultSize);
    }
    return format;
}

} // namespace

void CopyStyleText(const QTextDocument& source, QTextDocument& target, const QString& defaultFont, int defaultSize)
{
    // Everything is read before the target is emptied, so the two may be
    // the same document.
    struct Piece
    {
        QString text; // empty: a line break
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            pieces.append({ fragment.text(), withDefaults(fragment.charFormat(), defaultFont, defaultSize) });
        }
        const QTextBlock next = block.next();
        if (next.isValid()) {
            pieces.append({ QString(), withDefaults(next.charFormat(), defaultFont, defaultSize) });
        }
    }

    target.clear();
    QTextCursor cursor(&target);
    for (const Piece& piece : pieces) {
        if (piece.text.isEmpty()) {
            cursor.insertBlock(QTextBlockFormat(), piece.format);
        } else {
            cursor.insertText(piece.text, piece.format);
        }
    }
}

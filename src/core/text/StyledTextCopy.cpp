#include "core/text/StyledTextCopy.h"

#include "core/text/StyleRunString.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

namespace {

// What format merged over a range gives it the defaults it lacks; none
// when it lacks nothing.
std::optional<QTextCharFormat> missing(const QTextCharFormat& format, const QString& defaultFont, int defaultSize)
{
    QTextCharFormat fill;
    const QStringList families = format.fontFamilies().toStringList();
    if (families.isEmpty() || families.first().isEmpty()) {
        fill.setFontFamilies(QStringList { defaultFont });
    }
    // A default size of 0 (an emptied preferences field) is the system's
    // size: the text keeps no size of its own rather than a size of 0.
    if (defaultSize > 0 && (!format.hasProperty(QTextFormat::FontPointSize) || format.fontPointSize() <= 0)) {
        fill.setFontPointSize(defaultSize);
    }
    if (fill.properties().isEmpty()) {
        return std::nullopt;
    }
    return fill;
}

QTextCharFormat withDefaults(QTextCharFormat format, const QString& defaultFont, int defaultSize)
{
    if (const auto fill = missing(format, defaultFont, defaultSize)) {
        format.merge(*fill);
    }
    return format;
}

} // namespace

void FillFontAndSize(QTextDocument& document, const QString& defaultFont, int defaultSize)
{
    struct Range
    {
        int start;
        int length;
        QTextCharFormat fill;
    };
    // Read first, merged after: merging splits the fragments being read.
    QList<Range> ranges;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (const auto fill = missing(fragment.charFormat(), defaultFont, defaultSize)) {
                ranges.append({ fragment.position(), fragment.length(), *fill });
            }
        }
        // The line break before the next block.
        const QTextBlock next = block.next();
        if (next.isValid()) {
            if (const auto fill = missing(next.charFormat(), defaultFont, defaultSize)) {
                ranges.append({ next.position() - 1, 1, *fill });
            }
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Range& range : std::as_const(ranges)) {
        cursor.setPosition(range.start);
        cursor.setPosition(range.start + range.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(range.fill);
    }
    cursor.endEditBlock();
}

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

void ReplaceStyledText(QTextDocument& document,
                       const QString& text,
                       const QString& styleString,
                       const QString& defaultFont,
                       int defaultSize)
{
    const QString plain = StyleRunString::withLineFeeds(text);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.insertText(plain, QTextCharFormat());
    StyleRunString::ApplyStyleString(document, styleString);
    FillFontAndSize(document, defaultFont, defaultSize);
    cursor.endEditBlock();
}

#include "core/text/StyleRunString.h"

#include "core/text/CodePoints.h"
#include "core/text/LeadingNumber.h"
#include "core/text/StyleRunCache.h"
#include "core/text/TextConversions.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <charconv>

namespace {

struct RunStyle
{
    QString colour;
    QString font;
    int size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const RunStyle&) const = default;
};

struct Run
{
    int style = 0; // number of the run's style
    qsizetype start = 0; // code points
    qsizetype length = 0;
};

RunStyle styleOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    RunStyle style;
    style.colour
        = ColorToString(format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color());
    const QStringList families = format.fontFamilies().toStringList();
    style.font = families.isEmpty() || families.first().isEmpty() ? defaultFont.family() : families.first();
    style.font.remove(QLatin1Char(','));
    style.font.remove(QLatin1Char(';'));
    const double points
        = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : defaultFont.pointSizeF();
    style.size = points > 0 ? qRound(points) : 0;
    style.bold = format.fontWeight() > QFont::Medium;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    return style;
}

QString field(const QStringList& fields, qsizetype index)
{
    return index < fields.size() ? fields[index] : QString();
}

} // namespace

namespace StyleRunString {

QString GetStyleString(const QTextDocument& document)
{
    // A long note has tens of thousands of fragments but only a handful of
    // formats, so each format is read once and its style kept by the
    // document's format index; equal styles share one number, so merging
    // compares numbers, and each style's fixed part is written once.
    const QFont defaultFont = document.defaultFont();
    QList<RunStyle> styles;
    QList<int> styleOfFormat; // by format index; -1 until read

    // formatOf is only called the first time a format index comes up.
    auto styleNumber = [&](int formatIndex, auto formatOf) {
        if (formatIndex >= 0 && formatIndex < styleOfFormat.size() && styleOfFormat[formatIndex] >= 0) {
            return styleOfFormat[formatIndex];
        }
        const RunStyle style = styleOf(formatOf(), defaultFont);
        int number = int(styles.indexOf(style));
        if (number < 0) {
            number = int(styles.size());
            styles.append(style);
        }
        if (formatIndex >= 0) {
            if (formatIndex >= styleOfFormat.size()) {
                styleOfFormat.resize(formatIndex + 1, -1);
            }
            styleOfFormat[formatIndex] = number;
        }
        return number;
    };

    QList<Run> runs;
    auto add = [&runs](int style, qsizetype length) {
        if (length <= 0) {
            return;
        }
        if (!runs.isEmpty() && runs.last().style == style) {
            runs.last().length += length;
            return;
        }
        const qsizetype start = runs.isEmpty() ? 0 : runs.last().start + runs.last().length;
        runs.append({ style, start, length });
    };
    // Lengths count code points within each fragment, as its own text
    // counts them. Fragments are read one by one: a copy of a long note's
    // whole text would be fresh memory on each recording. A long document
    // keeps what it read of each block until the block changes.
    QList<QTextFormat> formats; // the document's, fetched at the first new format
    auto formatAt = [&](int index) {
        if (formats.isEmpty()) {
            formats = document.allFormats();
        }
        return index >= 0 && index < formats.size() ? formats.at(index).toCharFormat() : QTextCharFormat();
    };
    StyleRunCache* cache = StyleRunCache::of(document);
    StyleRunCache::Block scratch;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const StyleRunCache::Block* read = &scratch;
        if (cache) {
            read = &cache->block(block);
        } else {
            StyleRunCache::read(block, &scratch);
        }
        for (const StyleRunCache::Piece& piece : read->pieces) {
            add(styleNumber(piece.format, [&] { return formatAt(piece.format); }), piece.codePoints);
        }
        if (read->breakFormat >= 0) {
            add(styleNumber(read->breakFormat, [&] { return formatAt(read->breakFormat); }), 1);
        }
    }

    QStringList prefixes;
    prefixes.reserve(styles.size());
    for (const RunStyle& s : styles) {
        prefixes.append(QStringList { s.colour,
                                      s.font,
                                      QString::number(s.size),
                                      s.bold ? QStringLiteral("1") : QStringLiteral("0"),
                                      s.italic ? QStringLiteral("1") : QStringLiteral("0"),
                                      s.underline ? QStringLiteral("1") : QStringLiteral("0"),
                                      QString() }
                            .join(QLatin1Char(',')));
    }
    // The string is sized exactly once: it may be kept for long in an undo
    // history, whose bound counts its length.
    auto digitCount = [](qsizetype value) {
        qsizetype count = 1;
        for (; value >= 10; value /= 10) {
            ++count;
        }
        return count;
    };
    qsizetype size = runs.isEmpty() ? 0 : runs.size() * 2 - 1;
    for (const Run& run : runs) {
        size += prefixes[run.style].size() + digitCount(run.start) + digitCount(run.length);
    }
    QString result;
    result.reserve(size);
    char digits[24];
    auto appendNumber = [&result, &digits](qsizetype value) {
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        Q_UNUSED(error);
        result.append(QLatin1String(digits, end - digits));
    };
    for (const Run& run : runs) {
        if (!result.isEmpty()) {
            result.append(QLatin1Char(';'));
        }
        result.append(prefixes[run.style]);
        appendNumber(run.start);
        result.append(QLatin1Char(','));
        appendNumber(run.length);
    }
    return result;
}

void ApplyStyleString(QTextDocument& document, const QString& styleString)
{
    if (styleString.isEmpty()) {
        return;
    }
    // Positions in the document are UTF-16 units of its raw text, one per
    // line break; the final paragraph end is not part of the text.
    // Without surrogates a character is one unit, and the table of offsets
    // (four bytes a character) is not built.
    const QString raw = document.toRawText();
    const QStringView text = QStringView(raw).left(document.characterCount() - 1);
    const bool surrogates = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    const QList<int> offsets = surrogates ? CodePoints::offsets(text) : QList<int>();
    const qsizetype total = surrogates ? offsets.size() - 1 : text.size();
    auto offset = [&](qsizetype character) { return surrogates ? offsets[character] : int(character); };

    QTextCursor cursor(&document);
    // One edit: a document with a layout would lay itself out after each run.
    cursor.beginEditBlock();
    for (const QString& entry : styleString.split(QLatin1Char(';'))) {
        const QStringList fields = entry.split(QLatin1Char(','));
        const qsizetype start = leadingSignedNumber(field(fields, 6));
        const qsizetype length = leadingSignedNumber(field(fields, 7));
        if (start < 0 || length <= 0 || start >= total) {
            continue;
        }
        const qsizetype end = std::min(total, start + length);

        QTextCharFormat format;
        format.setForeground(StringToColor(field(fields, 0)));
        if (!field(fields, 1).isEmpty()) {
            format.setFontFamilies(QStringList { field(fields, 1) });
        }
        if (const int size = leadingSignedNumber(field(fields, 2)); size > 0) {
            format.setFontPointSize(size);
        }
        format.setFontWeight(field(fields, 3) == QLatin1String("1") ? QFont::Bold : QFont::Normal);
        format.setFontItalic(field(fields, 4) == QLatin1String("1"));
        format.setFontUnderline(field(fields, 5) == QLatin1String("1"));

        cursor.setPosition(offset(start));
        cursor.setPosition(offset(end), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}

QString withLineFeeds(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return plain;
}

void SetStyleString(QTextDocument& document, const QString& text, const QString& styleString)
{
    document.setPlainText(withLineFeeds(text));
    ApplyStyleString(document, styleString);
}

} // namespace StyleRunString

#include "core/text/StyleRunString.h"

#include "core/text/TextConversions.h"
#include "core/text/CodePoints.h"
#include "core/text/LeadingNumber.h"

#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
    RunStyle style;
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

void addRun(QList<Run>& runs, const RunStyle& style, qsizetype length)
{
    if (length <= 0) {
        return;
    }
    if (!runs.isEmpty() && runs.last().style == style) {
        runs.last().length += length;
        return;
    }
    const qsizetype start = runs.isEmpty() ? 0 : runs.last().start + runs.last().length;
    runs.append({ style, start, length });
}

QString field(const QStringList& fields, qsizetype index)
{
    return index < fields.size() ? fields[index] : QString();
}

} // namespace

namespace StyleRunString {

QString GetStyleString(const QTextDocument& document)
{
    const QFont defaultFont = document.defaultFont();
    QList<Run> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            addRun(runs, styleOf(fragment.charFormat(), defaultFont), CodePoints::length(fragment.text()));
        }
        // The line break between two blocks carries the next block's
        // character format.
        const QTextBlock next = block.next();
        if (next.isValid()) {
            addRun(runs, styleOf(next.charFormat(), defaultFont), 1);
        }
    }
    QStringList entries;
    entries.reserve(runs.size());
    for (const Run& run : runs) {
        const RunStyle& s = run.style;
        entries.append(QStringList { s.colour,
                                     s.font,
                                     QString::number(s.size),
                                     s.bold ? QStringLiteral("1") : QStringLiteral("0"),
                                     s.italic ? QStringLiteral("1") : QStringLiteral("0"),
                                     s.underline ? QStringLiteral("1") : QStringLiteral("0"),
                                     QString::number(run.start),
                                     QString::number(run.length) }
                           .join(QLatin1Char(',')));
    }
    return entries.join(QLatin1Char(';'));
}

void ApplyStyleString(QTextDocument& document, const QString& styleString)
{
    if (styleString.isEmpty()) {
        return;
    }
    // Positions in the document are UTF-16 units of its raw text, one per
    // line break; the final paragraph end is not part of the text.
    const QString raw = document.toRawText().left(document.characterCount() - 1);
    const QList<int> offsets = CodePoints::offsets(raw);
    const qsizetype total = offsets.size() - 1;

    QTextCursor cursor(&document);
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

        cursor.setPosition(offsets[start]);
        cursor.setPosition(offsets[end], QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
}

void SetStyleString(QTextDocument& document, const QString& text, const QString& styleString)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    document.setPlainText(plain);
    ApplyStyleString(document, styleString);
}

} // namespace StyleRunString

/*
 * Converts a report to RTF in two passes. The first reads the style runs and paints them onto an
 * array holding one CharStyle per code point, filling the font and colour tables as new names and
 * colours turn up. The tables are then written, as they must stand before the text that refers to
 * them, and the second pass walks the characters and writes a style only where it differs from the
 * last one written.
 */
#include "core/output/RtfWriter.h"

#include "core/text/CodePoints.h"
#include "core/text/LeadingNumber.h"
#include "core/text/TextConversions.h"

#include <QColor>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

struct CharStyle
{
    int font = 0; // entry of the font table
    int size = 12; // points
    int colour = 0; // entry of the colour table, from 0
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CharStyle&) const = default;
};

QString field(const QStringList& fields, qsizetype index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

int indexOf(QList<QRgb>& colours, QRgb colour)
{
    const qsizetype found = colours.indexOf(colour);
    if (found >= 0) {
        return int(found);
    }
    colours.append(colour);
    return int(colours.size() - 1);
}

int indexOf(QStringList& fonts, const QString& font)
{
    const qsizetype found = fonts.indexOf(font);
    if (found >= 0) {
        return int(found);
    }
    fonts.append(font);
    return int(fonts.size() - 1);
}

// One UTF-16 unit as RTF text; line ends are handled by the caller.
void appendUnit(QByteArray& out, char16_t unit)
{
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
        out += '\\';
        out += char(unit);
    } else if (unit == u'\t') {
        // The blank ends the control word and is not shown; without it a following letter or digit
        // would be read as part of the word.
        out += "\\tab ";
    } else if (unit >= 0x20 && unit < 0x7F) {
        out += char(unit);
    } else if (unit >= 0x80) {
        // Readers take N as a signed 16-bit number.
        out += "\\u" + QByteArray::number(int(qint16(unit))) + '?';
    }
}

// Every property is written, including those switched off, so no style depends on what the one
// before it left on.
void appendStyle(QByteArray& out, const CharStyle& style)
{
    out += "\\f" + QByteArray::number(style.font);
    out += "\\fs" + QByteArray::number(style.size * 2);
    // Entry 0 of the table is the reader's automatic colour, so ours start at 1.
    out += "\\cf" + QByteArray::number(style.colour + 1);
    out += style.bold ? "\\b" : "\\b0";
    out += style.italic ? "\\i" : "\\i0";
    out += style.underline ? "\\ul" : "\\ulnone";
    out += ' ';
}

} // namespace

QByteArray RtfWriter::write(const PrintReport::Report& report, const QString& defaultFont, int defaultSize)
{
    const QString& text = report.text;
    const QList<int> offsets = CodePoints::offsets(text);
    const int count = int(offsets.size() - 1);

    // The defaults take entry 0 of both tables, which is what the zeros in a fresh CharStyle refer
    // to.
    QStringList fonts { defaultFont };
    QList<QRgb> colours { qRgb(0, 0, 0) };
    CharStyle plain;
    plain.size = defaultSize > 0 ? std::min(defaultSize, kMaxPointSize) : kFallbackPointSize;
    QList<CharStyle> styles(count, plain);

    // Later runs win where runs overlap.
    for (const QString& entry : report.styleRuns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QLatin1Char(','));
        const qint64 start = leadingSignedNumber(field(fields, 6));
        const qint64 length = leadingSignedNumber(field(fields, 7));
        if (start < 0 || length <= 0 || start >= count) {
            continue;
        }
        const int end = int(std::min<qint64>(count, start + length));
        const int colour = indexOf(colours, StringToColor(field(fields, 0)).rgb());
        const QString fontName = field(fields, 1);
        // -1 tells the loop to leave the font already there; colour and the three flags are
        // overwritten by each run.
        const int font = fontName.isEmpty() ? -1 : indexOf(fonts, fontName);
        const int size = leadingSignedNumber(field(fields, 2));
        for (int i = int(start); i < end; ++i) {
            CharStyle& style = styles[i];
            style.colour = colour;
            if (font >= 0) {
                style.font = font;
            }
            if (size > 0) {
                style.size = std::min(size, kMaxPointSize);
            }
            style.bold = field(fields, 3) == QLatin1String("1");
            style.italic = field(fields, 4) == QLatin1String("1");
            style.underline = field(fields, 5) == QLatin1String("1");
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\deff0\\uc1{\\fonttbl";
    for (int f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + QByteArray::number(f) + "\\fnil ";
        for (const QChar c : fonts.at(f)) {
            appendUnit(out, c.unicode());
        }
        out += ";}";
    }
    // Without the lone semicolon each colour would move down one entry, and \cf1 would name the
    // second.
    out += "}{\\colortbl;";
    for (const QRgb colour : colours) {
        out += "\\red" + QByteArray::number(qRed(colour)) + "\\green" + QByteArray::number(qGreen(colour)) + "\\blue"
            + QByteArray::number(qBlue(colour)) + ';';
    }
    out += "}\n";

    // Empty at first, so the first character that is no line end writes its style even when that
    // is the default.
    std::optional<CharStyle> current;
    for (int i = 0; i < count; ++i) {
        const QStringView character = QStringView(text).mid(offsets.at(i), offsets.at(i + 1) - offsets.at(i));
        const QChar first = character.front();
        if (first == QLatin1Char('\n') && i > 0 && text.at(offsets.at(i - 1)) == QLatin1Char('\r')) {
            continue; // the second half of a CRLF
        }
        // Line ends leave current alone, so a style change that covers only a line end writes
        // nothing.
        if (first == QLatin1Char('\r') || first == QLatin1Char('\n')) {
            out += "\\par\n";
            continue;
        }
        if (!current || !(*current == styles.at(i))) {
            current = styles.at(i);
            appendStyle(out, *current);
        }
        for (const QChar unit : character) {
            appendUnit(out, unit.unicode());
        }
    }
    out += '}';
    return out;
}

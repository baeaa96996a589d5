/*
 * Filters text for XML, turns booleans and colours into text, and reads colour text back. A colour
 * written by ColorToString comes back through StringToColor with the same red, green and blue, but
 * without its alpha.
 */
#include "core/text/TextConversions.h"

#include <QList>

namespace {

bool allowedInXml(char16_t c)
{
    if (c < 0x20) {
        return c == 0x09 || c == 0x0A || c == 0x0D;
    }
    // Surrogates pass this test, so CleanForXML settles them before asking.
    return c != 0xFFFE && c != 0xFFFF;
}

int hexDigit(uint c)
{
    if (c >= '0' && c <= '9') {
        return int(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return int(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return int(c - 'A' + 10);
    }
    return -1;
}

// The value of the leading hexadecimal digits of the two characters at from.
int readPair(const QList<uint>& codePoints, qsizetype from)
{
    int value = 0;
    for (qsizetype i = from; i < from + 2 && i < codePoints.size(); ++i) {
        const int digit = hexDigit(codePoints.at(i));
        if (digit < 0) {
            // Keeps the digits read so far: "7G" gives 7, "G7" gives 0.
            break;
        }
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

QString CleanForXML(const QString& text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 < size && text.at(i + 1).isLowSurrogate()) {
                result.append(c);
                result.append(text.at(i + 1));
                // Steps over the low half, so the low-surrogate check below meets only unpaired
                // ones.
                ++i;
            }
            continue;
        }
        if (c.isLowSurrogate()) {
            continue;
        }
        if (allowedInXml(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

QString BooleanToString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QColor StringToColor(const QString& text)
{
    // Counted in characters, so a marker outside the BMP still counts as one.
    const QList<uint> codePoints = text.toUcs4();
    // "#FF8" gives red 255, green 8 and blue 0, as the last pair lies past the end.
    return QColor(readPair(codePoints, 1), readPair(codePoints, 3), readPair(codePoints, 5));
}

QString ColorToString(const QColor& color)
{
    // The width of 2 writes 10 as "0A", so each pair stays where StringToColor looks for it.
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

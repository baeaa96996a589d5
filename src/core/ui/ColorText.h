#pragma once

#include <QColor>
#include <QString>

// Colour texts: one leading character ("#" or "&", never looked at) and six
// hexadecimal digits for red, green and blue.
namespace ColorText {

// Each pair reads its leading hexadecimal digits; a missing pair or one that
// starts with no hexadecimal digit gives 0.
QColor toColor(const QString& text);

// "#" and two upper-case hexadecimal digits per channel.
QString fromColor(const QColor& color);

// Whether the text names the colour; letter case and the leading character
// do not count.
bool sameColor(const QColor& color, const QString& text);

// The comma-separated list with its last field replaced.
QString replaceLastField(const QString& list, const QString& field);

} // namespace ColorText

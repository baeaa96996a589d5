#pragma once

#include <QColor>
#include <QString>

// The text without what an XML 1.0 document cannot hold: control characters
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and surrogates
// that are not part of a pair.
QString CleanForXML(const QString& text);

// "true" or "false".
QString BooleanToString(bool value);

// Reads a colour text: the first character is a marker and is skipped whatever
// it is ("#" and "&" read alike); then two hexadecimal digits each for red,
// green and blue. A pair that is missing or does not start with a hexadecimal
// digit reads as 0, and anything after the seventh character is ignored.
QColor StringToColor(const QString& text);

// "#" and two upper-case hexadecimal digits each for red, green and blue.
QString ColorToString(const QColor& color);

#pragma once

#include <QString>

// The decimal whole number at the start of text (after white space), or 0 when
// the text does not start with a digit. A number too long for any date field
// reads as 1000000000, which no date accepts.
int leadingNumber(const QString& text);

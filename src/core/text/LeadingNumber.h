#pragma once

#include <QFlags>
#include <QString>

// The number a text begins with, read the forgiving way stored files and
// typed dates need: white space first, then ASCII digits; whatever follows is
// ignored, and a text that begins with no number reads as 0.
namespace LeadingNumber {

enum Option
{
    NoOption = 0x0,
    // A "+" or "-" may stand before the digits.
    Signed = 0x1,
    // Only blanks and tabs may lead, not line ends or other white space.
    BlanksOnly = 0x2,
};
Q_DECLARE_FLAGS(Options, Option)

// Digits only, kept inside -limit..limit (limit >= 0): a longer number reads as the limit.
qint64 whole(QStringView text, Options options, qint64 limit);
// Digits, then "." and more digits (".5" and "5." too; "1.2.3" reads as 1.2).
// No exponent; a number too large for a double reads as 0.
double decimal(QStringView text, Options options);

} // namespace LeadingNumber

Q_DECLARE_OPERATORS_FOR_FLAGS(LeadingNumber::Options)

// Date and time fields: no sign. A number too long for any date field reads
// as 1000000000.
int leadingNumber(const QString& text);

// The whole-number fields of note and index files (status, save counter,
// version, style runs): signed, kept inside the 32-bit range.
qint32 leadingSignedNumber(QStringView text);

#pragma once

#include <QDate>
#include <QString>

// The date field's text, MM/DD/YYYY, and its conversions. Lower-case letters
// stand for digits not yet typed; "mm/dd/yyyy" means no date.
namespace DateFieldText {

QString placeholder();

// MM/DD/YYYY; a year below 1000 gets leading zeros ("01/02/0999"). An
// invalid date gives the placeholder.
QString fromDate(const QDate& date);

// Month "/" day "/" year with any number of digits in each field, normalised
// to MM/DD/YYYY; values out of range carry into the next month or year as a
// calendar does. Any other text, the empty one included, gives the placeholder.
QString fromString(const QString& text);

// Whether the text still holds a placeholder letter (or is empty).
bool isIncomplete(const QString& text);

// The date the text names, carrying values out of range as fromString does;
// invalid while the text is incomplete.
QDate toDate(const QString& text);

// The years a due date may fall in; any other is a slip of the keys ("2427").
constexpr int FirstYear = 1900;
constexpr int LastYear = 2099;

// The date of exactly the month, day and year the text names; invalid for an
// impossible date ("02/30/2008"), a year outside FirstYear to LastYear or an
// incomplete text. Typing reports this one.
QDate exactDate(const QString& text);

// A full month, day and year that name no day ("02/30/2008", "04/31/2009"),
// or a day in a year outside FirstYear to LastYear.
bool isImpossible(const QString& text);

// Why such a text is refused, in a sentence that names the text ("February
// 2008 has 29 days"); empty for any other text.
QString impossibleMessage(const QString& text);

// A text partly typed ("02/dd/yyyy"): neither a whole date nor the placeholder.
bool isHalfTyped(const QString& text);

// Why a text cannot be taken as a date or as no date: an impossible one, or
// one partly typed; empty when it can.
QString refusalMessage(const QString& text);

} // namespace DateFieldText

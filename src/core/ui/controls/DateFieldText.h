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

// The date of exactly the month, day and year the text names; invalid for an
// impossible date ("02/30/2008") or an incomplete text. Typing reports this one.
QDate exactDate(const QString& text);

// A full month, day and year that name no day ("02/30/2008", "04/31/2009").
bool isImpossible(const QString& text);

// Why such a text is refused, in a sentence that names the text ("February
// 2008 has 29 days"); empty for any other text.
QString impossibleMessage(const QString& text);

} // namespace DateFieldText

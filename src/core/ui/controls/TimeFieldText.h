#pragma once

#include <QString>
#include <QTime>

#include <optional>

// The time field's text, "hh:mm AM" on the 12-hour clock: 00:05 is
// "12:05 AM", noon "12:00 PM", 13:07 "01:07 PM".
namespace TimeFieldText {

// An invalid time shows as midnight.
QString fromTime(const QTime& time);

// The hour and minute the text names: the number before ":", the number after
// it, and "PM" (any case) after a blank for the afternoon. Hours and minutes
// beyond their range carry round the clock; a text without numbers is midnight.
QTime toTime(const QString& text);

// A time given as hour ":" minutes, one blank and "AM" or "PM" ("9:5 PM"),
// normalised to the text form; none for any other text.
std::optional<QString> fromString(const QString& text);

} // namespace TimeFieldText

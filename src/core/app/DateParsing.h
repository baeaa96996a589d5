#pragma once

#include <QDateTime>
#include <QString>

// Readers of the date texts that calendar replies and due dates carry. Each
// starts from the current moment (or now) and takes from the text what it
// gives. A date the text gives out of range (month 13, day 0, year 0) gives an
// invalid QDateTime rather than a date carried into the next month.

// The scripting date text, as in "Wednesday, March 09, 2005 03:07:05 PM".
// Fields go by position; a month name that matches none of the twelve keeps
// now's month. 12 AM is hour 0 and 12 PM hour 12. Invalid for an empty text
// and for a time out of range.
QDateTime ConvertApplescriptDate(const QString& text);
QDateTime ConvertApplescriptDate(const QString& text, const QDateTime& now);

// A short date, month/day/year or year-month-day (a four-character first piece
// is the year), with "/" or "-", optionally followed by a blank, a time
// h:m:s and "pm" or "am". A time that cannot be used keeps now's time of day.
QDateTime StringToDate(const QString& text);
QDateTime StringToDate(const QString& text, const QDateTime& now);

// A short date only: year-month-day when the text holds "-", otherwise
// month/day/year; the year has 1 to 4 characters, month and day 1 or 2. The
// time of day is now's. Invalid for any text it does not accept.
QDateTime ConvertStringToDate(const QString& text);
QDateTime ConvertStringToDate(const QString& text, const QDateTime& now);

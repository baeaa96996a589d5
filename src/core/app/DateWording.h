#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates in the words the user reads. Days are calendar days of local time, so
// a change of daylight-saving time never moves a date into the wrong word. The
// short and long forms are those of the default QLocale.

// "Today", "Yesterday" or the short date of a sortable text "yyyy-MM-dd"
// (anything after the day is ignored); "Invalid Date Format" when the three
// numbers are no calendar date.
QString GetDateName(const QString& sortableDate);
QString GetDateName(const QString& sortableDate, const QDate& today);

// "Yesterday", "Today", "Tomorrow", "N days ago on <long date>" or
// "<long date> (N days from now)"; empty for an invalid date.
QString FormatDateAsWords(const QDate& date);
QString FormatDateAsWords(const QDate& date, const QDate& today);
QString FormatDateAsWords(const QDateTime& date);
QString FormatDateAsWords(const QDateTime& date, const QDate& today);

#pragma once

#include <QDate>
#include <QString>

#include <optional>

// A to-do's due date as its record stores it: month/day/year, written without
// leading zeros ("3/7/2008"). Stored texts are read, never rewritten: a text
// that is no such date (empty, "2008-05-03", "2/30/2008") counts as no due
// date and matches no day.
namespace ToDoDue {

// The key of a to-do without a usable due date; it sorts after every date.
inline QString noDueKey()
{
    return QStringLiteral("9999-01-01");
}

// The day of a stored due text, read as the short-date reader reads it; none
// unless the text has exactly three "/" fields making a calendar date.
std::optional<QDate> dayOf(const QString& dueText);

// A new due or completion text: "M/D/YYYY"; empty for an invalid date.
QString textOf(const QDate& day);

// "yyyy-MM-dd" of the day, or noDueKey() when there is none.
QString keyOf(const QString& dueText);

// The to-do lists' key part: "yyyyMMdd" of the day, or "99999999" when there
// is none, so undated to-dos come last.
QString listSortDigits(const QString& dueText);

} // namespace ToDoDue

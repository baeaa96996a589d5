#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

// The note window's to-do pane's rules on its row cells (ToDoListCell): what
// a new to-do's text becomes, how the details show a row, which row a text
// selects and which calendar to-do a removed row leaves to delete.
namespace ToDoPaneRules {

// A new to-do's text on one line: each tab, line feed and carriage return
// becomes one blank.
QString addedText(const QString& text);
// The marker that asks for a new to-do instead of a text to select.
bool isNewMarker(const QString& text);
// The text an empty row gets when the user gives it a priority or a due date
// in the list: "New To-Do", or "New To-Do N" with N twice the number of
// texts already beginning with "New To-Do" in any letter case.
QString defaultText(const QStringList& texts);
// The last of the texts equal to text exactly (letter case counts); -1 for none.
int rowByText(const QStringList& texts, const QString& text);

// "None", "Low", "Medium" or "High" from the row's bullets; "None" for any
// other cell, the empty one included.
QString priorityLabel(const QString& bullets);
// A row's month/day/year cell as a day: each "/" field's leading digits;
// invalid for fewer than three fields or no such day.
QDate cellDate(const QString& text);
// Today's completion cell: month, day and year without leading zeros.
QString completionText(const QDate& day);
// "Mar 4, 2008": the month's name cut to three letters in the locale's
// words, the day and the year; empty for an invalid day.
QString completionCaption(const QDate& day, const QLocale& locale = QLocale());

// The calendar to-do a removed row leaves to delete: its link's uid while
// the exchange is on; nothing for a marker, an empty link or the exchange off.
QString uidToDelete(const QString& link, bool exchangeOn);

// The calendar label of a row: the marker's calendar or the one the linked
// to-do is in (uidCalendar), shown in the calendar's own capitalisation;
// "None" for an unlinked row while there are calendars.
QString calendarLabel(const QString& link, const QString& uidCalendar, const QStringList& names);

// An unselected row's background: the theme's to-do table colour, every
// second row white when the theme alternates.
QColor rowFill(int row, const QColor& tableColor, bool whiteAlternate);

// What a typed field text writes into the due-date cell: the date in the
// record's usual form, without leading zeros ("03/07/2009" gives "3/7/2009"),
// the empty text for a field the user emptied, none for an incomplete or
// impossible date. `date` is the date the field built from the text's exact
// month, day and year.
std::optional<QString> typedDueText(const QString& text, const QDate& date);

// The rows' order after the user dragged the rows `dragged` to just above
// row `before` (any row outside the list stands for the end): entry i is the
// row that goes to place i. Dragged rows keep their order among themselves.
QList<int> orderAfterDrag(int rowCount, const QList<int>& dragged, int before);

} // namespace ToDoPaneRules

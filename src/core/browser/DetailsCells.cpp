/*
 * Turns an index entry into the texts of its table row, one cell per call. The date cells share
 * one path: the creation or modification date is chosen first, with the placeholder swapped out,
 * and then either returned as the sort key or worded for display. The case-folded variant follows
 * the same cell choices, so sorting by a cell agrees with what that cell shows.
 */
#include "core/browser/DetailsCells.h"

#include "core/app/DateWording.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/dObject.h"
#include "core/text/LeadingNumber.h"

#include <QLocale>
#include <QStringList>

namespace DetailsCells {

bool isCreationPlaceholder(const IndexText& creationDateNum)
{
    // A date held in packed form cannot be the placeholder, so the text comparison runs just for
    // the rest.
    return !creationDateNum.isPackedDate()
        && creationDateNum.compare(QLatin1StringView("theCreationDate"), Qt::CaseInsensitive) == 0;
}

// The reference points into the entry, so it must not outlive the entry.
const IndexText& creationDate(const dObject& entry)
{
    return isCreationPlaceholder(entry.CreationDateNum) ? entry.ModDateNum : entry.CreationDateNum;
}

const IndexText& sortableDate(const dObject& entry, int detailsDateCol)
{
    return detailsDateCol == 2 ? creationDate(entry) : entry.ModDateNum;
}

QString displayDate(const QString& sortableDate, const QDate& today)
{
    // "2000-01-14 09:30:00" is cut to "2000-01-14" before it is worded; a text without a blank
    // passes whole.
    const QString datePart = sortableDate.section(QLatin1Char(' '), 0, 0);
    if (datePart.size() > 1) {
        return GetDateName(datePart, today);
    }
    // An empty date gives no valid date, and so an empty cell.
    const QStringList fields = datePart.split(QLatin1Char('-'));
    // value() gives an empty string for a missing field, so a date part of one character or none
    // reads no index out of range.
    const QDate date(leadingNumber(fields.value(0)), leadingNumber(fields.value(1)), leadingNumber(fields.value(2)));
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString toDoMark(const dObject& entry)
{
    if (entry.toDoStrings().isEmpty()) {
        return QString();
    }
    // One open to-do among several done ones is enough for the mark.
    return entry.toDoStatuses().contains(false) ? QStringLiteral("\u221A") : QStringLiteral(" ");
}

QString displayName(const dObject& entry)
{
    return entry.DisplayName.isEmpty() ? QStringLiteral("<<this note is blank>>") : entry.DisplayName.toString();
}

QString flagMark(const dObject& entry)
{
    return entry.Flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString text(const dObject& entry, int column, int detailsDateCol, const QDate& today)
{
    switch (column) {
    case DetailsColumn::DateKey:
        return sortableDate(entry, detailsDateCol);
    case DetailsColumn::ToDoMark:
        return toDoMark(entry);
    case DetailsColumn::Date:
        return displayDate(sortableDate(entry, detailsDateCol), today);
    case DetailsColumn::Note:
        return displayName(entry);
    case DetailsColumn::Category:
        return entry.cName;
    case DetailsColumn::Title:
        return entry.tName;
    case DetailsColumn::Path:
        return entry.Path;
    case DetailsColumn::FlagMark:
        return flagMark(entry);
    case DetailsColumn::Id:
        return QString::number(entry.ID);
    default:
        // Cells with no case above, such as 0 or 8, come out empty rather than failing.
        return QString();
    }
}

QString foldedText(const dObject& entry, int column, int detailsDateCol, const QDate& today)
{
    switch (column) {
    case DetailsColumn::Note:
        // A blank note folds the placeholder text, so it sorts by what its cell shows.
        return entry.DisplayName.isEmpty() ? displayName(entry).toCaseFolded() : entry.DisplayName.toCaseFolded();
    case DetailsColumn::Category:
        return entry.cName.toCaseFolded();
    case DetailsColumn::Title:
        return entry.tName.toCaseFolded();
    case DetailsColumn::Path:
        return entry.Path.toCaseFolded();
    default:
        return text(entry, column, detailsDateCol, today).toCaseFolded();
    }
}

} // namespace DetailsCells

#pragma once

#include "core/index/IndexText.h"

#include <QDate>
#include <QString>

class dObject;

// The texts of a note row of the details table, worked out from the index
// entry when a cell is asked for. Nothing here writes into the entry: the
// "theCreationDate" placeholder is replaced in what is shown only.
namespace DetailsCells {

// Whether a creation date is the placeholder of a note that never had one.
bool isCreationPlaceholder(const IndexText& creationDateNum);
// The creation date, or the modification date in place of the placeholder
// (the entry's own field: sorting reads it for every row without a copy).
const IndexText& creationDate(const dObject& entry);
// Cell 1: the creation date for detailsDateCol 2, the modification date otherwise.
const IndexText& sortableDate(const dObject& entry, int detailsDateCol);
// Cell 3: "Today", "Yesterday", the short date or "Invalid Date Format" for
// the date part (up to the first blank) of a sortable date.
QString displayDate(const QString& sortableDate, const QDate& today);
// Cell 2: "√" with an open to-do, " " when all are done, empty without to-dos.
QString toDoMark(const dObject& entry);
// Cell 4: the display name, or "<<this note is blank>>".
QString displayName(const dObject& entry);
// Cell 9: "1" for a flagged note, else "0".
QString flagMark(const dObject& entry);

// Any cell 0 to 16 of the entry's row; cells without contents are empty.
QString text(const dObject& entry, int column, int detailsDateCol, const QDate& today);
// The cell's text case-folded, as a sort by it compares: a cell that is one
// of the entry's texts is folded from it without a copy first.
QString foldedText(const dObject& entry, int column, int detailsDateCol, const QDate& today);

} // namespace DetailsCells

#pragma once

#include <QString>
#include <QStringList>

// The cells of one row of a window's attachment list that saving reads and
// writes, by column. Rows travel as lists of cells; cells past a row's end
// read as empty.
namespace AttachmentColumns {

enum Column
{
    Name = 0, // the name shown
    Path = 1, // a copy's absolute path; an alias's saved reference
    State = 2, // "-1" a new copy not stored yet; "-2" a stored copy to re-file
    NewBlank = 3, // "true" for a blank office document made to be attached
    Kind = 4, // "0" or empty a copy, "1" an alias, "2" an alias of an encrypted note
    Missing = 5, // "1": not found when the note was shown
    MoveIn = 6, // "1": store the new copy by moving the user's file
    Flag = 7, // "true" when flagged, else empty
    Count = 8,
};

inline QString cell(const QStringList& row, Column column)
{
    return column < row.size() ? row.at(column) : QString();
}

inline void setCell(QStringList& row, Column column, const QString& value)
{
    while (row.size() <= column) {
        row.append(QString());
    }
    row[column] = value;
}

inline bool isCopyKind(const QString& kind)
{
    return kind.isEmpty() || kind == QLatin1String("0");
}

} // namespace AttachmentColumns

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The creation date lines of the preview header, made from the stored
// sortable text "yyyy-MM-dd HH:mm:ss". The six numbers are read by character
// position and checked together, so a damaged text never turns into a date
// that was carried into another day, month or year: it is shown as stored.
namespace PreviewCreatedDate {

struct Lines
{
    QString created; // theCreatedDisplay: "Today at 14:07", the short date, or the stored text
    QString longLine; // displayDateWhite and displayDateBlack: "Created <long date> at <long time>"
    bool valid = false; // the six parts made a date and a time
};

// The moment the six parts name; invalid when they make no date or no time.
QDateTime partsOf(const QString& sortable);

// The header lines in the words of the default locale; "today" decides
// "Today" and "Yesterday".
Lines linesFor(const QString& sortable, const QDate& today);

// "Created <long date> at <long time>" of a valid moment.
QString longLine(const QDateTime& moment);

} // namespace PreviewCreatedDate

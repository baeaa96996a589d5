#pragma once

#include "core/model/NoteItem.h"

#include <QString>
#include <QStringList>

// The note fields that a comma-separated or tab-delimited export can write.
// The chosen names decide which columns a file has, never their order: the
// columns always follow names(). Cells are returned as the note holds them;
// CsvWriter and TabWriter apply the rules of their file kind.
class ExportFields
{
public:
    // The fourteen field names in column order.
    static const QStringList& names();
    // The same names in ascending order, as the dialog's lists show them.
    static QStringList sortedNames();

    // The header cells of the chosen fields; names that are no field are
    // left out. "To-Dos" gives 30 cells and "Attachment Paths" 10.
    static QStringList headerCells(const QStringList& chosen);
    // The cells of one note for the chosen fields, in the same columns. A
    // linked attachment is written as its item's name, found from homePath;
    // a to-do without a priority as an empty cell. A record whose protected
    // fields are still sealed (isEncoded) gives them as they are.
    static QStringList cells(const NoteItem& note, const QStringList& chosen, const QString& homePath);

    // 213 as "2.1.3": one digit per part.
    static QString versionText(qint32 version);

    // To-dos and attachment paths past these are not written.
    static constexpr int kMaxToDos = 10;
    static constexpr int kMaxAttachments = 10;
};

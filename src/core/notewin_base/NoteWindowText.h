#pragma once

#include <QString>
#include <QStringList>

// The small text rules the note windows share: the rows a name list gives a
// combo box, the form a title is compared in, and the subject of a mailed note.
namespace NoteWindowText {

// The rows a combo box is filled with: every entry in the list's order,
// except any "All" (case ignored); empty and repeated entries stay. With
// sort set the caller's list is first sorted in place, case-insensitively
// in the user's collation.
QStringList comboRows(QStringList& list, bool sort);

// A title as it is compared: every carriage return becomes one blank and
// every ":" goes.
QString RemoveBadChars(const QString& text);

// The subject of a mailed note: the category, "-" and the title.
QString mailSubject(const QString& category, const QString& title);

} // namespace NoteWindowText

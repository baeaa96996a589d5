#pragma once

#include <QString>

class NoteItem;

// The text the index searches, made on every save from the plain record:
// "[n]" and then the abstract piece (the record's SearchString before this
// step), the title, the category, the attachment names and the to-do texts,
// joined by single blanks; n counts the abstract piece's characters. An
// encrypted note seals only the part after "[n]", when its fields are sealed.
namespace NoteSearchText {

QString build(const NoteItem& plainNote);

// The to-do texts joined by blanks; empty texts before the first one that
// has text leave no blank.
QString joinedToDoTexts(const NoteItem& plainNote);

} // namespace NoteSearchText

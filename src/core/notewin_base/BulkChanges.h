#pragma once

#include "core/notewin_base/BulkNoteChange.h"

#include <QString>

// The changes the bulk commands make to each note's record.
namespace BulkChanges {

// Status 0, 1 or 2 for "Open", "Closed" or "Other" (case ignored); -1 for
// any other word, which leaves the status as read.
int statusOfWord(const QString& word);

// The status of the word, and the note comes out unflagged.
BulkNoteChange::Change setStatus(const QString& word);

BulkNoteChange::Change setFlag(bool flag);

// The new category, and the new title unless every title of the category
// is meant (each note then keeps its own).
BulkNoteChange::Change rename(const QString& newCategory, const QString& newTitle, bool allTitles);

// Whether a note's keyword is the removed one: equal, letter case ignored
// ("Work" is "work"; "homework" is not).
bool isKeyword(const QString& noteKeyword, const QString& removed);

// The note's keyword emptied when it is the removed one; any other stays.
BulkNoteChange::Change removeKeyword(const QString& keyword);

} // namespace BulkChanges

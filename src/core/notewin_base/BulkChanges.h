#pragma once

#include "core/notewin_base/BulkNoteChange.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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

// A to-do a list row names: its text and its due day as "yyyy-MM-dd", or
// "9999-01-01" (or empty) for none.
struct ToDoRow
{
    QString text;
    QString dueKey;
};

// The index of the first to-do, in stored order, with the row's text (case
// significant) and due day; -1 when the note has none.
int findToDo(const NoteItem& note, const ToDoRow& row);
// The places of the rows' to-dos, each found once before any change, so that
// a change cannot make a later row find another to-do.
QList<int> toDosOf(const NoteItem& note, const QList<ToDoRow>& rows);

// "None", "Low", "Medium" or "High" for that word in any case; empty for
// any other word.
QString priorityWord(const QString& word);

// Each row's to-do gets the priority word; a row whose to-do is gone
// changes nothing.
BulkNoteChange::Change setToDoPriority(const QList<ToDoRow>& rows, const QString& word);

// Each row's to-do becomes due on that day; none, or the no-due-date day
// 9999-01-01, clears its due date.
BulkNoteChange::Change setToDoDue(const QList<ToDoRow>& rows, const std::optional<QDate>& day);

} // namespace BulkChanges

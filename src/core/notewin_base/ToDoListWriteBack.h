#pragma once

#include <QList>
#include <QStringList>

class NoteItem;

// Writes a to-do list's rows (ToDoListCell cells) back into the note: a new
// record per row, in the rows' order, and the note's to-do state. To-dos the
// filter hid keep their records and their places, so nothing is lost while
// the list shows open to-dos only.
class ToDoListWriteBack
{
public:
    struct Outcome
    {
        QList<int> removedRows; // positions, before removal, of the blank rows dropped
        QList<int> hidden; // where the hidden to-dos now sit in the note's ToDos
    };

    // Positions of the rows whose text is empty, first to last.
    static QList<int> blankRows(const QList<QStringList>& rows);

    // Drops the blank rows from rows, makes the note's ToDos the remaining
    // rows' records with the to-dos at hidden (indexes into the note's ToDos,
    // as the filler or the last write-back gave them) put back at their
    // indexes, and rewrites each row's cell 11 to its to-do's new index.
    // The state becomes "" without to-dos, "1" with an open one, else "2".
    static Outcome apply(QList<QStringList>& rows, const QList<int>& hidden, NoteItem& note);
};

/*
 * Rebuilds a note's to-dos from the rows of a list. Blank rows go first, the others become
 * records, and the hidden to-dos are slipped in from the note's old list, which is therefore
 * replaced only at the end. Indexes held from before the call no longer apply afterwards.
 */
#include "core/notewin_base/ToDoListWriteBack.h"

#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/ToDoListCell.h"

#include <algorithm>
#include <numeric>

QList<int> ToDoListWriteBack::blankRows(const QList<QStringList>& rows)
{
    QList<int> blank;
    for (int i = 0; i < rows.size(); ++i) {
        if (ToDoListCell::cell(rows.at(i), ToDoListCell::Text).isEmpty()) {
            blank.append(i);
        }
    }
    return blank;
}

ToDoListWriteBack::Outcome ToDoListWriteBack::apply(QList<QStringList>& rows, const QList<int>& hidden, NoteItem& note)
{
    Outcome outcome;
    outcome.removedRows = blankRows(rows);
    // Last to first, so that a removal does not shift the positions still to be removed.
    for (auto it = outcome.removedRows.crbegin(); it != outcome.removedRows.crend(); ++it) {
        rows.removeAt(*it);
    }

    QList<int> kept;
    for (const int index : hidden) {
        // A repeated index would insert the same to-do twice.
        if (index >= 0 && index < note.ToDos.size() && !kept.contains(index)) {
            kept.append(index);
        }
    }
    std::sort(kept.begin(), kept.end());

    QList<ToDoObject> toDos = NoteRecordBuilder::toDosFromRows(rows);
    QList<int> rowIndexes(rows.size());
    std::iota(rowIndexes.begin(), rowIndexes.end(), 0);
    // Ascending, so that each hidden to-do lands at its old index when the
    // shown ones keep their order, and never beyond the end.
    for (const int index : kept) {
        // With hidden 1 and 3 and two rows left, the to-dos go in at 1 and 3 and the rows end at 0
        // and 2. With one row left, they go in at 1 and 2.
        const int at = std::min(index, int(toDos.size()));
        toDos.insert(at, note.ToDos.at(index));
        // Insertion points strictly rise, so positions noted earlier stay right.
        outcome.hidden.append(at);
        for (int& rowIndex : rowIndexes) {
            if (rowIndex >= at) {
                ++rowIndex;
            }
        }
    }
    for (int i = 0; i < rows.size(); ++i) {
        while (rows[i].size() < ToDoListCell::kCount) {
            rows[i].append(QString());
        }
        rows[i][ToDoListCell::Position] = QString::number(rowIndexes.at(i));
    }

    note.ToDos = toDos;
    note.ToDoState = toDos.isEmpty() ? QString() : NoteRecordBuilder::toDoStateOf(toDos);
    return outcome;
}

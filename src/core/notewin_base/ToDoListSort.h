#pragma once

#include "core/todos/ToDoSortOrder.h"

#include <QList>
#include <QStringList>

// Orders the rows of a to-do list (ToDoListCell cells) by a key written into
// cell 9. Cell 11 is left alone: it ties each row to its to-do in the note,
// and equal keys keep their earlier order.
class ToDoListSort
{
public:
    // Status "0" open or "1" done, then as the order says the priority digit,
    // the due day "yyyyMMdd" ("99999999" without one) or the text.
    static QString keyOf(const QStringList& row, ToDoSortOrder order);

    // The rows' positions in their new order, for a model that moves its
    // rows itself; the identity for fewer than two rows.
    static QList<int> sortedPositions(const QList<QStringList>& rows, ToDoSortOrder order);

    // Writes each row's key into cell 9 and orders the rows; fewer than two
    // rows are left untouched, cell 9 included.
    static void sort(QList<QStringList>& rows, ToDoSortOrder order);
};

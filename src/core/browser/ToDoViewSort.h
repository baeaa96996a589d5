#pragma once

#include "core/todos/ToDoSortOrder.h"

#include <QList>
#include <QString>

class ToDoEntry;
struct hdObject;

// Sorts the details table's to-do view by one of the to-do sort orders. The
// key (cell 16) is read from what the row shows: the check box for the
// status, cell 3's bullets, cell 11's due key and cell 0's text. Groups keep
// their date order; each group's to-dos follow the key.
class ToDoViewSort
{
public:
    // dueKey: the row's cell 11. The due part is "yyyyMMdd", or "00000000"
    // for "9999-01-01", an empty key, "0000/00/00" or a key that is no date.
    static QString keyOf(const ToDoEntry& entry, const QString& dueKey, ToDoSortOrder order);

    // "yyyyMMdd" of a due key, "00000000" without a day.
    static QString dueDigits(const QString& dueKey);

    // Orders each group's to-dos by the order's key, in its direction; equal
    // keys keep their order.
    static void sort(QList<hdObject>& groups, ToDoSortOrder order);
};

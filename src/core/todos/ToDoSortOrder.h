#pragma once

#include <QList>
#include <QString>
#include <Qt>

// The orders the to-do lists and the details table's to-do view offer in
// their sort pop-ups, in the pop-up's order. Pop-up items carry the order as
// their id; the caption is only shown.
enum class ToDoSortOrder : int
{
    StatusPriorityDue = 0,
    StatusDuePriority,
    StatusOnly,
    DateOnly,
    TextOnly,
    PriorityOnly,
};

namespace ToDoSortOrders {

// Every order, in the pop-up's order; the first is the one a filled list takes.
QList<ToDoSortOrder> all();

// "Status/Priority/Due Date", "Status/Due Date/Priority", "Status Only",
// "Date Only", "To-Do Text Only", "Priority Only".
QString caption(ToDoSortOrder order);

// Ascending for all but "Status Only", which puts done to-dos first.
Qt::SortOrder direction(ToDoSortOrder order);

// The sort key of a row from its parts, joined with no separator as the
// order says: status, priority and due for the first, status, due and
// priority for the second, one part alone for the others.
QString
key(ToDoSortOrder order, const QString& status, const QString& priority, const QString& due, const QString& text);

} // namespace ToDoSortOrders

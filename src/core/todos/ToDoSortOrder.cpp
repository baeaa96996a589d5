/*
 * Describes each sort order of the to-do lists: its caption, its direction and the key built for a
 * row. The caller supplies the key parts already in sortable form, and the key has to be sorted in
 * the direction given for the same order.
 */
#include "core/todos/ToDoSortOrder.h"

#include <QCoreApplication>

namespace ToDoSortOrders {

QList<ToDoSortOrder> all()
{
    return { ToDoSortOrder::StatusPriorityDue, ToDoSortOrder::StatusDuePriority, ToDoSortOrder::StatusOnly,
             ToDoSortOrder::DateOnly,          ToDoSortOrder::TextOnly,          ToDoSortOrder::PriorityOnly };
}

QString caption(ToDoSortOrder order)
{
    switch (order) {
    case ToDoSortOrder::StatusPriorityDue:
        return QCoreApplication::translate("ToDoSortOrder", "Status/Priority/Due Date");
    case ToDoSortOrder::StatusDuePriority:
        return QCoreApplication::translate("ToDoSortOrder", "Status/Due Date/Priority");
    case ToDoSortOrder::StatusOnly:
        return QCoreApplication::translate("ToDoSortOrder", "Status Only");
    case ToDoSortOrder::DateOnly:
        return QCoreApplication::translate("ToDoSortOrder", "Date Only");
    case ToDoSortOrder::TextOnly:
        return QCoreApplication::translate("ToDoSortOrder", "To-Do Text Only");
    case ToDoSortOrder::PriorityOnly:
        return QCoreApplication::translate("ToDoSortOrder", "Priority Only");
    }
    // Reached only by a number outside the enumeration; key() answers such a number with the
    // status instead.
    return QString();
}

Qt::SortOrder direction(ToDoSortOrder order)
{
    return order == ToDoSortOrder::StatusOnly ? Qt::DescendingOrder : Qt::AscendingOrder;
}

QString
key(ToDoSortOrder order, const QString& status, const QString& priority, const QString& due, const QString& text)
{
    switch (order) {
    case ToDoSortOrder::StatusPriorityDue:
        // With no separator, a leading part must have a fixed width for the next one to line up:
        // priority "1" and due "20080307" add "120080307" to the status.
        return status + priority + due;
    case ToDoSortOrder::StatusDuePriority:
        return status + due + priority;
    case ToDoSortOrder::StatusOnly:
        return status;
    case ToDoSortOrder::DateOnly:
        return due;
    case ToDoSortOrder::TextOnly:
        return text;
    case ToDoSortOrder::PriorityOnly:
        return priority;
    }
    return status;
}

} // namespace ToDoSortOrders

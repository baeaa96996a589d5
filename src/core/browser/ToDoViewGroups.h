#pragma once

#include "core/browser/hdObject.h"

#include <QDate>
#include <QList>

// Groups the to-do entries of an index query (one ToDoEntry per to-do) by due
// day for the details table's to-do view. The entries are read, never
// changed: a to-do without a usable due date is filed under "No Due Date"
// while its entry keeps the text it had. A note's entry in their place shows
// as a row of no to-do.
class ToDoViewGroups
{
public:
    // One group per due day in ascending order, "No Due Date" last; labelled
    // "Yesterday", "Today", "Tomorrow" or the day in words as seen from today.
    // Within a group open to-dos come first, then higher priorities, as the
    // view's first sort order puts them; equal ones keep the query's order.
    static QList<hdObject> build(const QList<dObjectPtr>& entries, const QDate& today);

    // The first group whose label is label, ignoring case; -1 when none is.
    static int find(const QList<hdObject>& groups, const QString& label);

    // "No Due Date".
    static QString noDueDateLabel();
};

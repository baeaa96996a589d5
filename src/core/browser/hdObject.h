#pragma once

#include "core/index/dObject.h"

#include <QList>
#include <QString>

// One due-date group of the details table's to-do view: its folder row and
// the to-do entries under it.
struct hdObject
{
    QString index; // the label and folder row text: the due day in words, or "No Due Date"
    QList<ToDoEntryPtr> dItems; // the group's to-do entries, in display order
    QString dueKey; // "yyyy-MM-dd" of the group's day, "9999-01-01" for "No Due Date"
};

#pragma once

#include <QList>
#include <QString>

// One saved selection of the browser lists: the chosen category and title,
// each list's top visible row, the selected details rows (ascending) and the
// control that had the focus. A new one is empty, every position 0.
struct SavedTableState
{
    QString cName;
    QString tName;
    QString FocusName;
    int cScrollPos = 0;
    int tScrollPos = 0;
    int dScrollPos = 0;
    QList<int> dIndexes;
};

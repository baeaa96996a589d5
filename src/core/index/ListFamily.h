#pragma once

#include <QList>
#include <QStringList>

// A category with its titles (or a title with its categories) and the number of
// shown notes under each pair; children ascend, parallel to childrenCount.
struct ListFamily
{
    QString parent;
    QStringList children;
    QList<int> childrenCount;
};

#pragma once

#include <QList>
#include <QString>

// One page of the linked-pages export: its bare file name (never with a
// folder) and its whole text.
struct HTMLObject
{
    QString fileName;
    QString htmlText;

    bool operator==(const HTMLObject&) const = default;
};

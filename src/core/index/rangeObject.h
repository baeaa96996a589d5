#pragma once

#include <QString>

// A run of positions in the sorted index arrays and the key it matched.
struct rangeObject
{
    int startIndex = -1;
    int endIndex = -1;
    QString indexString;
};

#pragma once

#include "core/text/uObject.h"

#include <QString>

#include <vector>

// The snapshots of one field on one stack, oldest first; the last is the top.
struct uFamily
{
    int index = -1;
    QString name;
    std::vector<uObject> children;
};

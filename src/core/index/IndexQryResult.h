#pragma once

#include "core/index/dObject.h"

#include <QList>
#include <QStringList>

// What a list or query of the index hands the browser. The entries are the
// index's own records, shared; callers read them or copy them.
struct IndexQryResult
{
    QStringList cNames;
    QList<dObjectPtr> dItemList;
    QStringList tNames;
    bool OtherResults = false;
};

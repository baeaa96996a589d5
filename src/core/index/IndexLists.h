#pragma once

#include "core/index/IndexQryResult.h"

#include <QString>

#include <utility>

class IndexObject;

// The plain lists of one status (or of all) that the browser shows when no
// category, title, search or filter narrows the view, and the position ranges
// that lists and queries start from.
class IndexLists
{
public:
    // kind: "details", "category", "title" or "cat&title" (case ignored); any
    // other kind gives empty lists. status 0, 1, 2, or 3 for all three.
    // showEncrypted false leaves encrypted entries out. sort orders the one
    // name list of "category" or "title".
    static IndexQryResult
    GetIndexList(const IndexObject& index, const QString& kind, int status, bool showEncrypted, bool sort);

    // First position of the status (category "All" or empty), of the status
    // and category (title "All" or empty), or of the full key; the last
    // position is the end of the status's block. {-1, -1} when nothing matched.
    static std::pair<int, int>
    GetIndexRange(const IndexObject& index, int status, const QString& category, const QString& title);

    static bool isAll(const QString& name);
};

#pragma once

#include "core/index/dObject.h"

#include <QList>
#include <QString>

#include <vector>

// The details table's sort on the sortable date, done on numbers: every
// "yyyy-MM-dd HH:mm:ss" date packed into yyyyMMddHHmmss orders as its text
// does. The table's fill and the browser's kept lists both sort this way, so
// an order kept for a list is the one a fill of that list gives.
namespace DateKeyOrder {

// The date as a number; false for a text of any other shape.
bool pack(const QString& sortableDate, qint64* packed);
// The same for an entry's date, read from its packed form in place.
inline bool pack(const IndexText& sortableDate, qint64* packed)
{
    return sortableDate.dateNumber(packed);
}
// The packed sortable dates of the entries (detailsDateCol as the date cells
// read it), in list order; false, with keys unspecified, when one date has
// another shape and only the text comparison orders the list.
bool packedKeys(const QList<dObjectPtr>& entries, int detailsDateCol, std::vector<qint64>* keys);
// Reorders order (row -> entry) by keys[entry], newest first for direction
// -1, oldest first otherwise; equal keys keep the order they had before.
void sort(const std::vector<qint64>& keys, int direction, std::vector<int>* order);
// Whether entry a comes before entry b in a sort from list order.
inline bool before(const std::vector<qint64>& keys, int direction, int a, int b)
{
    const qint64 ka = keys[std::size_t(a)];
    const qint64 kb = keys[std::size_t(b)];
    if (ka != kb) {
        return direction == -1 ? kb < ka : ka < kb;
    }
    return a < b;
}

} // namespace DateKeyOrder

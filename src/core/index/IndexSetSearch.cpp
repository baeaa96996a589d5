/*
 * Finds each path's position in the index, then tests the search text and takes the shown entry at
 * that same position.
 */
#include "core/index/IndexSetSearch.h"

#include "core/index/IndexObject.h"

namespace IndexSetSearch {

IndexQryResult InStrInSet(const IndexObject& index, const QStringList& paths, const QString& term)
{
    IndexQryResult result;
    for (const QString& path : paths) {
        const int position = index.GetPathIndex(path);
        // One position reads both lists, so it must lie inside each.
        if (position < 0 || position >= index.sList().size() || position >= index.dList().size()) {
            continue;
        }
        if (term.isEmpty() || index.sList().at(position)->SearchString.toString().contains(term, Qt::CaseInsensitive)) {
            result.dItemList.append(index.dList().at(position));
        }
    }
    return result;
}

} // namespace IndexSetSearch

/*
 * Finds the row by binary search over index positions, treating the old row as already gone
 * without copying the list.
 */
#include "core/mainwin/SavedRowPlace.h"

#include "core/index/IndexingArrays.h"

qsizetype SavedRowPlace::of(const IndexingArrays& arrays,
                            const QList<dObjectPtr>& shown,
                            const dObjectPtr& before,
                            const dObjectPtr& after)
{
    const qsizetype gone = shown.indexOf(before);
    const int target = arrays.positionOf(after.get());
    if (gone < 0 || target < 0) {
        return -1;
    }
    const qsizetype count = shown.size() - 1;
    // Steps over the old row: with gone at 2, place 1 reads row 1 and place 2 reads row 3.
    const auto positionAt = [&](qsizetype i) { return arrays.positionOf(shown.at(i < gone ? i : i + 1).get()); };
    // The first row whose entry comes after the new one in the index.
    qsizetype low = 0;
    qsizetype high = count;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const int position = positionAt(middle);
        if (position < 0) {
            return -1;
        }
        if (position < target) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Equals count when the new entry belongs after the last row.
    return low;
}

/*
 * Orders rows by one text key each, so that a single case-insensitive comparison covers status and
 * the order's other parts. Both public ways of sorting build their keys with keyOf and sort
 * positions rather than rows; sort also stores the key in the row and rebuilds the list.
 */
#include "core/notewin_base/ToDoListSort.h"

#include "core/notewin_base/ToDoListCell.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>
#include <numeric>

namespace {

// Stable, so that rows with equal keys keep their order in either direction.
QList<int> positionsByKey(const QStringList& keys, Qt::SortOrder direction)
{
    // Entry n of the result is the old position of the row that belongs at n. Keys "b", "a", "A"
    // give 1, 2, 0 ascending and 0, 1, 2 descending.
    QList<int> positions(keys.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int c = keys.at(a).compare(keys.at(b), Qt::CaseInsensitive);
        // Both comparisons are strict, as stable_sort requires. Reversing an ascending result
        // instead would turn rows with equal keys round.
        return direction == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    return positions;
}

} // namespace

QString ToDoListSort::keyOf(const QStringList& row, ToDoSortOrder order)
{
    using namespace ToDoListCell;
    // Only "false", in any case, counts as open; an empty or absent Done cell gets "1".
    const bool open = cell(row, Done).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    return ToDoSortOrders::key(order,
                               open ? QStringLiteral("0") : QStringLiteral("1"),
                               ToDoPriority::listSortDigit(cell(row, Priority)),
                               ToDoDue::listSortDigits(cell(row, DueDate)),
                               cell(row, Text));
}

QList<int> ToDoListSort::sortedPositions(const QList<QStringList>& rows, ToDoSortOrder order)
{
    QStringList keys;
    keys.reserve(rows.size());
    for (const QStringList& row : rows) {
        keys.append(keyOf(row, order));
    }
    return positionsByKey(keys, ToDoSortOrders::direction(order));
}

void ToDoListSort::sort(QList<QStringList>& rows, ToDoSortOrder order)
{
    if (rows.size() < 2) {
        return;
    }
    QStringList keys;
    keys.reserve(rows.size());
    for (QStringList& row : rows) {
        // keyOf copes with short rows through cell(), but the write to SortKey needs the cell to
        // exist.
        while (row.size() < ToDoListCell::kCount) {
            row.append(QString());
        }
        row[ToDoListCell::SortKey] = keyOf(row, order);
        keys.append(row.at(ToDoListCell::SortKey));
    }
    QList<QStringList> sorted;
    sorted.reserve(rows.size());
    for (const int position : positionsByKey(keys, ToDoSortOrders::direction(order))) {
        sorted.append(rows.at(position));
    }
    rows = sorted;
}

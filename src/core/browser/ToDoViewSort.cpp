#include "core/browser/ToDoViewSort.h"

#include "core/browser/ToDoDropTarget.h"
#include "core/browser/hdObject.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>
#include <numeric>
#include <vector>

QString ToDoViewSort::dueDigits(const QString& dueKey)
{
    const std::optional<QDate> day = dueKey == ToDoDue::noDueKey() ? std::nullopt : ToDoDropTarget::dateOfKey(dueKey);
    return day ? day->toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

QString ToDoViewSort::keyOf(const dObject& entry, const QString& dueKey, ToDoSortOrder order)
{
    return ToDoSortOrders::key(order,
                               entry.toDoStatus ? QStringLiteral("1") : QStringLiteral("0"),
                               ToDoPriority::listSortDigit(ToDoPriority::bulletsOf(entry.toDoPriority)),
                               dueDigits(dueKey),
                               entry.toDoDisplayName);
}

void ToDoViewSort::sort(QList<hdObject>& groups, ToDoSortOrder order)
{
    const bool ascending = ToDoSortOrders::direction(order) == Qt::AscendingOrder;
    std::vector<QString> keys;
    std::vector<int> positions;
    for (hdObject& group : groups) {
        const qsizetype count = group.dItems.size();
        if (count < 2) {
            continue;
        }
        keys.clear();
        keys.reserve(count);
        for (const dObjectPtr& entry : group.dItems) {
            keys.push_back(keyOf(*entry, group.dueKey, order));
        }
        positions.resize(count);
        std::iota(positions.begin(), positions.end(), 0);
        std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
            const int c = keys[a].compare(keys[b], Qt::CaseInsensitive);
            return ascending ? c < 0 : c > 0;
        });
        QList<dObjectPtr> sorted;
        sorted.reserve(count);
        for (const int position : positions) {
            sorted.append(group.dItems.at(position));
        }
        group.dItems = std::move(sorted);
    }
}

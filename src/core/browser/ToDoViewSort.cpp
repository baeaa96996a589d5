#include "core/browser/ToDoViewSort.h"

#include "core/browser/ToDoDropTarget.h"
#include "core/browser/hdObject.h"
#include "core/index/dObject.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <algorithm>
#include <vector>

namespace {

struct Keyed
{
    quint64 number; // the digits of keyOf's key as one number, or the folded text's head
    QString folded; // the whole text case-folded, for "To-Do Text Only"
    int position;
};

// keyOf's key read as a number. Every part but the text has a fixed length
// (status and priority one digit, due eight), so numbers order as the keys do.
quint64 numericKey(ToDoSortOrder order, const dObject& entry, quint64 due)
{
    static constexpr quint64 s_priorityDigit[] = { 9, 3, 2, 1 }; // by rank: none, low, medium, high
    const quint64 status = entry.toDoStatus ? 1 : 0;
    const quint64 priority = s_priorityDigit[ToDoPriority::rankOf(entry.toDoPriority)];
    switch (order) {
    case ToDoSortOrder::StatusPriorityDue:
        return status * 1'000'000'000 + priority * 100'000'000 + due;
    case ToDoSortOrder::StatusDuePriority:
        return status * 1'000'000'000 + due * 10 + priority;
    case ToDoSortOrder::StatusOnly:
        return status;
    case ToDoSortOrder::DateOnly:
        return due;
    case ToDoSortOrder::PriorityOnly:
        return priority;
    case ToDoSortOrder::TextOnly:
        break;
    }
    return 0;
}

// The first four UTF-16 units as one number, so that most texts compare
// without reaching their characters; a shorter text comes first as it would.
quint64 headOf(const QString& text)
{
    quint64 head = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        head = (head << 16) | (i < text.size() ? text.at(i).unicode() : 0);
    }
    return head;
}

} // namespace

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
    const bool byText = order == ToDoSortOrder::TextOnly;
    std::vector<Keyed> keyed;
    for (hdObject& group : groups) {
        const qsizetype count = group.dItems.size();
        if (count < 2) {
            continue;
        }
        // The group shares one due day: its part is read once.
        const quint64 due = dueDigits(group.dueKey).toULongLong();
        keyed.clear();
        keyed.reserve(count);
        for (qsizetype i = 0; i < count; ++i) {
            const dObject& entry = *group.dItems.at(i);
            if (byText) {
                QString folded = entry.toDoDisplayName.toCaseFolded();
                const quint64 head = headOf(folded);
                keyed.push_back({ head, std::move(folded), int(i) });
            } else {
                keyed.push_back({ numericKey(order, entry, due), QString(), int(i) });
            }
        }
        // Equal keys keep their order in either direction.
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
            const Keyed& first = ascending ? a : b;
            const Keyed& second = ascending ? b : a;
            if (first.number != second.number) {
                return first.number < second.number;
            }
            if (byText) {
                const int c = first.folded.compare(second.folded);
                if (c != 0) {
                    return c < 0;
                }
            }
            return a.position < b.position;
        });
        QList<dObjectPtr> sorted;
        sorted.reserve(count);
        for (const Keyed& one : keyed) {
            sorted.append(std::move(group.dItems[one.position]));
        }
        group.dItems = std::move(sorted);
    }
}

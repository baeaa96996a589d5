/*
 * Sorts the entries of a query by due day, status and priority and cuts the sorted run into one
 * group per day. The sort works on small Placed records, whose position leads back to the entry,
 * and the groups are then filled in a single pass. That pass relies on the sort, since it compares
 * each day only with the one before.
 */
#include "core/browser/ToDoViewGroups.h"

#include "core/app/DateWording.h"
#include "core/todos/ToDoDue.h"
#include "core/todos/ToDoPriority.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The largest value, so that to-dos without a due date sort behind every real day and form the
// last group.
constexpr qint64 s_noDay = std::numeric_limits<qint64>::max();

struct Placed
{
    qint64 day; // Julian day, s_noDay without a due date
    int order; // status and priority as the view's first order ranks them
    int position; // in the query's list
};

// What a note's entry handed to the view in place of a row stands for.
const ToDoEntry& toDoOf(const dObjectPtr& entry)
{
    static const ToDoEntry none;
    const ToDoEntry* row = entry->asToDoEntry();
    return row ? *row : none;
}

} // namespace

QString ToDoViewGroups::noDueDateLabel()
{
    return QCoreApplication::translate("ToDoViewGroups", "No Due Date");
}

QList<hdObject> ToDoViewGroups::build(const QList<dObjectPtr>& entries, const QDate& today)
{
    // Due texts repeat across to-dos: each distinct one is read once.
    QHash<IndexText, qint64> dayOfText;
    std::vector<Placed> placed;
    placed.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const ToDoEntry& entry = toDoOf(entries.at(i));
        auto found = dayOfText.constFind(entry.toDoDueDate);
        if (found == dayOfText.constEnd()) {
            const std::optional<QDate> day = ToDoDue::dayOf(entry.toDoDueDate);
            found = dayOfText.insert(entry.toDoDueDate, day ? day->toJulianDay() : s_noDay);
        }
        // With ranks 0 to 3 this part stays below 10, so on one day every open to-do precedes the
        // done ones: open with rank 0 gives 3, done with rank 3 gives 10.
        const int priority = 3 - ToDoPriority::rankOfText(entry.toDoPriority);
        placed.push_back({ *found, (entry.toDoStatus ? 10 : 0) + priority, i });
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.day != b.day) {
            return a.day < b.day;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        // std::sort does not keep equal elements in order; the position settles ties as the query
        // listed them.
        return a.position < b.position;
    });

    QList<hdObject> groups;
    qint64 groupDay = 0;
    for (const Placed& one : placed) {
        // The isEmpty test opens the first group, whatever day it has, so the starting value of
        // groupDay does not matter.
        if (groups.isEmpty() || one.day != groupDay) {
            groupDay = one.day;
            hdObject group;
            if (one.day == s_noDay) {
                group.index = noDueDateLabel();
                group.dueKey = ToDoDue::noDueKey();
            } else {
                const QDate day = QDate::fromJulianDay(one.day);
                group.index = FormatDateAsWords(day, today);
                group.dueKey = day.toString(QStringLiteral("yyyy-MM-dd"));
            }
            groups.append(group);
        }
        const dObjectPtr& entry = entries.at(one.position);
        groups.last().dItems.append(entry->asToDoEntry() ? std::static_pointer_cast<ToDoEntry>(entry)
                                                         : std::make_shared<ToDoEntry>(*entry, ToDoFields()));
    }
    return groups;
}

// Returns the index of the first group with this label, letter case ignored, or -1. Labels are
// worded relative to the day given to build, so one kept from an earlier day may no longer match.
int ToDoViewGroups::find(const QList<hdObject>& groups, const QString& label)
{
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).index.compare(label, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

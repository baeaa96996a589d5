#include "core/browser/ToDoDropTarget.h"

#include <QStringList>

#include <algorithm>

std::optional<QDate> ToDoDropTarget::dueDate(const QList<Row>& rows, int newPosition, bool toDoView)
{
    const auto first = std::find_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.selected; });
    if (!toDoView || first == rows.cend() || newPosition < 0) {
        return std::nullopt;
    }
    const int firstSelected = int(first - rows.cbegin());
    const int selCount = int(std::count_if(rows.cbegin(), rows.cend(), [](const Row& row) { return row.selected; }));
    const int last = int(rows.size()) - 1;
    // Upwards the rows land on the row at the new place; downwards on the row
    // that many rows further on, never past the end.
    const int target
        = newPosition < firstSelected ? std::min(newPosition, last) : std::min(newPosition + selCount, last);
    QString key = rows.at(target).dueKey;
    // Dropped on a group's heading: the end of the group above, when a to-do ends it.
    if (key.isEmpty() && !rows.at(target).isToDo && target > 0 && rows.at(target - 1).isToDo) {
        key = rows.at(target - 1).dueKey;
    }
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return dateOfKey(key);
}

int ToDoDropTarget::newPositionOf(const QList<Row>& rows, int insertionRow)
{
    const int end = std::clamp(insertionRow, 0, int(rows.size()));
    return end - int(std::count_if(rows.cbegin(), rows.cbegin() + end, [](const Row& row) { return row.selected; }));
}

std::optional<QDate> ToDoDropTarget::dateOfKey(const QString& key)
{
    const QStringList fields = key.split(QLatin1Char('-'));
    if (fields.size() != 3) {
        return std::nullopt;
    }
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    const QDate date(fields.at(0).toInt(&okYear), fields.at(1).toInt(&okMonth), fields.at(2).toInt(&okDay));
    if (!okYear || !okMonth || !okDay || !date.isValid()) {
        return std::nullopt;
    }
    return date;
}

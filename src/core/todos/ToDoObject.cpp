#include "core/todos/ToDoObject.h"

#include "core/app/DateParsing.h"

#include <QDateTime>

namespace {

// The day a due text names, or a null date for none or for a text that is no date.
QDate dueDay(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    const QDateTime moment = ConvertStringToDate(text);
    return moment.isValid() ? moment.date() : QDate();
}

QString priorityKey(const QString& priority)
{
    const QString lower = priority.toLower();
    // "0" is a priority read without text: none, as the calendar's "no priority".
    if (lower == QLatin1String("-") || lower == QLatin1String("0") || lower == QLatin1String("no priority")) {
        return QString();
    }
    return lower;
}

} // namespace

bool ToDoObject::isSame(const ToDoObject& other) const
{
    return dueDay(dueDate) == dueDay(other.dueDate) && iCalUID == other.iCalUID
        && priorityKey(priority) == priorityKey(other.priority) && status == other.status && todoText == other.todoText;
}

qint64 ToDoObject::secondsSince1904(const QDateTime& moment)
{
    const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime);
    return epoch.secsTo(moment);
}

/*
 * Builds the text and order of a to-do list before it is laid out on pages. assemble hands the
 * to-dos of each accepted note to entryOf, which makes the printed line, the group and one sort
 * key, with dateKeyOf and bulletsOf supplying the date and priority parts. prepareForPage then
 * sorts the finished list by that key and, under the due-date grouping, swaps the date keys for
 * words. It runs once per list, after assemble, because it reads the groups as date keys.
 */
#include "core/output/ToDoPrintAssembly.h"

#include "core/app/DateWording.h"

#include <QStringList>

#include <algorithm>

namespace {

// The leading digits of a field; 0 without any.
int leadingNumber(const QString& field)
{
    // Reading stops at the first character that is no digit, so "2024 10:15" gives 2024. A value
    // past 99999 takes no further digit, which keeps int from overflowing.
    int value = 0;
    for (const QChar c : field.trimmed()) {
        if (!c.isDigit() || value > 99999) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return value;
}

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// Gives an empty string for "-" and for any unlisted word. entryOf also ranks by the number of
// bullets, so changing the count changes the sort order.
QString ToDoPrintAssembly::bulletsOf(const QString& priority)
{
    const QString p = priority.toLower();
    if (p == QLatin1String("high")) {
        return QStringLiteral("\u2022\u2022\u2022");
    }
    if (p == QLatin1String("medium")) {
        return QStringLiteral("\u2022\u2022");
    }
    if (p == QLatin1String("low")) {
        return QStringLiteral("\u2022");
    }
    return QString();
}

QString ToDoPrintAssembly::dateKeyOf(const QString& dateText)
{
    if (dateText.isEmpty()) {
        return QString::fromLatin1(NoDateKey);
    }
    // A missing field reads as 0 and makes the date invalid: "3/7" has no year and gets NoDateKey.
    const QStringList fields = dateText.split(QLatin1Char('/'));
    const QDate date(leadingNumber(fields.value(2)), leadingNumber(fields.value(0)), leadingNumber(fields.value(1)));
    if (!date.isValid() || date.year() < 1) {
        return QString::fromLatin1(NoDateKey);
    }
    // The padding lets plain text comparison follow the calendar: "3/7/2024" becomes 2024-03-07,
    // ahead of 2024-11-02.
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

ToDoPrintEntry ToDoPrintAssembly::entryOf(const NoteItem& note, const ToDoObject& toDo, PrintSettings::GroupBy grouping)
{
    const QString text = oneLine(toDo.todoText);
    // A done to-do is dated by its completion only, an open one by its due date only.
    QString dateText;
    if (toDo.status && !toDo.completedDate.isEmpty()) {
        dateText = toDo.completedDate;
    } else if (!toDo.status && !toDo.dueDate.isEmpty()) {
        dateText = toDo.dueDate;
    }
    // A done to-do without a completion date gets NoDateKey here, even when it has a due date.
    const QString dateKey = dateKeyOf(dateText);
    const QString bullets = bulletsOf(toDo.priority);
    const bool hasPriority = !toDo.priority.isEmpty() && toDo.priority != QLatin1String("-");
    // Without a priority the note key ranks like High; the date key ranks it last.
    const int noteRank = hasPriority ? 3 - int(bullets.size()) : 0;
    // High gives 0, medium 1, low 2 and no bullets 3.
    const int dateRank = 3 - int(bullets.size());
    if (hasPriority) {
        dateText = dateText.isEmpty() ? bullets : dateText + QLatin1Char(' ') + bullets;
    }
    const QString bracket = dateText.isEmpty() ? QString() : QLatin1Char('[') + dateText + QStringLiteral("] ");
    // FALSE sorts before TRUE, so open to-dos come ahead of done ones within a note or a date.
    const QString doneWord = toDo.status ? QStringLiteral("TRUE") : QStringLiteral("FALSE");

    ToDoPrintEntry entry;
    entry.done = toDo.status;
    if (grouping == PrintSettings::ByNote) {
        entry.group = note.Category;
        entry.subGroup = note.Title;
        entry.line = bracket + text;
        entry.sortKey
            = note.Category + note.Title + doneWord + dateKey + QLatin1Char(' ') + QString::number(noteRank) + text;
    } else {
        // The heading shows the date here, so the line names the note instead: "[••• Work/Plan] -
        // Call", where the note grouping prints "[3/7/2024 •••] Call".
        entry.group = dateKey;
        const QString place = note.Category + QLatin1Char('/') + note.Title;
        entry.line = QLatin1Char('[') + (bullets.isEmpty() ? place : bullets + QLatin1Char(' ') + place)
            + QStringLiteral("] - ") + text;
        entry.sortKey = dateKey + doneWord + QString::number(dateRank) + note.Category + note.Title + text;
    }
    return entry;
}

QList<ToDoPrintEntry>
ToDoPrintAssembly::assemble(const QList<NoteItem>& notes, int stripStatus, PrintSettings::GroupBy grouping)
{
    QList<ToDoPrintEntry> entries;
    for (const NoteItem& note : notes) {
        if (note.ToDos.isEmpty() || (stripStatus != 3 && note.Status != stripStatus)) {
            continue;
        }
        for (const ToDoObject& toDo : note.ToDos) {
            entries.append(entryOf(note, toDo, grouping));
        }
    }
    return entries;
}

void ToDoPrintAssembly::prepareForPage(QList<ToDoPrintEntry>& entries,
                                       PrintSettings::GroupBy grouping,
                                       const QDate& today)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ToDoPrintEntry& a, const ToDoPrintEntry& b) {
        return a.sortKey.compare(b.sortKey, Qt::CaseInsensitive) < 0;
    });
    if (grouping != PrintSettings::ByDueDate) {
        return;
    }
    for (ToDoPrintEntry& entry : entries) {
        // Tested first because NoDateKey is itself a valid date and would otherwise be worded as
        // one.
        if (entry.group == QLatin1String(NoDateKey)) {
            entry.group = QStringLiteral("No Due Date");
        } else {
            entry.group = FormatDateAsWords(QDate::fromString(entry.group, QStringLiteral("yyyy-MM-dd")), today);
        }
    }
}

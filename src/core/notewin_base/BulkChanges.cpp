/*
 * Most functions here build a closure that alters one note record in memory; saving is left to
 * whoever runs it. Words are resolved and arguments captured by value when the closure is built,
 * so it does not depend on the caller's variables later. The to-do changes hold no positions: they
 * look up the rows by text and due day in each note they are given. A word that is not known is no
 * error, it just leaves the field it would have set.
 */
#include "core/notewin_base/BulkChanges.h"

#include "core/todos/ToDoDue.h"

#include <QStringList>

namespace BulkChanges {

int statusOfWord(const QString& word)
{
    // A word's place in this list is the status number stored in the note, so reordering the list
    // would change the meaning of saved values.
    static const QStringList words { QStringLiteral("Open"), QStringLiteral("Closed"), QStringLiteral("Other") };
    for (int status = 0; status < words.size(); ++status) {
        if (word.compare(words.at(status), Qt::CaseInsensitive) == 0) {
            return status;
        }
    }
    return -1;
}

BulkNoteChange::Change setStatus(const QString& word)
{
    return [status = statusOfWord(word)](NoteItem& note) {
        if (status >= 0) {
            note.Status = status;
        }
        // Outside the test on purpose of the rule: the flag is cleared even when the word is
        // unknown and the status stays.
        note.Flag = false;
    };
}

BulkNoteChange::Change setFlag(bool flag)
{
    return [flag](NoteItem& note) { note.Flag = flag; };
}

BulkNoteChange::Change rename(const QString& newCategory, const QString& newTitle, bool allTitles)
{
    return [newCategory, newTitle, allTitles](NoteItem& note) {
        note.Category = newCategory;
        if (!allTitles) {
            note.Title = newTitle;
        }
    };
}

bool isKeyword(const QString& noteKeyword, const QString& removed)
{
    // An empty keyword to remove matches nothing; otherwise it would count as equal to the keyword
    // of every note that has none.
    return !removed.isEmpty() && noteKeyword.compare(removed, Qt::CaseInsensitive) == 0;
}

BulkNoteChange::Change removeKeyword(const QString& keyword)
{
    return [keyword](NoteItem& note) {
        if (isKeyword(note.Keyword, keyword)) {
            note.Keyword.clear();
        }
    };
}

namespace {

    // An empty key and the no-due key mean the same, so they are made one before findToDo compares
    // keys as text.
    QString normalKey(const QString& key)
    {
        return key.isEmpty() ? ToDoDue::noDueKey() : key;
    }

} // namespace

QList<int> toDosOf(const NoteItem& note, const QList<ToDoRow>& rows)
{
    QList<int> found;
    for (const ToDoRow& row : rows) {
        const int position = findToDo(note, row);
        // Two rows with the same text and due day lead to the same position, which is kept once.
        if (position >= 0 && !found.contains(position)) {
            found.append(position);
        }
    }
    return found;
}

int findToDo(const NoteItem& note, const ToDoRow& row)
{
    const QString key = normalKey(row.dueKey);
    for (int i = 0; i < note.ToDos.size(); ++i) {
        const ToDoObject& toDo = note.ToDos.at(i);
        if (toDo.todoText == row.text && ToDoDue::keyOf(toDo.dueDate) == key) {
            return i;
        }
    }
    return -1;
}

QString priorityWord(const QString& word)
{
    static const QStringList words {
        QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")
    };
    for (const QString& known : words) {
        if (word.compare(known, Qt::CaseInsensitive) == 0) {
            // Returns the list's spelling, not the caller's, so "high" is stored as "High".
            return known;
        }
    }
    return QString();
}

BulkNoteChange::Change setToDoPriority(const QList<ToDoRow>& rows, const QString& word)
{
    return [rows, word = priorityWord(word)](NoteItem& note) {
        if (word.isEmpty()) {
            return;
        }
        for (const int position : toDosOf(note, rows)) {
            note.ToDos[position].priority = word;
        }
    };
}

BulkNoteChange::Change setToDoDue(const QList<ToDoRow>& rows, const std::optional<QDate>& day)
{
    // The order matters: the optional is read only after it is known to hold a day. All three
    // forms of "no date" end as an empty due text.
    const bool clears = !day || !day->isValid() || *day == QDate(9999, 1, 1);
    const QString due = clears ? QString() : ToDoDue::textOf(*day);
    return [rows, due](NoteItem& note) {
        // The range is evaluated once before the first write, so every lookup sees the due days as
        // they were.
        for (const int position : toDosOf(note, rows)) {
            note.ToDos[position].dueDate = due;
        }
    };
}

} // namespace BulkChanges

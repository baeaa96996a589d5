#include "core/notewin_base/DirtyComparison.h"

#include "core/model/NoteItem.h"
#include "core/notewin_base/ShownNoteState.h"

namespace DirtyComparison {

namespace {

    QString cell(const QStringList& row, int column)
    {
        return column < row.size() ? row.at(column) : QString();
    }

    QString doneText(bool done)
    {
        return done ? QStringLiteral("true") : QStringLiteral("false");
    }

    bool fieldsDiffer(const Fields& window, const NoteItem& note)
    {
        return window.category != note.Category || window.title != note.Title || window.noteText != note.Note
            || window.keyword != note.Keyword || window.status != note.Status
            || window.attachmentCount != note.AttachmentPaths.size() || window.encrypted != note.Encryption;
    }

} // namespace

QString toDoTextOfRows(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        const QString cells = cell(row, 2) + cell(row, 5) + cell(row, 6);
        if (!cells.isEmpty()) {
            text += cell(row, 3) + cells;
        }
    }
    return text;
}

QString toDoTextOfNote(const NoteItem& note)
{
    QString text;
    for (const ToDoObject& toDo : note.ToDos) {
        if (!toDo.todoText.isEmpty()) {
            text += doneText(toDo.status) + toDo.todoText;
        }
    }
    return text;
}

int decide(int mode,
           Fields window,
           const NoteItem* current,
           const QStringList& modFieldNames,
           const QString& fieldName,
           const QString& fieldValue)
{
    if (mode == MarkDirty || mode == Clear) {
        return mode;
    }
    if (mode != Check) {
        return -1;
    }
    if (!fieldValue.isEmpty()) {
        if (fieldName.compare(QLatin1String("theCategory"), Qt::CaseInsensitive) == 0) {
            window.category = fieldValue;
        } else if (fieldName.compare(QLatin1String("theTitle"), Qt::CaseInsensitive) == 0) {
            window.title = fieldValue;
        }
    }
    if (!current) {
        // A new note is worth saving once it can be filed.
        return !window.category.isEmpty() && !window.title.isEmpty() ? MarkDirty : Clear;
    }
    // A saved note's category or title may be empty (an old file, an edit in
    // progress); its other edits are still edits.
    const bool toDoChange = window.toDoText.compare(toDoTextOfNote(*current), Qt::CaseInsensitive) != 0
        && modFieldNames.contains(fieldName);
    const bool dirty = fieldsDiffer(window, *current) || window.flagged != current->Flag || toDoChange;
    return dirty ? MarkDirty : Clear;
}

void apply(int decidedMode, ShownNoteState& state)
{
    if (decidedMode == MarkDirty) {
        state.isNoteDirty = true;
    } else if (decidedMode == Clear) {
        state.isNoteDirty = false;
        state.KeyDownByUser = false;
        state.ModFieldNames.clear();
    }
}

} // namespace DirtyComparison

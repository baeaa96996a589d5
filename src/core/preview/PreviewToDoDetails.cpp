/*
 * Makes the details text from single cells of a to-do row and finds rows by their text. lines()
 * takes its status line from status(), and firstSelection() takes the first index that
 * rowsWithText() returns. Nothing is stored between calls.
 */
#include "core/preview/PreviewToDoDetails.h"

#include "core/notewin_base/ToDoListCell.h"

namespace {

} // namespace

QString PreviewToDoDetails::status(const QStringList& row)
{
    if (!ToDoListCell::isDone(row)) {
        return tr("Open");
    }
    const QString completed = ToDoListCell::cell(row, ToDoListCell::Completed);
    // A done row may lack a completion date; the plain form keeps the text from ending in a bare
    // "on".
    return completed.isEmpty() ? tr("Completed") : tr("Completed on %1").arg(completed);
}

QStringList PreviewToDoDetails::lines(const QStringList& row)
{
    return {
        ToDoListCell::cell(row, ToDoListCell::Text),
        tr("Status: %1").arg(status(row)),
        tr("Priority: %1").arg(ToDoListCell::cell(row, ToDoListCell::Priority)),
        tr("Due Date: %1").arg(ToDoListCell::cell(row, ToDoListCell::DueDate)),
    };
}

int PreviewToDoDetails::firstSelection(const QList<QStringList>& rows, const std::optional<QString>& toDoViewText)
{
    if (rows.isEmpty()) {
        return -1;
    }
    // No value differs from an empty text: an empty one is still looked up and can match a row
    // without text.
    if (!toDoViewText) {
        return 0;
    }
    const QList<int> matching = rowsWithText(rows, *toDoViewText);
    return matching.isEmpty() ? -1 : matching.first();
}

QList<int> PreviewToDoDetails::rowsWithText(const QList<QStringList>& rows, const QString& text)
{
    QList<int> matching;
    for (int i = 0; i < rows.size(); ++i) {
        if (ToDoListCell::cell(rows.at(i), ToDoListCell::Text) == text) {
            matching.append(i);
        }
    }
    return matching;
}

#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the preview's to-do section makes of its rows (ToDoListCell cells):
// the details of the selected to-do, the rows a filled or refilled list
// selects, and the DefaultToDoShow texts behind "Show Open Only".
class PreviewToDoDetails
{
    Q_DECLARE_TR_FUNCTIONS(PreviewToDoDetails)

public:
    // "Open"; a done to-do "Completed", or "Completed on " and its completion date.
    static QString status(const QStringList& row);
    // The details text's four lines: the to-do's text (shown bold), then
    // "Status: ", "Priority: " (the bullets) and "Due Date: " (empty without one).
    static QStringList lines(const QStringList& row);

    // The row a freshly filled list selects; -1 for none. toDoViewText: the
    // to-do selected in the details table's to-do view, when that view is on
    // and a row is selected there; its to-do is the first row of exactly that
    // text (letter case included), and no such row selects nothing. Without
    // it, row 0.
    static int firstSelection(const QList<QStringList>& rows, const std::optional<QString>& toDoViewText);
    // Every row whose text is exactly text, letter case included.
    static QList<int> rowsWithText(const QList<QStringList>& rows, const QString& text);
};

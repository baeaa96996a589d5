#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Where to-dos dragged to a new place in the details table's to-do view
// land: the due date of the group they are dropped into. Rows are the
// table's, top to bottom; group rows have no check box and no key.
class ToDoDropTarget
{
public:
    struct Row
    {
        QString dueKey; // "2026-03-09", "9999-01-01" for no due date; empty in a group row
        bool isToDo = false; // the row has its check box
        bool selected = false;
    };

    // The due date the selected to-dos take when dropped at newPosition;
    // none when nothing changes (not the to-do view, no selection, or no
    // key to be found).
    static std::optional<QDate> dueDate(const QList<Row>& rows, int newPosition, bool toDoView);

    // The new place, as dueDate takes it, of the selected rows dropped in
    // front of the row at insertionRow (the row count: at the end): where the
    // first of them stands once they have left their own places.
    static int newPositionOf(const QList<Row>& rows, int insertionRow);

    // "2026-03-09" read field by field; none for a key that is not a date.
    static std::optional<QDate> dateOfKey(const QString& key);
};

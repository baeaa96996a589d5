#pragma once

#include "core/notewin_base/ToDoRow.h"
#include "core/todos/ToDoSortOrder.h"
#include "gui/browser/StringRowModel.h"

// The rows of a to-do list, the preview's and the note window's pane alike:
// ToDoListCell cells, one row per shown to-do. Column 1 is the done box,
// following cell 3; the other cells show as text, and the views hide the
// columns they do not lay out. A tick by the user changes the row and says
// so: the listener saves it, or turns the box back with setDone.
class ToDoListModel : public StringRowModel
{
    Q_OBJECT

public:
    explicit ToDoListModel(QObject* parent = nullptr);

    QString cell(int row, int column) const;
    // The to-do a row shows; its note's path is empty where the list shows
    // one note's to-dos.
    ToDoRow toDoRow(int row) const;

    void setCell(int row, int column, const QString& text);
    // The done state set by code: no doneToggled.
    void setDone(int row, bool done);

    // The to-do text (column 2) edited in place by the user; off unless set.
    void setTextEditable(bool editable) { m_textEditable = editable; }
    // Rows the user drags to a new place in the list; off unless set.
    void setRowsDraggable(bool draggable) { m_rowsDraggable = draggable; }
    // Puts the rows in the given order (entry i is the row for place i),
    // moving each, so that the selection and the current row follow.
    void reorderRows(const QList<int>& order);

    // Writes each row's key into cell 9 and orders the rows by it; the
    // selection and the current row follow their to-dos.
    void sortRows(ToDoSortOrder order);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    // The user's click in a done box; the row already shows the new state.
    void doneToggled(int row, bool done);
    // The user's in-place edit of a to-do's text has ended with a new text.
    void textEdited(int row);

private:
    bool changeDone(int row, bool done);

    bool m_textEditable = false;
    bool m_rowsDraggable = false;
};

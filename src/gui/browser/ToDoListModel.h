#pragma once

#include "core/todos/ToDoSortOrder.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The rows of a to-do list, the preview's and the note window's pane alike:
// ToDoListCell cells, one row per shown to-do. Column 1 is the done box,
// following cell 3; the other cells show as text, and the views hide the
// columns they do not lay out. A tick by the user changes the row and says
// so: the listener saves it, or turns the box back with setDone.
class ToDoListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ToDoListModel(QObject* parent = nullptr);

    void setRows(const QList<QStringList>& rows);
    const QList<QStringList>& rows() const { return m_rows; }
    // Empty outside the rows; every row has all its cells.
    QStringList rowCells(int row) const;
    QString cell(int row, int column) const;

    void setCell(int row, int column, const QString& text);
    // The done state set by code: no doneToggled.
    void setDone(int row, bool done);
    void appendRow(const QStringList& row);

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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent,
                  int sourceRow,
                  int count,
                  const QModelIndex& destinationParent,
                  int destinationChild) override;

Q_SIGNALS:
    // The user's click in a done box; the row already shows the new state.
    void doneToggled(int row, bool done);
    // The user's in-place edit of a to-do's text has ended with a new text.
    void textEdited(int row);

private:
    bool changeDone(int row, bool done);

    QList<QStringList> m_rows;
    bool m_textEditable = false;
    bool m_rowsDraggable = false;
};

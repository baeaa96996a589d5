#pragma once

#include "core/browser/hdObject.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/todos/ToDoSortOrder.h"

#include "gui/browser/DetailsRows.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

// The details table's to-do view: one folder row per due-date group and,
// under each expanded group, one row per to-do. The rows are flat, as the
// table's other view is, so that row numbers and cells (a folder row's path
// cell is empty) read alike in both. Expanding inserts a group's rows,
// collapsing removes them; the cells are worked out from the entries, which
// the model only reads.
class ToDoViewModel : public QAbstractItemModel, public DetailsRows
{
    Q_OBJECT

public:
    explicit ToDoViewModel(QObject* parent = nullptr);

    // A to-do's text as its cell's tool tip (DefaultShowCellHelpTag).
    void setShowHelpTags(bool show) { m_helpTags = show; }

    // Replaces every row: the groups in their order, each expanded unless its
    // label is among collapsed (letter case ignored), its to-dos in order,
    // which is the "Status/Due Date/Priority" order the groups come in.
    void fill(const QList<hdObject>& groups, const QStringList& collapsed);
    // Orders each group's to-dos by order, the groups staying in date order.
    void sortToDos(ToDoSortOrder order);
    ToDoSortOrder sortOrder() const { return m_order; }

    bool isGroupRow(int row) const;
    bool isExpanded(int row) const;
    // The label of the group the row is or lies under; empty outside the rows.
    QString groupLabel(int row) const;
    // A folder row's to-dos shown or taken away; other rows change nothing.
    void expand(int row);
    void collapse(int row);
    void setAllExpanded(bool expanded);

    // The to-do entry of a to-do row; null for a folder row.
    int rowTotal() const override { return rowCount(); }
    dObjectPtr entryAt(int row) const override { return toDoEntryAt(row); }
    ToDoEntryPtr toDoEntryAt(int row) const;
    QString cellText(int row, int column) const override;
    // The row of a group's folder row by label, letter case ignored; -1 when none.
    int rowOfGroup(const QString& label) const;
    // The to-do rows shown: every row but the groups' folder rows.
    int toDoRowCount() const { return int(m_rows.size() - m_groups.size()); }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A click on a to-do's box asks for the tick through toDoTicked; the box
    // shows the to-do's stored state until setToDoDone says it was saved.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // To-do rows drag within the table only, to another due-date group; the
    // drop is told through toDosDropped and moves nothing itself: the rows
    // take their new place when the saved notes fill the view again.
    static constexpr const char* DragMimeType = "application/x-quillmar-todo-rows";
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool
    dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;

    // The to-do of a to-do row as the view shows it: its due text is the
    // row's due key.
    ToDoRow toDoRow(int row) const;
    // The shown row of a note's to-do by its place among the note's to-dos,
    // the stored paths compared with letter case ignored; -1 when none.
    int rowOfToDo(const QString& notePath, int position) const;
    // A to-do row after its tick was saved: its box and its calendar link.
    void setToDoDone(int row, bool done, const QString& link);
    // Takes a to-do row away, and its group's folder row with it when the
    // group is left without to-dos.
    void removeToDoRow(int row);
    // The note's to-dos at these places (as the note held them) left it:
    // their shown rows go, and the note's other rows take their new places.
    void removeToDos(const QString& notePath, const QList<int>& positions);

Q_SIGNALS:
    // The user ticked (done) or unticked a to-do's box; row is its to-do,
    // the new state in it, and its note.
    void toDoTicked(const ToDoRow& row, bool done);
    // Dragged to-do rows were dropped in front of the row at insertionRow
    // (the row count: after the last row).
    void toDosDropped(int insertionRow);
    // A group's rows were shown or taken away, by the user or by a command.
    void groupExpanded(const QString& label);
    void groupCollapsed(const QString& label);

private:
    struct Row
    {
        int group = 0;
        int item = -1; // -1: the group's folder row
    };

    void layOut();
    int firstRowOf(int group) const;
    // The row of a to-do of an expanded group.
    int rowOfEntry(int group, const ToDoEntryPtr& entry) const;

    QList<hdObject> m_groups;
    QList<bool> m_expanded; // per group
    QList<Row> m_rows;
    ToDoSortOrder m_order = ToDoSortOrder::StatusDuePriority;
    QStringList m_headings;
    bool m_helpTags = true;
};

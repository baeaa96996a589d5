#pragma once

#include "core/notewin_base/ToDoListFiller.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/todos/ToDoSortOrder.h"

#include <QObject>
#include <QStringList>

#include <optional>

class App;
class ControlEventFilter;
class MainWindow;
class NoteItem;
class PreviewPane;
class PreviewToDoDelegate;
class QEvent;
class QPoint;
class QTreeView;
class ToDoListModel;
struct MainWindowControls;

// The preview's To-Dos section: the shown note's to-dos in ToDoListBox, its
// sort pop-up, the "Show Open Only" box and the details text of the selected
// to-do. The pane lays the section out and sets its label.
class PreviewToDoList : public QObject
{
    Q_OBJECT

public:
    PreviewToDoList(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events);
    ~PreviewToDoList() override;

    // The section's share of the window's opening: the box as DefaultToDoShow
    // says (set by code, so nothing is stored), the first sort order.
    void Open();
    // Fills the section for the note the preview now shows, its protected
    // fields opened: the to-dos DefaultToDoShow lets through, in the first
    // sort order with the pop-up back on it (the chosen order when the same
    // note is shown again), and one row selected with its details.
    void PopulateToDoListBoxForMainWindow(NoteItem& note, bool sameNoteAgain = false);
    // No note: no rows and no details.
    void clear();

    // The rows; a receiver of toDoTicked that refuses a tick turns the box
    // back through setDone.
    ToDoListModel* rows() const { return m_rows; }
    // The list the rows show in (ToDoListBox).
    QTreeView* listBox() const;
    // Whether the note can take its calendar's newer copies at once, as a
    // saved change: refused as a tick is, while the index loads or waits for
    // a rebuild, or while a note window holds the note (that window takes
    // them). Only then does the list show them.
    bool mayTakeCalendarChanges(const NoteItem& note) const;

Q_SIGNALS:
    // The user ticked or cleared a to-do's box; row is its to-do, the new
    // state already in it. The receiver saves the note and shows it again,
    // or turns the box back. With no receiver the box is turned back at
    // once, since nothing would save the tick.
    void toDoTicked(const ToDoRow& row, bool done);
    // A right-click on the list with rows selected: its contextual menu is wanted.
    void contextMenuRequested();
    // The rows show the calendar's newer copy of a linked to-do of the note
    // at storedPath, which its file does not hold yet: the receiver has the
    // note take it (a saved change), so that every view shows the same.
    void calendarChangesShown(const QString& storedPath);

private:
    void SortPopup_Change();
    void ToDoView_Action(bool openOnly);
    void ToDoListBox_Change();
    void ToDoListBox_DoubleClick();
    bool ToDoListBox_MouseDown(QEvent* event, const QPoint& at);
    void doneToggled(int row, bool done);

    // The note's rows under filter. Its linked to-dos show their calendar's
    // newer copies only where the note can take them in at once; otherwise
    // they show as the note holds them until the next send takes them.
    ToDoListFiller::Fill fillRows(NoteItem& note, ToDoListFilter filter);
    void setUpList();
    void setUpSortPopup();
    void setRows(const QList<QStringList>& rows);
    // The pop-up back on its first order, and the rows sorted by it.
    void resetSortOrder();
    ToDoSortOrder sortOrder() const;
    void selectRows(const QList<int>& rows);
    void showDetailsOfSelection();
    void clearDetails();
    // The to-do selected in the details table's to-do view, while it is on.
    std::optional<QString> toDoViewSelection() const;
    void paintEmptyRows();

    PreviewPane& m_pane;
    MainWindow& m_window;
    App& m_app;
    const MainWindowControls& m_controls;
    ToDoListModel* m_rows = nullptr; // a child of the list
    PreviewToDoDelegate* m_delegate = nullptr; // a child of the list
};

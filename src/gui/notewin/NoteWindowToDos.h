#pragma once

#include "gui/menus/MenuCommandTarget.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QStringList>

class DateEditField;
class NoteItem;
class NoteWindow;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMouseEvent;
class QPoint;
class QTextEdit;
class QToolButton;
class QTreeView;
class ToDoListModel;
class ToDoOpenOnlyProxy;
class ToDoPopUps;
class ToDoRowDelegate;
enum class ToDoSortOrder : int;

// A note window's to-do pane: the note's to-dos as rows of a ToDoListModel
// (the working copy until the note is saved), the list showing them through
// the "Show Open Only" filter, the selected to-do's details, adding,
// selecting, removing, sorting, and the pane's place at the window's right
// edge (NoteWindowToDoPlaces.cpp). Code-made changes run with the
// controls' signals blocked; the handlers answer the user's own signals only.
class NoteWindowToDos : public QObject, public MenuCommandTarget
{
    Q_OBJECT

public:
    explicit NoteWindowToDos(NoteWindow& window);
    ~NoteWindowToDos() override;

    // Shown exactly while the separator is.
    bool isShown() const;
    // Widens the window by the pane and shows it, or hides it and narrows
    // the window again.
    void ToggleToDo();
    // -1 hides the pane's controls, 0 places them all, 1 moves the split
    // (knobTop in content coordinates; 0 for the kept share), 2 disables and
    // empties the details (no to-do selected), 3 enables them.
    void ArrangeToDoItems(int mode, int knobTop);

    // The rows of the note as shown: every to-do, the filter's hidden ones
    // included. A to-do the calendar changed replaces the note's record;
    // true then, for the note to be saved with it.
    bool fill(NoteItem& note);
    // No rows and no details (the notes locked).
    void clear();
    // Every row, hidden ones included, in the list's order.
    QList<QStringList> rows() const;
    ToDoListModel* model() const { return m_model; }
    // The selected to-do's text field, ToDoString.
    QTextEdit* textField() const { return m_text; }
    ToDoOpenOnlyProxy* shownRows() const { return m_proxy; }
    // The priority and calendar menus, shared in shape with the quick to-do window.
    ToDoPopUps& popUps() const { return *m_popUps; }

    // A new row (an empty lone row is used again); selected with the focus
    // in the to-do text when select is set. Returns its model row.
    int AddNewToDo(const QString& text, bool select);
    // The note text's "Create To-Do Item": a new row with the text, the list
    // focused, the row selected afresh so that the details show it, and the
    // caret at the end of the to-do text, where the user's typing goes on.
    void AddToDoForEditing(const QString& text);
    // Removes the selected rows; linked ones leave their uids to delete
    // after the next save.
    void RemoveToDo();
    // The selected rows dropped at pos in the list's viewport: they go
    // between the rows there, in their order, and the note is changed.
    void moveSelectedRowsTo(const QPoint& pos);
    // Selects the last row whose text is exactly text; "NEW2DO" adds one.
    void SelectToDoByString(const QString& text);
    // Re-sorts the rows by the order the pop-up shows.
    void SortToDos();
    // The toolbar's To-Do picture: -1 none, 1 to-dos, 0 from the rows.
    void Set2DoImage(int state);
    // Drops the rows without text (before a save or a filter change).
    void RemoveBlankToDos();
    // Writes the rows into the window's note (CurrentNoteItem), if any.
    void UpdateParent();
    // The selected row's details shown again, after its cells changed underneath.
    void showCurrentDetails();

    // Uids of removed linked to-dos, waiting for a save.
    QStringList& deletionQueue() { return m_toDelete; }
    ToDoSortOrder sortOrder() const;

    // File > New To-Do.
    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void hide();
    void selectionChanged();
    void showDetails(int row);
    // The calendar row shows the name, or while the note is encrypted that
    // nothing is sent, and why.
    void showCalendar(const QString& name);
    // Empty unless the note is encrypted.
    QString withheldReason() const;
    void textEdited();
    void textEditedInPlace(int row);
    void statusClicked(bool done);
    void doneToggled(int row, bool done);
    void filterClicked(bool openOnly);
    void report(int row);
    // The first selected row (the upper one), as a model row; -1 for none.
    int currentRow() const;
    void selectOnly(int row);
    QList<int> selectedRows() const;
    QStringList calendarNames();
    // Dragged text over the list; true when the event was taken.
    bool dropEvent(QEvent* event);
    // The due date (NoteWindowToDosDueDate.cpp): typed into the field or
    // picked on the calendar sheet that the arrow beside it opens.
    bool dueArrowEvent(QEvent* event);
    // The small drop-down arrow beside a detail label.
    static void paintArrow(QWidget* arrow);
    void dueDateTyped(const QString& text, const QDate& date);
    void dueDateKeyDown();
    void openDueDateCalendar();
    void dueDatePicked(const QDate& day);
    void writeDueDate(int row, const QString& text);
    // typed: the list is re-sorted once the typing pauses, not under each key.
    void recordDueDateEdit(bool typed);
    // The note changed by a to-do edit the window's comparison may not see.
    void markEdited();
    // Presses in the list's cells (NoteWindowToDoClicks.cpp): true when the
    // press was taken; the priority and due-date cells of a selected list act.
    bool listPress(QMouseEvent* press);
    void choosePriorityInList(int row, const QPoint& globalPos);
    void openRowCalendar(int row);
    // A press's edit: an empty text named, the row sent as changed, the note
    // changed, and the list sorted once the presses pause.
    void recordPress(int row);
    void textTypedInPlace(const QString& text);
    void escapeInPlace();
    // The priority and calendar labels and their arrows
    // (NoteWindowToDoMenus.cpp): a press opens the menu at the label.
    bool detailMenuPress(QObject* watched, QEvent* event);
    void choosePriority();
    void chooseCalendar();
    void reportDetailEdit(int row);

    NoteWindow& m_window;
    ToDoListModel* m_model = nullptr;
    ToDoOpenOnlyProxy* m_proxy = nullptr;
    QTreeView* m_list = nullptr;
    QComboBox* m_sort = nullptr;
    QCheckBox* m_openOnly = nullptr;
    QComboBox* m_filterPopup = nullptr;
    QToolButton* m_add = nullptr;
    QToolButton* m_remove = nullptr;
    QTextEdit* m_text = nullptr;
    QCheckBox* m_status = nullptr;
    QLabel* m_priority = nullptr;
    DateEditField* m_due = nullptr;
    QString m_calendarName; // the selected row's calendar, also while the row shows "Not sent"
    QWidget* m_dueArrow = nullptr;
    QLabel* m_calendar = nullptr;
    QWidget* m_priorityArrow = nullptr;
    QWidget* m_calendarArrow = nullptr;
    ToDoPopUps* m_popUps = nullptr;
    ToDoRowDelegate* m_delegate = nullptr;
    QFrame* m_sepBar = nullptr;
    QWidget* m_knob = nullptr;

    double m_share = 0; // KnobCanvasThumbPercent
    bool m_dragging = false; // MouseDownInKnobForToDo
    int m_icon = 0;
    QStringList m_toDelete;
    QStringList m_names; // the calendars, read once per window
    bool m_namesRead = false;
    int m_sortTextSize = 0; // the sort pop-up's text size as laid out, in pixels
    bool m_textTypedInRow = false; // the selected row's text was typed since it was selected
};

#pragma once

#include "core/browser/DetailsMenuContent.h"
#include "core/browser/ToDoDropTarget.h"
#include "core/notebook/NoteEdit.h"
#include "core/notewin_base/BulkChanges.h"
#include "core/notewin_base/ToDoRow.h"
#include "gui/mainwin/MainWindowQuickToDo.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class App;
class MainWindow;
class PreviewPane;
class QAction;
class QMenu;
class QPoint;

// The to-do commands of the main window's two to-do lists (the details
// table's to-do view and the preview's to-do list): priority, due date, the
// quick to-do window, and the preview list's contextual menu. A priority or
// due-date change reads each affected note from its file, changes the
// selected to-dos and saves the note once, through the bulk job runner;
// nothing changes while any affected note is open in a note window.
class MainWindowRowCommands : public QObject
{
    Q_OBJECT

public:
    using List = MainWindowQuickToDo::List;
    using Command = DetailsMenuContent::Command;

    MainWindowRowCommands(MainWindow& window, App& app, PreviewPane& preview);
    ~MainWindowRowCommands() override;

    // The row commands no menu-bar item carries (Edit To-Do..., the
    // priorities, Due Date...), and from the preview's list all of its menu.
    bool answers(Command command, List list) const;
    bool run(Command command, List list);

    // The selected to-dos of the list get the priority word ("None", "Low",
    // "Medium", "High"); true when the change started.
    bool setPriority(List list, const QString& word);
    // Asks for a due date at the first selected to-do's date, centred on the
    // pointer; Done sets it on that to-do and every one after it, Cancel
    // leaves that to-do alone and asks again for the next.
    bool askDueDate(List list);
    // Sets the selected to-dos' due date; none or 9999-01-01 clears it.
    bool setDueDate(List list, const std::optional<QDate>& day);
    // To-do rows of the details table's to-do view dropped at newPosition
    // take the due date of the group they land in.
    bool dropOnToDoView(int newPosition);
    // The table's drop of dragged to-do rows in front of the row at insertionRow.
    bool DetailsTable_DragReorderRows(int insertionRow);

    // The right-click on the preview's to-do list; true when a menu was shown.
    bool ToDoListBox_ContextMenu();
    DetailsMenuContent::Click previewClick() const;
    // What any row menu of the window reads besides its own list's rows.
    static DetailsMenuContent::Click windowClick(MainWindow& window, const App& app, DetailsMenuContent::List list);
    // Shows a menu and answers the chosen action; unset, QMenu::exec.
    std::function<QAction*(QMenu& menu, const QPoint& globalAt)> menuExec;

    static QString openNoteMessage(const QString& title);
    static QString openNoteExplanation();

private:
    struct TakenRow
    {
        QString path;
        BulkChanges::ToDoRow row;
    };
    // The selected to-do rows of a list, by note.
    struct Taken
    {
        QStringList paths; // stored paths, ascending, each once
        QHash<QString, QList<BulkChanges::ToDoRow>> rows; // by path, letter case folded
        QList<TakenRow> inTableOrder; // as the list shows them: the order they are asked about
        bool encrypted = false; // an affected note is encrypted
        void add(const QString& path, const BulkChanges::ToDoRow& row);
    };
    Taken taken(List list) const;
    // Whether taken(list) would name any note, without gathering the rows.
    bool takesAny(List list) const;
    void askDueDateFrom(const Taken& rows, int first);
    // Open in a note window, or encrypted while locked: said, and true.
    bool refused(const Taken& rows) const;
    bool start(const Taken& rows, std::function<NoteEdit::Change(const QList<BulkChanges::ToDoRow>&)> change);
    // A row of the preview's to-do list, its note's path the shown note's.
    ToDoRow previewRow(int row) const;
    void connectToDoView();
    // The details table's rows as a drop reads them.
    QList<ToDoDropTarget::Row> dropRows() const;

    MainWindow& m_window;
    App& m_app;
    PreviewPane& m_preview; // its to-do list, and the note it shows
};

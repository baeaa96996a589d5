#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoListCell.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/BrowserPaneFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeView>

// Notes with to-dos and looks into a note window's to-do pane, for the
// pane's tests.
namespace ToDoPaneFixture {

inline const QString& budgetPath()
{
    static const QString path = QStringLiteral(":Work:Budget:budget.Quillmo");
    return path;
}

inline ToDoObject toDo(const QString& text,
                       bool done,
                       const QString& priority = QStringLiteral("-"),
                       const QString& due = QString(),
                       const QString& link = QString())
{
    ToDoObject item;
    item.todoText = text;
    item.status = done;
    item.priority = priority;
    item.dueDate = due;
    item.iCalUID = link;
    item.completedDate = done ? QStringLiteral("3/4/2008") : QString();
    return item;
}

inline NoteItem budget(const QList<ToDoObject>& toDos)
{
    NoteItem item;
    item.Path = budgetPath();
    item.Category = QStringLiteral("Work");
    item.Title = QStringLiteral("Budget");
    item.DisplayName = QStringLiteral("First line");
    item.Note = QStringLiteral("First line\rThe second line of the note.");
    item.Status = 1;
    item.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
    item.SearchString = QStringLiteral("[10]First line");
    item.ToDos = toDos;
    return item;
}

template <typename T> T* part(NoteWindow* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

// The texts of the rows the list shows, top to bottom.
inline QStringList shownTexts(NoteWindow* window)
{
    const QAbstractItemModel* shown = part<QTreeView>(window, "ToDoListBox")->model();
    QStringList texts;
    for (int row = 0; row < shown->rowCount(); ++row) {
        texts.append(shown->index(row, ToDoListCell::Text).data().toString());
    }
    return texts;
}

// Every row's text in the pane's own order, hidden ones included.
inline QStringList modelTexts(NoteWindow* window)
{
    QStringList texts;
    for (const QStringList& row : window->toDos().rows()) {
        texts.append(row.at(ToDoListCell::Text));
    }
    return texts;
}

inline void selectShown(NoteWindow* window, int shownRow)
{
    QTreeView* list = part<QTreeView>(window, "ToDoListBox");
    list->selectionModel()->setCurrentIndex(list->model()->index(shownRow, ToDoListCell::Text),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Before each case: a fresh fake calendar store (returned), the exchange
// off, and windows opening without the pane whatever the last one left.
inline FakeCalendarStore* resetToDoSettings(BrowserPaneFixture& f)
{
    auto store = std::make_unique<FakeCalendarStore>();
    FakeCalendarStore* kept = store.get();
    f.app.setCalendarStore(std::move(store));
    f.app.DefaultToDoSyncStatus = false;
    f.app.DefaultToDoAppName = QStringLiteral("iCal");
    f.app.UseICal = false;
    f.app.DefaultAutoAddToDos = false;
    f.main->state().ToDoShowing = false;
    f.app.DefaultSyncCalName.clear();
    f.app.DefaultToDoShow = QStringLiteral("Show All To-Dos");
    return kept;
}

// After each case: every note window closed without questions.
inline void closeNoteWindows(BrowserPaneFixture& f)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget)) {
            window->state().shown.isNoteDirty = false;
            window->close();
        }
    }
    f.dialogs->notices.clear();
}

} // namespace ToDoPaneFixture

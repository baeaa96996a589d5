#pragma once

#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoRow.h"
#include "core/todos/CalendarFollow.h"
#include "core/todos/ToDoObject.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QObject>
#include <QPointer>

#include <optional>

class App;
class ExpressToDoWindow;
class MainWindow;
class PreviewPane;
class ToDoPopUps;

// The quick to-do command of the main window: a to-do added to the note the
// preview shows, or one of its to-dos changed, through ExpressToDoWindow,
// without the note being opened. The window opens without a nested loop; the
// command goes on when it has finished: the to-do goes into the shown note,
// the note is saved in update mode and shown again. A save that is refused or
// fails loses nothing: the to-do stays in the shown note, which is marked
// unsaved.
class MainWindowQuickToDo : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    // The list a command was given for.
    enum class List
    {
        Details, // DetailsTable
        Preview, // the preview's ToDoListBox
    };

    MainWindowQuickToDo(MainWindow& window, App& app, PreviewPane& preview);
    ~MainWindowQuickToDo() override;

    // File > New To-Do.
    bool handles(MenuCommand command) const override { return command == MenuCommand::FileNewToDo; }
    // A details row with a note path is selected, a note is shown, the index
    // is not loading and no note window shows that note.
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // The window for a new to-do (edit false) or for the to-do of the list's
    // selected row, filled from note. Nothing happens without a selected row,
    // when note is not the shown note or a note window holds it, or when an
    // edit's row matches none of note's to-dos.
    void HandleExpressToDo(const NoteItem& note, List list, bool edit, int left = 0, int top = 0);
    // Reads the note of the list's selected to-do row from its file (quietly,
    // opened when it is encrypted and the notes are unlocked) and edits that
    // to-do.
    void EditMainWindowToDo(List list);

    // The window while it is open.
    ExpressToDoWindow* shownWindow() const;
    // The priority and calendar menus of the window; tests choose in them.
    ToDoPopUps& popUps() const { return *m_popUps; }

Q_SIGNALS:
    // The command has ended: saved tells whether the note was written.
    void finished(bool saved);

private:
    struct Pending
    {
        QString path; // the note's stored path
        List list = List::Details;
        std::optional<ToDoObject> edited; // the to-do replaced; none for a new one
        int position = -1; // its place in the note read
    };

    // The to-do of the list's selected row (in the notes view, only its
    // note's path), its due text as the row holds it.
    std::optional<ToDoRow> selectedRow(List list) const;
    void place(ExpressToDoWindow& shown, int left, int top) const;
    void windowFinished(const Pending& pending);
    // The shown note saved with the to-do at position (-1: a new one), in one
    // call of the note book; kept unsaved when its file does not hold it.
    bool save(const ToDoObject& toDo, int position);
    void keepUnsaved(const std::optional<NoteItem>& record);
    void showAgain();

    MainWindow& m_window;
    App& m_app;
    PreviewPane& m_preview; // its to-do list, and the note it shows
    ToDoPopUps* m_popUps = nullptr; // a child
    QPointer<ExpressToDoWindow> m_shown;
};

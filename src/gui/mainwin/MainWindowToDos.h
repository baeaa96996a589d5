#pragma once

#include "core/app/DialogSeam.h"
#include "core/notebook/NoteEdit.h"
#include "core/notewin_base/ToDoRow.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QList>
#include <QObject>
#include <QStringList>

class App;
class MainWindow;
class MenuBar1;
class NoteBook;
class NoteItem;
class PreviewPane;
struct ToDoObject;

// Ticking and removing to-dos from the main window, without the note being
// open in a note window: the preview's to-do list and the details table's
// to-do view hand their rows here. Each note is read from its file, changed
// and saved once; a linked to-do follows in the calendar after the save. A
// refusal or a failure is said, and the caller keeps the box as it was.
class MainWindowToDos : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowToDos(MainWindow& window, App& app, PreviewPane& preview);
    ~MainWindowToDos() override;

    // Ticks (done) or unticks the first to-do of the note at notePath with
    // the text, still in the other state and due as due says (month/day/year,
    // year-month-day, or empty or "9999-01-01" for none); it takes link as
    // its calendar link. True only when the note was saved; then the preview
    // shows the saved note again and the details table follows.
    bool tick(const QString& notePath, const QString& text, bool done, const QString& due, const QString& link);
    // A to-do of the preview's to-do list, ticked or not.
    bool tickFromPreviewRow(const ToDoRow& row, bool done);
    // A to-do of the details table's to-do view.
    bool tickFromViewRow(const ToDoRow& row, bool done);

    // Edit > Delete... while the to-do view shows: the selected to-dos, after
    // the user's word. True when any was removed.
    bool mayDeleteSelected() const;
    bool deleteSelectedToDos();
    // The preview's to-do list's selected to-dos, after the same question.
    // True when any was removed.
    bool removeFromPreviewRows(const QList<ToDoRow>& rows);

    bool handles(MenuCommand command) const override { return command == MenuCommand::EditDeleteNote; }
    bool answers(MenuCommand) const override { return mayDeleteSelected(); }
    // Taken even when no to-do is removed in the end.
    bool run(MenuCommand) override
    {
        if (!mayDeleteSelected()) {
            return false;
        }
        deleteSelectedToDos();
        return true;
    }
    void enableMenuItems(MenuBar1& bar) const;

    static QString loadingTickMessage();
    static QString openNoteTitle();
    static QString openNoteTickMessage();
    static QString openNoteDeleteMessage();
    static QString loadingDeleteMessage();
    static QString deleteQuestion(int rows);
    static QString deleteExplanation();
    static QString calendarIdNotSavedMessage();

private:
    // How a tick ended: saved; refused or not saved, the lists as they
    // were; or found stale, the preview shown again as the file holds it.
    enum class TickEnd
    {
        Saved,
        Refused,
        ShownAgain,
    };

    // The folder's book, its index writer watched; null while no store is open.
    NoteBook* book() const;
    TickEnd tickRow(const ToDoRow& row, bool done);
    TickEnd tickNote(const QString& notePath, const ToDoTick::Request& request);

    // One selected row to remove, as its note and its to-do show it.
    struct RemovalRow
    {
        QString path;
        ToDoRemoval::Row row;
    };

    // The rows of these to-dos, a to-do without its note's path being one
    // of listedNote (the note the list shows).
    static QList<RemovalRow> removalRows(const QList<ToDoRow>& toDos, const QString& listedNote);
    void notify(const QString& message, const QString& explanation = {}, DialogIcon icon = DialogIcon::Stop) const;
    void report(const NoteEdit::Outcome& outcome) const;
    bool refusedWhileLoading(const QString& message) const;
    bool refusedForRebuild() const;
    bool askToDelete(int rows) const;
    bool removeRows(QList<RemovalRow> rows);
    // The preview's pending edits settled first, so that neither save
    // overwrites the other; false when the user kept them. path follows the
    // shown note when that save filed it elsewhere.
    bool settlePreview(QString& path) const;
    // Shows a record read back and opened (an encrypted one decoded) in the preview.
    void showOpened(const NoteItem& note) const;
    // A preview box the user ticked; turned back when the tick was refused.
    void tickFromPreview(const ToDoRow& row, bool done);
    // The preview showed calendar copies newer than the note at notePath:
    // the note takes them as a saved change, and the lists and the preview
    // follow it. When the preview has been edited since, its to-dos are
    // marked edited, so that its own save writes them; left alone when it
    // shows another note, or while the note cannot take them
    // (PreviewToDoList::mayTakeCalendarChanges).
    void takeCalendarChanges(const QString& notePath);

    MainWindow& m_window;
    App& m_app;
    PreviewPane& m_preview; // its note's path, and the note shown again
    // The note the calendar's copies were last taken into, as written.
    struct Taken
    {
        QString path;
        qint32 saveCtr = 0;
    };
    Taken m_taken;
};

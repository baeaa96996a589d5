#pragma once

#include "core/notebook/BookChange.h"
#include "core/notebook/NoteSave.h"
#include "core/notewin_base/ToDoRow.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

class BrowserPane;
class MainWindow;
class NoteBook;
class PreviewPane;
class MainWindowSaveRefresh;
class SaveRefreshView;
class ToDoViewModel;

// The main window's browser and preview follow the note book: every write and
// removal the book announces (NoteBook::changed) is applied here, whichever
// window or command made it, by one rule:
// - A window's save: the saved note's row changes in place when the note
//   keeps its place in the lists, else the lists refill under their filters
//   (without the note when it left the status filter, the preview then
//   emptied); its row is selected again, so the preview shows it as its file
//   holds it, and the navigation history records the step.
// - Notes changed, added or deleted without a window: a note the preview
//   showed that went leaves it empty; the lists refill as they stand (from the
//   top after a rename, as the deletion leaves them after a deletion), the
//   rows that were selected selected again where they still are, a renamed
//   note followed to its new place; in the to-do view a tick or a removal
//   changes its rows in place instead. A note the preview shows that changed
//   is shown as its file now holds it.
// The changes of a call that holds the book's announcements (NoteBook::Hold)
// come together once it is over, and are applied in one go: a job over many
// notes refills the lists once.
class BrowserFollow : public QObject
{
    Q_OBJECT

public:
    BrowserFollow(MainWindow& window, BrowserPane& browser, PreviewPane& preview, MainWindowSaveRefresh& view);
    ~BrowserFollow() override;

    // The book whose announcements are followed from now on; the notes
    // folder's book changes with the folder.
    void watch(NoteBook* book);
    void follow(const BookChanges& changes);

    // The browser as a save takes it, read once before the save runs.
    static SaveContext contextOf(const SaveRefreshView& browser);
    // The save rule over a view of the browser; killChangeEvent raised while
    // the lists refill. Nothing happens for an outcome that is no save.
    static void applySave(SaveRefreshView& browser, const SaveOutcome& outcome, bool& killChangeEvent);

private:
    // What notes changed, added or deleted in one go come to.
    struct NotesChanged
    {
        QHash<QString, QString> moved; // case-folded stored path before -> after
        QStringList removed;
        bool renamed = false;
        bool added = false;
        // Only ticks and to-do removals, which the to-do view shows in place.
        bool toDoRowsOnly = true;
        QList<const BookChange*> toDoEdits;
        std::optional<NoteItem> shownRecord; // the preview's note as its file now holds it
        QString pathAfter(const QString& path) const;
    };

    void followNotes(const NotesChanged& changes);
    void refillKeepingSelection(const NotesChanged& changes);
    void refillAfterRemoval();
    void changeToDoRowsInPlace(const NotesChanged& changes);
    // The to-do view's selected to-dos, which a refill keeps in their notes and places.
    QList<ToDoRow> selectedToDos() const;

    MainWindow& m_window;
    BrowserPane& m_browser;
    PreviewPane& m_preview;
    MainWindowSaveRefresh& m_view;
    QPointer<NoteBook> m_book;
    QMetaObject::Connection m_watching;
};

#pragma once

#include "core/model/NoteItem.h"
#include "core/notebook/NoteRemove.h"

#include <QObject>
#include <QStringList>

#include <optional>

class BrowserPane;
class ControlEventFilter;
class QEvent;
class QPoint;

// What the mouse does on the browser lists besides selecting (a press marks
// the user's action, a contextual click asks for a menu, a double-click goes
// on to the details table or a note window) and the deletion offered for a
// note whose file is missing or empty.
class BrowserRowCommands : public QObject
{
    Q_OBJECT

public:
    BrowserRowCommands(BrowserPane& pane, ControlEventFilter& events);

    // True when the press is taken (the list does not handle it).
    bool ListMouseDown(bool categoryList, const QEvent* event);
    bool DetailsTable_MouseDown(const QEvent* event, const QPoint& at);
    void ListDoubleClick();
    void DetailsTable_DoubleClick();

    // Opens the note at a stored path in a note window, after the preview's
    // edits are settled; nothing while note windows cannot be opened.
    void openNoteWindow(const QString& path, const QString& toDoText);

    // "The note you selected cannot be displayed.": "Delete" deletes exactly
    // that note, "Ignore" leaves it and its row.
    void offerToDeleteMissing(const QString& path);
    // The Delete command on these notes; the lists follow a deletion.
    bool deleteNotes(const QStringList& paths);
    // What the note book's Delete command on these notes is told of the window.
    NoteRemove::Context removeContext(const QStringList& paths) const;

    // Readers tell nothing now: the program is quitting during an index load,
    // or a progress window is showing.
    bool readingIsSilent() const;

    static QString missingNoteMessage();

private:
    // The note at a stored path; none for a path naming no single note or a file that cannot be read.
    std::optional<NoteItem> readableNote(const QString& path);

    BrowserPane& m_pane;
};

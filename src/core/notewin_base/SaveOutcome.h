#pragma once

#include "core/index/dObject.h"
#include "core/model/NoteItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the main window's browser is to show of a save, whichever window
// saved: the lists as they stood when the save began, and where the saved note
// is now. The main window applies it (SaveRefresh): a row replaced in place, a
// refill under the browser's filters, or, when the note left the status
// filter, a refill without it; then the saved note's path selected.
struct BrowserChange
{
    bool fromMainWindow = false;
    // The note's category and title as the preview showed them.
    QString previewCategory;
    QString previewTitle;
    QString selectedCategory;
    QString selectedTitle;
    int sortColumn = -1;
    int sortDirection = 0;
    // The saved note's status is one the browser does not list: the browser
    // is refilled without it and the preview emptied.
    bool statusLeftFilter = false;
    bool saveAsNewFromMenu = false;
    // The saved note's index entry, whose path is the row to select; null
    // when the index does not list it (a failed entry, a rebuild): the
    // preview's note is selected instead.
    dObjectPtr savedEntry;
    // The saved note's category and title as written, for a browser that
    // follows a note the index does not list.
    QString savedCategory;
    QString savedTitle;
    // The note kept its place in the lists (or the browser does not follow
    // it): its row alone may change, unless the search field decides.
    bool mayReplaceRow = false;

    // The browser showed the note's own category and title: it follows the
    // note to where the save filed it.
    bool followsNote() const
    {
        return selectedCategory.compare(previewCategory, Qt::CaseInsensitive) == 0
            && selectedTitle.compare(previewTitle, Qt::CaseInsensitive) == 0;
    }
};

// What the save reads of the main window's browser before it runs, as a value
// the window fills.
struct SaveBrowserState
{
    bool indexLoading = false;
    bool unlocked = false;
    int status = 0; // 0 Open, 1 Closed, 2 Other, 3 All
    bool toDoFilter = false;
    QString selectedCategory;
    QString selectedTitle;
    int sortColumn = -1; // DetailsTable's sorted column; -1 when none
    int sortDirection = 0;
};

// What a save tells the window that asked for it. Only Saved is a save: every
// other result leaves the window's unsaved changes and dirty state as they
// were, and the window changes nothing.
struct SaveOutcome
{
    enum class Result
    {
        Saved,
        RefusedWhileLoading, // the index is still loading; the user was told
        Cancelled, // the user chose Cancel
        Refused, // the save may not run (an encrypted note while locked); the user was told
        Failed, // the writer failed and told the user; message says why
    };

    Result result = Result::RefusedWhileLoading;
    // What stopped the save, when the writer failed.
    QString message;
    // The window's note when the save stopped before writing (none when the
    // writer failed); after a save the record written and read back; after a
    // duplicate the note duplicated.
    std::optional<NoteItem> current;
    // The duplicate written by a save as new from the File menu; else none.
    std::optional<NoteItem> duplicate;

    // What the window applies after a save, in this order:
    // - its flag goes down (the note left the status filter);
    bool unflag = false;
    // - the main window forgets its current note (a save as new of a note with a file);
    bool savedAsNew = false;
    // - the window takes the saved record as its note with the attachment
    //   rows as stored, and is clean when every attachment was stored (not
    //   for a duplicate made in a note window, which keeps its note);
    bool windowTakesSaved = false;
    std::optional<NoteItem> saved;
    QList<QStringList> attachmentRows;
    bool allAttachmentsStored = false;
    // - the main window's browser shows the change (SaveRefresh);
    BrowserChange refresh;
    // - the window takes the saved note as read back, plain, once the lists
    //   show it; none when the note left the filter or did not read back (the
    //   reader told the user), and the window keeps the record written.
    std::optional<NoteItem> readBack;

    bool isSaved() const { return result == Result::Saved; }
};

#pragma once

#include "core/model/NoteItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the browser showed when a save began: the refresh after the save puts
// the lists back from it.
struct SaveRefreshPlan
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
    // - the main window's browser is refreshed (SaveRefresh).
    SaveRefreshPlan refresh;

    bool isSaved() const { return result == Result::Saved; }
};

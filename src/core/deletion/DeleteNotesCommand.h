#pragma once

#include "core/index/dObject.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <functional>

class DialogSeam;
class NoteDeletion;

// The deletion NoteBook::remove runs (the windows go through the book):
// refuses while the index loads or while the previewed note is open in its
// own window, asks once naming every note it will delete, then deletes
// exactly the notes it was given, telling the user of each one that could
// not be deleted.
class DeleteNotesCommand
{
    Q_DECLARE_TR_FUNCTIONS(DeleteNotesCommand)

public:
    struct Request
    {
        QStringList paths; // the notes to delete, relative to the documents folder
        bool indexLoading = false;
        bool indexRebuilding = false;
        bool previewOpenInWindow = false; // a note window shows the previewed note
        // What the user knows a note by where its file name hides it (an
        // encrypted note's "Encrypted Note 1"): its category and title as
        // the lists show them while unlocked, "Work / Plans", by path.
        QHash<QString, QString> shownTitles;
    };

    // dropListedRow: given a path the index does not know, answers whether a
    // row of the browser lists it: then the note counts as gone with its row
    // (Outcome::dropped) and nothing is shown.
    DeleteNotesCommand(DialogSeam& dialogs,
                       NoteDeletion& deletion,
                       std::function<bool(const QString&)> dropListedRow = {});

    struct Outcome
    {
        // The last deletion succeeded: the caller clears the preview and
        // refills its lists. False when it was refused, cancelled or failed.
        bool lastSucceeded = false;
        QStringList deleted; // the notes that went, as given
        QStringList dropped; // the rows dropped of notes the index did not know
    };

    Outcome perform(const Request& request);
    bool run(const Request& request) { return perform(request).lastSucceeded; }

    static QString questionFor(int count);
    // How the question and its messages name the note at a path.
    static QString nameOf(const QString& path, const Request& request);
    // An encrypted note's shownTitles entry from its index entry: its
    // category and title as the lists show them while unlocked.
    static QString shownTitleOf(const dObject& entry);

private:
    DialogSeam& m_dialogs;
    NoteDeletion& m_deletion;
    std::function<bool(const QString&)> m_dropListedRow;
};

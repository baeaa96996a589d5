#pragma once

#include "core/index/dObject.h"

#include <QCoreApplication>
#include <QList>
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
    // A note as the question names it: its path, and its index entry (null
    // when the index does not list it).
    struct Named
    {
        QString path;
        dObjectPtr entry;
    };

    struct Request
    {
        QStringList paths; // the notes to delete, relative to the documents folder
        // What the index lists of the paths, in their order; without it the
        // question names the paths alone.
        QList<Named> names;
        bool indexLoading = false;
        bool indexRebuilding = false;
        bool previewOpenInWindow = false; // a note window shows the previewed note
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
    // How the question names one note: the path as the user knows it.
    static QString nameFor(const Named& note);

private:
    DialogSeam& m_dialogs;
    NoteDeletion& m_deletion;
    std::function<bool(const QString&)> m_dropListedRow;
};

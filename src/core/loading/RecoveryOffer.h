#pragma once

#include "core/storage/RecoveryCopies.h"

#include <QString>
#include <QStringList>

class DialogSeam;
class NoteStore;

// The question after an index load about note copies that an interrupted
// operation left behind, and the restore that follows "Yes".
class RecoveryOffer
{
public:
    // Copies are put back through the store, which knows the copies.
    explicit RecoveryOffer(NoteStore& store);

    // Asks once when copies are there. "Yes" puts each copy back at the place
    // its "Path" names, but only where that place is missing or empty; a
    // copy that cannot go back (a newer file there) is moved out of the
    // recovery folder to RecoveryCopies::keptAsideFolder(), never asked about
    // again, and the user told where it is. "No"
    // discards the copies, "Cancel" keeps them for the next load. Returns the
    // native paths of the notes put back, for the caller to open.
    QStringList CheckForRecoveredFiles(DialogSeam& dialogs);

    enum class Restore
    {
        Restored,
        NewerFileThere,
        NoPlace,
        Failed,
    };
    // Puts one copy back; restoredPath is its place when known.
    Restore restore(const QString& copyPath, QString* restoredPath, QString* error);

private:
    // Where the copy is after it was moved out of the recovery folder.
    QString keepAside(const RecoveryCopies::Copy& copy);
    void discardAll();

    NoteStore& m_store;
    RecoveryCopies& m_copies;
    QString m_docsPath;
};

#pragma once

#include "core/storage/OperationLog.h"

#include <QCoreApplication>
#include <QSet>
#include <QString>
#include <QStringList>

class NoteStore;

// Finishes or takes back, at start-up and before the index file is read,
// every operation that the operation log shows unfinished, without asking:
// an operation whose new note files are all complete (written in full and
// readable as notes) and whose attachment copies are all made is rolled
// forward (what it left behind is removed); any other is rolled back from its
// recovery copies. Every path a record names is resolved inside the notes
// home first: an operation whose records lead anywhere else is not acted on
// at all, and stays in the log, with a message naming it and its copies.
// Temporaries of writes the crash cut short go from the folders the settled
// operations name. The index file's entries for the notes those operations
// touched are then made to match the files, and so are those of every note
// written since a run of re-saves began that the crash cut short (the index
// file in use held their old entries). Recovery copies of every logged
// operation go; copies no record explains stay for the recovery offer. When
// the index file cannot be written (a full disk), the log and the copies stay
// and the next start settles them again. The store's own files are read only
// where they are regular files (never through a link, never from a pipe),
// and a removal acts only on what an operation removes.
class StartupRecovery
{
    Q_DECLARE_TR_FUNCTIONS(StartupRecovery)

public:
    struct Result
    {
        int rolledForward = 0;
        int rolledBack = 0;
        int finishedBefore = 0; // finished operations whose copies were left
        bool indexChanged = false;
        // What could not be mended; the copies concerned stay.
        QStringList problems;
        // What stood in the notes home where the store keeps its own files (a
        // link, a pipe, a device): never read, and put right where it can be.
        QStringList notices;
    };

    explicit StartupRecovery(NoteStore& store);

    Result run();

private:
    void settle(Result& result);
    // Whether the item at path, one of the store's own names, is anything but
    // a regular file: it is then never read, and its name goes unless it is a
    // folder; the message (%1: the path) for either goes to the notices.
    bool isForeign(const QString& path, const QString& removedMessage, const QString& folderMessage, Result& result);
    bool syncIndex(const QStringList& notePaths, Result& result);
    // The files that the operations after the first unfinished run of
    // re-saves guarded or wrote, resolved in the notes home.
    QStringList touchedSinceResaveRun(const QList<OperationLog::Operation>& operations,
                                      const QSet<QString>& leftAlone) const;
    // Removes a file or a folder with what it holds; nothing there is fine.
    bool removeEntry(const QString& path);
    // After a roll-forward removed the file at removedPath: the folders it
    // left empty go. False when one that should go could not.
    bool removeEmptiedFolders(const QString& removedPath);
    // Removes a folder the operation made, with the empty folders in it, but
    // nothing that holds a file; false when an empty one could not go.
    bool removeMadeFolder(const QString& path);
    bool removeUnmarkedCopy(const OperationLog::Step& step);
    // Why an operation's records are not acted on.
    enum class Refusal
    {
        Outside, // a path leads outside the notes home
        NotRemovable, // a removal names what no operation removes
        Damaged, // its name is none a run gives
    };
    // Resolves every path of the operation's steps inside the notes home;
    // false, with the first path that cannot be used there and why, when any
    // leads outside it or a removal names what no operation removes
    // (NoteStore::removableByOperation). A source of an attachment copy
    // outside the home is no reason: it is left empty, and never read.
    bool placeInHome(OperationLog::Operation& operation, QString* refused, Refusal* why) const;
    QString leftAloneMessage(const OperationLog::Operation& operation, const QString& refused, Refusal why) const;
    // Whether name is one a run gives an operation: a folder name of printable characters.
    static bool isOperationName(const QString& name);
    // Removes the temporaries of writes in the folders the operation names.
    void removeLeftoversOf(const OperationLog::Operation& operation);

    NoteStore& m_store;
};

// The one call at start-up, before the index file is read, on the notes
// folder's store.
StartupRecovery::Result recoverInterruptedOperations(NoteStore& store);

#pragma once

#include "core/storage/IndexFilePatch.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class FileOps;

// Changes the index file in place (IndexFilePatch), crash-safely: a redo
// record goes beside the file first, written atomically, holding the patch
// and which file it is for; then the patch is written into the file, synced
// and read back; the record goes last. A crash or a torn write in between
// leaves the record, and the next start writes the patch again before
// anything reads the file (finishInterrupted): the same bytes at the same
// places a second time do no harm. A record for another file (the index was
// replaced whole since) is dropped unused.
class InPlaceIndexWrite
{
    Q_DECLARE_TR_FUNCTIONS(InPlaceIndexWrite)

public:
    struct Record
    {
        quint64 device = 0;
        quint64 inode = 0;
        IndexFilePatch patch;
        bool operator==(const Record&) const = default;
    };

    // "Quillmar Index.xml-update" beside the index file.
    static QString recordPath(const QString& indexPath);

    // Whether the file at indexPath may be changed in place: a regular file,
    // not a link, with no second name (a hard link, as snapshot backups make,
    // would see the change too). Any other is written anew, which replaces
    // the name alone.
    static bool canPatch(const QString& indexPath);

    // Writes the patch into the file at indexPath, which must still be the
    // patch's oldSize long and one canPatch takes; the file is opened without
    // following a link and checked to be the file asked about. False, with the reason, when a step failed: the
    // record then stays (once written) for the next start, unless the caller
    // replaces the file whole (a file written anew is another file, which
    // the record no longer fits) and discards it.
    // touched: whether the file itself may have changed (false when the
    // record could not be written).
    static bool
    write(FileOps& ops, const QString& indexPath, const IndexFilePatch& patch, QString* error, bool* touched = nullptr);

    // At start-up, before the index file is read: writes again the patch a
    // stopped update left. True when none was left, or it was finished, or
    // it was for another file. A file the record does not know (a home
    // copied or moved since) takes the patch when readsAsIndex, given, finds
    // it damaged as it is and sound with the patch. A record that is no file
    // of its own (a link, a pipe) is never read: its name goes, and false
    // says so. A file that gained a second name since is written anew.
    static bool finishInterrupted(FileOps& ops,
                                  const QString& indexPath,
                                  QString* error,
                                  const std::function<bool(const QByteArray&)>& readsAsIndex = {});

    // Before the index file is replaced whole: a record left of an earlier
    // update must not be applied to the new file.
    static bool discardRecord(FileOps& ops, const QString& indexPath, QString* error);

    static QByteArray encode(const Record& record);
    static bool decode(const QByteArray& bytes, Record* record);
};

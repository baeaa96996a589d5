#pragma once

#include "core/index/IndexEntryBuilder.h"
#include "core/model/NoteItem.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CancelToken;
class EntryTextPool;
class IndexCipher;

// The rebuild's work on worker threads: finding the note files of the
// documents folder and reading each one. Pure work on copies: nothing here
// touches the index, the windows or the dialogs.
class RebuildNoteFiles
{
public:
    struct Scan
    {
        QStringList noteFiles; // to read, in listing order
        QStringList emptyFiles; // note files of length 0, never read
        // What interrupted writes left behind: no note and no user's file.
        // The scan only reads; the store removes them.
        QStringList leftovers;
    };

    struct Read
    {
        QString filePath;
        qsizetype item = -1; // the listing item it was found in (scanAndRead)
        // Read on every core with the rest of its large folder, on threads
        // that must never wait for one another (scanAndRead).
        bool readTogether = false;
        // None: the file could not be read as a note, or (built.entry set)
        // the record was let go of once its entries were made.
        std::optional<NoteItem> note;
        QByteArray entry; // the note's index entry (IndexFileWriter::entryBytes)
        bool canceled = false; // not read because the rebuild was cancelled
        // The note's in-memory entry, when buildEntry made it (numbered 0),
        // and whether the notes were unlocked all the while it was built.
        IndexEntryBuilder::Built built;
        std::optional<bool> builtUnlocked;
        // What the rebuild's housekeeping needs of the note once its record
        // is let go of (letGoOfNote).
        QStringList attachmentPaths;
        bool sealedAttachmentNames = false; // encrypted, with attachments
    };

    // Lists the documents folder and sorts its files. Hidden files, symbolic
    // links, files that are not note documents and note files inside a folder
    // named "Attachments" (attached copies, not notes) are left out; the
    // temporary files of interrupted writes are removed.
    static Scan scan(const QString& docsPath);

    struct Found
    {
        Scan scan;
        // One Read per note file of the scan, in its order, in parts: the
        // concatenated parts are the scan's noteFiles.
        QList<QList<Read>> reads;
    };

    // Called on the worker as each item of the listing (a title folder,
    // mostly) is read, with its number in listing order and its reads, which
    // it may take: what Found's reads would hold at that number.
    using ItemRead = std::function<void(qsizetype item, QList<Read>& reads)>;

    // scan, with each note file found given to readOne (a Read holding only
    // its filePath) on a worker as soon as its folder is listed, so that the
    // reading does not wait for the whole listing.
    static Found
    scanAndRead(const QString& docsPath, const std::function<void(Read&)>& readOne, const ItemRead& itemRead = {});

    // Notes of this version and earlier are written again in the current format.
    static constexpr int kLastEarlyVersion = 55;

    enum class Detail
    {
        Whole, // every field of the note
        // What the index needs; a note that is to be written again (of an
        // early version, or every note when resaveAll) is read whole.
        ForIndex,
    };

    // Reads and parses one note file and builds its index entry. Its paths are
    // made relative and its Path names the file where it lies; its display
    // name loses line breaks and tabs, as the index stores it.
    static Read read(const QString& filePath,
                     const QString& docsPath,
                     const CancelToken* token,
                     Detail detail = Detail::Whole,
                     bool resaveAll = false);

    // Whether the rebuild writes the note again before indexing it.
    static bool toBeResaved(const NoteItem& note, bool resaveAll);

    // Builds the in-memory entry of a note read, beside its file's entry, so
    // that workers do it while they read; a note to be written again is left
    // unbuilt (it is read again once written). texts pools what many entries
    // hold alike, as a load pools it.
    static void buildEntry(Read& read, const IndexCipher* cipher, bool resaveAll, EntryTextPool* texts);

    // Keeps of a note whose entries are made what the housekeeping needs (its
    // attachments), and lets go of the record.
    static void letGoOfNote(Read& read);

    // Brings a record to the form the index stores and gives its entry.
    static QByteArray prepareForIndex(NoteItem& note);

    static bool isAttachmentCopy(const QString& filePath);
};

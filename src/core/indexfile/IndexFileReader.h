#pragma once

#include "core/model/NoteItem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>

// Reads the index file into note records, one per "Quillmo" entry, in file
// order. Pure work on bytes: no dialogs and no index, so a loader runs it on a
// worker thread. The XML is untrusted: DTDs and entity declarations are
// refused, never expanded.
class IndexFileReader
{
    Q_DECLARE_TR_FUNCTIONS(IndexFileReader)

public:
    struct Contents
    {
        QString lastRebuild; // the root's "lastrebuild", as written
        QList<NoteItem> notes;
    };

    // An empty file is an index without entries. A damaged one gives false and
    // a message that advises a rebuild; so does one with an entry whose path
    // is no stored path inside the documents folder (a native path, ".."),
    // since the program opens that path as the note's file. An entry without
    // a path names no file and is read.
    static bool read(const QByteArray& bytes, Contents* contents, QString* error);
    // The file is mapped while it is read: no write may change it meanwhile.
    static bool readFile(const QString& path, Contents* contents, QString* error);

    // Called on the reading thread with the root's "lastrebuild" and the
    // first entries, parsed, before the others are.
    using FirstEntries = std::function<void(const QString& lastRebuild, QList<NoteItem> first, qsizetype total)>;
    // Takes the entries that readFile does not hand to first, each as soon as
    // it is parsed, so that no list of every record is ever held.
    class EntrySink
    {
    public:
        virtual ~EntrySink() = default;
        // On the reading thread, before the entries: count entries come, at
        // positions 0 to count - 1 in file order. When the quick way fails
        // part way and the sure way reads the file, expect comes again and
        // every entry after it once more.
        virtual void expect(qsizetype count) = 0;
        // One entry at its position; on the parsing threads, several at once,
        // each position once after each expect.
        virtual void take(qsizetype position, NoteItem note) = 0;
    };

    // readFile that hands the first firstCount entries to first as soon as
    // they are read (total: how many entries the file holds); contents then
    // holds the entries after them, or rest takes them when given (every
    // entry, when first is not called). A file that cannot be cut into
    // entries quickly is read whole, and first is not called.
    static bool readFile(const QString& path,
                         Contents* contents,
                         QString* error,
                         qsizetype firstCount,
                         const FirstEntries& first,
                         EntrySink* rest = nullptr);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class NoteItem;
struct IndexFileLayout;
class NoteStore;
class QXmlStreamWriter;

// Writes the index file "Quillmar Index.xml": the root "QuillmarIndex" with its
// "lastrebuild" attribute and one "Quillmo" element per note.
class IndexFileWriter
{
public:
    // This program's version as the index stores it ("200" for 2.0.0).
    static QString currentVersion();

    static void writeEntry(QXmlStreamWriter& xml, const NoteItem& note);

    // A whole index file holding these notes, in order.
    static QByteArray document(const QList<NoteItem>& notes, const QString& lastRebuild);

    // A one-entry document for the rebuild's chunks; its root start tag reads
    // exactly "<QuillmarIndex>".
    static QString chunk(const NoteItem& note);

    // The note's entry as UTF-8, exactly the text that chunk() holds between
    // its root's tags, so that entries made on several threads join by
    // copying bytes (IndexFileCombiner::joinEntries).
    static QByteArray entryBytes(const NoteItem& note);

    // The index file's bytes with the note's entry appended at the end. An
    // empty file starts a new index; a root without "lastrebuild" gets the
    // current version. False, with a message advising a rebuild, when the
    // bytes are not a sound index file.
    static bool appendEntry(const QByteArray& existing, const NoteItem& note, QByteArray* result, QString* error);

    // The root's start tag as appendEntry rewrites it: attributes and
    // namespace declarations kept, "lastrebuild" given when missing or empty.
    static QByteArray rootStartTag(const IndexFileLayout& layout);
    // The entry appendEntry puts before the root's end tag: its indent, the
    // element and the line break after it.
    static QByteArray appendedEntryText(const NoteItem& note);

    // Appends the note's entry to the index file at path through the store,
    // atomically, and reads the file back once to verify it. On failure the
    // old file is left as it was.
    static bool appendEntry(NoteStore& store, const QString& path, const NoteItem& note, QString* error);

    static QString escapePath(const QString& path);
};

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class NoteStore;

// Deletes one note: its file, its entry in the index file and in the
// in-memory index, and the folders it leaves empty, all through the note
// store. The note file is copied aside before it goes; when that fails, it
// comes back from its copy, the in-memory index is left as it was (it is
// changed last) and the error says what failed. The index file's entry goes
// through the store's background writer once the note file is gone; the
// deletion's logged operation finishes when the written index holds it.
// Tests make any file step fail through the file-operations seam.
class NoteDeletion
{
public:
    enum class Outcome
    {
        Deleted,
        NotInIndex, // nothing changed; error holds the message for the user
        Failed, // nothing changed; error says what failed
    };

    struct Options
    {
        // The index file is being rebuilt: neither read nor written.
        bool indexRebuilding = false;
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        // Deleted: empty, unless the disk failed as the deletion was recorded
        // (then warning says so too).
        QString error;
        // Deleted, but with something the user should know (the in-memory
        // index was out of step).
        QString warning;
    };

    explicit NoteDeletion(NoteStore& store);
    virtual ~NoteDeletion();

    // path: relative to the documents folder, ":" between parts; apostrophes
    // plain or as "!!??apos;".
    Result DeleteNote(const QString& path, const Options& options);

    // The message shown when the index does not know the note.
    static QString notInIndexMessage();

protected:
    // Takes the note out of the in-memory index; false with the message when
    // the index did not hold it (the deletion still counts).
    virtual bool removeFromMemoryIndex(const QString& path, QString* error) = 0;
    // Whether the in-memory index holds the note: then it may be deleted
    // without a look at the index file, which is read otherwise (and when
    // there is no answer, without a loaded index).
    virtual std::optional<bool> memoryIndexHolds(const QString& path) const;
    // The calendar identifiers of the note's to-dos, read before the file
    // goes; removeCalendarToDos gets them once the deletion has succeeded.
    // Both do nothing until calendar exchange exists.
    virtual QStringList calendarToDosOf(const QString& nativeNotePath);
    virtual void removeCalendarToDos(const QStringList& calendarUids);

private:
    NoteStore& m_store;
};

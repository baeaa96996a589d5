#pragma once

#include "core/model/NoteItem.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class NoteCipher;
class NoteFileReader;
class NoteSaver;

// One change to the to-dos of a note that no window holds: the note is read
// from its file without the missing-file dialogs, opened when it is
// encrypted, changed, and saved record-based in update mode. Nothing is saved
// when the change finds nothing to do, and the note is never saved in the
// form its file holds it (an encrypted note's fields would be sealed twice).
class ToDoNoteEdit
{
    Q_DECLARE_TR_FUNCTIONS(ToDoNoteEdit)

public:
    struct Services
    {
        NoteFileReader& reader; // reports a file that is there but holds no note
        NoteSaver& saver; // reports its own failures
        const NoteCipher* cipher = nullptr; // opens encrypted notes; null: none can be
        QString docsPath;
    };

    enum class Result
    {
        Saved,
        Unchanged, // the change found nothing to do; nothing was written
        NotRead, // missing, empty or damaged file
        Locked, // encrypted, and the notes are locked
        NotOpened, // encrypted, and its fields did not open
        SaveFailed, // the saver told the user; the file is as it was
    };

    struct Outcome
    {
        Result result = Result::NotRead;
        // What to tell the user when the result is no save; empty when the
        // reader or the saver has told them already, or for Unchanged.
        QString message;
        QString explanation;
        std::optional<NoteItem> read; // the opened note as read, when it was
        std::optional<NoteItem> saved; // the record read back after the save

        bool isSaved() const { return result == Result::Saved; }
    };

    // Returns whether the note was changed.
    using Change = std::function<bool(NoteItem&)>;

    static Outcome apply(const Services& services, const QString& storedPath, const Change& change);

    // A saved note saved once more without a word, with what a calendar
    // answered after the first save (a new identifier); none when it failed.
    static std::optional<NoteItem> saveQuietly(NoteSaver& saver, const NoteItem& saved);

    static QString missingMessage(const QString& storedPath);
    static QString emptyMessage(const QString& storedPath);
    static QString lockedMessage();
    static QString notOpenedMessage();
};

#pragma once

#include "core/loading/PendingCalendarSends.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/BulkNoteChange.h"

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <optional>

class CalendarExchange;
class DialogSeam;
class NoteCipher;
class NoteFileReader;
class NoteSaver;
class NoteStore;

// The one read-change-write of a note that no window holds, for every change
// the note book makes so (a tick, removed to-dos, a bulk step): the note is
// read from its file without the missing-file dialogs, opened when it is
// encrypted, changed, and saved record-based in update mode. Nothing is saved
// when the change finds nothing to do, and the note is never saved in the
// form its file holds it (an encrypted note's fields would be sealed twice).
class NoteRewrite
{
    Q_DECLARE_TR_FUNCTIONS(NoteRewrite)

public:
    struct Services
    {
        // Reports a file that is there but holds no note; a quiet rewrite
        // hands in a reader that stays silent.
        NoteFileReader& reader;
        NoteSaver& saver; // reports its own failures, unless the rewrite is quiet
        const NoteCipher* cipher = nullptr; // opens encrypted notes; null: none can be
        QString docsPath;
    };

    // Told: what stops the note is for the window to say (a tick, a
    // removal). Quiet: a step of a job over many notes, which says nothing
    // and gives its reason instead; its save is quiet too.
    enum class Voice
    {
        Told,
        Quiet,
    };

    enum class Result
    {
        Saved,
        Unchanged, // the change found nothing to do; nothing was written
        NotRead, // missing, empty or damaged file
        Locked, // encrypted, and the notes are locked
        NotOpened, // encrypted, and its fields did not open
        SaveFailed, // the saver failed (and told the user when told); the file is as it was
    };

    struct Outcome
    {
        Result result = Result::NotRead;
        // Told: what to tell the user when the result is no save; empty when
        // the reader or the saver has told them already, or for Unchanged.
        QString message;
        QString explanation;
        // Quiet: why the note was passed over (BulkNoteChange's reasons).
        QString why;
        // The note's display name once it could be read (opened, for an encrypted one).
        QString displayName;
        std::optional<NoteItem> read; // the opened note as read, when it was
        std::optional<NoteItem> saved; // the record read back after the save

        bool isSaved() const { return result == Result::Saved; }
        // The step's outcome as a job over many notes takes it.
        BulkNoteChange::Outcome asBulkStep() const;
    };

    // Returns whether the note was changed.
    using Change = std::function<bool(NoteItem&)>;

    static Outcome
    apply(const Services& services, const QString& storedPath, const Change& change, Voice voice = Voice::Told);
    // A bulk rule, quiet, which always counts as a change (the note is written).
    static Outcome
    applyQuietly(const Services& services, const QString& storedPath, const BulkNoteChange::Change& change);

    // A saved note saved once more without a word, with what a calendar
    // answered after the first save (a new identifier); none when it failed.
    static std::optional<NoteItem> saveQuietly(NoteSaver& saver, const NoteItem& saved);

    // The start's way of taking into a note what its calendars changed
    // (PendingCalendarSends::finishLeft): each linked to-do whose calendar
    // copy is the newer side takes it (CalendarFollow::takeNewerCopies), in
    // one quiet record-based save through the store, whose writer enters it
    // in the index file; no index in memory is touched (none is loaded yet).
    static PendingCalendarSends::TakeIntoNote
    calendarTakeIn(NoteStore& store, DialogSeam& dialogs, CalendarExchange& exchange);

    static QString missingMessage(const QString& storedPath);
    static QString emptyMessage(const QString& storedPath);
    static QString lockedMessage();
    static QString notOpenedMessage();
};

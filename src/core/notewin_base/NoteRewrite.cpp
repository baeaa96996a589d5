/*
 * Reads a note from its file, opens it if encrypted, hands it to a caller's change and saves the
 * result through NoteSaver as an update. apply holds that whole path and ends at the first step
 * that fails; the quiet bulk step and the calendar take-in are thin wraps around it, while
 * saveQuietly skips the read and goes to the saver directly. No state is kept here between calls,
 * so the result, its reason and the note before and after travel in the Outcome.
 */
#include "core/notewin_base/NoteRewrite.h"

#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/ToDoTick.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"
#include "core/storage/NoteStore.h"
#include "core/todos/CalendarFollow.h"

#include <QFileInfo>

QString NoteRewrite::missingMessage(const QString& storedPath)
{
    return tr("The to-do could not be changed because the note's file \"%1\" is missing.").arg(storedPath);
}

QString NoteRewrite::emptyMessage(const QString& storedPath)
{
    return tr("The to-do could not be changed because the note's file \"%1\" is empty.").arg(storedPath);
}

QString NoteRewrite::lockedMessage()
{
    return tr("This note is encrypted.  Unlock your notes to change its to-dos.");
}

QString NoteRewrite::notOpenedMessage()
{
    return tr("This encrypted note could not be opened, so its to-dos were not changed.");
}

// Only Saved counts as changed; an Unchanged note gives false with no reason, as nothing stopped
// it.
BulkNoteChange::Outcome NoteRewrite::Outcome::asBulkStep() const
{
    BulkNoteChange::Outcome step;
    step.changed = isSaved();
    step.why = why;
    step.displayName = displayName;
    step.saved = saved;
    return step;
}

NoteRewrite::Outcome
NoteRewrite::apply(const Services& services, const QString& storedPath, const Change& change, Voice voice)
{
    const bool quiet = voice == Voice::Quiet;
    Outcome outcome;
    // Only what the window says is kept of a told rewrite, only the reason of a quiet one.
    auto stop = [&outcome, quiet](Result result, const QString& message, const QString& why) {
        outcome.result = result;
        (quiet ? outcome.why : outcome.message) = quiet ? why : message;
        return outcome;
    };
    std::optional<NoteItem> read = services.reader.MakeNoteItemFromXML(storedPath, true);
    if (!read) {
        // The quiet read says nothing of a missing or empty file; a damaged
        // one the reader has reported, unless it is silent.
        QString native;
        const bool resolved = resolveStoredPath(services.docsPath, storedPath, &native, nullptr);
        const QFileInfo file(native);
        // A path that does not resolve is reported like a missing file. This test precedes the
        // size test because QFileInfo gives size 0 for a file that is not there.
        if (!resolved || !file.isFile()) {
            return stop(Result::NotRead, missingMessage(storedPath), BulkNoteChange::missingReason());
        }
        if (file.size() == 0) {
            return stop(Result::NotRead, emptyMessage(storedPath), BulkNoteChange::emptyReason());
        }
        return stop(Result::NotRead, QString(), BulkNoteChange::unreadableReason());
    }
    NoteItem note = std::move(*read);
    // The saver takes the stored version out by the path the index lists,
    // whatever a moved file says of itself.
    note.Path = storedPath;
    // An encrypted note's name is still sealed here, so it stays empty until the fields have been
    // opened; a Locked outcome thus carries no name.
    outcome.displayName = note.Encryption ? QString() : note.DisplayName;
    if (note.Encryption) {
        // Without the key the fields would be saved as empty texts.
        if (!services.cipher || !services.cipher->isUnlocked()) {
            return stop(Result::Locked, lockedMessage(), BulkNoteChange::lockedReason());
        }
        note.isEncoded = true;
        SecurityError error;
        if (!EncryptedFields::DecodeEncryptedFields(note, *services.cipher, &error)) {
            if (!quiet) {
                outcome.explanation = error.message.isEmpty() ? securityFailureText(error.failure) : error.message;
            }
            return stop(Result::NotOpened, notOpenedMessage(), BulkNoteChange::undecryptableReason());
        }
        outcome.displayName = note.DisplayName;
    }
    // Copied before the change runs, so the caller can compare the opened note with what was
    // saved.
    outcome.read = note;
    if (!change(note)) {
        outcome.result = Result::Unchanged;
        return outcome;
    }
    NoteSaver::Request request;
    request.updateExisting = true;
    // Giving a source note makes the save record-based; its Path, set above, names the stored
    // version to replace.
    request.sourceNote = note;
    // The record builder adds one, so a note read with 7 is saved with 8.
    request.previousSaveCtr = note.SaveCtr;
    request.quiet = quiet;
    outcome.saved = services.saver.SaveNote(request);
    if (!outcome.saved) {
        return stop(Result::SaveFailed, QString(), BulkNoteChange::saveFailedReason(services.saver.errorString()));
    }
    outcome.result = Result::Saved;
    return outcome;
}

NoteRewrite::Outcome
NoteRewrite::applyQuietly(const Services& services, const QString& storedPath, const BulkNoteChange::Change& change)
{
    return apply(
        services,
        storedPath,
        [&change](NoteItem& note) {
            change(note);
            // Counts as a change even if the rule altered nothing, so Unchanged cannot come out of
            // this way.
            return true;
        },
        Voice::Quiet);
}

// Works from the record alone without reading the file first, so it must be the one the latest
// save returned, with its path and counter.
std::optional<NoteItem> NoteRewrite::saveQuietly(NoteSaver& saver, const NoteItem& saved)
{
    NoteSaver::Request request;
    request.updateExisting = true;
    request.sourceNote = saved;
    request.previousSaveCtr = saved.SaveCtr;
    request.quiet = true;
    return saver.SaveNote(request);
}

PendingCalendarSends::TakeIntoNote
NoteRewrite::calendarTakeIn(NoteStore& store, DialogSeam& dialogs, CalendarExchange& exchange)
{
    // The returned function holds references, so the store, the dialogs and the exchange must
    // outlive it.
    return [&store, &dialogs, &exchange](const QString& storedPath, QString* why) {
        NoteSaver saver(store, dialogs, nullptr, nullptr);
        NoteFileReader::Hooks hooks;
        hooks.isSilent = [] { return true; };
        NoteFileReader reader(store.docsPath(), dialogs, hooks);
        // Without a cipher an encrypted note ends as Locked, and that reason goes to the caller.
        const Services services { reader, saver, nullptr, store.docsPath() };
        const Outcome outcome = apply(
            services,
            storedPath,
            [&exchange](NoteItem& note) {
                const bool taken
                    = CalendarFollow::takeNewerCopies(exchange, note.ToDos, CalendarExchange::kindOf(note.Encryption));
                note.ToDoState = ToDoTick::stateOf(note.ToDos);
                return taken;
            },
            Voice::Quiet);
        // Unchanged is a success too: the take-in found nothing to bring into the note, so no save
        // was needed.
        if (outcome.isSaved() || outcome.result == Result::Unchanged) {
            return true;
        }
        if (why) {
            *why = outcome.why;
        }
        return false;
    };
}

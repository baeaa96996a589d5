/*
 * Changes the to-dos of a stored note without a window. apply reads the note, opens it if it is
 * encrypted, hands it to the caller's change and saves it as an update of the existing note. Every
 * obstacle before the save returns early, so the saver is not called and the outcome carries what
 * is known of the reason.
 */
#include "core/notewin_base/ToDoNoteEdit.h"

#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"

#include <QFileInfo>

QString ToDoNoteEdit::missingMessage(const QString& storedPath)
{
    return tr("The to-do could not be changed because the note's file \"%1\" is missing.").arg(storedPath);
}

QString ToDoNoteEdit::emptyMessage(const QString& storedPath)
{
    return tr("The to-do could not be changed because the note's file \"%1\" is empty.").arg(storedPath);
}

QString ToDoNoteEdit::lockedMessage()
{
    return tr("This note is encrypted.  Unlock your notes to change its to-dos.");
}

QString ToDoNoteEdit::notOpenedMessage()
{
    return tr("This encrypted note could not be opened, so its to-dos were not changed.");
}

ToDoNoteEdit::Outcome ToDoNoteEdit::apply(const Services& services, const QString& storedPath, const Change& change)
{
    Outcome outcome;
    std::optional<NoteItem> read = services.reader.MakeNoteItemFromXML(storedPath, true);
    if (!read) {
        // The quiet read says nothing of a missing or empty file; a damaged
        // one the reader has reported.
        QString native;
        const bool resolved = resolveStoredPath(services.docsPath, storedPath, &native, nullptr);
        const QFileInfo file(native);
        // A path that does not resolve counts as missing. A file that exists and has content gets
        // no message here, so the user is not told twice.
        if (!resolved || !file.isFile()) {
            outcome.message = missingMessage(storedPath);
        } else if (file.size() == 0) {
            outcome.message = emptyMessage(storedPath);
        }
        return outcome;
    }
    NoteItem note = std::move(*read);
    // The saver takes the stored version out by the path the index lists.
    note.Path = storedPath;
    if (note.Encryption) {
        // Tested apart from decoding, so that the caller can tell locked notes from a note that
        // fails to open with the key at hand.
        if (!services.cipher || !services.cipher->isUnlocked()) {
            outcome.result = Result::Locked;
            outcome.message = lockedMessage();
            return outcome;
        }
        // The fields come from the file still sealed; the mark is set before decoding.
        note.isEncoded = true;
        SecurityError error;
        if (!EncryptedFields::DecodeEncryptedFields(note, *services.cipher, &error)) {
            outcome.result = Result::NotOpened;
            outcome.message = notOpenedMessage();
            outcome.explanation = error.message.isEmpty() ? securityFailureText(error.failure) : error.message;
            return outcome;
        }
    }
    // Copied after opening and before the change, so read holds the plain note as it was and can
    // be compared with saved.
    outcome.read = note;
    // change edits note in place. When it returns false, its edits are dropped with this local
    // record and nothing is written.
    if (!change(note)) {
        outcome.result = Result::Unchanged;
        return outcome;
    }
    NoteSaver::Request request;
    request.updateExisting = true;
    request.sourceNote = note;
    request.previousSaveCtr = note.SaveCtr;
    outcome.saved = services.saver.SaveNote(request);
    outcome.result = outcome.saved ? Result::Saved : Result::SaveFailed;
    return outcome;
}

// Unlike apply, this does not read the file first: contents and save counter are taken from the
// record passed in, so it has to be the note's latest one.
std::optional<NoteItem> ToDoNoteEdit::saveQuietly(NoteSaver& saver, const NoteItem& saved)
{
    NoteSaver::Request request;
    request.updateExisting = true;
    request.sourceNote = saved;
    request.previousSaveCtr = saved.SaveCtr;
    request.quiet = true;
    return saver.SaveNote(request);
}

#include "core/notewin_base/BulkNoteChange.h"

#include "core/files/HomeFile.h"
#include "core/app/PathResolver.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/RebuildPathRepair.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"

#include <QFile>
#include <QFileInfo>

QString BulkNoteChange::missingReason()
{
    return tr("its file is missing");
}

QString BulkNoteChange::emptyReason()
{
    return tr("its file is empty");
}

QString BulkNoteChange::unreadableReason()
{
    return tr("its file cannot be read");
}

QString BulkNoteChange::lockedReason()
{
    return tr("it is encrypted and the notes are locked");
}

QString BulkNoteChange::undecryptableReason()
{
    return tr("it could not be decrypted");
}

QString BulkNoteChange::openInWindowReason()
{
    return tr("it is open in a note window");
}

BulkNoteChange::Outcome BulkNoteChange::apply(const Services& services, const QString& storedPath, const Change& change)
{
    Outcome outcome;
    auto skip = [&outcome](const QString& why) {
        outcome.why = why;
        return outcome;
    };
    if (services.isOpenInNoteWindow && services.isOpenInNoteWindow(storedPath)) {
        return skip(openInWindowReason());
    }
    QString native;
    if (!resolveStoredPath(services.docsPath, storedPath, &native, nullptr)) {
        return skip(missingReason());
    }
    QByteArray bytes;
    HomeFile::Failure failure;
    if (!HomeFile::read(native, &bytes, HomeFile::Links::Refuse, NoteFileParser::kLargestNoteFile, &failure)) {
        return skip(failure.refusal == HomeFile::Refusal::Missing ? missingReason() : unreadableReason());
    }
    if (bytes.isEmpty()) {
        return skip(emptyReason());
    }
    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
    if (!parsed.item) {
        return skip(unreadableReason());
    }
    NoteItem note = std::move(*parsed.item);
    RebuildPathRepair::MakeRelative(note, services.docsPath);
    // The saver takes the stored version out by the record's path: the one
    // the index lists, whatever a moved file says of itself.
    note.Path = storedPath;
    outcome.displayName = note.Encryption ? QString() : note.DisplayName;
    if (note.Encryption) {
        // Without the key the fields would be saved as empty texts; the note
        // is passed over instead.
        if (!services.cipher || !services.cipher->isUnlocked()) {
            return skip(lockedReason());
        }
        note.isEncoded = true;
        SecurityError error;
        if (!EncryptedFields::DecodeEncryptedFields(note, *services.cipher, &error)) {
            return skip(undecryptableReason());
        }
        outcome.displayName = note.DisplayName;
    }
    change(note);

    NoteSaver::Request request;
    request.updateExisting = true;
    request.sourceNote = note;
    request.previousSaveCtr = note.SaveCtr;
    request.quiet = true;
    outcome.saved = services.saver.SaveNote(request);
    if (!outcome.saved) {
        const QString error = services.saver.errorString();
        return skip(error.isEmpty() ? tr("it could not be saved") : tr("it could not be saved: %1").arg(error));
    }
    outcome.changed = true;
    return outcome;
}

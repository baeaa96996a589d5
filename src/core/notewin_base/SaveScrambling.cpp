/*
 * Moves a note record between plain and sealed form around a save. Opening a given record, sealing
 * the file's copy and opening the record read back are separate steps, and the first two pass
 * through canSave, which lets an encrypted note by only with an unlocked cipher. A failed step
 * returns false and fills error when the caller gave a pointer.
 */
#include "core/notewin_base/SaveScrambling.h"

#include "core/model/NoteItem.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"

#include <QCoreApplication>

namespace SaveScrambling {

namespace {

    // This file's messages are translated under its own name.
    struct Messages
    {
        Q_DECLARE_TR_FUNCTIONS(SaveScrambling)
    };

    bool failed(const SecurityError& why, QString* error)
    {
        if (error) {
            *error = why.message.isEmpty() ? securityFailureText(why.failure) : why.message;
        }
        return false;
    }

} // namespace

bool canSave(const NoteItem& note, const NoteCipher* cipher, QString* error)
{
    if (!note.Encryption || (cipher && cipher->isUnlocked())) {
        return true;
    }
    if (error) {
        *error = Messages::tr("This note is encrypted and the notes are locked.  Unlock them and save "
                              "again.  No changes were saved.");
    }
    return false;
}

bool openGivenRecord(NoteItem& note, const NoteCipher* cipher, QString* error)
{
    if (!note.Encryption || !note.isEncoded) {
        return true;
    }
    if (!canSave(note, cipher, error)) {
        return false;
    }
    // canSave returned true for an encrypted note, so cipher is not null here.
    SecurityError why;
    return EncryptedFields::DecodeEncryptedFields(note, *cipher, &why) || failed(why, error);
}

bool sealForFile(const NoteItem& plainNote, const NoteCipher* cipher, NoteItem* fileNote, QString* error)
{
    // Sealing works on a copy, and fileNote is assigned only once that succeeded, so a failure
    // leaves both plainNote and fileNote as they were.
    NoteItem sealed = plainNote;
    if (plainNote.Encryption) {
        if (!canSave(plainNote, cipher, error)) {
            return false;
        }
        SecurityError why;
        if (!EncryptedFields::EncodeEncryptedFields(sealed, *cipher, &why)) {
            return failed(why, error);
        }
    }
    *fileNote = std::move(sealed);
    return true;
}

bool plainForCaller(NoteItem& readBack, const NoteCipher* cipher, QString* error)
{
    if (!readBack.Encryption) {
        return true;
    }
    // Marked before the lock check, so that a record returned still sealed says so;
    // openGivenRecord skips records without the mark.
    readBack.isEncoded = true;
    if (!cipher || !cipher->isUnlocked()) {
        return canSave(readBack, cipher, error);
    }
    SecurityError why;
    if (!EncryptedFields::DecodeEncryptedFields(readBack, *cipher, &why)) {
        return failed(why, error);
    }
    readBack.eMethod = QStringLiteral("1");
    return true;
}

} // namespace SaveScrambling

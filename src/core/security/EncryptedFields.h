#pragma once

#include "core/security/SecurityError.h"

#include <QString>

class NoteCipher;
class NoteItem;

// The protected fields of an encrypted note record, opened and sealed as a
// whole. Every operation is all or nothing: on any failure the record is left
// exactly as it was and the error says why, so a failed open can never turn
// into blank fields that a save would write.
//
// Protected: Category, DisplayName, Note, Title, Keyword, AttachmentNames and
// each AttachmentPaths entry (files of version 152 and above only), each
// to-do's text and the words of SearchString (its "[n]" prefix stays plain).
class EncryptedFields
{
public:
    // Sealed fields to plain text. Attachment names and paths are opened only
    // when AttachmentNames is not empty and the file's version is 152 or
    // above; older files stored them plain. Clears isEncoded on success.
    static bool DecodeEncryptedFields(NoteItem& note, const NoteCipher& cipher, SecurityError* error);
    // A copy of note to show, its fields opened when sealed: still encoded,
    // or encrypted and read straight from the note file (asRead). The key is
    // checked first (NoPassword without one), and the caller's record is
    // never touched. False with the reason when it cannot be opened.
    static bool
    openedCopy(const NoteItem& note, bool asRead, const NoteCipher* cipher, NoteItem* opened, SecurityFailure* failure);

    // Plain fields to sealed text, for the writer. Sets isEncoded on success.
    static bool EncodeEncryptedFields(NoteItem& note, const NoteCipher& cipher, SecurityError* error);

    // Direction 1 seals, -1 opens the text of every to-do; other to-do fields stay.
    static bool ToggleEncryptionToDos(int direction, NoteItem& note, const NoteCipher& cipher, SecurityError* error);

    // The plain search text: "[n]", then the abstract of the note text, the
    // title, the category, the attachment names and the to-do texts, joined by
    // blanks; n counts the abstract's characters. A record whose fields are
    // still sealed (isEncoded) is read through the cipher.
    static bool
    CreateSearchString(const NoteItem& note, const NoteCipher& cipher, QString* result, SecurityError* error);
};

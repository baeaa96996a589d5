#pragma once

#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/security/SecurityError.h"

#include <QByteArray>

#include <optional>

// The note a file's bytes hold, its fields opened with the cipher when it is
// encrypted; none when they hold no note or the fields do not open.
inline std::optional<NoteItem> openedNoteFile(const QByteArray& bytes, const NoteCipher& cipher)
{
    NoteFileParser::Result parsed = NoteFileParser::parseNoteFile(bytes);
    if (parsed.item && parsed.item->Encryption) {
        parsed.item->isEncoded = true;
        SecurityError error;
        if (!EncryptedFields::DecodeEncryptedFields(*parsed.item, cipher, &error)) {
            return std::nullopt;
        }
    }
    return parsed.item;
}

#pragma once

#include "core/model/NoteItem.h"

#include <QString>

class NoteCipher;

// Reads one note for an export, on any thread: no dialogs, no index. Asked
// to open it, an encrypted note comes back opened while the notes are
// unlocked; while they are locked, or when its fields cannot be opened, it is
// not given at all. Read as stored, it comes back with its protected fields
// sealed, as its file holds them, locked or not.
class ExportNoteReader
{
public:
    enum class Fields
    {
        Opened, // an RTF file's report shows the note as the user reads it
        AsStored, // a table keeps an encrypted note's fields encrypted
    };

    enum class Outcome
    {
        Read,
        Unreadable, // missing, empty, damaged or not allowed to be read
        Locked, // encrypted, and the notes are locked (or its fields would not open)
    };

    struct Result
    {
        Outcome outcome = Outcome::Unreadable;
        // With Outcome::Read: Path the stored path read; plain when opened,
        // else an encrypted note's protected fields sealed (isEncoded).
        NoteItem note;
    };

    static Result
    read(const QString& docsPath, const QString& storedPath, const NoteCipher& cipher, Fields fields = Fields::Opened);
};

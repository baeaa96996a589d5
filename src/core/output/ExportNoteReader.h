#pragma once

#include "core/model/NoteItem.h"

#include <QString>

class NoteCipher;

// Reads one note for an export, on any thread: no dialogs, no index. An
// encrypted note comes back opened while the notes are unlocked; while they
// are locked, or when its fields cannot be opened, it is not given at all,
// so an export never writes a note sealed.
class ExportNoteReader
{
public:
    enum class Outcome
    {
        Read,
        Unreadable, // missing, empty, damaged or not allowed to be read
        Locked, // encrypted, and the notes are locked (or its fields would not open)
    };

    struct Result
    {
        Outcome outcome = Outcome::Unreadable;
        NoteItem note; // with Outcome::Read: plain, Path the stored path read
    };

    static Result read(const QString& docsPath, const QString& storedPath, const NoteCipher& cipher);
};

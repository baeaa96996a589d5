#pragma once

#include <QString>

class NoteCipher;
class NoteItem;

// The encryption steps of a save. The save works on a plain record the whole
// way; only the copy that becomes the file is sealed, so a failed save or a
// save as a new note never seals the window's or the caller's fields, and
// nothing is ever sealed twice. Without the key nothing is saved.
namespace SaveScrambling {

// Whether an encrypted note can be saved now (the notes are unlocked).
bool canSave(const NoteItem& note, const NoteCipher* cipher, QString* error);

// A given record still in its stored form (isEncoded) opened to plain text.
bool openGivenRecord(NoteItem& note, const NoteCipher* cipher, QString* error);

// The record as the file holds it: the protected fields and the words of the
// search text sealed for an encrypted note, unchanged for a plain one.
bool sealForFile(const NoteItem& plainNote, const NoteCipher* cipher, NoteItem* fileNote, QString* error);

// The record read back, opened for the caller; eMethod becomes "1". A record
// that cannot be opened stays sealed and is marked isEncoded.
bool plainForCaller(NoteItem& readBack, const NoteCipher* cipher, QString* error);

} // namespace SaveScrambling

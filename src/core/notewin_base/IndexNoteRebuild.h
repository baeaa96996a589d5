#pragma once

#include "core/model/NoteItem.h"

#include <QString>

#include <optional>

class DialogSeam;
class IndexObject;
class NoteCipher;
class NoteSaver;

// Gives back a note whose file was found empty, from what the index still
// holds of it: the names, dates, status, flag, keyword, to-dos and the
// abstract of the text (at most 75 characters). The rest of the note is gone
// with its file.
class IndexNoteRebuild
{
public:
    // The note from its index entry, marked SaveImmediate; none when the index
    // does not list storedPath (":" form). An encrypted note comes back in the
    // clear, as its entry is held while the notes are unlocked.
    static std::optional<NoteItem> RebuildNoteItemFromIndex(const IndexObject& index, const QString& storedPath);

    // Writes a rebuilt note over its empty file, as an update of that note,
    // and returns it as its file now holds it (read as from any note file,
    // so no longer SaveImmediate). None when the save failed: the saver has
    // told the user, and the empty file and the index entry are as they were.
    // index and cipher: those the saver works with.
    static std::optional<NoteItem> writeBack(NoteSaver& saver,
                                             IndexObject* index,
                                             const NoteCipher* cipher,
                                             const NoteItem& rebuilt,
                                             const QString& docsPath,
                                             DialogSeam& dialogs);
};

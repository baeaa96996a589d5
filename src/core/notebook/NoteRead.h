#pragma once

#include "core/model/NoteItem.h"
#include "core/notebook/NoteRemove.h"
#include "core/security/SecurityError.h"

#include <QString>

#include <functional>
#include <optional>

// What NoteBook::read is asked and what it gives back.
namespace NoteRead {

// Where the path may lead.
enum class Place
{
    // A stored path (":" form; one without the leading ":" is taken as one):
    // only a file inside the documents folder is read.
    Folder,
    // A native absolute path from anywhere (File > Open, a document handed
    // over, a file dropped as an attachment), or a stored path.
    Anywhere,
};

struct Mode
{
    Place place = Place::Folder;
    // No question and no message for a missing or empty file.
    bool quiet = false;
    // No message at all: the program is quitting during an index load, or a
    // progress window is showing.
    bool silent = false;
    // The answers the caller carries out for an empty file the index lists.
    // One not offered is still asked, and then says it cannot be done here.
    bool offersRebuild = false; // the note comes back from its index entry
    bool offersDelete = false; // the book deletes the note (NoteBook::remove) with removal
    // What the lists hold of the note, asked only once the answer is Delete:
    // finding its rows costs more than most reads.
    std::function<NoteRemove::Context()> removal;
    // The note comes back with its protected fields open, as a window holds
    // it: an encrypted note is opened, and one that cannot be (the notes are
    // locked, another password, a damaged field) comes back as none, with
    // NotOpened and the reason. Without it an encrypted note comes back as
    // its file holds it.
    bool opened = false;
};

enum class Result
{
    Read, // note: as its file holds it
    // note: rebuilt from its index entry and written over the empty file,
    // as the file now holds it
    Rebuilt,
    // note: rebuilt from its index entry, marked SaveImmediate; the index
    // takes no save yet, so the file is still empty (NoteBook::holdWriteBack)
    RebuiltUnsaved,
    NoNote, // missing, unreadable, damaged, or the question was cancelled; the user was told
    Refused, // the path names no file inside the documents folder
    // The user answered "Delete" for the empty file: Outcome::removal says
    // what the deletion did.
    DeleteAsked,
    // Read, but an opened read could not open its fields (Outcome::openFailure
    // says why, Outcome::locked when the notes are locked); no note.
    NotOpened,
};

struct Outcome
{
    Result result = Result::NoNote;
    std::optional<NoteItem> note;
    // The file the path names, native; empty when it names none.
    QString nativePath;
    // The file's stored path: the note to delete for DeleteAsked.
    QString storedPath;
    // An encrypted note read while the notes are locked: its fields stay sealed.
    bool locked = false;
    // NotOpened: why the fields did not open.
    SecurityError openFailure;
    // DeleteAsked: what the deletion did.
    NoteRemove::Outcome removal;

    bool hasNote() const { return note.has_value(); }
};

// A rebuilt note held until the index takes saves, then written over its
// file: the note as the file now holds it.
struct WrittenBack
{
    QString storedPath;
    NoteItem written;
};

} // namespace NoteRead

#pragma once

#include <QString>

class NoteItem;
class NoteStore;

// Brings the paths a note carries in line with the documents folder. Notes
// written by early versions stored full paths; the program now stores paths
// relative to the documents folder (":Work:Budget:Budget.Quillmo"). Pure work
// on the record (a worker may call MakeRelative); a file is rewritten
// through the note store.
class RebuildPathRepair
{
public:
    explicit RebuildPathRepair(NoteStore& store);

    // Makes the note's Path and its copied attachments' paths relative, in
    // place, and returns the note. A Path that already begins with ":" stays;
    // one under docsPath (native, or in the ":" form) loses that folder; any
    // other Path stays. Copies (kind "0" or an unknown kind) lose everything up
    // to and including their "Quillmar Documents" part; aliases ("1") and note
    // links ("2") keep their paths.
    static NoteItem& MakeRelative(NoteItem& note, const QString& docsPath);

    // Rewrites the "Path" field of the note file at filePath (native) so that
    // it names the file where it lies now, as a stored relative path with
    // apostrophes as "!!??apos;". True only when the file was rewritten; an
    // empty file or a path already right leaves it untouched. A file that
    // cannot be read or written gives false with a message, and is left whole.
    bool UpdatePath(const QString& filePath, const QString& docsPath, QString* error);

private:
    NoteStore& m_store;
};

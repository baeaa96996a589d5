#pragma once

#include "core/model/NoteItem.h"

#include <functional>
#include <memory>
#include <optional>

class DialogSeam;
class NoteCipher;
class NoteSaver;
class NoteStore;

// How an index rebuild brings a note of an earlier version up to date: a
// record-based save through the note writer that rewrites the file and leaves
// the index to the rebuild, which writes it once at the end.
std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> resaveThroughWriter(NoteSaver& saver);

// The rebuild's own note writer for one store, owned by whoever owns the
// rebuild: it writes without an index (the rebuild builds its own) and must
// outlive every rebuild that holds its hook.
class RebuildResaver
{
public:
    RebuildResaver(NoteStore& store, DialogSeam& dialogs, const NoteCipher* cipher);
    ~RebuildResaver();

    std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> hook();

private:
    std::unique_ptr<NoteSaver> m_saver;
};

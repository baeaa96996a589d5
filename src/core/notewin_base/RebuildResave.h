#pragma once

#include "core/model/NoteItem.h"

#include <functional>
#include <optional>

class NoteSaver;

// How an index rebuild brings a note of an earlier version up to date: a
// record-based save through the note writer that rewrites the file and leaves
// the index to the rebuild, which writes it once at the end.
std::function<std::optional<NoteItem>(const NoteItem& note, QString* error)> resaveThroughWriter(NoteSaver& saver);

#pragma once

#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"

#include <QByteArrayView>

#include <optional>

// Reads one "Quillmo" entry of the index file in the plain layout the index
// writer gives it: elements without attributes, text with the predefined
// entities and character references only, blanks between elements. That is
// nearly every entry of a large index, and reading it straight from the bytes
// costs a fraction of a general XML pass. Anything else (a comment, CDATA,
// another entity, a control byte, a bare CR, broken UTF-8, nested markup in a
// field) gives nothing, and the caller hands the entry to NoteFileParser, which
// reads it (or refuses it) as it always has. What it returns is what
// NoteFileParser::parseIndexEntry returns for the same bytes.
class IndexEntryScanner
{
public:
    static std::optional<NoteItem> scan(QByteArrayView entry, NoteFileParser::EntityRule rule);
};

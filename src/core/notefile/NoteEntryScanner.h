#pragma once

#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"

#include <QByteArrayView>

#include <optional>

// Reads a "Quillmo" entry laid out exactly as this program's writers lay it
// out: elements without attributes, text with the predefined entities and
// character references only, blanks between elements. Reading it straight
// from the bytes costs a fraction of a general XML pass. Anything else gives
// nothing, and the caller hands the bytes to NoteFileParser, which reads them
// (or refuses them) as it always has. NoteFileScanner (a whole note file) and
// IndexEntryScanner (one entry of the index file) are the two uses.
class NoteEntryScanner
{
public:
    struct Options
    {
        NoteFileParser::EntityRule rule = NoteFileParser::EntityRule::ByVersion;
        NoteFileParser::Fields fields = NoteFileParser::Fields::All;
        bool wholeFile = false; // the declaration and the "Quillmar" root around the entry
        bool attachments = false; // "Attachments" lists read; otherwise they give nothing
    };

    static std::optional<NoteItem> scan(QByteArrayView bytes, const Options& options);
};

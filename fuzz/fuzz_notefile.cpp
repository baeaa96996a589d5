// The note-file parser on any bytes: as a note file and as an index entry.
#include "core/notefile/NoteFileParser.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    NoteFileParser::parseNoteFile(bytes);
    NoteFileParser::parseIndexEntry(bytes, NoteFileParser::EntityRule::Decode);
    NoteFileParser::parseIndexEntry(bytes, NoteFileParser::EntityRule::Keep);
    return 0;
}

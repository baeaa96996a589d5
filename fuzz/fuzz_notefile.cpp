// The note-file parser on any bytes: as a note file and as an index entry.
// Where the quick scanners read the bytes, they must give what the parser
// gives.
#include "FuzzCheck.h"
#include "core/indexfile/IndexEntryScanner.h"
#include "core/notefile/NoteFileParser.h"
#include "core/notefile/NoteFileScanner.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const NoteFileParser::Fields fields : { NoteFileParser::Fields::All, NoteFileParser::Fields::IndexOnly }) {
        const NoteFileParser::Result parsed
            = NoteFileParser::parseNoteFile(bytes, NoteFileParser::EntityRule::ByVersion, fields);
        if (const std::optional<NoteItem> scanned = NoteFileScanner::scan(bytes, fields)) {
            FUZZ_CHECK(parsed.item && *scanned == *parsed.item);
        }
    }
    for (const NoteFileParser::EntityRule rule :
         { NoteFileParser::EntityRule::Decode, NoteFileParser::EntityRule::Keep }) {
        const NoteFileParser::Result parsed = NoteFileParser::parseIndexEntry(bytes, rule);
        if (const std::optional<NoteItem> scanned = IndexEntryScanner::scan(bytes, rule)) {
            FUZZ_CHECK(parsed.item && *scanned == *parsed.item);
        }
    }
    return 0;
}

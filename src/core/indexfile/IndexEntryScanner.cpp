#include "core/indexfile/IndexEntryScanner.h"

#include "core/notefile/NoteEntryScanner.h"

std::optional<NoteItem> IndexEntryScanner::scan(QByteArrayView entry, NoteFileParser::EntityRule rule)
{
    // The index writer never writes attachment lists into an entry; one that
    // has them is read by the parser.
    NoteEntryScanner::Options options;
    options.rule = rule;
    return NoteEntryScanner::scan(entry, options);
}

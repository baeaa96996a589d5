/*
 * Sets NoteEntryScanner to read a complete file, attachments included; the caller's choice of
 * fields passes through unchanged.
 */
#include "core/notefile/NoteFileScanner.h"

#include "core/notefile/NoteEntryScanner.h"

std::optional<NoteItem> NoteFileScanner::scan(QByteArrayView file, NoteFileParser::Fields fields)
{
    NoteEntryScanner::Options options;
    options.fields = fields;
    options.wholeFile = true;
    options.attachments = true;
    return NoteEntryScanner::scan(file, options);
}

#pragma once

#include "core/model/NoteItem.h"
#include "core/notefile/NoteFileParser.h"

#include <QByteArrayView>

#include <optional>

// Reads a note file in the plain layout NoteFileWriter gives it: the XML
// declaration, a "Quillmar" root holding one "Quillmo", elements without
// attributes, text with the predefined entities and character references
// only, blanks between elements. Every note this program wrote looks so, and
// reading it straight from the bytes costs a fraction of a general XML pass,
// which the index rebuild pays once per note. Anything else (a comment, CDATA,
// another entity, a DTD, a control byte, a CR, broken UTF-8, nested markup in
// a field, a second entry, another root) gives nothing, and the caller hands
// the file to NoteFileParser, which reads it (or refuses it) as it always has.
// What it returns is what NoteFileParser::parseNoteFile returns for the same
// bytes with the entity rule taken from the file's version.
class NoteFileScanner
{
public:
    static std::optional<NoteItem> scan(QByteArrayView file,
                                        NoteFileParser::Fields fields = NoteFileParser::Fields::All);
};

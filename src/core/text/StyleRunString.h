#pragma once

#include <QString>

class QTextDocument;

// The style-run string: the one-line text form of a note's character styles.
// One entry per run, entries joined by ";", each entry
//   colour,font,size,bold,italic,underline,start,length
// with colour "#RRGGBB", flags "1"/"0", and start and length counted in
// characters (code points, so an emoji counts once; a line break counts once).
namespace StyleRunString {

// The runs of the whole document; adjacent runs that read the same in this
// form are written as one. A document without text gives "". Font names lose
// "," and ";", which the format cannot carry.
QString GetStyleString(const QTextDocument& document);

// Applies the runs to the document's current text, in order, so a later run
// wins where two overlap. Unreadable fields read as empty, 0, black or off;
// ranges are cut to the text; an empty font or a size of 0 leaves the
// document's own font or size.
void ApplyStyleString(QTextDocument& document, const QString& styleString);

// The text with every line end (CR, LF or CRLF) a LF, as a document takes it.
QString withLineFeeds(const QString& text);

// Puts plain text (line ends CR, LF or CRLF) into the document and applies
// the runs to it.
void SetStyleString(QTextDocument& document, const QString& text, const QString& styleString);

} // namespace StyleRunString

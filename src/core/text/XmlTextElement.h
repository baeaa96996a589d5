#pragma once

#include <QString>

class QXmlStreamWriter;

// The text of one element of a note or index file; the one home of XML text
// escaping. Characters XML cannot hold would make the whole file
// unreadable, so they are left out; a parser turns a bare carriage return
// into a line feed, so it goes as "&#13;".

// Writes the element through the stream writer, cleaned first.
void writeXmlTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text);

// Appends a text already cleaned (CleanForXML) as it stands between an
// element's tags, byte for byte what writeXmlTextElement puts there: "&",
// "<", ">" and '"' as references, as the stream writer escapes them, so an
// entry written by hand matches one the writer made (the index file's
// entries are compared and joined as bytes), and CR as "&#13;". Only for
// element text: an attribute value would also need tab and LF as references.
void appendXmlElementText(QString& out, QStringView cleanText);

#pragma once

#include <QString>

class QXmlStreamWriter;

// One text element of a note or index file. Characters XML cannot hold would
// make the whole file unreadable, so they are left out; a parser turns a bare
// carriage return into a line feed, so it goes as "&#13;".
void writeXmlTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text);

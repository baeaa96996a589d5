#pragma once

#include <QString>
#include <QStringList>

class QDomDocument;

// Finding and replacing XML elements by name, on text and on a parsed
// document. Only plain elements are seen by the text forms: an opening tag
// with attributes, or an empty-element tag, is not matched. The name is taken
// literally (never as a pattern) and a new text is written as the files'
// element text (appendXmlElementText): cleaned, escaped, CR as "&#13;".
namespace XmlElementText {

// The contents of every element of this name, in order; a match ends at the
// first closing tag of the name and may span line ends. "&amp;" becomes "&";
// other entities stay as written.
QStringList GetXMLNodeByText(const QString& xml, const QString& name);

// The text with the first element of this name (on one line) holding newText
// instead; unchanged when there is none.
QString UpdateXMLNode(const QString& xml, const QString& name, const QString& newText);

// Every element of this name (case ignored) two levels below the root (the
// fields of an index file's entries) replaced by one spelled as given that
// holds newText. Elements elsewhere stay. Returns the same document.
QDomDocument& UpdateXMLNode_xml(QDomDocument& document, const QString& name, const QString& newText);

} // namespace XmlElementText

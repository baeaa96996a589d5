/*
 * Reads and replaces the contents of XML elements by name. The two functions on plain text share
 * one pattern whose only group is the content between the tags, so one collects that group and the
 * other splices around it. The function on a parsed document walks the tree instead and changes
 * the caller's document in place.
 */
#include "core/text/XmlElementText.h"

#include "core/text/TextConversions.h"
#include "core/text/XmlTextElement.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

namespace {

QRegularExpression elementPattern(const QString& name, bool acrossLines)
{
    // Escaped, so that a "." in a name matches only a dot.
    const QString literal = QRegularExpression::escape(name);
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (acrossLines) {
        options |= QRegularExpression::DotMatchesEverythingOption;
    }
    // The lazy group stops at the nearest closing tag; a greedy one would run on to the last.
    return QRegularExpression(QStringLiteral("<%1>(.*?)</%1>").arg(literal), options);
}

} // namespace

namespace XmlElementText {

QStringList GetXMLNodeByText(const QString& xml, const QString& name)
{
    QStringList contents;
    if (name.isEmpty()) {
        return contents;
    }
    const QRegularExpression pattern = elementPattern(name, true);
    for (auto it = pattern.globalMatch(xml); it.hasNext();) {
        contents.append(it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&")));
    }
    return contents;
}

QString UpdateXMLNode(const QString& xml, const QString& name, const QString& newText)
{
    if (name.isEmpty()) {
        return xml;
    }
    const QRegularExpressionMatch match = elementPattern(name, false).match(xml);
    if (!match.hasMatch()) {
        return xml;
    }
    // Spliced in by position: the new text is never read as a replacement pattern.
    QString result = xml.first(match.capturedStart(1));
    // If the group spans 3 to 6, units 0 to 2 stay before the new text and the closing tag at 6
    // follows it.
    appendXmlElementText(result, CleanForXML(newText));
    result += QStringView(xml).sliced(match.capturedEnd(1));
    return result;
}

QDomDocument& UpdateXMLNode_xml(QDomDocument& document, const QString& name, const QString& newText)
{
    const QDomElement root = document.documentElement();
    const QDomNodeList entries = root.childNodes();
    for (int i = 0; i < entries.count(); ++i) {
        QDomNode entry = entries.at(i);
        const QDomNodeList fields = entry.childNodes();
        // The list follows the tree, but a swap of one node for one keeps its count and the index
        // valid.
        for (int j = 0; j < fields.count(); ++j) {
            const QDomNode field = fields.at(j);
            if (!field.isElement() || field.nodeName().compare(name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            // Made by the receiving document, so it may stand in its tree.
            QDomElement replacement = document.createElement(name);
            replacement.appendChild(document.createTextNode(newText));
            entry.replaceChild(replacement, field);
        }
    }
    return document;
}

} // namespace XmlElementText

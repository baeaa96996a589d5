/*
 * Turns the bytes of a preferences document into a tree of nodes in one forward pass. The bytes
 * must first pass XmlTagBounds::check; then a stack holds the elements still open, and an end tag
 * moves the finished element into its parent, or into root when the stack runs empty. Layout
 * whitespace is dropped at that end tag, so firstValue later meets a real value first.
 */
#include "core/prefs/PrefsXmlNode.h"

#include "core/text/XmlTagBounds.h"

#include <QObject>
#include <QXmlStreamReader>

namespace {

// The document element counts as the first level: 64 open elements pass, and a start tag inside
// the 64th ends the parse.
constexpr int kMaxDepth = 64;

// Whitespace-only text beside elements is layout, not a value.
void dropLayoutText(PrefsXmlNode& node)
{
    bool hasElements = false;
    for (const PrefsXmlNode& child : node.children) {
        hasElements = hasElements || child.isElement;
    }
    if (hasElements) {
        // Without child elements the text stays even if it is all spaces, since it may then be the
        // value itself.
        node.children.removeIf(
            [](const PrefsXmlNode& child) { return !child.isElement && child.text.trimmed().isEmpty(); });
    }
}

} // namespace

QString PrefsXmlNode::firstValue() const
{
    if (children.isEmpty() || children.first().isElement) {
        return QString();
    }
    return children.first().text;
}

bool PrefsXmlNode::parse(const QByteArray& bytes, PrefsXmlNode* root, QString* error)
{
    if (QString why; !XmlTagBounds::check(bytes, &why)) {
        if (error) {
            *error = tr("The file is damaged: %1.").arg(why);
        }
        return false;
    }
    QXmlStreamReader reader(bytes);
    QList<PrefsXmlNode> stack;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // Defaults a document type gives its attributes are looked through at
        // every element, so a file of a few megabytes would hold the reader
        // up for minutes; preferences never have one.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            // raiseError puts the reader in its error state, so leaving the loop leads to the
            // failure exit below.
            reader.raiseError(tr("The file declares a document type, which preferences never have."));
            break;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (stack.size() >= kMaxDepth) {
                reader.raiseError(tr("The elements are nested too deeply."));
                break;
            }
            PrefsXmlNode node;
            node.name = reader.name().toString();
            stack.append(node);
        } else if (token == QXmlStreamReader::EndElement) {
            PrefsXmlNode node = stack.takeLast();
            dropLayoutText(node);
            if (stack.isEmpty()) {
                *root = std::move(node);
                haveRoot = true;
            } else {
                stack.last().children.append(std::move(node));
            }
        } else if (token == QXmlStreamReader::Characters && !stack.isEmpty()) {
            QList<PrefsXmlNode>& siblings = stack.last().children;
            // Text split by the parser (entities, CDATA) is one value.
            if (!siblings.isEmpty() && !siblings.last().isElement) {
                siblings.last().text += reader.text();
            } else {
                PrefsXmlNode text;
                text.isElement = false;
                text.text = reader.text().toString();
                siblings.append(std::move(text));
            }
        }
    }
    if (reader.hasError() || !haveRoot) {
        if (error) {
            *error = reader.hasError() ? tr("Line %1: %2").arg(reader.lineNumber()).arg(reader.errorString())
                                       : tr("The file holds no XML document.");
        }
        return false;
    }
    return true;
}

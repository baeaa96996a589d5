/*
 * Writes element text in two ways that must agree: through a stream writer, and straight onto a
 * string. A change to the references in one has to be matched in the other.
 */
#include "core/text/XmlTextElement.h"

#include "core/text/TextConversions.h"

#include <QXmlStreamWriter>

void writeXmlTextElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    const QString clean = CleanForXML(text);
    if (!clean.contains(QLatin1Char('\r'))) {
        xml.writeTextElement(name, clean);
        return;
    }
    xml.writeStartElement(name);
    // A text "a\rb" gives the pieces "a" and "b" with one reference between them; a CR at either
    // end gives an empty piece, so its reference is still written.
    const QStringList pieces = clean.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            xml.writeEntityReference(QStringLiteral("#13"));
        }
        xml.writeCharacters(pieces.at(i));
    }
    xml.writeEndElement();
}

void appendXmlElementText(QString& out, QStringView cleanText)
{
    // Runs without a reference are copied whole: the rebuild writes every
    // field of a hundred thousand entries through here.
    const QChar* from = cleanText.data();
    const QChar* const end = from + cleanText.size();
    for (const QChar* at = from; at != end; ++at) {
        QLatin1String reference;
        switch (at->unicode()) {
        case u'&':
            reference = QLatin1String("&amp;");
            break;
        case u'<':
            reference = QLatin1String("&lt;");
            break;
        case u'>':
            reference = QLatin1String("&gt;");
            break;
        case u'"':
            reference = QLatin1String("&quot;");
            break;
        case u'\r':
            reference = QLatin1String("&#13;");
            break;
        default:
            continue;
        }
        // For "a<b" this appends "a", then the reference, and leaves from at "b" for the next run
        // or the final append.
        out.append(from, at - from);
        out += reference;
        from = at + 1;
    }
    out.append(from, end - from);
}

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
    const QStringList pieces = clean.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            xml.writeEntityReference(QStringLiteral("#13"));
        }
        xml.writeCharacters(pieces.at(i));
    }
    xml.writeEndElement();
}

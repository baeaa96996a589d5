#include "core/text/XmlElementText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>

namespace {

QRegularExpression elementPattern(const QString& name, bool acrossLines)
{
    const QString literal = QRegularExpression::escape(name);
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (acrossLines) {
        options |= QRegularExpression::DotMatchesEverythingOption;
    }
    return QRegularExpression(QStringLiteral("<%1>(.*?)</%1>").arg(literal), options);
}

QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&')) {
            result += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('<')) {
            result += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('>')) {
            result += QStringLiteral("&gt;");
        } else {
            result += c;
        }
    }
    return result;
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
    QString result = xml;
    result.replace(match.capturedStart(1), match.capturedLength(1), escaped(newText));
    return result;
}

QDomDocument& UpdateXMLNode_xml(QDomDocument& document, const QString& name, const QString& newText)
{
    const QDomElement root = document.documentElement();
    const QDomNodeList entries = root.childNodes();
    for (int i = 0; i < entries.count(); ++i) {
        QDomNode entry = entries.at(i);
        const QDomNodeList fields = entry.childNodes();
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

/*
 * Reads vCard bytes into cards and writes cards back as bytes. Reading joins folded lines, decodes
 * each one, and parses it into a property of the open card; a card with a problem goes to the
 * skipped list with its first line's number, and the cards after it are still read. Values stay
 * escaped in rawValue from parsing to writing, and are decoded only by text() and components().
 * Writing cleans names and parameter values, keeps each property on one logical line, and folds
 * that line by octets.
 */
#include "core/contacts/VCard.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace {

// Octets per line, line end not counted.
constexpr int kLineOctets = 75;

// Gives the free functions and lambdas here a tr() in the translation context "VCard".
struct Translate
{
    Q_DECLARE_TR_FUNCTIONS(VCard)
};

bool isNameChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
}

bool isName(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (!isNameChar(c)) {
            return false;
        }
    }
    return true;
}

// Where isName refuses a text, this drops the characters that do not fit, so writing can go on;
// the result may be empty, which callers must check.
QString nameOnly(const QString& text)
{
    QString name;
    for (const QChar c : text) {
        if (isNameChar(c)) {
            name.append(c);
        }
    }
    return name;
}

// A logical line, unfolded, with the number of the physical line it began on.
struct Line
{
    QByteArray bytes;
    int number = 0;
};

QList<Line> unfold(const QByteArray& bytes)
{
    QList<Line> lines;
    // A UTF-8 byte order mark is stepped over; left in place, it would keep the first line from
    // matching BEGIN:VCARD.
    qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int number = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        ++number;
        // A line that begins with a blank or a tab continues the one before it.
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t'))) {
            // The parts are joined as bytes, before any decoding, because a fold may fall inside a
            // character of several octets. Only the one leading blank or tab is dropped; further
            // blanks belong to the value.
            lines.last().bytes.append(line.constData() + 1, line.size() - 1);
        } else {
            lines.append({ line, number });
        }
        start = end + 1;
    }
    return lines;
}

bool isLine(const QString& line, const char* expected)
{
    return line.trimmed().compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Parses "group.NAME;PARAM=a,"b;c":value"; false when the line is not one.
bool parseProperty(const QString& line, VCard::Property* property)
{
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size && line.at(i) != QLatin1Char(';') && line.at(i) != QLatin1Char(':')) {
        ++i;
    }
    QString name = line.left(i);
    // "item1.TEL" gives the group "item1" and the name "TEL". The split is at the last dot, so
    // "a.b.TEL" has the group "a.b", which isName refuses, as it does the empty group of ".TEL".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        property->group = name.left(dot);
        name = name.mid(dot + 1);
        if (!isName(property->group)) {
            return false;
        }
    }
    if (!isName(name)) {
        return false;
    }
    property->name = name.toUpper();
    // On each turn i stands on the ";" before a parameter, and ends on the character that stopped
    // its last value.
    while (i < size && line.at(i) == QLatin1Char(';')) {
        ++i;
        const qsizetype nameStart = i;
        while (i < size && line.at(i) != QLatin1Char('=') && line.at(i) != QLatin1Char(';')
               && line.at(i) != QLatin1Char(':')) {
            ++i;
        }
        VCard::Parameter parameter;
        parameter.name = line.mid(nameStart, i - nameStart).toUpper();
        if (!isName(parameter.name)) {
            return false;
        }
        if (i < size && line.at(i) == QLatin1Char('=')) {
            // Each turn steps over the "=" or the "," that i stands on, then reads one value. An
            // empty value is kept: "TYPE=,home" gives "" and "home".
            do {
                ++i;
                QString value;
                if (i < size && line.at(i) == QLatin1Char('"')) {
                    // Inside quotes ",", ";" and ":" are plain text, so only the next quote ends
                    // the value; without one the line is refused.
                    const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
                    if (close < 0) {
                        return false;
                    }
                    value = line.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < size && line.at(i) != QLatin1Char(',') && line.at(i) != QLatin1Char(';')
                           && line.at(i) != QLatin1Char(':')) {
                        ++i;
                    }
                    value = line.mid(valueStart, i - valueStart);
                }
                parameter.values.append(value);
            } while (i < size && line.at(i) == QLatin1Char(','));
        } else {
            // The older bare form, "TEL;CELL:", names a type.
            parameter.values.append(parameter.name);
            parameter.name = QStringLiteral("TYPE");
        }
        property->parameters.append(parameter);
    }
    // Text left between a closing quote and the next separator also ends up here and fails the
    // line, as in TYPE="a"b:1.
    if (i >= size || line.at(i) != QLatin1Char(':')) {
        return false;
    }
    property->rawValue = line.mid(i + 1);
    return true;
}

// A value on one line: a line break that reached it raw is written escaped,
// so that it cannot start a property of its own.
QString oneLine(const QString& value)
{
    QString text = value;
    // The pair is replaced first; otherwise one CR LF would become two escaped breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\r'), QStringLiteral("\\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return text;
}

// A parameter value: quotes cannot be written inside one, and control characters have no place.
QString parameterValue(const QString& value)
{
    // A quote left in would end the quoted value early, and a raw line break would end the
    // property's line.
    QString text;
    for (const QChar c : value) {
        if (c != QLatin1Char('"') && c.unicode() >= 0x20 && c.unicode() != 0x7F) {
            text.append(c);
        }
    }
    if (text.contains(QLatin1Char(':')) || text.contains(QLatin1Char(';')) || text.contains(QLatin1Char(','))) {
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

void appendLine(QByteArray* out, const QString& line)
{
    for (const QByteArray& part : VCard::fold(line.toUtf8())) {
        out->append(part);
        out->append("\r\n");
    }
}

} // namespace

QString VCard::Property::text() const
{
    return unescapeText(rawValue);
}

// Splits at unescaped semicolons only, then decodes each part: "a\;b;c" gives "a;b" and "c".
// Commas do not split, and an empty value gives one empty component.
QStringList VCard::Property::components() const
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < rawValue.size(); ++i) {
        const QChar c = rawValue.at(i);
        if (c == QLatin1Char('\\') && i + 1 < rawValue.size()) {
            // The backslash stays with its character, as unescapeText decodes the part later;
            // decoding here as well would do it twice.
            part.append(c);
            part.append(rawValue.at(++i));
        } else if (c == QLatin1Char(';')) {
            parts.append(unescapeText(part));
            part.clear();
        } else {
            part.append(c);
        }
    }
    parts.append(unescapeText(part));
    return parts;
}

// Gathers values across repeated parameters, so "TYPE=home;TYPE=cell" and "TYPE=home,cell" give
// the same list.
QStringList VCard::Property::parameter(const QString& parameterName) const
{
    QStringList values;
    for (const Parameter& parameter : parameters) {
        if (parameter.name.compare(parameterName, Qt::CaseInsensitive) == 0) {
            values.append(parameter.values);
        }
    }
    return values;
}

VCard::Property VCard::Property::fromText(const QString& name, const QString& text)
{
    Property property;
    property.name = name.toUpper();
    property.rawValue = escapeText(text);
    return property;
}

// Each component is escaped before the join, so the joining semicolons are the only bare ones and
// components() gets the same parts back.
VCard::Property VCard::Property::fromComponents(const QString& name, const QStringList& components)
{
    QStringList escaped;
    for (const QString& component : components) {
        escaped.append(escapeText(component));
    }
    Property property;
    property.name = name.toUpper();
    property.rawValue = escaped.join(QLatin1Char(';'));
    return property;
}

QList<VCard::Property> VCard::all(const QString& name) const
{
    QList<Property> found;
    for (const Property& property : properties) {
        if (property.name.compare(name, Qt::CaseInsensitive) == 0) {
            found.append(property);
        }
    }
    return found;
}

// The first property of that name wins. A missing property and an empty one both give empty text,
// and VERSION is not found here after read, which keeps it in the version field.
QString VCard::value(const QString& name) const
{
    for (const Property& property : properties) {
        if (property.name.compare(name, Qt::CaseInsensitive) == 0) {
            return property.text();
        }
    }
    return QString();
}

VCard::ReadResult VCard::read(const QByteArray& bytes)
{
    ReadResult result;
    bool inCard = false;
    VCard card;
    int cardLine = 0;
    QString problem;
    bool hasVersion = false;

    // Closes the open card, as read or as skipped. The version is judged here because VERSION may
    // stand anywhere in the card, and a problem noted earlier takes precedence over it.
    const auto finish = [&] {
        if (problem.isEmpty() && !hasVersion) {
            problem = Translate::tr("The card has no VERSION.");
        }
        if (problem.isEmpty() && card.version != QLatin1String("3.0") && card.version != QLatin1String("4.0")) {
            problem = Translate::tr("The card's version %1 is not read; only 3.0 and 4.0 are.").arg(card.version);
        }
        if (problem.isEmpty()) {
            result.cards.append(card);
        } else {
            result.skipped.append({ cardLine, problem });
        }
        inCard = false;
    };

    for (const Line& line : unfold(bytes)) {
        // A new stateless decoder for each line keeps an error from carrying over to the next one,
        // and also counts a character cut off at the line's end as an error. The text must be
        // decoded before hasError is asked.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder(line.bytes);
        const bool badText = decoder.hasError();
        if (!badText && isLine(text, "BEGIN:VCARD")) {
            if (inCard) {
                // The card left open is filed as skipped before its variables are reset for the
                // new one, which is then read normally.
                problem = Translate::tr("The card has no END:VCARD before the next card.");
                finish();
            }
            inCard = true;
            card = VCard();
            cardLine = line.number;
            problem.clear();
            hasVersion = false;
            continue;
        }
        if (!inCard) {
            continue; // blank lines and anything else between cards
        }
        if (!badText && isLine(text, "END:VCARD")) {
            finish();
            continue;
        }
        // This test stands after those for BEGIN and END, so a bad card can still be closed; only
        // its first bad line is reported.
        if (!problem.isEmpty()) {
            continue; // the card is left out already; read on to its end
        }
        if (badText) {
            problem = Translate::tr("Line %1 is not UTF-8 text.").arg(line.number);
            continue;
        }
        if (text.trimmed().isEmpty()) {
            continue;
        }
        Property property;
        if (!parseProperty(text, &property)) {
            problem = Translate::tr("Line %1 is not a vCard property.").arg(line.number);
        } else if (property.name == QLatin1String("VERSION")) {
            // Kept out of the properties, since write puts out a VERSION line of its own.
            card.version = property.rawValue.trimmed();
            hasVersion = true;
        } else {
            card.properties.append(property);
        }
    }
    // The input ended inside a card, so what was read of it is reported as skipped rather than
    // returned.
    if (inCard) {
        problem = Translate::tr("The card has no END:VCARD.");
        finish();
    }
    return result;
}

QByteArray VCard::write(const VCard& card)
{
    QByteArray out;
    appendLine(&out, QStringLiteral("BEGIN:VCARD"));
    // Any version but 4.0 is written as 3.0, including an empty one.
    const QString version = card.version == QLatin1String("4.0") ? card.version : QStringLiteral("3.0");
    appendLine(&out, QStringLiteral("VERSION:") + version);
    for (const Property& property : card.properties) {
        const QString name = nameOnly(property.name).toUpper();
        // These lines frame the card and are written by this method itself; an END among the
        // properties would close the card early for a reader.
        if (name.isEmpty() || name == QLatin1String("VERSION") || name == QLatin1String("BEGIN")
            || name == QLatin1String("END")) {
            continue;
        }
        const QString group = nameOnly(property.group);
        QString line = group.isEmpty() ? name : group + QLatin1Char('.') + name;
        for (const Parameter& parameter : property.parameters) {
            const QString parameterName = nameOnly(parameter.name).toUpper();
            if (parameterName.isEmpty()) {
                continue;
            }
            QStringList values;
            for (const QString& value : parameter.values) {
                values.append(parameterValue(value));
            }
            line += QLatin1Char(';') + parameterName + QLatin1Char('=') + values.join(QLatin1Char(','));
        }
        // The value is already escaped, so only raw line breaks are treated; escaping it again
        // would double its backslashes.
        line += QLatin1Char(':') + oneLine(property.rawValue);
        appendLine(&out, line);
    }
    appendLine(&out, QStringLiteral("END:VCARD"));
    return out;
}

QByteArray VCard::write(const QList<VCard>& cards)
{
    QByteArray out;
    for (const VCard& card : cards) {
        out.append(write(card));
    }
    return out;
}

// The reverse of unescapeText, except that CR LF and a lone CR come back as "\n". "a,b;c" becomes
// "a\,b\;c".
QString VCard::escapeText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
            escaped.append(QLatin1Char('\\'));
            escaped.append(c);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair is one line break, so its second character is skipped.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            escaped.append(QStringLiteral("\\n"));
        } else {
            escaped.append(c);
        }
    }
    return escaped;
}

// One pass from left to right, so an escaped backslash is used up before the character after it is
// looked at: "\\n" gives a backslash and an "n", not a line break. A lone backslash at the end is
// kept.
QString VCard::unescapeText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 == text.size()) {
            plain.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        plain.append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : next);
    }
    return plain;
}

// Cuts a line into physical lines of at most 75 octets, without their line ends. 160 ASCII octets
// are cut into 75, 74 and 11, which become lines of 75, 75 and 12 with the leading blanks.
QList<QByteArray> VCard::fold(const QByteArray& line)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < line.size()) {
        // A continuation's leading blank counts toward its octets.
        const qsizetype room = lines.isEmpty() ? kLineOctets : kLineOctets - 1;
        qsizetype end = start + room;
        if (end >= line.size()) {
            end = line.size();
        } else {
            // Back up to the first octet of a character.
            while (end > start && (static_cast<unsigned char>(line.at(end)) & 0xC0) == 0x80) {
                --end;
            }
            // Bytes that are not UTF-8 can be nothing but such octets for the whole room. Cutting
            // at the limit then keeps start moving; without it the loop would not end.
            if (end == start) {
                end = start + room;
            }
        }
        const QByteArray part = line.mid(start, end - start);
        lines.append(lines.isEmpty() ? part : QByteArray(" ") + part);
        start = end;
    }
    // An empty line still gives one part, so appendLine writes its line end.
    if (lines.isEmpty()) {
        lines.append(QByteArray());
    }
    return lines;
}

// The order of the properties counts: the same ones in another order make a different card.
bool VCard::operator==(const VCard& other) const
{
    return version == other.version && properties == other.properties;
}

bool operator==(const VCard::Parameter& a, const VCard::Parameter& b)
{
    return a.name == b.name && a.values == b.values;
}

// Values are compared in their escaped form, so "\n" and "\N" differ although text() reads both as
// a line break. Names are compared with their case, unlike in all() and value().
bool operator==(const VCard::Property& a, const VCard::Property& b)
{
    return a.group == b.group && a.name == b.name && a.parameters == b.parameters && a.rawValue == b.rawValue;
}

/*
 * Maps text one UTF-16 unit at a time and lower-cases the result at the end: "A.B\r\n" becomes
 * "ab" and two blanks.
 */
#include "core/text/TextAbstract.h"

QString Abstract(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\t':
        case '\n':
        case '\r':
            result.append(QLatin1Char(' '));
            break;
        case '.':
        case ',':
        case '"':
            break;
        default:
            result.append(c);
        }
    }
    return result.toLower();
}

#include "core/text/QuotedPrintable.h"

#include <cstring>

namespace {

using QuotedPrintable::kMaxLine;
using QuotedPrintable::needsEscape;

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Length of the soft line break that starts after the "=" at pos, 0 when there
// is none. Blanks before the line end are transport padding.
qsizetype softBreakLength(QByteArrayView in, qsizetype pos)
{
    qsizetype i = pos;
    while (i < in.size() && (in[i] == ' ' || in[i] == '\t')) {
        ++i;
    }
    if (i >= in.size()) {
        return 0;
    }
    if (in[i] == '\n') {
        return i + 1 - pos;
    }
    if (in[i] == '\r') {
        return (i + 1 < in.size() && in[i + 1] == '\n') ? i + 2 - pos : i + 1 - pos;
    }
    return 0;
}

} // namespace

namespace QuotedPrintable {

QByteArray encode(const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    // Written through a pointer into room for the worst case (every byte
    // escaped, plus the soft breaks): one call per byte costs more than the
    // coding itself on large indexes.
    QByteArray out(bytes.size() * 3 + (bytes.size() * 3 / (kMaxLine - 4) + 1) * 3, Qt::Uninitialized);
    char* p = out.data();
    int lineLength = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool escape = needsEscape(c, i + 1 == bytes.size());
        const int width = escape ? 3 : 1;
        // Keep room for the "=" of a soft break unless this is the last byte.
        const int room = (i + 1 == bytes.size()) ? kMaxLine : kMaxLine - 1;
        if (lineLength + width > room) {
            *p++ = '=';
            *p++ = '\r';
            *p++ = '\n';
            lineLength = 0;
        }
        if (escape) {
            *p++ = '=';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 0x0F];
        } else {
            *p++ = static_cast<char>(c);
        }
        lineLength += width;
    }
    out.truncate(p - out.constData());
    return out;
}

QByteArray decode(const QByteArray& encoded)
{
    QByteArray out;
    decodeInto(encoded, &out);
    return out;
}

void decodeInto(QByteArrayView encoded, QByteArray* decoded)
{
    // Never longer than the encoded text.
    decoded->resize(encoded.size());
    char* p = decoded->data();
    const char* const in = encoded.data();
    const qsizetype size = encoded.size();
    for (qsizetype i = 0; i < size; ++i) {
        // The run up to the next "=" as it stands.
        const auto* escape = static_cast<const char*>(std::memchr(in + i, '=', size_t(size - i)));
        const qsizetype runEnd = escape ? escape - in : size;
        std::memcpy(p, in + i, size_t(runEnd - i));
        p += runEnd - i;
        i = runEnd;
        if (i == size) {
            break;
        }
        if (const qsizetype soft = softBreakLength(encoded, i + 1)) {
            i += soft;
            continue;
        }
        if (i + 2 < size && hexValue(in[i + 1]) >= 0 && hexValue(in[i + 2]) >= 0) {
            *p++ = static_cast<char>(hexValue(in[i + 1]) * 16 + hexValue(in[i + 2]));
            i += 2;
            continue;
        }
        // Not a valid escape: kept as written rather than dropped.
        *p++ = in[i];
    }
    decoded->truncate(p - decoded->constData());
}

QString encodeText(const QString& text)
{
    return QString::fromLatin1(encode(text.toUtf8()));
}

QString decodeText(const QString& encoded)
{
    // Encoded text is ASCII; anything else a file holds is kept as UTF-8.
    return QString::fromUtf8(decode(encoded.toUtf8()));
}

} // namespace QuotedPrintable

QString DecodeQuotedMore(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("&lt;"), QLatin1String("<"));
    result.replace(QLatin1String("&gt;"), QLatin1String(">"));
    return result;
}

#include "core/text/XmlTagBounds.h"

#include <cstring>

namespace {

enum class Broken
{
    None,
    TooLong,
    TooManyAttributes,
};

inline const char* findChar(const char* from, const char* end, char c)
{
    return static_cast<const char*>(std::memchr(from, c, size_t(end - from)));
}

inline const QChar* findChar(const QChar* from, const QChar* end, char c)
{
    const qsizetype at = QStringView(from, end - from).indexOf(QLatin1Char(c));
    return at < 0 ? nullptr : from + at;
}

inline char16_t unit(char c)
{
    return char16_t(static_cast<unsigned char>(c));
}

inline char16_t unit(QChar c)
{
    return c.unicode();
}

template <typename Char> bool startsWith(const Char* from, const Char* end, const char* literal)
{
    const qsizetype size = qsizetype(std::strlen(literal));
    if (end - from < size) {
        return false;
    }
    for (qsizetype i = 0; i < size; ++i) {
        if (unit(from[i]) != unit(literal[i])) {
            return false;
        }
    }
    return true;
}

// Where literal (starting with c) first stands in [from, end), or null.
template <typename Char> const Char* find(const Char* from, const Char* end, const char* literal)
{
    while (from < end) {
        from = findChar(from, end, literal[0]);
        if (!from) {
            return nullptr;
        }
        if (startsWith(from, end, literal)) {
            return from;
        }
        ++from;
    }
    return nullptr;
}

// The XML declaration's pseudo-attributes are read as a start tag's are.
template <typename Char> bool isDeclaration(const Char* tag, const Char* end)
{
    if (!startsWith(tag, end, "<?xml") || end - tag <= 5) {
        return false;
    }
    const char16_t next = unit(tag[5]);
    return next == u' ' || next == u'\t' || next == u'\n' || next == u'\r';
}

template <typename Char> Broken scan(const Char* p, const Char* const end)
{
    while (p < end) {
        p = findChar(p, end, '<');
        if (!p) {
            return Broken::None;
        }
        const Char* const tag = p++;
        // What a comment, a CDATA section or a processing instruction holds is
        // no markup; a text that ends inside one is cut short, for the reader.
        const char* close = nullptr;
        if (startsWith(tag, end, "<!--")) {
            close = "-->";
        } else if (startsWith(tag, end, "<![CDATA[")) {
            close = "]]>";
        } else if (startsWith(tag, end, "<?") && !isDeclaration(tag, end)) {
            close = "?>";
        }
        if (close) {
            const Char* const after = find(p + 1, end, close);
            if (!after) {
                return Broken::None;
            }
            p = after + std::strlen(close);
            continue;
        }
        // End tags and declarations count no attributes; a declaration's
        // inner markup is met in turn.
        if (p < end && (unit(*p) == u'/' || unit(*p) == u'!')) {
            continue;
        }
        int attributes = 0;
        char16_t quote = 0;
        for (; p < end; ++p) {
            const char16_t c = unit(*p);
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'=') {
                if (++attributes > XmlTagBounds::kMostAttributes) {
                    return Broken::TooManyAttributes;
                }
            } else if (c == u'>') {
                break;
            }
            if (p - tag >= XmlTagBounds::kLongestStartTag) {
                return Broken::TooLong;
            }
        }
        ++p;
    }
    return Broken::None;
}

bool verdict(Broken broken, QString* why)
{
    if (broken == Broken::None) {
        return true;
    }
    if (why) {
        *why = broken == Broken::TooLong
            ? XmlTagBounds::tr("a start tag is longer than %1 characters").arg(XmlTagBounds::kLongestStartTag)
            : XmlTagBounds::tr("a start tag holds more than %1 attributes").arg(XmlTagBounds::kMostAttributes);
    }
    return false;
}

} // namespace

bool XmlTagBounds::check(QByteArrayView bytes, QString* why)
{
    return verdict(scan(bytes.data(), bytes.data() + bytes.size()), why);
}

bool XmlTagBounds::check(QStringView text, QString* why)
{
    return verdict(scan(text.data(), text.data() + text.size()), why);
}

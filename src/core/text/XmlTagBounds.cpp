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

bool startsWith(const char* from, const char* end, const char* literal)
{
    const size_t size = std::strlen(literal);
    return size_t(end - from) >= size && std::memcmp(from, literal, size) == 0;
}

// Where literal first stands in [from, end), or null.
const char* find(const char* from, const char* end, const char* literal)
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
bool isDeclaration(const char* tag, const char* end)
{
    if (!startsWith(tag, end, "<?xml") || end - tag <= 5) {
        return false;
    }
    const char next = tag[5];
    return next == ' ' || next == '\t' || next == '\n' || next == '\r';
}

Broken scan(const char* p, const char* const end)
{
    while (p < end) {
        p = findChar(p, end, '<');
        if (!p) {
            return Broken::None;
        }
        const char* const tag = p++;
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
            const char* const after = find(p + 1, end, close);
            if (!after) {
                return Broken::None;
            }
            p = after + std::strlen(close);
            continue;
        }
        // End tags and declarations count no attributes; a declaration's
        // inner markup is met in turn.
        if (p < end && (*p == '/' || *p == '!')) {
            continue;
        }
        int attributes = 0;
        char quote = 0;
        for (; p < end; ++p) {
            const char c = *p;
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                if (++attributes > XmlTagBounds::kMostAttributes) {
                    return Broken::TooManyAttributes;
                }
            } else if (c == '>') {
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
            ? XmlTagBounds::tr("a start tag is longer than %1 bytes").arg(XmlTagBounds::kLongestStartTag)
            : XmlTagBounds::tr("a start tag holds more than %1 attributes").arg(XmlTagBounds::kMostAttributes);
    }
    return false;
}

} // namespace

bool XmlTagBounds::check(QByteArrayView bytes, QString* why)
{
    return verdict(scan(bytes.data(), bytes.data() + bytes.size()), why);
}

#include "core/text/XmlTagBounds.h"

#include <array>
#include <cstring>

namespace {

enum class Broken
{
    None,
    TooLong,
    TooManyAttributes,
    TooManyNamespaces,
    LongDocumentType,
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

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Steps over the document type declaration at tag, to just past its ">"; null
// when it is longer than the bound. Quoted text, comments and processing
// instructions of its internal subset may hold "]" and ">" of their own.
// A text that ends inside it is the reader's to judge: end is returned.
const char* afterDocumentType(const char* const tag, const char* const end)
{
    bool inSubset = false;
    const char* p = tag + 2;
    while (p < end) {
        if (p - tag >= XmlTagBounds::kLongestDocumentType) {
            return nullptr;
        }
        const char c = *p;
        const char* close = nullptr;
        if (c == '"' || c == '\'') {
            close = c == '"' ? "\"" : "'";
        } else if (startsWith(p, end, "<!--")) {
            close = "-->";
        } else if (startsWith(p, end, "<?")) {
            close = "?>";
        }
        if (close) {
            const char* const closing = find(p + 1, end, close);
            if (!closing) {
                return end;
            }
            p = closing + std::strlen(close);
            continue;
        }
        if (c == '[') {
            inSubset = true;
        } else if (c == ']') {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            return p + 1;
        }
        ++p;
    }
    return end;
}

// Whether the attribute whose "=" stands at equals declares a namespace:
// its name, back to the blank or quote before it, is "xmlns" or "xmlns:...".
bool declaresNamespace(const char* tag, const char* equals)
{
    const char* nameEnd = equals;
    while (nameEnd > tag && isBlank(nameEnd[-1])) {
        --nameEnd;
    }
    const char* name = nameEnd;
    while (name > tag && !isBlank(name[-1]) && name[-1] != '"' && name[-1] != '\'' && name[-1] != '=') {
        --name;
    }
    const size_t size = size_t(nameEnd - name);
    return size >= 5 && std::memcmp(name, "xmlns", 5) == 0 && (size == 5 || name[5] == ':');
}

// The namespace declarations of the open elements. Only elements that
// declare some are kept, each with at least one, so the bound on their sum
// bounds the list too.
class Scope
{
public:
    // A start tag declaring count namespaces; false when more are then in scope
    // than the bound allows.
    bool enter(int count, bool opens)
    {
        if (m_inScope + count > XmlTagBounds::kMostNamespaceDeclarations) {
            return false;
        }
        if (opens) {
            ++m_depth;
            if (count > 0) {
                m_open[m_size++] = { m_depth, count };
                m_inScope += count;
            }
        }
        return true;
    }

    // An end tag; one more than the start tags is the reader's to refuse.
    void leave()
    {
        if (m_depth == 0) {
            return;
        }
        if (m_size > 0 && m_open[m_size - 1].depth == m_depth) {
            m_inScope -= m_open[--m_size].count;
        }
        --m_depth;
    }

private:
    struct Declaring
    {
        qsizetype depth = 0;
        int count = 0;
    };
    std::array<Declaring, XmlTagBounds::kMostNamespaceDeclarations> m_open;
    int m_size = 0;
    int m_inScope = 0;
    qsizetype m_depth = 0;
};

Broken scan(const char* p, const char* const end)
{
    Scope scope;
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
        if (p < end && *p == '/') {
            scope.leave();
            continue;
        }
        // Each reader refuses a document type, but Qt's reader has read it
        // whole by then, at a cost of the square of its declarations.
        if (startsWith(tag, end, "<!DOCTYPE")) {
            p = afterDocumentType(tag, end);
            if (!p) {
                return Broken::LongDocumentType;
            }
            continue;
        }
        if (p < end && *p == '!') {
            continue;
        }
        int attributes = 0;
        int namespaces = 0;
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
                if (declaresNamespace(tag, p)) {
                    ++namespaces;
                }
            } else if (c == '>') {
                break;
            }
            if (p - tag >= XmlTagBounds::kLongestStartTag) {
                return Broken::TooLong;
            }
        }
        if (p == end) {
            return Broken::None;
        }
        // The XML declaration and an empty-element tag open no element.
        const bool opens = p[-1] != '/' && !isDeclaration(tag, end);
        if (!scope.enter(namespaces, opens)) {
            return Broken::TooManyNamespaces;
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
    if (!why) {
        return false;
    }
    switch (broken) {
    case Broken::TooLong:
        *why = XmlTagBounds::tr("a start tag is longer than %1 bytes").arg(XmlTagBounds::kLongestStartTag);
        break;
    case Broken::TooManyAttributes:
        *why = XmlTagBounds::tr("a start tag holds more than %1 attributes").arg(XmlTagBounds::kMostAttributes);
        break;
    case Broken::TooManyNamespaces:
        *why = XmlTagBounds::tr("more than %1 namespace declarations are in scope at a start tag")
                   .arg(XmlTagBounds::kMostNamespaceDeclarations);
        break;
    case Broken::LongDocumentType:
        *why = XmlTagBounds::tr("a document type declaration is longer than %1 bytes")
                   .arg(XmlTagBounds::kLongestDocumentType);
        break;
    case Broken::None:
        break;
    }
    return false;
}

} // namespace

bool XmlTagBounds::check(QByteArrayView bytes, QString* why)
{
    return verdict(scan(bytes.data(), bytes.data() + bytes.size()), why);
}

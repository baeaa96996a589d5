#include "core/index/FoldedText.h"

#include "core/index/IndexText.h"
#include "core/text/AsciiUnits.h"

#include <QChar>

#include <algorithm>

#include <cstring>

namespace FoldedText {

void append(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    // UTF-8 takes at most three bytes per UTF-16 unit.
    out.resize(start + text.size() * 3);
    char* p = out.data() + start;
    const char16_t* s = text.utf16();
    const char16_t* end = s + text.size();
#ifdef __SSE2__
    // Sixteen ASCII units at a time, their capitals lowered, narrowed.
    const auto lowered
        = [](__m128i x) { return _mm_add_epi16(x, _mm_and_si128(AsciiUnits::capitals(x), _mm_set1_epi16(32))); };
#endif
    while (s < end) {
#ifdef __SSE2__
        __m128i low;
        __m128i high;
        while (end - s >= 16 && AsciiUnits::loadSixteen(s, &low, &high)) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lowered(low), lowered(high)));
            s += 16;
            p += 16;
        }
#endif
        // Sixteen units one by one before the next try.
        const char16_t* const stretchEnd = s + std::min<qsizetype>(16, end - s);
        while (s < stretchEnd) {
            char32_t c = *s++;
            if (c < 0x80) {
                *p++ = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
                continue;
            }
            if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
                c = QChar::surrogateToUcs4(char16_t(c), *s++);
            }
            c = QChar::toCaseFolded(c);
            if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
                *p++ = char(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            } else {
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
                *p++ = char(0x80 | (c & 0x3F));
            }
        }
    }
    out.truncate(p - out.data());
}

void append(QByteArray& out, const IndexText& text)
{
    if (!text.isAscii()) {
        append(out, QStringView(text.toString()));
        return;
    }
    const IndexText::Utf8 bytes = text.utf8();
    const QByteArrayView view = bytes.view();
    const qsizetype start = out.size();
    out.resize(start + view.size());
    char* p = out.data() + start;
    for (const char c : view) {
        *p++ = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
}

QByteArray fold(QStringView text)
{
    // Folded into room for the worst case that is kept per thread, then
    // copied at its size: an index holds one folded text per note, and a
    // large block shrunk in place leaves a hole the allocator rarely fills.
    thread_local QByteArray room;
    room.resize(0);
    append(room, text);
    return QByteArray(room.constData(), room.size());
}

namespace {

    // How common a byte is in text, roughly: letters by their English frequency,
    // digits and punctuation as rare, blanks and bytes of accented letters common.
    int commonness(unsigned char byte)
    {
        static constexpr char kByFrequency[] = "etaoinsrhldcumfpgwybvkxjqz";
        if (byte == ' ' || byte >= 0x80) {
            return 100;
        }
        for (int i = 0; kByFrequency[i]; ++i) {
            if (byte == static_cast<unsigned char>(kByFrequency[i])) {
                return 60 - i;
            }
        }
        return 10;
    }

} // namespace

Needle::Needle(QStringView term)
    : m_bytes(fold(term))
{
    for (qsizetype i = 1; i < m_bytes.size(); ++i) {
        if (commonness(uchar(m_bytes.at(i))) < commonness(uchar(m_bytes.at(m_anchor)))) {
            m_anchor = i;
        }
    }
}

bool Needle::foundIn(QByteArrayView haystack) const
{
    const qsizetype length = m_bytes.size();
    if (length == 0) {
        return true;
    }
    if (haystack.size() < length) {
        return false;
    }
    const char* const first = haystack.data();
    const char* const needle = m_bytes.constData();
    const char anchor = needle[m_anchor];
    // Positions where the anchor byte can stand with the whole term inside.
    const char* from = first + m_anchor;
    const char* const last = first + (haystack.size() - length) + m_anchor;
    while (from <= last) {
        const auto* hit = static_cast<const char*>(std::memchr(from, anchor, size_t(last - from + 1)));
        if (!hit) {
            return false;
        }
        if (std::memcmp(hit - m_anchor, needle, size_t(length)) == 0) {
            return true;
        }
        from = hit + 1;
    }
    return false;
}

} // namespace FoldedText

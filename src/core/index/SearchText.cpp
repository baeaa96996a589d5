#include "core/index/SearchText.h"

#include "core/index/FoldedText.h"
#include "core/index/IndexSlabs.h"
#include "core/text/AsciiUnits.h"

#include <QDebug>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

char* putNumber(char* out, quint64 n)
{
    while (n >= 0x80) {
        *out++ = char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    *out++ = char(n);
    return out;
}

int numberSize(quint64 n)
{
    int size = 1;
    for (; n >= 0x80; n >>= 7) {
        ++size;
    }
    return size;
}

// A block of the two parts and their sizes, the rest's written in place
// (by fill) after the folded bytes.
template <typename Allocate, typename Fill>
const uchar* makeBlock(Allocate allocate, QByteArrayView folded, qsizetype restSize, bool writtenKept, Fill fill)
{
    const quint64 restNumber = quint64(restSize) * 2 + (writtenKept ? 1 : 0);
    const std::size_t size
        = std::size_t(numberSize(quint64(folded.size())) + folded.size() + numberSize(restNumber) + restSize);
    const auto [room, block] = allocate(size);
    char* out = putNumber(reinterpret_cast<char*>(room), quint64(folded.size()));
    std::memcpy(out, folded.data(), std::size_t(folded.size()));
    out = putNumber(out + folded.size(), restNumber);
    fill(out);
    return block;
}

// How many units at the start of text, in blocks of sixteen, are ASCII
// without a capital: letters whose case the folding leaves alone.
qsizetype uncasedAsciiRun(QStringView text)
{
    qsizetype run = 0;
#ifdef __SSE2__
    const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
    __m128i low;
    __m128i high;
    while (text.size() - run >= 16 && AsciiUnits::loadSixteen(units + run, &low, &high)
           && _mm_movemask_epi8(_mm_or_si128(AsciiUnits::capitals(low), AsciiUnits::capitals(high))) == 0) {
        run += 16;
    }
#else
    Q_UNUSED(text);
#endif
    return run;
}

// The written letter that needs no byte of its own: the folded one's capital.
char32_t capitalOf(char32_t folded)
{
    return folded < 0x80 ? (folded >= 'a' && folded <= 'z' ? folded - 32 : folded) : QChar::toUpper(folded);
}

} // namespace

SearchText::SearchText(const SearchText& other)
    : m_pairs(other.m_pairs)
{
    if (other.m_block != kEmpty) {
        const QByteArrayView bytes = other.whole();
        const auto [room, block] = allocate(std::size_t(bytes.size()));
        std::memcpy(room, bytes.data(), std::size_t(bytes.size()));
        m_block = block;
    }
}

SearchText::~SearchText()
{
    release(m_block);
}

std::pair<uchar*, const uchar*> SearchText::allocate(std::size_t size)
{
    if (IndexSlabs::inScope()) {
        auto* room = static_cast<uchar*>(IndexSlabs::allocate(size, 2));
        return { room, reinterpret_cast<const uchar*>(reinterpret_cast<std::uintptr_t>(room) | kInSlab) };
    }
    void* room = std::malloc(size);
    if (!room) {
        throw std::bad_alloc();
    }
    return { static_cast<uchar*>(room), static_cast<const uchar*>(room) };
}

void SearchText::release(const uchar* block)
{
    if (block == kEmpty) {
        return;
    }
    const auto bits = reinterpret_cast<std::uintptr_t>(block);
    if ((bits & kInSlab) != 0) {
        IndexSlabs::release(reinterpret_cast<const void*>(bits & ~kInSlab));
    } else {
        std::free(const_cast<uchar*>(block));
    }
}

SearchText::Rest SearchText::restOf() const
{
    const QByteArrayView foldedBytes = folded();
    const auto* p = reinterpret_cast<const uchar*>(foldedBytes.data() + foldedBytes.size());
    const quint64 number = takeNumber(p);
    return { QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(number / 2)), (number & 1) != 0 };
}

QByteArrayView SearchText::whole() const
{
    const QByteArrayView rest = restOf().bytes;
    return QByteArrayView(reinterpret_cast<const char*>(block()), rest.data() + rest.size());
}

void SearchText::assign(QStringView text)
{
    // Gathered per thread and copied at their size, as the folded text is.
    // Changes past two bytes a unit are not kept (the written text is), and
    // one change takes at most eight bytes (a number of five, a letter of
    // three): that is all the room they need after the folded text.
    thread_local QByteArray room;
    room.resize(0);
    FoldedText::append(room, text);
    const qsizetype foldedSize = room.size();
    const BytePairMask pairs = BytePairMask::of(room);
    room.resize(foldedSize + text.size() * 2 + 8);
    char* const first = room.data() + foldedSize;
    const char* const limit = first + text.size() * 2;
    char* out = first;
    qint32 at = 0;
    qint32 next = 0; // the code point after the last change
    const auto change = [&](char32_t written, char32_t folded) {
        if (out > limit) {
            return; // the written text is kept
        }
        const bool spelled = capitalOf(folded) != written;
        out = putNumber(out, quint32(at - next) * 2 + (spelled ? 1 : 0));
        if (spelled) {
            out = putNumber(out, written);
        }
        next = at + 1;
    };
    for (qsizetype i = 0; i < text.size();) {
        // Nothing to note in a plain run: one code point a unit.
        const qsizetype plain = uncasedAsciiRun(text.sliced(i));
        i += plain;
        at += qint32(plain);
        // Sixteen units one by one before the next try.
        for (const qsizetype stretchEnd = std::min(text.size(), i + 16); i < stretchEnd; ++at) {
            char32_t c = text[i].unicode();
            ++i;
            if (c < 0x80) {
                if (c >= 'A' && c <= 'Z') {
                    change(c, c + 32);
                }
                continue;
            }
            if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(char16_t(c), text[i].unicode());
                ++i;
            }
            if (const char32_t folded = QChar::toCaseFolded(c); folded != c) {
                change(c, folded);
            }
        }
    }
    // The written text takes two bytes a unit.
    const qsizetype packed = out - first;
    const QByteArrayView foldedBytes(room.constData(), foldedSize);
    const uchar* made = kEmpty;
    if (packed > text.size() * 2) {
        made = makeBlock(allocate, foldedBytes, text.size() * 2, true, [&](char* to) {
            std::memcpy(to, text.utf16(), std::size_t(text.size()) * 2);
        });
    } else if (foldedSize + packed > 0) {
        made = makeBlock(
            allocate, foldedBytes, packed, false, [&](char* to) { std::memcpy(to, first, std::size_t(packed)); });
    }
    release(std::exchange(m_block, made));
    m_pairs = pairs;
}

QString SearchText::toString() const
{
    const QByteArrayView foldedBytes = folded();
    const Rest rest = restOf();
    if (rest.writtenKept) {
        const qsizetype units = rest.bytes.size() / 2;
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), rest.bytes.data(), std::size_t(units) * 2);
        return text;
    }
    if (foldedBytes.isEmpty()) {
        return {};
    }
    // A folded letter never takes more UTF-16 units than bytes; the room for
    // two more per change covers a written letter outside the basic plane
    // (a change takes at least one byte).
    QString text(foldedBytes.size() + 2 * rest.bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const uchar*>(foldedBytes.data());
    const auto* const end = p + foldedBytes.size();
    const auto* changes = reinterpret_cast<const uchar*>(rest.bytes.data());
    const auto* const changesEnd = changes + rest.bytes.size();
    qint32 at = 0;
    // The position of the next change and its number, -1 when none is left.
    qint64 changeAt = -1;
    quint32 number = 0;
    const auto readChange = [&](qint32 from) {
        if (changes < changesEnd) {
            number = quint32(takeNumber(changes));
            changeAt = from + qint64(number / 2);
        } else {
            changeAt = -1;
        }
    };
    readChange(0);
    while (p < end) {
        char32_t c = *p++;
        // The folded bytes are well formed: FoldedText wrote them.
        if (c >= 0xF0) {
            c = ((c & 0x07) << 18) | ((p[0] & 0x3F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            p += 3;
        } else if (c >= 0xE0) {
            c = ((c & 0x0F) << 12) | ((p[0] & 0x3F) << 6) | (p[1] & 0x3F);
            p += 2;
        } else if (c >= 0xC0) {
            c = ((c & 0x1F) << 6) | (p[0] & 0x3F);
            p += 1;
        }
        if (at == changeAt) {
            c = (number & 1) != 0 ? char32_t(takeNumber(changes)) : capitalOf(c);
            readChange(at + 1);
        }
        ++at;
        if (QChar::requiresSurrogates(c)) {
            *out++ = QChar::highSurrogate(c);
            *out++ = QChar::lowSurrogate(c);
        } else {
            *out++ = char16_t(c);
        }
    }
    text.truncate(out - reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QDebug operator<<(QDebug debug, const SearchText& text)
{
    return debug << text.toString();
}

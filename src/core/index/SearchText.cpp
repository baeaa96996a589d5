#include "core/index/SearchText.h"

#include "core/index/FoldedText.h"

#include <QDebug>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

char* putNumber(char* out, quint32 n)
{
    while (n >= 0x80) {
        *out++ = char(0x80 | (n & 0x7F));
        n >>= 7;
    }
    *out++ = char(n);
    return out;
}

quint32 takeNumber(const uchar*& p)
{
    quint32 n = 0;
    for (int shift = 0;; shift += 7) {
        const uchar byte = *p++;
        n |= quint32(byte & 0x7F) << shift;
        if (byte < 0x80) {
            return n;
        }
    }
}

// The written letter that needs no byte of its own: the folded one's capital.
char32_t capitalOf(char32_t folded)
{
    return folded < 0x80 ? (folded >= 'a' && folded <= 'z' ? folded - 32 : folded) : QChar::toUpper(folded);
}

} // namespace

SearchText::Block* SearchText::allocate(qsizetype foldedSize, qsizetype restSize, bool writtenKept)
{
    void* room = std::malloc(offsetof(Block, bytes) + std::size_t(foldedSize + restSize));
    if (!room) {
        throw std::bad_alloc();
    }
    auto* block = static_cast<Block*>(room);
    block->foldedSize = quint32(foldedSize);
    block->restSize = quint32(restSize);
    block->writtenKept = writtenKept ? 1 : 0;
    return block;
}

void SearchText::release(const Block* block)
{
    if (block != &kEmpty) {
        std::free(const_cast<Block*>(block));
    }
}

bool SearchText::equal(const Block& a, const Block& b)
{
    return a.foldedSize == b.foldedSize && a.restSize == b.restSize && a.writtenKept == b.writtenKept
        && std::memcmp(a.bytes, b.bytes, std::size_t(a.foldedSize) + a.restSize) == 0;
}

SearchText::SearchText(const SearchText& other)
    : m_pairs(other.m_pairs)
{
    if (other.m_block != &kEmpty) {
        const Block& from = *other.m_block;
        Block* copy = allocate(from.foldedSize, from.restSize, from.writtenKept != 0);
        std::memcpy(copy->bytes, from.bytes, std::size_t(from.foldedSize) + from.restSize);
        m_block = copy;
    }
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
    for (qsizetype i = 0; i < text.size(); ++at) {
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
    // The written text takes two bytes a unit.
    const qsizetype packed = out - first;
    const Block* made = &kEmpty;
    if (packed > text.size() * 2) {
        Block* block = allocate(foldedSize, text.size() * 2, true);
        std::memcpy(block->bytes, room.constData(), std::size_t(foldedSize));
        std::memcpy(block->bytes + foldedSize, text.utf16(), std::size_t(text.size()) * 2);
        made = block;
    } else if (foldedSize + packed > 0) {
        Block* block = allocate(foldedSize, packed, false);
        std::memcpy(block->bytes, room.constData(), std::size_t(foldedSize + packed));
        made = block;
    }
    release(m_block);
    m_block = made;
    m_pairs = pairs;
}

QString SearchText::toString() const
{
    const Block& block = *m_block;
    if (block.writtenKept) {
        const qsizetype units = block.restSize / 2;
        QString text(units, Qt::Uninitialized);
        std::memcpy(text.data(), block.bytes + block.foldedSize, std::size_t(units) * 2);
        return text;
    }
    if (block.foldedSize == 0) {
        return {};
    }
    const QByteArrayView changesHeld = caseChanges();
    // A folded letter never takes more UTF-16 units than bytes; the room for
    // two more per change covers a written letter outside the basic plane
    // (a change takes at least one byte).
    QString text(qsizetype(block.foldedSize) + 2 * changesHeld.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* p = reinterpret_cast<const uchar*>(block.bytes);
    const auto* const end = p + block.foldedSize;
    const auto* changes = reinterpret_cast<const uchar*>(changesHeld.data());
    const auto* const changesEnd = changes + changesHeld.size();
    qint32 at = 0;
    // The position of the next change and its number, -1 when none is left.
    qint64 changeAt = -1;
    quint32 number = 0;
    const auto readChange = [&](qint32 from) {
        if (changes < changesEnd) {
            number = takeNumber(changes);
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

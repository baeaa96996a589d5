#pragma once

#include "core/index/BytePairMask.h"

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>

class QDebug;

// A search record's text, held once: case-folded UTF-8, which the unscoped
// search scans as it is, plus the letters whose case the folding changed, so
// that the text as written (for scoped searches and for the stored form of an
// encrypted note) is derived when asked for. The changes are packed, a byte
// or two each: the distance from the change before, and the letter as
// written only where it is not simply the folded letter's capital. Text
// whose changes would take more room than itself keeps its written form.
class SearchText
{
public:
    SearchText() noexcept = default;
    SearchText(const QString& text) { assign(text); } // NOLINT: stands where a QString stood
    SearchText(const SearchText& other);
    SearchText(SearchText&& other) noexcept
        : m_block(std::exchange(other.m_block, kEmpty))
        , m_pairs(other.m_pairs)
    {
    }
    SearchText& operator=(const SearchText& other)
    {
        SearchText(other).swap(*this);
        return *this;
    }
    SearchText& operator=(SearchText&& other) noexcept
    {
        SearchText(std::move(other)).swap(*this);
        return *this;
    }
    SearchText& operator=(const QString& text)
    {
        assign(text);
        return *this;
    }
    ~SearchText();
    void swap(SearchText& other) noexcept
    {
        std::swap(m_block, other.m_block);
        std::swap(m_pairs, other.m_pairs);
    }

    // Takes text without a QString of its own (a part of a longer text).
    void assign(QStringView text);

    // The text as written.
    QString toString() const;
    operator QString() const { return toString(); } // NOLINT: read where a QString was read

    // The folded text, as FoldedText::fold gives it.
    QByteArrayView folded() const
    {
        const uchar* p = block();
        const quint64 size = takeNumber(p);
        return QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(size));
    }
    bool isEmpty() const { return block()[0] == 0; }
    // The byte pairs of the folded text, which a search reads before the text.
    const BytePairMask& pairs() const { return m_pairs; }

    friend bool operator==(const SearchText& a, const SearchText& b) { return a.whole() == b.whole(); }
    friend bool operator==(const SearchText& a, const QString& b) { return a.toString() == b; }

    // The packed case changes (empty when there are none or the written
    // form is kept), for a test of their form.
    QByteArrayView caseChanges() const
    {
        const Rest rest = restOf();
        return rest.writtenKept ? QByteArrayView() : rest.bytes;
    }
    // The heap block that holds the folded text and what gives the text as
    // written (null for an empty text, which holds none), for a count of
    // its room.
    const void* heapBlock() const { return m_block == kEmpty ? nullptr : block(); }
    // The bytes that block was asked for (0 without one).
    std::size_t heapBlockSize() const { return m_block == kEmpty ? 0 : std::size_t(whole().size()); }

    // Numbers of the block and of the case changes: seven bits a byte, the
    // high bit set on every byte but the last.
    static quint64 takeNumber(const uchar*& p)
    {
        quint64 n = *p++;
        if (n < 0x80) {
            return n;
        }
        n &= 0x7F;
        for (int shift = 7;; shift += 7) {
            const uchar byte = *p++;
            n |= quint64(byte & 0x7F) << shift;
            if (byte < 0x80) {
                return n;
            }
        }
    }

private:
    // One immutable block a text, its sizes numbers of a byte or two (a
    // QByteArray's header takes sixteen, and its bytes a NUL after them):
    // the folded text's size and the folded text, where the scan reads them;
    // then a number, the rest's size * 2 + (1 when the written text is
    // kept), and the rest: either the case changes or (when they would take
    // more room than the text) the written text's UTF-16 units. Per change,
    // in code point order: a number, gap * 2 + (1 when the written letter
    // follows), gap being the code points since the change before; then the
    // written letter, when it follows. Copies copy the block: a record's
    // text is seldom copied, and no count is kept.
    struct Rest
    {
        QByteArrayView bytes;
        bool writtenKept = false;
    };
    Rest restOf() const;
    // Every byte of the block, sizes included.
    QByteArrayView whole() const;
    // A block for size bytes, in a slab within an IndexSlabs scope: the
    // address to write to, and what m_block holds (marked when in a slab).
    static std::pair<uchar*, const uchar*> allocate(std::size_t size);
    static void release(const uchar* block);
    // Every empty text's, never freed: the scan reads any text's size
    // without asking first whether it has a block. Its address is even, as
    // a heap block's is, so that its lowest bit is free for the mark.
    alignas(2) static constexpr uchar kEmpty[2] = { 0, 0 };
    static constexpr std::uintptr_t kInSlab = 1;
    const uchar* block() const
    {
        return reinterpret_cast<const uchar*>(reinterpret_cast<std::uintptr_t>(m_block) & ~kInSlab);
    }

    const uchar* m_block = kEmpty; // a block's address, its lowest bit set when it lies in a slab
    BytePairMask m_pairs; // made with the folded text, of it
};

QDebug operator<<(QDebug debug, const SearchText& text);

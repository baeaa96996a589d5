#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

// Which pairs of adjacent bytes a text holds, in 512 bits. A term that a
// text holds has each of its pairs in the text, so a text whose mask lacks
// one of the term's bits cannot hold it, and a search passes it by without
// reading the text: the masks are a sixteenth of the texts' bytes. Twice the
// bits would pass by hardly more texts (for a rare word, two in 10,000) at
// 64 bytes more a note.
class BytePairMask
{
public:
    BytePairMask() = default;

    static BytePairMask of(QByteArrayView bytes);

    // Whether every pair of other may be here too (a term of one byte has
    // no pairs and may be anywhere).
    bool mayHold(const BytePairMask& other) const
    {
        for (std::size_t i = 0; i < m_bits.size(); ++i) {
            if ((other.m_bits[i] & ~m_bits[i]) != 0) {
                return false;
            }
        }
        return true;
    }

    // The same pairs in 64 bits, for short texts: a bit of the short form
    // stands for the 8 bits of the long form that share its place in a word.
    quint64 shortForm() const
    {
        quint64 bits = 0;
        for (const quint64 word : m_bits) {
            bits |= word;
        }
        return bits;
    }
    static bool mayHold(quint64 shortForm, quint64 otherShortForm) { return (otherShortForm & ~shortForm) == 0; }

    friend bool operator==(const BytePairMask& a, const BytePairMask& b) { return a.m_bits == b.m_bits; }

private:
    std::array<quint64, 8> m_bits {};
};

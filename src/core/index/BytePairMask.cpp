#include "core/index/BytePairMask.h"

BytePairMask BytePairMask::of(QByteArrayView bytes)
{
    BytePairMask mask;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype count = bytes.size();
    // The low five bits of each byte make a pair's number of ten bits (every
    // pair of folded ASCII letters has its own); a multiplication spreads the
    // 1,024 numbers over the 512 bits, so that the pairs common in a language
    // seldom fall on one bit together as they would by dropping a bit.
    quint32 previous = count > 0 ? p[0] & 31u : 0;
    for (qsizetype i = 1; i < count; ++i) {
        const quint32 next = p[i] & 31u;
        const quint32 bit = ((previous << 5 | next) * 0x9E3779B1u) >> 23;
        mask.m_bits[bit >> 6] |= quint64(1) << (bit & 63);
        previous = next;
    }
    return mask;
}

#include "core/index/BytePairMask.h"

BytePairMask BytePairMask::of(QByteArrayView bytes)
{
    BytePairMask mask;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype count = bytes.size();
    // The low five bits of each byte: every pair of folded ASCII letters
    // has a bit of its own, and the loop is a shift and a mask a byte.
    quint32 previous = count > 0 ? p[0] & 31u : 0;
    for (qsizetype i = 1; i < count; ++i) {
        const quint32 next = p[i] & 31u;
        const quint32 bit = previous << 5 | next;
        mask.m_bits[bit >> 6] |= quint64(1) << (bit & 63);
        previous = next;
    }
    return mask;
}

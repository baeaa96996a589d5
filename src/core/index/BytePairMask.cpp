#include "core/index/BytePairMask.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 kMultiplier = 0x9E3779B1u;

} // namespace

BytePairMask BytePairMask::of(QByteArrayView bytes)
{
    BytePairMask mask;
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype count = bytes.size();
    // The low five bits of each byte make a pair's number of ten bits (every
    // pair of folded ASCII letters has its own); a multiplication spreads the
    // 1,024 numbers over the 512 bits, so that the pairs common in a language
    // seldom fall on one bit together as they would by dropping a bit.
    qsizetype i = 1;
#ifdef __SSE2__
    // Sixteen pairs at a time. The bit of each is bits 23 to 31 of its
    // number times the multiplier, which sixteen-bit lanes give from the
    // multiplier's halves: the low half's product's high half plus the high
    // half's product, both taken modulo 2^16, is the product's high half.
    const __m128i low5 = _mm_set1_epi16(31);
    const __m128i multiplierLow = _mm_set1_epi16(qint16(kMultiplier & 0xFFFF));
    const __m128i multiplierHigh = _mm_set1_epi16(qint16(kMultiplier >> 16));
    const auto bitsOf = [&](__m128i first, __m128i second) {
        const __m128i number = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(first, low5), 5), _mm_and_si128(second, low5));
        const __m128i high
            = _mm_add_epi16(_mm_mulhi_epu16(number, multiplierLow), _mm_mullo_epi16(number, multiplierHigh));
        return _mm_srli_epi16(high, 7);
    };
    alignas(16) quint16 bits[16];
    for (; i + 16 <= count; i += 16) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i - 1));
        const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i zero = _mm_setzero_si128();
        _mm_store_si128(reinterpret_cast<__m128i*>(bits),
                        bitsOf(_mm_unpacklo_epi8(firsts, zero), _mm_unpacklo_epi8(seconds, zero)));
        _mm_store_si128(reinterpret_cast<__m128i*>(bits + 8),
                        bitsOf(_mm_unpackhi_epi8(firsts, zero), _mm_unpackhi_epi8(seconds, zero)));
        for (const quint16 bit : bits) {
            mask.m_bits[bit >> 6] |= quint64(1) << (bit & 63);
        }
    }
#endif
    quint32 previous = count > 0 ? p[i - 1] & 31u : 0;
    for (; i < count; ++i) {
        const quint32 next = p[i] & 31u;
        const quint32 bit = ((previous << 5 | next) * kMultiplier) >> 23;
        mask.m_bits[bit >> 6] |= quint64(1) << (bit & 63);
        previous = next;
    }
    return mask;
}

#pragma once

#include <QtGlobal>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Sixteen UTF-16 units at a time, for the loops that pass over the texts of
// every note a rebuild or a load reads, most of which are ASCII.
namespace AsciiUnits {

#ifdef __SSE2__
// Loads sixteen units as two vectors of eight; true when all are ASCII.
inline bool loadSixteen(const char16_t* units, __m128i* low, __m128i* high)
{
    *low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    *high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
    const __m128i nonAscii = _mm_set1_epi16(qint16(0xFF80));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(*low, *high), nonAscii), _mm_setzero_si128()))
        == 0xFFFF;
}

// Of eight ASCII units, the capitals A to Z as lanes of all ones.
inline __m128i capitals(__m128i units)
{
    return _mm_and_si128(_mm_cmpgt_epi16(units, _mm_set1_epi16('A' - 1)),
                         _mm_cmplt_epi16(units, _mm_set1_epi16('Z' + 1)));
}
#endif

} // namespace AsciiUnits

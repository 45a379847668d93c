#pragma once
// Searches for single code units. The scanners of code lines seek a few marks (quotes,
// apostrophes, colons, line breaks) that long stretches of a line do not hold: eight units are
// tested at a time where the processor allows it. The searches are inline: a scanner calls them
// once for every mark it meets.
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan::UnitSearch {

// The first index at or after `from` of a unit that is a, b or c (repeat one to seek fewer);
// npos when none.
inline size_t FindAnyOf3(std::u16string_view text, size_t from, char16_t a, char16_t b, char16_t c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi16(static_cast<short>(a));
    const __m128i vb = _mm_set1_epi16(static_cast<short>(b));
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_cmpeq_epi16(v, vc));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
    if (i < n && n >= 8) {
        // The last units: the block that ends with the text, without its lanes before i (most
        // searches run to the end of a short line, where a unit-by-unit loop cost most).
        const size_t last = n - 8;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + last));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_cmpeq_epi16(v, vc));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)) & (~0u << (2 * (i - last)));
        return mask != 0 ? last + static_cast<size_t>(__builtin_ctz(mask)) / 2 : std::u16string_view::npos;
    }
#endif
    for (; i < n; ++i)
        if (text[i] == a || text[i] == b || text[i] == c) return i;
    return std::u16string_view::npos;
}

// The first index at or after `from` of the unit c; npos when none. Line breaks are sought with
// it in every line of every file: sixteen units are tested at a time.
inline size_t FindUnit(std::u16string_view text, size_t from, char16_t c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 8));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(a, vc))) |
                              (static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(b, vc))) << 16);
        if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    }
    if (i + 8 <= n) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(a, vc)); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
        i += 8;
    }
    if (i < n && n >= 8) {
        // The last units: the block that ends with the text, without its lanes before i.
        const size_t last = n - 8;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + last));
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(a, vc))) & (~0u << (2 * (i - last)));
        return mask != 0 ? last + static_cast<size_t>(__builtin_ctz(mask)) / 2 : std::u16string_view::npos;
    }
#endif
    for (; i < n; ++i)
        if (text[i] == c) return i;
    return std::u16string_view::npos;
}

// The first index at or after `from` of a unit outside printable ASCII (a control unit below a
// blank, or any unit from 0x80 on); npos when none.
inline size_t FindNonPrintableAscii(std::u16string_view text, size_t from) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i low = _mm_set1_epi16(static_cast<short>(0xFFE0));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        // Printable: no bit from 0x80 on, and some bit from 0x20 on.
        const int above = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) ^ 0xFFFF;
        const int below = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, low), zero));
        if (const int mask = above | below; mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; i < n; ++i)
        if (text[i] < 0x20 || text[i] >= 0x80) return i;
    return std::u16string_view::npos;
}

}  // namespace codrovan::UnitSearch

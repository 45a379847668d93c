#include "common/UnitSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan::UnitSearch {

size_t FindAnyOf3(std::u16string_view text, size_t from, char16_t a, char16_t b, char16_t c) {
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
#endif
    for (; i < n; ++i)
        if (text[i] == a || text[i] == b || text[i] == c) return i;
    return std::u16string_view::npos;
}

}  // namespace codrovan::UnitSearch

#pragma once
// Searches for single code units. The scanners of code lines seek a few marks (quotes,
// apostrophes, colons, line breaks) that long stretches of a line do not hold: eight units are
// tested at a time where the processor allows it. The searches are inline: a scanner calls them
// once for every mark it meets.
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan::UnitSearch {

#if defined(__SSE2__)
// One bit for each of the sixteen bytes in v that is one of the bytes that a, b and c repeat.
[[gnu::always_inline]] inline unsigned BytesOf3Mask(__m128i v, __m128i a, __m128i b, __m128i c) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b)), _mm_cmpeq_epi8(v, c))));
}

// The first lane at or after i that the masks mark, walking blocks of sixteen lanes; npos when
// none. maskAt(at) marks the lanes at..at + 15 one bit each; the lanes after the last whole block
// are tested in the block that ends at n, without its lanes before i: n must be at least 16.
template <typename MaskAt>
[[gnu::always_inline]] inline size_t FirstMarkedOf16(size_t i, size_t n, MaskAt maskAt) {
    for (; i + 16 <= n; i += 16)
        if (const unsigned bits = maskAt(i); bits != 0) return i + static_cast<size_t>(__builtin_ctz(bits));
    if (i >= n) return std::u16string_view::npos;
    const size_t last = n - 16;
    const unsigned bits = maskAt(last) & (~0u << (i - last));
    return bits != 0 ? last + static_cast<size_t>(__builtin_ctz(bits)) : std::u16string_view::npos;
}
#endif

// The first index at or after `from` of a unit that is a, b or c (repeat one to seek fewer);
// npos when none.
inline size_t FindAnyOf3(std::u16string_view text, size_t from, char16_t a, char16_t b, char16_t c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    if (n >= 16 && a - 1u < 254u && b - 1u < 254u && c - 1u < 254u) {
        // Sixteen units at a time, packed to bytes as in ForEachOf3 (a unit from 256 on packs to
        // 255 or 0, neither of them such a mark); the block that ends the text takes the last.
        const char16_t* const data = text.data();
        const __m128i ba = _mm_set1_epi8(static_cast<char>(a));
        const __m128i bb = _mm_set1_epi8(static_cast<char>(b));
        const __m128i bc = _mm_set1_epi8(static_cast<char>(c));
        return FirstMarkedOf16(i, n, [&](size_t at) {
            return BytesOf3Mask(
                _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 8))),
                ba, bb, bc);
        });
    }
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

// Calls visit(i) for every index i at or after `from` of a unit that is a, b or c, in order, until
// visit returns false. The same as calling FindAnyOf3 again after every match, but a scanner that
// stops at nearly every blank of a line no longer sets the search up and loads the line's last
// block once per match: each block of sixteen units is compared once and its matches are taken
// from the bits of one mask.
template <typename Visit>
inline void ForEachOf3(std::u16string_view text, size_t from, char16_t a, char16_t b, char16_t c,
                       Visit&& visit) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    if (n >= 8) {
        const char16_t* const data = text.data();
        // Marks from 1 to 254 (every mark the scanners seek) are compared in the units packed to
        // bytes, sixteen at a time: a unit from 256 to 0x7FFF packs to 255 and one from 0x8000 on
        // to 0, neither of them such a mark.
        const bool packed = a - 1u < 254u && b - 1u < 254u && c - 1u < 254u;
        const __m128i ba = _mm_set1_epi8(static_cast<char>(a));
        const __m128i bb = _mm_set1_epi8(static_cast<char>(b));
        const __m128i bc = _mm_set1_epi8(static_cast<char>(c));
        const __m128i wa = _mm_set1_epi16(static_cast<short>(a));
        const __m128i wb = _mm_set1_epi16(static_cast<short>(b));
        const __m128i wc = _mm_set1_epi16(static_cast<short>(c));
        // One bit a unit, for sixteen units from `at` or (without `sixteen`) eight.
        auto mask = [&](size_t at, bool sixteen) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            const __m128i high = sixteen ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 8))
                                         : _mm_setzero_si128();
            if (packed) {
                const __m128i v = _mm_packus_epi16(low, high);
                return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(v, ba), _mm_cmpeq_epi8(v, bb)), _mm_cmpeq_epi8(v, bc))));
            }
            auto hits = [&](__m128i v) {
                return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, wa), _mm_cmpeq_epi16(v, wb)),
                                    _mm_cmpeq_epi16(v, wc));
            };
            const unsigned bits =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(hits(low), hits(high))));
            return sixteen ? bits : bits & 0xFFu;
        };
        auto each = [&](size_t base, unsigned bits) {
            for (; bits != 0; bits &= bits - 1)
                if (!visit(base + static_cast<size_t>(__builtin_ctz(bits)))) return false;
            return true;
        };
        for (; i + 16 <= n; i += 16)
            if (!each(i, mask(i, true))) return;
        if (i + 8 <= n) {
            if (!each(i, mask(i, false))) return;
            i += 8;
        }
        if (i < n) {
            // The last units: the block that ends with the text, without its lanes before i.
            const size_t last = n - 8;
            each(last, mask(last, false) & (~0u << (i - last)));
        }
        return;
    }
#endif
    for (; i < n; ++i)
        if ((text[i] == a || text[i] == b || text[i] == c) && !visit(i)) return;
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

#if defined(__SSE2__)
// The first unit at or after i whose lane the masks mark, walking blocks of eight units; npos when
// none. A block at `at` reads the units at..at + span - 1 (span 8, or 9 for a test of a unit and
// its next), and maskAt(at) marks its lanes as _mm_movemask_epi8 does, two bits a unit. The units
// after the last whole block are tested in the block that ends with the text, without its lanes
// before i: n must be at least span.
template <size_t span, typename MaskAt>
inline size_t FirstMarkedLane(size_t i, size_t n, MaskAt maskAt) {
    for (; i + span <= n; i += 8)
        if (const unsigned mask = maskAt(i); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    if (i + span - 8 < n) {
        const size_t last = n - span;
        const unsigned mask = maskAt(last) & (~0u << (2 * (i - last)));
        return mask != 0 ? last + static_cast<size_t>(__builtin_ctz(mask)) / 2 : std::u16string_view::npos;
    }
    return std::u16string_view::npos;
}
#endif

// The first index at or after `from` of a unit other than c; npos when none. The indentation of
// every line is passed over with it: eight units are tested at a time.
inline size_t SkipUnit(std::u16string_view text, size_t from, char16_t c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
        return FirstMarkedLane<8>(i, n, [&](size_t at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, vc))) ^ 0xFFFFu;
        });
    }
#endif
    for (; i < n; ++i)
        if (text[i] != c) return i;
    return std::u16string_view::npos;
}

// The first index i at or after `from` where the unit c stands twice, at i and at i + 1; npos when
// nowhere. A doubled quote (an empty string or a quote inside one) is sought in every statement:
// eight pairs are tested at a time.
inline size_t FindPair(std::u16string_view text, size_t from, char16_t c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    if (n >= 9) {
        const __m128i vc = _mm_set1_epi16(static_cast<short>(c));
        return FirstMarkedLane<9>(i, n, [&](size_t at) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(first, vc), _mm_cmpeq_epi16(second, vc))));
        });
    }
#endif
    for (; i + 1 < n; ++i)
        if (text[i] == c && text[i + 1] == c) return i;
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

#if defined(__SSE2__)
// One bit for each of the sixteen bytes in v, set for a byte below a blank or from 0x80 on.
inline unsigned NonPrintableAsciiMask(__m128i v) {
    // A byte from 0x80 on has its top bit set; one below a blank has none of the top three.
    const __m128i marked = _mm_or_si128(
        v, _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xE0))), _mm_setzero_si128()));
    return static_cast<unsigned>(_mm_movemask_epi8(marked));
}
#endif

// The same for bytes: the first index at or after `from` of a byte below a blank or from 0x80 on;
// npos when none. Sixteen bytes are tested at a time.
inline size_t FindNonPrintableAscii(std::string_view text, size_t from) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        if (const unsigned mask = NonPrintableAsciiMask(v); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    for (; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte >= 0x80) return i;
    }
    return std::string_view::npos;
}

// The first index at or after `from` of a byte from 0x80 on; npos when none. Thirty-two bytes are
// tested at a time: the loader asks it of whole files, to take those in UTF-8 that are ASCII
// without decoding them.
inline size_t FindNonAscii(std::string_view text, size_t from) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    for (; i + 32 <= n; i += 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 16));
        if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
    }
#endif
    for (; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return i;
    return std::string_view::npos;
}

// The same searches in bytes (the compact texts of Windows-1252 files, whose bytes below 0x80 are
// the units of their own value), sixteen bytes at a time. Always inline: the commented-out-code
// detector seeks the marks of every line of a project with it.
[[gnu::always_inline]] inline size_t FindAnyOf3(std::string_view text, size_t from, char a, char b, char c) {
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    if (n >= 16) {
        const __m128i va = _mm_set1_epi8(a);
        const __m128i vb = _mm_set1_epi8(b);
        const __m128i vc = _mm_set1_epi8(c);
        return FirstMarkedOf16(i, n, [&](size_t at) {
            return BytesOf3Mask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)), va, vb,
                                vc);
        });
    }
#endif
    for (; i < n; ++i)
        if (text[i] == a || text[i] == b || text[i] == c) return i;
    return std::string_view::npos;
}

inline size_t FindUnit(std::string_view text, size_t from, char c) {
    if (from >= text.size()) return std::string_view::npos;
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit != nullptr ? static_cast<size_t>(static_cast<const char*>(hit) - text.data())
                          : std::string_view::npos;
}

}  // namespace codrovan::UnitSearch

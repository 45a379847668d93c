#include "vbruntime/VBCodeManipulator.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vbruntime/UnitSearch.h"

namespace codrovan::VBCodeManipulator {

namespace {

bool IsReplacedSpace(char16_t c, bool replaceNoBreakSpace) {
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000 ||
           (c == 0x00A0 && replaceNoBreakSpace);
}

// The value of a unit: a byte of a Windows-1252 text is read unsigned, and every byte that
// normalising changes (the controls and U+00A0) has the value of its character there.
inline char16_t ValueOf(char16_t unit) {
    return unit;
}
inline char16_t ValueOf(char unit) {
    return static_cast<unsigned char>(unit);
}

// The place of the first unit that normalising changes, or the text's size. Most files are
// normalised already (CR LF and no tabs, as the IDE writes them): they are kept as they are, not
// copied.
template <typename Unit>
std::size_t FirstChange(std::basic_string_view<Unit> text, bool replaceSpaces, bool replaceNoBreakSpace) {
    const std::size_t n = text.size();
    // Printable ASCII never changes: only the units outside it are looked at.
    for (std::size_t i = UnitSearch::FindNonPrintableAscii(text, 0); i < n;
         i = UnitSearch::FindNonPrintableAscii(text, i + 1)) {
        const char16_t c = ValueOf(text[i]);
        if (c >= 0x80) {
            if (c == u'\u2028' || c == u'\u2029' ||
                (replaceSpaces && IsReplacedSpace(c, replaceNoBreakSpace)))
                return i;
            continue;
        }
        if (c == u'\t' || c == u'\n') return i;
        if (c == u'\r') {
            if (i + 1 >= n || text[i + 1] != Unit('\n')) return i;
            ++i;  // a CR LF stays
        }
    }
    return n;
}

#if defined(__SSE2__)
// Copies the sixteen units at from to w and tells how many of them come before the first that
// may change (16 when none may).
inline std::size_t CopyPrintable(const char16_t* from, char16_t* w) {
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    const __m128i low = _mm_set1_epi16(static_cast<short>(0xFFE0));
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8), b);
    // Printable: no bit from 0x80 on, and some bit from 0x20 on.
    const __m128i changeA =
        _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(a, low), zero),
                     _mm_cmpeq_epi16(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero), zero));
    const __m128i changeB =
        _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(b, low), zero),
                     _mm_cmpeq_epi16(_mm_cmpeq_epi16(_mm_and_si128(b, high), zero), zero));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(changeA, changeB)));
    return mask == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(mask));
}

inline std::size_t CopyPrintable(const char* from, char* w) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), v);
    const unsigned mask = UnitSearch::NonPrintableAsciiMask(v);
    return mask == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(mask));
}
#endif

// The normalised text into out when it differs from text; false, with out untouched, when
// normalising changes nothing.
template <typename Unit>
bool NormalizeInto(std::basic_string_view<Unit> text, bool replaceSpaces, bool replaceNoBreakSpace,
                   std::basic_string<Unit>& out) {
    const std::size_t n = text.size();
    std::size_t i = FirstChange(text, replaceSpaces, replaceNoBreakSpace);
    if (i == n) return false;
    const Unit* const from = text.data();
    // The result is written through a pointer into a block on the stack that is appended whole
    // when full: files checked out with LF line breaks change on every line, and an append per
    // line and per line break cost more than the copying itself (a result filled with zeros first
    // would be written twice). The block keeps room past its end for the sixteen units the copy
    // below writes before it knows how many of them are kept, and for four blanks after them.
    constexpr std::size_t kBlock = 1024;
    constexpr std::size_t kSlack = 32;
    alignas(16) Unit block[kBlock + kSlack];
    out.clear();
    out.reserve(n + n / 16);
    out.append(from, i);
    Unit* const blockEnd = block + kBlock;
    Unit* w = block;
    while (i < n) {
        if (w >= blockEnd) {
            out.append(block, static_cast<std::size_t>(w - block));
            w = block;
        }
#if defined(__SSE2__)
        // Printable ASCII goes over sixteen units at a time (the test of UnitSearch's
        // FindNonPrintableAscii), up to the next unit that may change.
        if (i + 16 <= n) {
            const std::size_t kept = CopyPrintable(from + i, w);
            i += kept;
            w += kept;
            if (kept == 16) continue;
        }
#endif
        const Unit unit = from[i++];
        switch (ValueOf(unit)) {
            case u'\r':
                // A CR LF stays; a CR alone becomes one.
                *w++ = Unit('\r');
                *w++ = Unit('\n');
                if (i < n && from[i] == Unit('\n')) ++i;
                break;
            case u'\n':
            case u'\u2028':
            case u'\u2029':
                *w++ = Unit('\r');
                *w++ = Unit('\n');
                break;
            case u'\t':
                for (int k = 0; k < 4; ++k) *w++ = Unit(' ');
                break;
            default: {
                const char16_t c = ValueOf(unit);
                *w++ =
                    c >= 0x80 && replaceSpaces && IsReplacedSpace(c, replaceNoBreakSpace) ? Unit(' ') : unit;
                break;
            }
        }
    }
    out.append(block, static_cast<std::size_t>(w - block));
    return true;
}

template <typename Unit>
void Normalize(std::basic_string<Unit>& text, bool replaceSpaces, bool replaceNoBreakSpace) {
    std::basic_string<Unit> out;
    if (!NormalizeInto(std::basic_string_view<Unit>(text), replaceSpaces, replaceNoBreakSpace, out)) return;
    // The text is kept for the whole analysis: a file with LF line breaks outgrew the room taken
    // and doubled it, which left up to half the block unused for as long as the text lives.
    if (out.capacity() - out.size() > out.size() / 16) out.shrink_to_fit();
    text = std::move(out);
}

}  // namespace

void NormalizeText(std::u16string& text, bool replaceSpaces, bool replaceNoBreakSpace) {
    Normalize(text, replaceSpaces, replaceNoBreakSpace);
}

void NormalizeWindows1252(std::string& text, bool replaceSpaces, bool replaceNoBreakSpace) {
    Normalize(text, replaceSpaces, replaceNoBreakSpace);
}

bool NormalizeWindows1252(std::string_view text, bool replaceSpaces, bool replaceNoBreakSpace,
                          std::string& out) {
    return NormalizeInto(text, replaceSpaces, replaceNoBreakSpace, out);
}

}  // namespace codrovan::VBCodeManipulator

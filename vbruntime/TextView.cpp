#include "vbruntime/TextView.h"

#include "vbruntime/UnitSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan::TextView {

std::u16string LowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = LowerAscii(c);
    return out;
}

std::u16string UpperAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = UpperAscii(c);
    return out;
}

void LowerInto(std::u16string_view text, std::u16string& out) {
    out.resize(text.size());
    const char16_t* from = text.data();
    char16_t* to = out.data();
    const size_t n = text.size();
    size_t i = 0;
#if defined(__SSE2__)
    // Every code line is lowered once in each phase, and many words besides: units that are all
    // ASCII (nearly all code) are lowered sixteen, eight or four together; a group holding any
    // other unit goes unit by unit through the table.
    const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80)), zero = _mm_setzero_si128();
    const auto ascii = [&](__m128i v) {
        return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, notAscii), zero)) == 0xFFFF;
    };
    // Of ASCII units, 'A' to 'Z' are moved to the bottom of the signed range, where one
    // comparison picks them out, and get the bit of the small letters.
    const __m128i toBottom = _mm_set1_epi16(static_cast<short>(0x8000 - u'A'));
    const __m128i pastZ = _mm_set1_epi16(static_cast<short>(-0x8000 + 26)), caseBit = _mm_set1_epi16(0x20);
    const auto lower = [&](__m128i v) {
        const __m128i capital = _mm_cmplt_epi16(_mm_add_epi16(v, toBottom), pastZ);
        return _mm_or_si128(v, _mm_and_si128(capital, caseBit));
    };
    const auto load = [&](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at)); };
    const auto store = [&](size_t at, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), v);
    };
    const auto byUnit = [&](size_t at, size_t count) {
        for (size_t k = at; k < at + count; ++k) to[k] = CaseFold::Lower(from[k]);
    };
    // Eight units at `at`, together when all are ASCII.
    const auto lowerEight = [&](size_t at) {
        const __m128i v = load(at);
        if (ascii(v))
            store(at, lower(v));
        else
            byUnit(at, 8);
    };
    // Sixteen units at `at`: one test for both halves.
    const auto lowerSixteen = [&](size_t at) {
        const __m128i a = load(at), b = load(at + 8);
        if (ascii(_mm_or_si128(a, b))) {
            store(at, lower(a));
            store(at + 8, lower(b));
        } else {
            lowerEight(at);
            lowerEight(at + 8);
        }
    };
    if (n >= 16) {
        for (; i + 16 <= n; i += 16) lowerSixteen(i);
        // The last units: the eight or sixteen that end the text (those before i are lowered
        // again to the same units).
        if (i + 8 < n)
            lowerSixteen(n - 16);
        else if (i < n)
            lowerEight(n - 8);
        return;
    }
    if (n >= 8) {
        lowerEight(0);
        lowerEight(n - 8);
        return;
    }
    if (n >= 4) {
        // Four units at the start and the four at the end, which may overlap.
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + n - 4));
        if (ascii(_mm_unpacklo_epi64(head, tail))) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), lower(head));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + n - 4), lower(tail));
            return;
        }
    }
#endif
    for (; i < n; ++i) to[i] = CaseFold::Lower(from[i]);
}

std::u16string Upper(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = CaseFold::Upper(c);
    return out;
}

size_t FindNoCase(std::u16string_view text, std::u16string_view what, size_t from) {
    if (from > text.size() || what.size() > text.size() - from) return npos;
    const size_t last = text.size() - what.size();
    for (size_t i = from; i <= last; ++i)
        if (EqualsNoCase(text.substr(i, what.size()), what)) return i;
    return npos;
}

std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

size_t StringEnd(std::u16string_view text, size_t open) {
    for (size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != u'"') continue;
        if (i + 1 < text.size() && text[i + 1] == u'"') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return text.size();
}

namespace {

// The ASCII units at which a scan does something: quotes, the brackets, "[" where bracketed names
// are stepped over, and what a search seeks. A scan passes over every other unit without a look:
// the declarator and argument readers scan each group of every line.
class StopUnits {
  public:
    // False when a unit of the set lies outside ASCII (the scan then visits every unit).
    constexpr bool Add(char16_t c) {
        if (c >= 128) return false;
        if (Holds(c)) return true;
        bits_[c >> 6] |= uint64_t{1} << (c & 63);
        if (count_ < kMost) units_[count_] = c;
        ++count_;
        return true;
    }
    constexpr bool AddBrackets(const Brackets& brackets) {
        bool ok = Add(u'"');
        for (char16_t b : brackets.Open) ok = Add(b) && ok;
        for (char16_t b : brackets.Close) ok = Add(b) && ok;
        if (brackets.Names != NameRule::Plain) ok = Add(u'[') && ok;
        return ok;
    }
    constexpr bool Holds(char16_t c) const { return c < 128 && ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }

    // The stop units of the brackets, with those of the sets the scanners name made once: the
    // declarator, parameter and argument readers ask for a top-level unit many times a line.
    static StopUnits Of(const Brackets& brackets, bool& ascii);

    // The first index at or after i that holds a stop unit; n when none.
    size_t Next(const char16_t* data, size_t i, size_t n) const {
#if defined(__SSE2__)
        if (count_ <= kMost && i + 8 <= n) {
            __m128i units[kMost];
            for (int k = 0; k < kMost; ++k)
                units[k] = _mm_set1_epi16(static_cast<short>(units_[k < count_ ? k : 0]));
            for (; i + 8 <= n; i += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
                __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, units[0]), _mm_cmpeq_epi16(v, units[1])),
                                 _mm_or_si128(_mm_cmpeq_epi16(v, units[2]), _mm_cmpeq_epi16(v, units[3])));
                if (count_ > 4)
                    hit = _mm_or_si128(
                        hit, _mm_or_si128(
                                 _mm_or_si128(_mm_cmpeq_epi16(v, units[4]), _mm_cmpeq_epi16(v, units[5])),
                                 _mm_or_si128(_mm_cmpeq_epi16(v, units[6]), _mm_cmpeq_epi16(v, units[7]))));
                if (const int mask = _mm_movemask_epi8(hit); mask != 0)
                    return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
            }
        }
#endif
        for (; i < n; ++i)
            if (Holds(data[i])) return i;
        return n;
    }

  private:
    static constexpr int kMost = 8;
    uint64_t bits_[2] = {0, 0};
    char16_t units_[kMost] = {};
    int count_ = 0;
};

constexpr StopUnits StopsOf(const Brackets& brackets) {
    StopUnits stops;
    stops.AddBrackets(brackets);
    return stops;
}

// The sets made once hold ASCII units only, as a set made at each call must to be used.
static_assert([] {
    StopUnits all, parentheses, names;
    return all.AddBrackets(kAllBrackets) && parentheses.AddBrackets(kParentheses) &&
           names.AddBrackets(kParenthesesAndNames);
}());
constexpr StopUnits kAllBracketStops = StopsOf(kAllBrackets);
constexpr StopUnits kParenthesisStops = StopsOf(kParentheses);
constexpr StopUnits kParenthesisAndNameStops = StopsOf(kParenthesesAndNames);

StopUnits StopUnits::Of(const Brackets& brackets, bool& ascii) {
    ascii = true;
    if (&brackets == &kAllBrackets) return kAllBracketStops;
    if (&brackets == &kParentheses) return kParenthesisStops;
    if (&brackets == &kParenthesesAndNames) return kParenthesisAndNameStops;
    StopUnits stops;
    ascii = stops.AddBrackets(brackets);
    return stops;
}

// ScanCode for a visit that is false at every unit outside the stop set: the same answer, with
// the units between the stops passed over.
template <class Visit>
size_t ScanStops(std::u16string_view text, size_t from, const Brackets& brackets, const StopUnits& stops,
                 Visit visit) {
    const size_t n = text.size();
    const char16_t* data = text.data();
    return ScanCodeStepping(
        text, from, brackets, [&](size_t i) { return stops.Next(data, i, n); }, visit);
}

// ScanCode for a visit that is false at every unit but the brackets' and c: the units between
// those are passed over where the stop set can hold them all.
template <class Visit>
size_t ScanStoppingAt(std::u16string_view text, size_t from, char16_t c, const Brackets& brackets,
                      Visit visit) {
    bool ascii = false;
    if (StopUnits stops = StopUnits::Of(brackets, ascii); ascii && stops.Add(c))
        return ScanStops(text, from, brackets, stops, visit);
    return ScanCode(text, from, brackets, visit);
}

}  // namespace

size_t FindTopLevel(std::u16string_view text, char16_t c, size_t from, const Brackets& brackets) {
    return ScanStoppingAt(text, from, c, brackets,
                          [&](size_t i, int depth) { return depth == 0 && text[i] == c; });
}

namespace {

// Brackets of one opener and one closer, compared directly: the closer of a parenthesised group is
// sought for every word that a group follows.
struct OnePair {
    char16_t Opener = 0, Closer = 0;
    NameRule Names = NameRule::Plain;
    bool StrayClosers = false;
    constexpr bool IsOpener(char16_t c) const { return c == Opener; }
    constexpr bool IsCloser(char16_t c) const { return c == Closer; }
};

}  // namespace

size_t FindCloser(std::u16string_view text, size_t from, const Brackets& brackets) {
    bool ascii = false;
    if (const StopUnits stops = StopUnits::Of(brackets, ascii); ascii)
        return ScanStops(text, from, brackets, stops,
                         [&](size_t i, int depth) { return depth == 0 && brackets.IsCloser(text[i]); });
    if (brackets.Open.size() == 1 && brackets.Close.size() == 1) {
        const OnePair pair{brackets.Open[0], brackets.Close[0], brackets.Names, brackets.StrayClosers};
        return ScanCode(text, from, pair,
                        [&](size_t i, int depth) { return depth == 0 && text[i] == pair.Closer; });
    }
    return ScanCode(text, from, brackets,
                    [&](size_t i, int depth) { return depth == 0 && brackets.IsCloser(text[i]); });
}

size_t GroupEnd(std::u16string_view text, size_t open, const Brackets& brackets) {
    const size_t close = FindCloser(text, open + 1, brackets);
    return close == npos ? npos : close + 1;
}

int DepthAtEnd(std::u16string_view text, const Brackets& brackets) {
    int depth = 0;
    const auto visit = [&](size_t i, int at) {
        if (brackets.IsOpener(text[i]))
            depth = at;
        else if (brackets.IsCloser(text[i]))
            depth = (at > 0 || brackets.StrayClosers) ? at - 1 : 0;
        return false;
    };
    bool ascii = false;
    if (const StopUnits stops = StopUnits::Of(brackets, ascii); ascii)
        ScanStops(text, 0, brackets, stops, visit);
    else
        ScanCode(text, 0, brackets, visit);
    return depth;
}

namespace {

// Calls found(i) at each top-level separator, in one walk of the text.
template <class Found>
void EachTopLevel(std::u16string_view text, char16_t separator, const Brackets& brackets, Found found) {
    ScanStoppingAt(text, 0, separator, brackets, [&](size_t i, int depth) {
        if (depth == 0 && text[i] == separator) found(i);
        return false;
    });
}

}  // namespace

std::vector<std::u16string_view> SplitTopLevel(std::u16string_view text, char16_t separator,
                                               const Brackets& brackets) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    EachTopLevel(text, separator, brackets, [&](size_t at) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    });
    parts.push_back(text.substr(start));
    return parts;
}

size_t CountTopLevel(std::u16string_view text, char16_t separator, const Brackets& brackets) {
    size_t count = 0;
    EachTopLevel(text, separator, brackets, [&](size_t) { ++count; });
    return count;
}

namespace {

// Whether what stands anywhere at or after from: its first unit is sought eight units at a time.
bool Holds(std::u16string_view text, std::u16string_view what, size_t from) {
    if (what.size() > text.size()) return false;
    const size_t last = text.size() - what.size();
    for (size_t i = UnitSearch::FindAnyOf3(text, from, what[0], what[0], what[0]); i != npos && i <= last;
         i = UnitSearch::FindAnyOf3(text, i + 1, what[0], what[0], what[0]))
        if (text.substr(i, what.size()) == what) return true;
    return false;
}

}  // namespace

// Both searches below are asked of every code line for texts that few lines hold anywhere: a plain
// search first spares the walk over the literals.
size_t FindOutsideStrings(std::u16string_view text, std::u16string_view what, size_t from) {
    if (what.empty() || !Holds(text, what, from)) return npos;
    const auto visit = [&](size_t i, int) {
        return text[i] == what[0] && text.substr(i, what.size()) == what;
    };
    if (StopUnits stops; stops.Add(u'"') && stops.Add(what[0]))
        return ScanStops(text, from, kNoBrackets, stops, visit);
    return ScanCode(text, from, kNoBrackets, visit);
}

size_t FindInCode(std::u16string_view text, std::u16string_view what, size_t from) {
    if (what.empty() || !Holds(text, what, from)) return npos;
    bool comment = false;
    const auto visit = [&](size_t i, int) {
        if (text.substr(i, what.size()) == what) return true;
        comment = text[i] == u'\'';
        return comment;
    };
    // The units between quotes, apostrophes and the first unit sought can neither match nor start
    // a comment.
    StopUnits stops;
    const size_t at = stops.Add(u'"') && stops.Add(u'\'') && stops.Add(what[0])
                          ? ScanStops(text, from, kNoBrackets, stops, visit)
                          : ScanCode(text, from, kNoBrackets, visit);
    return comment ? npos : at;
}

int CountOutsideStrings(std::u16string_view text, char16_t c) {
    int count = 0;
    ScanCode(text, 0, kNoBrackets, [&](size_t i, int) {
        count += text[i] == c;
        return false;
    });
    return count;
}

}  // namespace codrovan::TextView

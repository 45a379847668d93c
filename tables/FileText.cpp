#include "tables/FileText.h"

#include <algorithm>
#include <utility>

#include "tables/FileTextWindow.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan {
namespace {

// The byte of a unit outside 0 to 0x7F and 0xA0 to 0xFF, or -1 when the code page has none.
int HighByte(char16_t unit) {
    for (int k = 0; k < 32; ++k)
        if (file_text::kHighUnits[k] == unit) return 0x80 + k;
    return -1;
}

#if defined(__SSE2__)
// Blocks of sixteen units: every loaded file is narrowed once and widened at least once for each
// phase that reads it, and most blocks of a source hold only units that stand for themselves
// (ASCII and Latin-1 letters); a block with any of the code page's 0x80-0x9F is left to the loop
// a unit at a time.
constexpr size_t kBlock = 16;

// The lanes of the block holding one of 0x80 to 0x9F, whose units are not their own value: read
// signed, those bytes are the ones below 0xA0's -0x60.
inline __m128i HighLanes(__m128i bytes) {
    return _mm_cmplt_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xA0)));
}

// Whether no byte of the block is one of 0x80 to 0x9F.
inline bool AllPlain(__m128i bytes) {
    return _mm_movemask_epi8(HighLanes(bytes)) == 0;
}

// The units of a block whose bytes all stand for units of their own value.
inline void StorePlain(__m128i bytes, char16_t* wide) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
}
#endif

}  // namespace

void file_text::WidenBytes(const unsigned char* bytes, size_t count, char16_t* wide) {
    size_t i = 0;
#if defined(__SSE2__)
    const auto load = [bytes](size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    while (i + kBlock <= count) {
        // Two blocks a step with one test for both: the steps are most of the widening's work.
        for (; i + 2 * kBlock <= count; i += 2 * kBlock) {
            const __m128i first = load(i);
            const __m128i second = load(i + kBlock);
            if (_mm_movemask_epi8(_mm_or_si128(HighLanes(first), HighLanes(second))) != 0) break;
            StorePlain(first, wide + i);
            StorePlain(second, wide + i + kBlock);
        }
        if (i + kBlock > count) break;
        if (const __m128i block = load(i); AllPlain(block)) {
            StorePlain(block, wide + i);
            i += kBlock;
            continue;
        }
        for (const size_t stop = i + kBlock; i < stop; ++i) wide[i] = file_text::kUnits[bytes[i]];
    }
    // The last units, fewer than a block, as the end of the block that ends the text when it is
    // plain (its units before them are written again, with the same values).
    if (i < count && count >= kBlock) {
        if (const __m128i block = load(count - kBlock); AllPlain(block)) {
            StorePlain(block, wide + count - kBlock);
            return;
        }
    }
#endif
    for (; i < count; ++i) wide[i] = file_text::kUnits[bytes[i]];
}

FileText::FileText(std::u16string text) {
    Units<char> narrow(text.size());
    size_t i = 0;
    for (;;) {
#if defined(__SSE2__)
        for (; i + kBlock <= text.size(); i += kBlock) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 8));
            const __m128i above =
                _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<short>(0xFF00)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) break;
            const __m128i bytes = _mm_packus_epi16(low, high);
            if (!AllPlain(bytes)) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(narrow.data() + i), bytes);
        }
        // The block the steps stopped at, or the last units.
        const size_t stop = std::min(text.size(), i + kBlock);
#else
        const size_t stop = text.size();
#endif
        for (; i < stop; ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
                narrow.data()[i] = static_cast<char>(unit);
                continue;
            }
            const int byte = HighByte(unit);
            if (byte < 0) {
                // A unit the code page lacks: the text stays wide.
                wide_ = std::move(text);
                return;
            }
            narrow.data()[i] = static_cast<char>(byte);
        }
        if (i >= text.size()) break;
    }
    narrow_ = std::move(narrow);
    compact_ = true;
    // The reader that loaded the text reads it next: the wide form it came in stays until Release.
    if (!narrow_.empty()) wide_ = std::move(text);
}

FileText FileText::OfCompact(std::string_view bytes) {
    FileText text;
    text.narrow_ = Units<char>(bytes.size());
    std::copy_n(bytes.data(), bytes.size(), text.narrow_.data());
    text.compact_ = true;
    return text;
}

FileText FileText::OfCompact(std::string&& bytes) {
    // A string short enough to hold its bytes inside itself would take them along when the text
    // moves, and the compact bytes' place is kept for as long as the text: such a one is copied.
    // Nor is one with room to spare (normalising reserves a sixteenth more, and line ends made CR
    // LF take some of it): the text is kept for the whole analysis, and its room would be.
    if (bytes.size() < sizeof(std::string) || bytes.capacity() - bytes.size() > bytes.size() / 256)
        return OfCompact(std::string_view(bytes));
    FileText text;
    text.bytes_ = std::move(bytes);
    text.compact_ = true;
    return text;
}

FileText FileText::OfCompact(std::unique_ptr<char[]> bytes, size_t size) {
    FileText text;
    text.narrow_ = Units<char>(std::move(bytes), size);
    text.compact_ = true;
    return text;
}

void FileText::Widen() const {
    Units<char16_t> wide(size());
    WidenTo(wide.data());
    widened_ = std::move(wide);
}

std::u16string_view FileText::WideInto(std::u16string& scratch) const {
    if (!compact_ || wide_.size() == size() || !widened_.empty()) return View();
    if (scratch.size() < size()) scratch.resize(size());
    WidenTo(scratch.data());
    return std::u16string_view(scratch.data(), size());
}

void FileText::WidenTo(char16_t* wide) const {
    file_text::WidenBytes(reinterpret_cast<const unsigned char*>(CompactData()), size(), wide);
}

bool FileText::SameUnits(const unsigned char* bytes, std::u16string_view units) {
    size_t k = 0;
#if defined(__SSE2__)
    // Eight units a step while the bytes stand for units of their own value: the comment-out
    // detector compares each repeat of a project's many repeated lines in full with the first.
    for (; k + 8 <= units.size(); k += 8) {
        const __m128i block = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + k));
        if (!AllPlain(block)) break;
        const __m128i wide = _mm_unpacklo_epi8(block, _mm_setzero_si128());
        const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + k));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(wide, given)) != 0xFFFF) return false;
    }
#endif
    for (; k < units.size(); ++k)
        if (Unit(bytes[k]) != units[k]) return false;
    return true;
}

}  // namespace codrovan

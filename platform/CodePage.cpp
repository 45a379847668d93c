/*
 * Converts text between bytes and UTF-16 by resolving the page number first and then picking one
 * of three routes: built-in Unicode converters, cached 256-entry tables, or iconv. Effective sits
 * in front of the conversions and replaces 0 or an unusable page with the system page, so the code
 * behind it can count on a convertible page. Tables and iconv probes are made once per page under
 * one mutex and kept for the life of the process, failures included. Decoders carry on past bad
 * bytes, and encoders write a question mark and lower a flag that the caller must have set to
 * true.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Utf.h"

namespace codrovan::CodePage {
namespace {

// Holds a page that can be converted at all times: 1252 needs no iconv, and the setter checks a
// page before storing it. Effective relies on this and does not test the value again.
std::atomic<int> gSystemAnsi{1252};

// Windows-1252 0x80-0x9F; the five bytes Windows leaves undefined keep their own value.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// One page in both directions. toUnicode is filled before the table is shared and stays unchanged
// afterwards, so decoding reads it without a lock; fromUnicode is empty until BuildReverse has
// run.
struct SingleByteTable {
    std::array<char16_t, 256> toUnicode{};
    // Built on first encode: code unit -> byte + 1 (0 = not encodable).
    std::once_flag reverseOnce;
    // Sixteen bits wide because byte + 1 reaches 256. In Windows-1252 the entry for U+20AC is
    // 0x81, meaning byte 0x80, while U+0000 has entry 1 and so stays distinct from "not
    // encodable".
    std::vector<uint16_t> fromUnicode;

    // Must be called before fromUnicode is read. The once_flag lets several threads ask at the
    // same time: one builds, the others wait for it. With 65536 entries any char16_t is a valid
    // index without a range check.
    void BuildReverse() {
        std::call_once(reverseOnce, [this] {
            fromUnicode.assign(65536, 0);
            // Later bytes do not override earlier ones, so the lowest byte wins.
            for (int b = 255; b >= 0; --b) fromUnicode[toUnicode[b]] = static_cast<uint16_t>(b + 1);
        });
    }
};

// The starting point of the tables: a byte that is not overwritten later keeps its own value,
// which is how undefined bytes survive decoding.
std::unique_ptr<SingleByteTable> MakeIdentity() {
    auto t = std::make_unique<SingleByteTable>();
    for (int b = 0; b < 256; ++b) t->toUnicode[b] = static_cast<char16_t>(b);
    return t;
}

// Built from the constant above rather than through iconv, so the default page works even where
// iconv lacks it. Only 0x80 to 0x9F differ from the identity, for example 0x80 becomes U+20AC.
SingleByteTable& Cp1252Table() {
    static std::unique_ptr<SingleByteTable> table = [] {
        auto t = MakeIdentity();
        for (int b = 0x80; b < 0xA0; ++b) t->toUnicode[b] = kCp1252High[b - 0x80];
        return t;
    }();
    return *table;
}

// Says only that a page has one byte per character, not that it can be converted; Supported asks
// SingleTable for that. The range at the end covers the ISO 8859 parts.
bool IsKnownSingleByte(int cp) {
    switch (cp) {
        case kEbcdic:
        case 437:
        case 737:
        case 775:
        case 850:
        case 852:
        case 855:
        case 857:
        case 858:
        case 860:
        case 861:
        case 862:
        case 863:
        case 864:
        case 865:
        case 866:
        case 869:
        case 874:
        case 1250:
        case 1251:
        case 1252:
        case 1253:
        case 1254:
        case 1255:
        case 1256:
        case 1257:
        case 1258:
        case 20866:
        case 21866:
        case 10000:
        case 10006:
        case 10007:
        case 10029:
        case 20127:
            return true;
        default:
            return cp >= 28591 && cp <= 28605;
    }
}

// Gives the name to hand to iconv_open without checking that iconv knows it. Pages outside the
// switch get a built name: 28605 gives "ISO-8859-15", 1251 gives "CP1251".
std::string IconvName(int cp) {
    switch (cp) {
        case kEbcdic:
            return "IBM037";
        case kUtf7:
            return "UTF-7";
        case 20866:
            return "KOI8-R";
        case 21866:
            return "KOI8-U";
        case 10000:
            return "MACINTOSH";
        case 10006:
            return "MACGREEK";
        case 10007:
            return "MACCYRILLIC";
        case 10029:
            return "MAC-CENTRALEUROPE";
        case 54936:
            return "GB18030";
        case 51932:
        case 20932:
            return "EUC-JP";
        case 51949:
            return "EUC-KR";
        case 50220:
        case 50221:
        case 50222:
            return "ISO-2022-JP";
        case 20936:
            return "GB2312";
        default:
            break;
    }
    if (cp >= 28591 && cp <= 28605) return "ISO-8859-" + std::to_string(cp - 28590);
    return "CP" + std::to_string(cp);
}

// Multi-byte pages in which bytes below 0x80 are ASCII, so ASCII text needs no iconv.
bool IsAsciiCompatibleMultiByte(int cp) {
    // UTF-7 and the ISO-2022-JP pages must stay out of this list: their shift sequences consist of
    // bytes below 0x80, so copying such text unchanged would leave the sequences in it.
    switch (cp) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 54936:
        case 51932:
        case 20932:
        case 51949:
            return true;
        default:
            return false;
    }
}

// The cast to unsigned matters where char is signed: byte 0xE9 would otherwise compare as -23 and
// pass for ASCII.
template <class Char>
bool AllAscii(std::basic_string_view<Char> text) {
    for (Char c : text)
        if (static_cast<std::make_unsigned_t<Char>>(c) >= 0x80) return false;
    return true;
}

// The pages converted here without iconv, hence supported on every system.
bool IsUnicodePage(int cp) {
    return cp == kUtf8 || cp == kUtf16LE || cp == kUtf16BE || cp == kUtf32LE || cp == kUtf32BE;
}

// Owns one conversion descriptor and closes it exactly once, which is why copying is forbidden. A
// descriptor carries shift state, so each conversion opens its own instead of sharing one. Check
// ok() before using get().
class Iconv {
  public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open reports failure with the value -1 cast to iconv_t, not with a null pointer.
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Guards both maps below. The maps are function-local statics, so they exist on first use whatever
// the order in which other static objects are initialised.
std::mutex gTablesMutex;
std::map<int, std::unique_ptr<SingleByteTable>>& Tables() {
    static std::map<int, std::unique_ptr<SingleByteTable>> tables;
    return tables;
}
std::map<int, bool>& MultiByteSupport() {
    static std::map<int, bool> support;
    return support;
}

// The table of a single-byte page, or nullptr when iconv does not know the page.
SingleByteTable* SingleTable(int cp) {
    if (cp == 1252) return &Cp1252Table();
    // Held while a missing table is built, so two threads never build the same page twice. The
    // returned pointer stays valid after the lock is released, because entries are not erased and
    // the map holds the tables through unique_ptr.
    std::lock_guard lock(gTablesMutex);
    auto& tables = Tables();
    auto it = tables.find(cp);
    if (it != tables.end()) return it->second.get();
    std::unique_ptr<SingleByteTable> table;
    if (cp == kAscii || cp == kLatin1) {
        table = MakeIdentity();
    } else {
        // The explicit "LE" makes iconv write the low byte first and no byte-order mark, which
        // would otherwise count as output of the first byte.
        Iconv cd("UTF-16LE", IconvName(cp));
        if (cd.ok()) {
            table = MakeIdentity();
            for (int b = 0; b < 256; ++b) {
                char in = static_cast<char>(b);
                char out[8];
                char* inPtr = &in;
                size_t inLeft = 1;
                char* outPtr = out;
                size_t outLeft = sizeof out;
                // Returns the descriptor to its initial state, so that what one byte left behind,
                // or a failed conversion, cannot affect the next byte.
                iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
                size_t r = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
                // Accepts only a byte that was consumed and gave exactly one UTF-16 unit; in other
                // cases the identity value from MakeIdentity remains.
                if (r != static_cast<size_t>(-1) && inLeft == 0 && outPtr - out == 2) {
                    table->toUnicode[b] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                                (static_cast<unsigned char>(out[1]) << 8));
                }
            }
        }
    }
    SingleByteTable* result = table.get();
    // A null table is stored too, so an unknown page costs one iconv_open and is answered from the
    // map afterwards.
    tables.emplace(cp, std::move(table));
    return result;
}

// Opens a descriptor only to see whether iconv knows the page, and remembers either answer, since
// Effective asks on every conversion.
bool MultiByteSupported(int cp) {
    std::lock_guard lock(gTablesMutex);
    auto& support = MultiByteSupport();
    auto it = support.find(cp);
    if (it != support.end()) return it->second;
    Iconv cd("UTF-16LE", IconvName(cp));
    bool ok = cd.ok();
    support.emplace(cp, ok);
    return ok;
}

// The Unicode pages are answered first because they need neither the lock nor iconv. The value 0
// gives false here; callers that accept it as the system page test for kAnsi themselves.
bool Supported(int cp) {
    if (IsUnicodePage(cp)) return true;
    if (IsKnownSingleByte(cp)) return SingleTable(cp) != nullptr;
    if (cp <= 0) return false;
    return MultiByteSupported(cp);
}

// 0 and unsupported pages stand for the system ANSI page.
int Effective(int cp) {
    // Relaxed order is enough, as the number stands alone and no other data is published through
    // it.
    if (cp == kAnsi || !Supported(cp)) return gSystemAnsi.load(std::memory_order_relaxed);
    return cp;
}

// Reads bytes as the code units of a single-byte table, so that a string is built from them in
// one pass: filling a string with zeros first and overwriting them cost as much again on the
// large texts an analysis loads.
class SingleByteUnits {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char16_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const char16_t*;
    using reference = char16_t;

    // A forward iterator has to be default constructible. The category matters: it lets the string
    // constructor measure the range first and allocate once.
    SingleByteUnits() = default;
    SingleByteUnits(const unsigned char* at, const SingleByteTable* table) : at_(at), table_(table) {}
    // Returns a value, not a reference, since the unit comes from the table and not from the bytes
    // being walked.
    char16_t operator*() const { return table_->toUnicode[*at_]; }
    SingleByteUnits& operator++() {
        ++at_;
        return *this;
    }
    SingleByteUnits operator++(int) {
        SingleByteUnits old = *this;
        ++at_;
        return old;
    }
    // Compares positions only, so both ends of a range must use the same table.
    friend bool operator==(const SingleByteUnits& a, const SingleByteUnits& b) { return a.at_ == b.at_; }

  private:
    const unsigned char* at_ = nullptr;
    const SingleByteTable* table_ = nullptr;
};

std::u16string DecodeSingle(std::string_view bytes, const SingleByteTable& table) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
#if defined(__SSE2__)
    // Source files are nearly all ASCII: where the table keeps the ASCII bytes as they are, sixteen
    // of them are widened at a time into a block that is appended whole (a string filled with
    // zeros first would be written twice).
    bool asciiKept = bytes.size() >= 64;
    // The shortcut is valid only if all 128 lower entries map to themselves. EBCDIC fails this and
    // takes the plain path below, as do texts under 64 bytes, for which the check would not pay.
    for (int b = 0; asciiKept && b < 0x80; ++b) asciiKept = table.toUnicode[b] == b;
    if (asciiKept) {
        const size_t n = bytes.size();
        std::u16string out;
        out.reserve(n);
        constexpr size_t kBlock = 512;
        alignas(16) char16_t block[kBlock];
        const __m128i zero = _mm_setzero_si128();
        size_t i = 0;
        while (i < n) {
            const size_t end = std::min(n, i + kBlock);
            size_t k = 0;
            // i and k advance together, and k starts at 0 in each block, so the aligned stores
            // below always hit a multiple of 16. With 1000 bytes the first block takes 512, the
            // second 480 here and the last 8 in the loop after this one.
            for (; i + 16 <= end; i += 16, k += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                // The mask has one bit for the top bit of each byte. A single byte of 0x80 or more
                // sends its whole group of sixteen through the table.
                if (_mm_movemask_epi8(v) != 0) {
                    for (size_t j = 0; j < 16; ++j) block[k + j] = table.toUnicode[in[i + j]];
                    continue;
                }
                // Interleaving with zero bytes turns 0x41 into the unit 0x0041; the low eight
                // bytes fill the first half, the high eight the second.
                _mm_store_si128(reinterpret_cast<__m128i*>(block + k), _mm_unpacklo_epi8(v, zero));
                _mm_store_si128(reinterpret_cast<__m128i*>(block + k + 8), _mm_unpackhi_epi8(v, zero));
            }
            for (; i < end; ++i, ++k) block[k] = table.toUnicode[in[i]];
            out.append(block, k);
        }
        return out;
    }
#endif
    return std::u16string(SingleByteUnits(in, &table), SingleByteUnits(in + bytes.size(), &table));
}

std::u16string DecodeUtf8(std::string_view bytes) {
    // Every byte gives one unit at the most (four give two), so the room reserved for as many units
    // as bytes is never outgrown. The units go into a block on the stack that is appended whole,
    // as in DecodeSingle: a result sized first is filled with zeros and then written again.
    std::u16string out;
    out.reserve(bytes.size());
    constexpr size_t kBlock = 512;
    // Room for the sixteen units of the widest step past the last that is started.
    constexpr size_t kStep = 16;
    // A step starts with o at most 511 and writes at most 16 units, so the last index touched is
    // 526 of 527.
    alignas(16) char16_t block[kBlock + kStep];
    size_t o = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Tested before each step, not after each unit; the spare room in the block is what makes
        // that sufficient.
        if (o >= kBlock) {
            out.append(block, o);
            o = 0;
        }
#if defined(__SSE2__)
        // Source files are nearly all ASCII: sixteen ASCII bytes are widened at a time.
        if (i + kStep <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            if (_mm_movemask_epi8(v) == 0) {
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i*>(block + o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(block + o + 8), _mm_unpackhi_epi8(v, zero));
                o += kStep;
                i += kStep;
                continue;
            }
        }
#endif
        unsigned char b = in[i];
        if (b < 0x80) {
            block[o++] = b;
            ++i;
            continue;
        }
        // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. A stray
        // continuation byte or 0xF8 and above gives 0 and is treated as invalid.
        size_t len = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // A sequence cut off by the end of the input is refused here, before the loop could read
        // past it.
        bool ok = len != 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char t = in[i + k];
            if ((t & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: E2 82 AC starts at 0x2, becomes 0x82 and ends
            // as 0x20AC.
            c = (c << 6) | (t & 0x3F);
        }
        static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values past the Unicode range. C0 AF would give
        // 0x2F, which is below the minimum 0x80 for two bytes, so both bytes are kept as U+00C0
        // and U+00AF.
        if (ok && (c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            block[o++] = b;  // an invalid byte keeps its value
            // Moves on by one byte only, so the bytes after a bad lead byte are examined afresh:
            // E9 41 gives U+00E9 and then "A".
            ++i;
            continue;
        }
        o += static_cast<size_t>(EncodeUtf16(c, block + o));
        i += len;
    }
    out.append(block, o);
    return out;
}

// Surrogates are copied without checking that they are paired. An odd last byte becomes a unit of
// its own: 41 00 42 in little-endian order gives "A" and "B".
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t units = bytes.size() / 2;
    std::u16string out(units + bytes.size() % 2, u'\0');
    for (size_t i = 0; i < units; ++i) {
        unsigned a = in[2 * i], b = in[2 * i + 1];
        out[i] = static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    }
    if (bytes.size() % 2) out[units] = in[bytes.size() - 1];
    return out;
}

std::u16string DecodeUtf32(std::string_view bytes, bool bigEndian) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t count = bytes.size() / 4;
    std::u16string out;
    // Three extra places for the bytes left over after the last full group of four. Characters
    // above U+FFFF need two units, in which case the string may still grow.
    out.reserve(count + 3);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = in + 4 * i;
        char32_t c = bigEndian ? (char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3])
                               : (char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0]);
        // Such a value cannot be written as valid UTF-16 and, being four bytes wide, has no single
        // byte value to keep, so it becomes U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
        } else {
            AppendUtf16(out, c);
        }
    }
    for (size_t i = count * 4; i < bytes.size(); ++i) out += static_cast<char16_t>(in[i]);
    return out;
}

std::u16string DecodeIconv(std::string_view bytes, int cp) {
    if (IsAsciiCompatibleMultiByte(cp) && AllAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
    Iconv cd("UTF-16LE", IconvName(cp));
    std::u16string out;
    if (!cd.ok()) return out;
    out.reserve(bytes.size());
    // iconv takes a non-const pointer by its signature but only advances it and does not write to
    // the input.
    char* inPtr = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    std::string buffer(16384, '\0');
    // Joins the bytes pairwise, low byte first, so the result does not depend on the byte order of
    // the machine.
    auto flush = [&](size_t produced) {
        for (size_t k = 0; k + 1 < produced; k += 2) {
            out += static_cast<char16_t>(static_cast<unsigned char>(buffer[k]) |
                                         (static_cast<unsigned char>(buffer[k + 1]) << 8));
        }
    };
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t r = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        // Has to come before the result is examined: even when iconv stops with an error, the text
        // converted up to that point is already in the buffer.
        flush(buffer.size() - outLeft);
        if (r != static_cast<size_t>(-1)) break;
        // Only the buffer was full. It has just been emptied and inPtr stands after the converted
        // part, so the next round continues there.
        if (errno == E2BIG) continue;
        // An undefined or truncated byte keeps its value; go on after it.
        out += static_cast<char16_t>(static_cast<unsigned char>(*inPtr));
        ++inPtr;
        --inLeft;
        // Clears any shift state the bad byte interrupted, so decoding restarts at the next byte
        // as at the start of a text.
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    // A call without input makes iconv hand over what it still holds back, such as a character
    // waiting for a possible combining mark; without it the end of the text could be lost.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    flush(buffer.size() - outLeft);
    return out;
}

// Each unit gives at most one byte, so the output is sized once and cut at the end. In
// Windows-1252, "A", U+20AC and U+1F600 are four units and give the three bytes 41 80 3F, with
// lossless lowered. The flag is never raised here.
std::string EncodeSingle(std::u16string_view text, SingleByteTable& table, bool& lossless) {
    table.BuildReverse();
    std::string out(text.size(), '\0');
    size_t o = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        uint16_t b = table.fromUnicode[c];
        if (b != 0) {
            out[o++] = static_cast<char>(b - 1);
        } else {
            lossless = false;
            out[o++] = '?';
            // A surrogate pair is one character and gives one "?".
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF)
                ++i;
        }
    }
    out.resize(o);
    return out;
}

std::string EncodeIconv(std::u16string_view text, int cp, bool& lossless) {
    if (IsAsciiCompatibleMultiByte(cp) && AllAscii(text)) return std::string(text.begin(), text.end());
    Iconv cd(IconvName(cp), "UTF-16LE");
    std::string out;
    if (!cd.ok()) return out;
    std::string in;
    in.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        // Written byte by byte, low byte first, to match the "UTF-16LE" given to iconv on any
        // machine.
        in[2 * i] = static_cast<char>(text[i] & 0xFF);
        in[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    char* inPtr = in.data();
    size_t inLeft = in.size();
    std::string buffer(16384, '\0');
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t r = iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        lossless = false;
        out += '?';
        // One unit is skipped by default; a high surrogate followed by a low one is skipped whole,
        // so that the character gives one "?" and its second half does not fail again.
        size_t skip = 2;
        if (inLeft >= 4) {
            unsigned hi = static_cast<unsigned char>(inPtr[0]) | static_cast<unsigned char>(inPtr[1]) << 8;
            unsigned lo = static_cast<unsigned char>(inPtr[2]) | static_cast<unsigned char>(inPtr[3]) << 8;
            if (hi >= 0xD800 && hi <= 0xDBFF && lo >= 0xDC00 && lo <= 0xDFFF) skip = 4;
        }
        skip = std::min(skip, inLeft);
        inPtr += skip;
        inLeft -= skip;
    }
    char* outPtr = buffer.data();
    size_t outLeft = buffer.size();
    // Lets iconv write its closing sequence: ISO-2022-JP text, for instance, has to return to
    // ASCII at its end.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer.data(), buffer.size() - outLeft);
    return out;
}

// Takes no lossless flag because units are copied as they are, unpaired surrogates included.
std::string EncodeUtf16(std::u16string_view text, bool bigEndian) {
    std::string out(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        char hi = static_cast<char>(text[i] >> 8), lo = static_cast<char>(text[i] & 0xFF);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

std::string EncodeUtf32(std::u16string_view text, bool bigEndian, bool& lossless) {
    std::string out;
    out.reserve(text.size() * 4);
    for (size_t i = 0; i < text.size();) {
        bool lone = false;
        // Advances i past the character it reads, which is why the loop header has no increment.
        const char32_t c = ReadCodePoint(text, i, &lone);
        if (lone) lossless = false;
        // Low byte first: U+1F600 gives 00 F6 01 00, which the big-endian branch appends in
        // reverse.
        char b[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                     static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
        if (bigEndian) {
            out += b[3];
            out += b[2];
            out += b[1];
            out += b[0];
        } else {
            out.append(b, 4);
        }
    }
    return out;
}

// A high surrogate counts as paired only with a low one directly after it, and the pair is then
// stepped over together. A low surrogate met on its own therefore has no partner: D83D DE00
// passes, DE00 D83D does not.
bool HasLoneSurrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            return true;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) return true;
    }
    return false;
}

}  // namespace

int SystemAnsiCodePage() {
    return gSystemAnsi.load(std::memory_order_relaxed);
}

void SetSystemAnsiCodePage(int codePage) {
    // UTF-16 and UTF-32 cannot be an ANSI code page.
    if (codePage == kUtf16LE || codePage == kUtf16BE || codePage == kUtf32LE || codePage == kUtf32BE) return;
    // Storing 0 would make the system page refer to itself, so it is ignored like an unsupported
    // page. UTF-8 is accepted.
    if (codePage != kAnsi && Supported(codePage)) gSystemAnsi.store(codePage, std::memory_order_relaxed);
}

bool IsSupported(int codePage) {
    return codePage == kAnsi || Supported(codePage);
}

bool IsSingleByte(int codePage) {
    // Resolved first, so an unsupported page gets the answer for the system page, in line with how
    // Decode would treat its bytes.
    return IsKnownSingleByte(Effective(codePage));
}

bool IsWindows1252(int codePage) {
    return Effective(codePage) == 1252;
}

std::u16string Decode(std::string_view bytes, int codePage) {
    const int cp = Effective(codePage);
    switch (cp) {
        case kUtf8:
            return DecodeUtf8(bytes);
        case kUtf16LE:
            return DecodeUtf16(bytes, false);
        case kUtf16BE:
            return DecodeUtf16(bytes, true);
        case kUtf32LE:
            return DecodeUtf32(bytes, false);
        case kUtf32BE:
            return DecodeUtf32(bytes, true);
        default:
            break;
    }
    if (IsKnownSingleByte(cp)) {
        // Effective has already established that the page has a table, so this is normally just a
        // lookup in the map.
        if (SingleByteTable* table = SingleTable(cp)) return DecodeSingle(bytes, *table);
    }
    return DecodeIconv(bytes, cp);
}

std::string Encode(std::u16string_view text, int codePage, bool* lossless) {
    const int cp = Effective(codePage);
    // Starts as true because the encoders only ever lower it.
    bool ok = true;
    std::string out;
    switch (cp) {
        case kUtf8:
            // Checked separately, since ToUtf8 returns just the bytes and does not report a loss.
            ok = !HasLoneSurrogate(text);
            out = ToUtf8(text);
            break;
        case kUtf16LE:
            out = EncodeUtf16(text, false);
            break;
        case kUtf16BE:
            out = EncodeUtf16(text, true);
            break;
        case kUtf32LE:
            out = EncodeUtf32(text, false, ok);
            break;
        case kUtf32BE:
            out = EncodeUtf32(text, true, ok);
            break;
        default:
            if (IsKnownSingleByte(cp)) {
                if (SingleByteTable* table = SingleTable(cp)) {
                    out = EncodeSingle(text, *table, ok);
                    break;
                }
            }
            out = EncodeIconv(text, cp, ok);
            break;
    }
    if (lossless) *lossless = ok;
    return out;
}

bool CanEncode(std::u16string_view text, int codePage) {
    const int cp = Effective(codePage);
    if (IsUnicodePage(cp)) return !HasLoneSurrogate(text);
    if (IsKnownSingleByte(cp)) {
        if (SingleByteTable* table = SingleTable(cp)) {
            // Without this the reverse table may still be empty, and the lookups below would read
            // outside it.
            table->BuildReverse();
            for (char16_t c : text)
                if (table->fromUnicode[c] == 0) return false;
            return true;
        }
    }
    bool ok = true;
    // Multi-byte pages have no reverse table, so the text is really converted and only the flag is
    // used; this costs as much as Encode.
    EncodeIconv(text, cp, ok);
    return ok;
}

}  // namespace codrovan::CodePage

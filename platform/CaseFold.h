#pragma once
// Letter-case mapping of single UTF-16 units for comparisons without regard to case: ASCII,
// Latin-1, Latin Extended-A, basic Greek and Cyrillic letters. Other characters map to themselves.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::CaseFold {

constexpr char16_t Lower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return char16_t(c + 32);
    if ((c >= 0x100 && c <= 0x137 && c != 0x130) || (c >= 0x14A && c <= 0x177)) return char16_t(c | 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? char16_t(c + 1) : c;
    if (c == 0x178) return 0xFF;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    return c;
}

constexpr char16_t Upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    if (c == 0xFF) return 0x178;
    if ((c >= 0x101 && c <= 0x137 && c != 0x131) || (c >= 0x14B && c <= 0x177))
        return (c % 2 == 1) ? char16_t(c - 1) : c;
    if ((c >= 0x13A && c <= 0x148) || (c >= 0x17A && c <= 0x17E)) return (c % 2 == 0) ? char16_t(c - 1) : c;
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) return char16_t(c - 32);
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
    return c;
}

// The key of comparisons without regard to case, in capitals: Upper, and also the small letters
// whose capital is shared with another small letter (long s, final sigma).
constexpr char16_t Fold(char16_t c) {
    if (c == 0x17F) return u'S';
    if (c == 0x3C2) return 0x3A3;
    return Upper(c);
}

// A hash of the text's letters lowered (FNV-1a over the units Lower gives), for tables whose keys
// compare without regard to case; seed is the hash's start.
constexpr uint64_t kHashLowerStart = 0xCBF29CE484222325ull;
constexpr uint64_t HashLower(std::u16string_view text, uint64_t seed = kHashLowerStart) {
    uint64_t hash = seed;
    for (const char16_t c : text) hash = (hash ^ Lower(c)) * 0x100000001B3ull;
    return hash;
}

inline std::u16string LowerText(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = Lower(c);
    return out;
}

// Compares two texts without regard to case: below 0, 0 or above 0.
inline int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// HashLower and EqualsNoCase as the hash and the key comparison of a hash table keyed without
// regard to case (transparent: a view of a key is looked up without a string of its own).
struct HashLowerKey {
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return static_cast<size_t>(HashLower(text)); }
};
struct EqualsNoCaseKey {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return EqualsNoCase(a, b); }
};

inline bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline int CompareBinary(std::u16string_view a, std::u16string_view b) {
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace codrovan::CaseFold

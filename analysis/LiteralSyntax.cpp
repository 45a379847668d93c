#include "analysis/LiteralSyntax.h"

#include "analysis/ViewText.h"

namespace codrovan {

using namespace ViewText;

namespace {

const BasicLiteralSyntax kBuiltIn;
const LiteralSyntaxProvider* gProvider = &kBuiltIn;

bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
bool IsOctDigit(char16_t c) {
    return c >= u'0' && c <= u'7';
}

std::size_t Digits(std::u16string_view t, std::size_t i) {
    while (i < t.size() && IsDigit(t[i])) ++i;
    return i;
}

// Optional exponent: letter, optional sign, digits. Returns the end or i when none.
std::size_t Exponent(std::u16string_view t, std::size_t i, bool allowD) {
    if (i >= t.size()) return i;
    char16_t c = ToUpper(t[i]);
    if (c != u'E' && !(allowD && c == u'D')) return i;
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
    std::size_t k = Digits(t, j);
    return k > j ? k : i;
}

// [0-9]*\.?[0-9]+ at i (a trailing dot without digits is not taken). Returns i when no match.
std::size_t Mantissa(std::u16string_view t, std::size_t i) {
    std::size_t d = Digits(t, i);
    if (d < t.size() && t[d] == u'.' && d + 1 < t.size() && IsDigit(t[d + 1])) return Digits(t, d + 1);
    return d > i ? d : i;
}

// Integer suffix of VB.NET: S I L % & UL UI US (UL/UI/US only from VB 2005).
std::size_t NetIntSuffix(std::u16string_view t, std::size_t i, int version) {
    if (i >= t.size()) return i;
    char16_t c = ToUpper(t[i]);
    if (c == u'S' || c == u'I' || c == u'L' || c == u'%' || c == u'&') return i + 1;
    if (c == u'U' && i + 1 < t.size()) {
        char16_t d = ToUpper(t[i + 1]);
        if (d == u'L' || d == u'I' || d == u'S') return i + 2;
    }
    return i;
}

int ClassicNumber(std::u16string_view t, int version) {
    const bool longLong = version == 0 || version >= 7;
    auto typeChar = [&](std::size_t i) -> std::size_t {
        if (i >= t.size()) return i;
        char16_t c = t[i];
        if (c == u'%' || c == u'!' || c == u'&' || c == u'#' || c == u'@' || (c == u'^' && longLong))
            return i + 1;
        return i;
    };
    char16_t c0 = t[0];
    if (c0 == u'&') {
        std::size_t i = 1;
        if (i < t.size() && ToUpper(t[i]) == u'H') {
            std::size_t j = i + 1;
            while (j < t.size() && IsHexDigit(t[j])) ++j;
            if (j == i + 1) return 0;
            i = j;
        } else {
            std::size_t j = i;
            if (j < t.size() && ToUpper(t[j]) == u'O') ++j;
            std::size_t k = j;
            while (k < t.size() && IsOctDigit(t[k])) ++k;
            if (k == j) return 0;
            i = k;
        }
        if (i < t.size() && (t[i] == u'&' || t[i] == u'%' || (t[i] == u'^' && longLong))) ++i;
        return static_cast<int>(i);
    }
    if (IsDigit(c0)) {
        if (t.size() == 1) return 1;
        std::size_t i = Digits(t, 0);
        if (i + 1 < t.size() && t[i] == u'.' && IsDigit(t[i + 1])) i = Digits(t, i + 1);
        i = Exponent(t, i, true);
        return static_cast<int>(typeChar(i));
    }
    if (c0 == u'+' || c0 == u'-' || c0 == u'.') {
        std::size_t s = (c0 == u'.') ? 0 : 1;
        std::size_t i = Mantissa(t, s);
        if (i == s) return 0;
        i = Exponent(t, i, true);
        return static_cast<int>(typeChar(i));
    }
    return 0;
}

int NetNumber(std::u16string_view t, int version) {
    char16_t c0 = t[0];
    if (c0 == u'&') {
        if (t.size() < 3) return 0;
        char16_t k = ToUpper(t[1]);
        std::size_t j = 2;
        if (k == u'H') {
            while (j < t.size() && IsHexDigit(t[j])) ++j;
        } else if (k == u'O') {
            while (j < t.size() && IsOctDigit(t[j])) ++j;
        } else {
            return 0;
        }
        if (j == 2) return 0;
        return static_cast<int>(NetIntSuffix(t, j, version));
    }
    if (IsDigit(c0) && t.size() == 1) return 1;
    if (!IsDigit(c0) && c0 != u'+' && c0 != u'-' && c0 != u'.') return 0;
    std::size_t s = (c0 == u'+' || c0 == u'-') ? 1 : 0;
    // Integer form with an integer suffix, or a real form with exponent and real suffix: the
    // longer of the two is the literal.
    std::size_t intEnd = s;
    std::size_t d = Digits(t, s);
    if (d > s) intEnd = NetIntSuffix(t, d, version);
    std::size_t realEnd = Mantissa(t, s);
    if (realEnd > s) {
        realEnd = Exponent(t, realEnd, false);
        if (realEnd < t.size()) {
            char16_t c = ToUpper(t[realEnd]);
            if (c == u'F' || c == u'!' || c == u'R' || c == u'#' || c == u'D' || c == u'@') ++realEnd;
        }
    }
    std::size_t end = intEnd > realEnd ? intEnd : realEnd;
    return end > s ? static_cast<int>(end) : 0;
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
bool IsValidDate(int y, int m, int d) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    int n = kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0);
    return d <= n;
}

// Reads a run of 1 or 2 digits where a two-digit run must start with a digit up to maxFirst.
bool ReadSmall(std::u16string_view t, std::size_t& i, char16_t maxFirst, int& value) {
    std::size_t j = Digits(t, i);
    std::size_t n = j - i;
    if (n == 1) {
        value = t[i] - u'0';
    } else if (n == 2 && t[i] <= maxFirst) {
        value = (t[i] - u'0') * 10 + (t[i + 1] - u'0');
    } else {
        return false;
    }
    i = j;
    return true;
}
std::size_t SkipBlanks(std::u16string_view t, std::size_t i) {
    while (i < t.size() && t[i] == kBlank) ++i;
    return i;
}
bool IsAmPm(std::u16string_view t, std::size_t i) {
    return i + 2 == t.size() && (ToLower(t[i]) == u'a' || ToLower(t[i]) == u'p') && ToLower(t[i + 1]) == u'm';
}

// Takes a time of day off the end of contents. True when one was found.
bool TakeTime(std::u16string_view& contents) {
    int colon = Find(contents, u':');
    int dot = Find(contents, u'.');
    int p = (colon == 0) ? dot : (dot == 0 ? colon : (colon < dot ? colon : dot));
    if (p == 0) {
        // An hour with AM or PM alone: "(^| )([0-2]?\d) *(am|pm)$".
        std::size_t n = contents.size();
        if (n < 3 || !IsAmPm(contents, n - 2)) return false;
        std::size_t e = n - 2;
        while (e > 0 && contents[e - 1] == kBlank) --e;
        std::size_t s = e;
        while (s > 0 && IsDigit(contents[s - 1])) --s;
        std::size_t i = s;
        int h = 0;
        if (!ReadSmall(contents, i, u'2', h) || i != e) return false;
        if (s > 0 && contents[s - 1] != kBlank) return false;
        if (h > 23) return false;
        contents = RTrim(contents.substr(0, s > 0 ? s - 1 : 0));
        return true;
    }
    int start = p >= 3 ? p - 2 : 1;
    std::u16string_view part = Trim(From(contents, start));
    // "^([0-2]?\d) *[.:] *([0-5]?\d) *([.:] *([0-5]?\d) *)?(am|pm)?$"
    std::size_t i = 0;
    int h = 0, m = 0, s = 0;
    if (!ReadSmall(part, i, u'2', h)) return false;
    i = SkipBlanks(part, i);
    if (i >= part.size() || (part[i] != u'.' && part[i] != u':')) return false;
    i = SkipBlanks(part, i + 1);
    if (!ReadSmall(part, i, u'5', m)) return false;
    i = SkipBlanks(part, i);
    if (i < part.size() && (part[i] == u'.' || part[i] == u':')) {
        i = SkipBlanks(part, i + 1);
        if (!ReadSmall(part, i, u'5', s)) return false;
        i = SkipBlanks(part, i);
    }
    if (i < part.size()) {
        if (!IsAmPm(part, i)) return false;
        i += 2;
    }
    if (i != part.size() || h > 23 || m > 59 || s > 59) return false;
    contents = RTrim(Left(contents, start - 1));
    return true;
}

int ReadNumber(std::u16string_view t, std::size_t a, std::size_t b) {
    int v = 0;
    for (std::size_t i = a; i < b; ++i) v = v * 10 + (t[i] - u'0');
    return v;
}

// Date forms by version: 3 year-month-day, VB.NET month/day/year or month-day-year with a
// four-digit year, otherwise classic month/day/year with a three- or four-digit year.
bool IsDatePart(std::u16string_view t, int version) {
    if (version == 3) {
        std::size_t y = Digits(t, 0);
        if (y < 3 || y > 4 || y >= t.size() || t[y] != u'-') return false;
        if (y + 6 != t.size() || t[y + 3] != u'-') return false;
        if (!IsDigit(t[y + 1]) || !IsDigit(t[y + 2]) || !IsDigit(t[y + 4]) || !IsDigit(t[y + 5]))
            return false;
        if (t[y + 1] > u'1' || t[y + 4] > u'3') return false;
        return IsValidDate(ReadNumber(t, 0, y), ReadNumber(t, y + 1, y + 3), ReadNumber(t, y + 4, y + 6));
    }
    std::size_t i = 0;
    int month = 0, day = 0;
    if (version >= 8) {
        if (!ReadSmall(t, i, u'2', month)) return false;
        if (i >= t.size() || (t[i] != u'/' && t[i] != u'-')) return false;
        char16_t sep = t[i++];
        if (!ReadSmall(t, i, u'3', day)) return false;
        if (i >= t.size() || t[i] != sep) return false;
        std::size_t y = Digits(t, i + 1);
        if (y - (i + 1) != 4 || y != t.size()) return false;
        int year = ReadNumber(t, i + 1, y);
        if (year >= 1 && year <= 99) return IsValidDate(year + 1000, month, day);
        return IsValidDate(year, month, day);
    }
    if (!ReadSmall(t, i, u'1', month)) return false;
    if (i >= t.size() || t[i] != u'/') return false;
    ++i;
    if (!ReadSmall(t, i, u'3', day)) return false;
    if (i >= t.size() || t[i] != u'/') return false;
    std::size_t y = Digits(t, i + 1);
    std::size_t n = y - (i + 1);
    if ((n != 3 && n != 4) || y != t.size()) return false;
    return IsValidDate(ReadNumber(t, i + 1, y), month, day);
}

}  // namespace

bool BasicLiteralSyntax::IsDateLiteral(std::u16string_view text, int vbVersion) {
    if (text.size() < 2 || text.front() != u'#' || text.back() != u'#') return false;
    std::u16string_view contents = Trim(text.substr(1, text.size() - 2));
    bool time = TakeTime(contents);
    if (contents.empty()) return time;
    return IsDatePart(contents, vbVersion);
}

int BasicLiteralSyntax::GetLeadingNumber(std::u16string_view text, int vbVersion) const {
    if (text.empty()) return 0;
    return vbVersion >= 8 ? NetNumber(text, vbVersion) : ClassicNumber(text, vbVersion);
}

bool BasicLiteralSyntax::IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) const {
    int p1 = FindRev(text, u'#', pos);
    if (p1 == 0 || p1 == pos) return false;
    int p2 = Find(text, u'#', pos + 1);
    if (p2 == 0) return false;
    return IsDateLiteral(Mid(text, p1, p2), vbVersion);
}

namespace LiteralSyntax {

const LiteralSyntaxProvider& Current() {
    return *gProvider;
}
void Install(const LiteralSyntaxProvider* provider) {
    gProvider = provider ? provider : &kBuiltIn;
}

}  // namespace LiteralSyntax
}  // namespace codrovan

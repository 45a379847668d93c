/*
 * Helpers that convert, split, wrap and clean up UTF-16 text. The Pop functions consume their
 * argument: each cuts a piece off the front and returns it, so a caller can loop until the text is
 * empty. Case conversion works on one code unit at a time and never changes the length. Where
 * bytes are involved, the locale first selects a code page and the conversion then goes through
 * CodePage.
 */
#include "vbruntime/Text.h"

#include <clocale>
#include <cwctype>

#include "platform/CodePage.h"
#include "platform/LineEnd.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::Text {
namespace {

// Made on first use and kept for the life of the program. When the system has no such locale this
// stays null, and the two case functions then change ASCII letters only.
locale_t UnicodeLocale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

char16_t ToUpper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    // Half of a surrogate pair is no character by itself, so it passes through unchanged.
    if ((c >= 0xD800 && c <= 0xDFFF) || UnicodeLocale() == static_cast<locale_t>(nullptr)) return c;
    wint_t u = towupper_l(c, UnicodeLocale());
    // A result that does not fit one code unit is dropped in favour of the original character.
    return u < 0x10000 ? static_cast<char16_t>(u) : c;
}

char16_t ToLower(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if ((c >= 0xD800 && c <= 0xDFFF) || UnicodeLocale() == static_cast<locale_t>(nullptr)) return c;
    wint_t u = towlower_l(c, UnicodeLocale());
    return u < 0x10000 ? static_cast<char16_t>(u) : c;
}

// A letter is lower case when upper-casing changes it, so digits and punctuation are neither lower
// nor upper.
bool IsLower(char16_t c) {
    return ToUpper(c) != c;
}
bool IsUpper(char16_t c) {
    return ToLower(c) != c;
}

// Only zero, the blank and the controls from tab to CR start a new word in proper case.
// Punctuation does not: "o'neil-smith" becomes "O'neil-smith".
bool IsWordSeparator(char16_t c) {
    return c == 0 || c == u' ' || (c >= 9 && c <= 13);
}

// Characters after which a wrapped line may end.
bool BreaksAfter(char16_t c) {
    return std::u16string_view(u"!%);?]_}~").find(c) != std::u16string_view::npos;
}
// Other punctuation, before which a wrapped line may end.
bool BreaksBefore(char16_t c) {
    return std::u16string_view(u"\"#$&'(*+,-./:<=>@[\\^`{|").find(c) != std::u16string_view::npos;
}

std::u16string ApplyCase(std::u16string text, StrConvConversion conversion) {
    // The low two bits hold the case conversion, so it can be combined with the Unicode flag: 64 +
    // 3 still gives 3, and 64 alone gives 0, which leaves the case as it is.
    switch (static_cast<int>(conversion) & 3) {
        case 1:
            for (char16_t& c : text) c = ToUpper(c);
            break;
        case 2:
            for (char16_t& c : text) c = ToLower(c);
            break;
        case 3: {
            bool wordStart = true;
            for (char16_t& c : text) {
                c = wordStart ? ToUpper(c) : ToLower(c);
                wordStart = IsWordSeparator(c);
            }
            break;
        }
        default:
            break;
    }
    return text;
}

}  // namespace

char16_t AscLTrim(std::u16string_view text) {
    size_t i = text.find_first_not_of(u' ');
    return i == std::u16string_view::npos ? 0 : text[i];
}

char16_t AscSafe(std::u16string_view text) {
    return text.empty() ? 0 : text[0];
}

int32_t CountOccurrences(std::u16string_view text, std::u16string_view find, int32_t limit) {
    if (find.empty()) return 0;
    // Cutting the text first drops a match that straddles the limit: "abab" searched for "ab" with
    // limit 3 counts 1.
    if (limit > 0 && static_cast<size_t>(limit) < text.size()) text = text.substr(0, limit);
    int32_t count = 0;
    // The search resumes behind the whole match, so "aaa" holds "aa" once.
    for (size_t i = text.find(find); i != std::u16string_view::npos; i = text.find(find, i + find.size()))
        ++count;
    return count;
}

int32_t CountLines(std::u16string_view text) {
    int32_t count = 0;
    for (size_t i = FindCrLf(text); i != std::u16string_view::npos; i = FindCrLf(text, i + 2)) ++count;
    bool endsWithBreak = text.size() >= 2 && text.substr(text.size() - 2) == kCrLf;
    return endsWithBreak ? count : count + 1;
}

size_t FindCrLf(std::u16string_view text, size_t from) {
    const size_t n = text.size();
    // A CR in the last position cannot begin a pair and ends the search. After a lone CR the
    // search moves on by one unit only, so that "\r\r\n" is found at 1.
    for (size_t i = UnitSearch::FindUnit(text, from, u'\r'); i != std::u16string_view::npos && i + 1 < n;
         i = UnitSearch::FindUnit(text, i + 1, u'\r'))
        if (text[i + 1] == u'\n') return i;
    return std::u16string_view::npos;
}

char16_t FirstNonBlankChar(std::u16string_view text) {
    size_t i = text.find_first_not_of(u"\t\n\r ");
    return i == std::u16string_view::npos ? 0 : text[i];
}

void NormalizeLineBreaks(std::u16string& text) {
    const size_t n = text.size();
    // Counting first leaves a text without lone breaks uncopied, and gives the exact final size,
    // as each lone break grows by one unit.
    size_t lone = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            } else {
                ++lone;
            }
        } else if (text[i] == u'\n') {
            ++lone;
        }
    }
    if (lone == 0) return;
    std::u16string out;
    out.reserve(n + lone);
    // The text between breaks is copied a run at a time: a file checked out on Linux has a lone
    // LF at the end of every line.
    size_t i = 0;
    while (i < n) {
        size_t run = i;
        while (run < n && text[run] != u'\r' && text[run] != u'\n') ++run;
        out.append(text, i, run - i);
        if (run == n) break;
        out += kCrLf;
        i = run + (text[run] == u'\r' && run + 1 < n && text[run + 1] == u'\n' ? 2 : 1);
    }
    text = std::move(out);
}

std::u16string PopLine(std::u16string& text) {
    return PopToken(text, kCrLf);
}

// CR is not a mark, so a CR LF stays together at the end of its word: "a\r\nb" gives "a\r\n".
std::u16string PopWord(std::u16string& text) {
    const size_t i = text.find_first_of(u" \n-");
    if (i == std::u16string::npos) {
        std::u16string all = std::move(text);
        // A moved-from string has no guaranteed content, so it is cleared explicitly.
        text.clear();
        return all;
    }
    std::u16string word = text.substr(0, i + 1);
    text.erase(0, i + 1);
    return word;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    // A CR LF at the very end yields a final empty line here: "a\r\n" gives "a" and "", while
    // CountLines reports 1 for it.
    for (size_t end = FindCrLf(text); end != std::u16string_view::npos; end = FindCrLf(text, start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::u16string PopToken(std::u16string& text, std::u16string_view separator) {
    // An empty separator would match at 0 and remove nothing, so a caller looping until the text
    // is empty would never finish.
    size_t i = separator.empty() ? std::u16string::npos : text.find(separator);
    if (i == std::u16string::npos) {
        std::u16string all = std::move(text);
        text.clear();
        return all;
    }
    std::u16string token = text.substr(0, i);
    text.erase(0, i + separator.size());
    return token;
}

std::u16string PopWrappedLine(std::u16string& text, int32_t width) {
    if (width <= 0) return PopLine(text);
    const size_t w = static_cast<size_t>(width);
    size_t crlf = FindCrLf(text);
    size_t lineEnd = crlf == std::u16string::npos ? text.size() : crlf;
    if (lineEnd <= w) {
        std::u16string line = text.substr(0, lineEnd);
        text.erase(0, crlf == std::u16string::npos ? text.size() : crlf + 2);
        return line;
    }
    // From here the line is longer than w, so text[w] exists and the searches below may look at
    // the character just behind a full line.
    auto take = [&text](size_t lineLength, size_t restStart, std::u16string_view suffix = {}) {
        std::u16string line = text.substr(0, lineLength);
        line += suffix;
        text.erase(0, restStart);
        return line;
    };
    // At the last blank (a blank right after `width` characters still gives a full line).
    for (size_t i = w; i >= 1; --i) {
        if (text[i] == u' ') {
            // Blanks before the break are dropped too: "ab  cd" at width 3 gives "ab" and leaves
            // "cd". If only blanks precede it the line is empty, but the text still shrinks.
            size_t end = i;
            while (end > 0 && text[end - 1] == u' ') --end;
            return take(end, i + 1);
        }
    }
    // After closing punctuation, or before other punctuation.
    for (size_t k = w; k >= 1; --k) {
        // k is the length of the line, with text[k] the first character of the rest: "foo(bar)" at
        // width 5 gives "foo" and leaves "(bar)".
        if (BreaksAfter(text[k - 1]) || BreaksBefore(text[k])) return take(k, k);
    }
    // Between a lower-case and an upper-case letter, with a hyphen.
    for (size_t k = w - 1; k >= 1; --k) {
        // The search starts at w - 1 to leave room for the hyphen: "someLongName" at width 6 gives
        // "some-" and leaves "LongName".
        if (IsLower(text[k - 1]) && IsUpper(text[k])) return take(k, k, u"-");
    }
    return take(w, w);
}

void ReplaceInPlace(std::u16string& text, std::u16string_view find, std::u16string_view replacement) {
    if (find.empty()) return;
    size_t i = text.find(find);
    if (i == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size());
    size_t from = 0;
    for (; i != std::u16string::npos; i = text.find(find, from)) {
        out.append(text, from, i - from);
        out += replacement;
        // Moving past the match keeps inserted text from being searched again, so replacing "a" by
        // "aa" ends.
        from = i + find.size();
    }
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
}

int CodePageOfLocale(int32_t locale) {
    if (locale == 0 || locale == 0x400 || locale == 0x800) return CodePage::SystemAnsiCodePage();
    // The low ten bits are the language and the next six its variant: 0x804 splits into language 4
    // and variant 2, giving 936, while 0x404 has variant 1 and gives 950.
    const int language = locale & 0x3FF;
    const int sub = (locale >> 10) & 0x3F;
    switch (language) {
        case 0x11:
            return 932;  // Japanese
        case 0x04:
            return (sub == 2 || sub == 4) ? 936 : 950;  // Chinese: PRC, Singapore / others
        case 0x12:
            return 949;  // Korean
        case 0x19:
        case 0x22:
        case 0x23:
        case 0x02:
        case 0x2F:  // Russian, Ukrainian, Belarusian,
        case 0x3F:
        case 0x40:
        case 0x44:
        case 0x50:  // Bulgarian, Macedonian, Kazakh, ...
            return 1251;
        case 0x05:
        case 0x15:
        case 0x0E:
        case 0x1B:
        case 0x24:  // Czech, Polish, Hungarian, Slovak,
        case 0x18:
        case 0x1C:  // Slovenian, Romanian, Albanian
            return 1250;
        case 0x1A:
            return (sub == 3 || sub == 7) ? 1251 : 1250;  // Serbian Cyrillic / Croatian
        case 0x08:
            return 1253;  // Greek
        case 0x1F:
        case 0x2C:
        case 0x43:
            return 1254;  // Turkish, Azeri, Uzbek
        case 0x0D:
            return 1255;  // Hebrew
        case 0x01:
        case 0x29:
        case 0x20:
            return 1256;  // Arabic, Farsi, Urdu
        case 0x25:
        case 0x26:
        case 0x27:
            return 1257;  // Estonian, Latvian, Lithuanian
        case 0x2A:
            return 1258;  // Vietnamese
        case 0x1E:
            return 874;  // Thai
        default:
            return 1252;
    }
}

std::u16string StrConvLocale(std::u16string_view text, StrConvConversion conversion, int32_t locale) {
    return ApplyCase(std::u16string(text), conversion);
}

std::u16string StrConvLocale(std::string_view bytes, StrConvConversion conversion, int32_t locale) {
    // The bytes are decoded whatever the conversion says; its value only selects the change of
    // case afterwards.
    return ApplyCase(CodePage::Decode(bytes, CodePageOfLocale(locale)), conversion);
}

std::string StrConvLocaleToBytes(std::u16string_view text, int32_t locale) {
    return CodePage::Encode(text, CodePageOfLocale(locale));
}

std::u16string Unquote(std::u16string_view text) {
    // The length test keeps a single quote from counting as both ends. Quotes inside stay as they
    // are, doubled ones included.
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        return std::u16string(text.substr(1, text.size() - 2));
    return std::u16string(text);
}

std::u16string ExpandTabs(std::u16string_view text, int32_t width) {
    if (width < 1 || text.find(u'\t') == std::u16string_view::npos) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    size_t lineStart = 0;  // index in out where the current line begins
    for (const char16_t c : text) {
        if (c == u'\t') {
            // Measured in the output, so earlier tabs count at their expanded width. With width 4,
            // "ab\tc" has t = 3 and gets 2 blanks; a tab at t = 5 gets the full 4.
            const size_t t = out.size() - lineStart + 1;
            out.append(width - (t - 1) % width, u' ');
            continue;
        }
        out.push_back(c);
        if (c == u'\n') lineStart = out.size();
    }
    return out;
}

}  // namespace codrovan::Text

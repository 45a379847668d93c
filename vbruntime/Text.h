#pragma once
// Text helpers. Lines end at CR LF; a lone CR or LF is an ordinary character.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// The conversions of StrConvLocale (the numbers of VB's StrConv).
enum class StrConvConversion {
    UpperCase = 1,
    LowerCase = 2,
    ProperCase = 3,
    Unicode = 64,
    FromUnicode = 128
};

namespace Text {

// Code of the first character after leading blanks; 0 for an empty or blank text.
char16_t AscLTrim(std::u16string_view text);
// Code of the first character; 0 for an empty text.
char16_t AscSafe(std::u16string_view text);
// Number of non-overlapping occurrences of `find` lying within the first `limit` characters
// (0 = the whole text); 0 for an empty `find`.
int32_t CountOccurrences(std::u16string_view text, std::u16string_view find, int32_t limit = 0);
// Number of CR LF pairs, plus one when the text does not end with CR LF (an empty text: 1).
int32_t CountLines(std::u16string_view text);
// 0-based position of the first CR LF at or after `from`; npos when there is none.
size_t FindCrLf(std::u16string_view text, size_t from = 0);
// Code of the first character that is not a tab, LF, CR or blank; 0 when there is none.
char16_t FirstNonBlankChar(std::u16string_view text);
// Turns every lone CR and lone LF into CR LF.
void NormalizeLineBreaks(std::u16string& text);
// PopToken with CR LF as separator.
std::u16string PopLine(std::u16string& text);
// Removes and returns the text up to and including the first blank, line feed or "-"; the whole
// text when none occurs. A word keeps the mark it ends at, so that printing the words one after
// another gives the text back.
std::u16string PopWord(std::u16string& text);
// The lines of the text split at CR LF, views into it; an empty text gives one empty line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
// Removes from `text` the part up to and including the first `separator` and returns the part
// before it; without a separator (or with an empty one) returns the whole text and empties it.
std::u16string PopToken(std::u16string& text, std::u16string_view separator);
// Removes and returns the first line of `text` wrapped at `width` characters: at CR LF, else at
// the last blank, else after one of ! % ) ; ? ] _ } ~ or before other punctuation, else at a
// change from lower to upper case with "-" added, else hard at `width`.
std::u16string PopWrappedLine(std::u16string& text, int32_t width);
// Replaces every occurrence of `find` (exact comparison); nothing for an empty `find`.
void ReplaceInPlace(std::u16string& text, std::u16string_view find, std::u16string_view replacement);
// Case conversions of a text by the rules of a locale (LCID; 0 = the system default).
std::u16string StrConvLocale(std::u16string_view text, StrConvConversion conversion, int32_t locale = 0);
// Bytes of the locale's ANSI code page turned into text (conversion Unicode, optionally
// combined with a case conversion).
std::u16string StrConvLocale(std::string_view bytes, StrConvConversion conversion, int32_t locale = 0);
// Text turned into bytes of the locale's ANSI code page (conversion FromUnicode).
std::string StrConvLocaleToBytes(std::u16string_view text, int32_t locale = 0);
// The ANSI code page of a locale (LCID); 0 gives the system ANSI code page.
int CodePageOfLocale(int32_t locale);
// The text without one pair of enclosing double quotes (only when it has at least two
// characters and starts and ends with one).
std::u16string Unquote(std::u16string_view text);

// The text with every tab replaced by blanks up to the next multiple of the tab width, counted in
// each line (lines end at LF) as expanded so far: a tab at 1-based position t becomes
// width - ((t - 1) mod width) blanks. A text without tabs, or a width below 1, stays as it is.
std::u16string ExpandTabs(std::u16string_view text, int32_t width);

}  // namespace Text
}  // namespace codrovan

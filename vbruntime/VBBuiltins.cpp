/*
 * Carries out Visual Basic's text, number and date functions on UTF-16 text. Format tries the
 * named patterns first, hands patterns of date letters to FormatDate and splits the others by sign
 * into sections for FormatSection. Both formatters parse the pattern to tokens before they write
 * anything, because later parts of a pattern can change how earlier ones print. Like matches
 * patterns without a bracket directly and turns the others into an item list. Errors found here
 * are thrown as VBError by Raise, and no state is kept between calls.
 */
#include "vbruntime/VBBuiltins.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/VBError.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/TextView.h"

namespace codrovan::VBBuiltins {

namespace {

using TextView::IsDigit;

// Format's named patterns and markers compare as Option Compare Text does.
bool TextEquals(std::u16string_view a, std::u16string_view b) {
    return StrComp(a, b, CompareMethod::Text) == 0;
}

// Widens each char to one unit, which is right only for ASCII; the callers pass number texts and
// English month and day names.
std::u16string Ascii(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

// ---- Like ----

struct LikeItem {
    enum Kind { Char, Any, Digit, Star, Class } kind = Char;
    char16_t ch = 0;
    bool negate = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
};

// Turns the pattern into items, folding plain characters in advance when case is ignored, so that
// MatchOne folds just the text's side. A "[" without a "]" after it and a range that runs
// backwards raise error 93.
std::vector<LikeItem> ParseLikePattern(std::u16string_view pattern, bool text) {
    std::vector<LikeItem> items;
    items.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        LikeItem item;
        char16_t c = pattern[i];
        if (c == u'*') {
            if (!items.empty() && items.back().kind == LikeItem::Star) continue;
            item.kind = LikeItem::Star;
        } else if (c == u'?') {
            item.kind = LikeItem::Any;
        } else if (c == u'#') {
            item.kind = LikeItem::Digit;
        } else if (c == u'[') {
            // The first "]" closes the list, so it cannot be a member itself; the marks *, ? and #
            // are ordinary members inside.
            size_t close = pattern.find(u']', i + 1);
            if (close == std::u16string_view::npos) Raise(93, "VBBuiltins.Like");
            std::u16string_view list = pattern.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty()) continue;  // "[]" matches the empty text
            item.kind = LikeItem::Class;
            size_t k = 0;
            // A "!" negates only when something follows it: [!a] matches any unit but a, while [!]
            // matches the exclamation mark.
            if (list[0] == u'!' && list.size() > 1) {
                item.negate = true;
                k = 1;
            }
            while (k < list.size()) {
                char16_t from = list[k];
                char16_t to = from;
                // A hyphen makes a range only between two units: a-z takes three, while in [a-]
                // and [-a] the hyphen is a member.
                if (k + 2 < list.size() && list[k + 1] == u'-') {
                    to = list[k + 2];
                    k += 3;
                    if (to < from) Raise(93, "VBBuiltins.Like");
                } else {
                    ++k;
                }
                if (text) {
                    if (from == to) {
                        from = to = CaseFold::Fold(from);
                    } else {
                        // A range keeps its code points; letters of either case inside it are
                        // matched through both forms below.
                    }
                }
                item.ranges.emplace_back(from, to);
            }
        } else {
            item.ch = text ? CaseFold::Fold(c) : c;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// Under text compare a unit is tried as written and then folded against the folded bounds, so that
// [A-Z] also takes q.
bool InRanges(const LikeItem& item, char16_t c, bool text) {
    for (auto [from, to] : item.ranges) {
        if (c >= from && c <= to) return true;
        if (text) {
            char16_t folded = CaseFold::Fold(c);
            if (folded >= CaseFold::Fold(from) && folded <= CaseFold::Fold(to)) return true;
        }
    }
    return false;
}

bool MatchOne(const LikeItem& item, char16_t c, bool text) {
    switch (item.kind) {
        case LikeItem::Any:
            return true;
        case LikeItem::Digit:
            return IsDigit(c);
        case LikeItem::Char:
            return text ? CaseFold::Fold(c) == item.ch : c == item.ch;
        case LikeItem::Class:
            // Comparing the two bools flips the answer for a negated list. Such a list still
            // consumes one unit, so [!a] does not match the empty text.
            return InRanges(item, c, text) != item.negate;
        case LikeItem::Star:
            return false;
    }
    return false;
}

// ---- number texts ----

// The significant digits and the decimal exponent of a value rounded to `precision` digits.
void Digits(double value, int precision, std::string& digits, int& exponent) {
    // The %e form yields rounding and exponent together: 1234.5 at 15 digits prints as
    // 1.23450000000000e+03, hence digits 12345 and exponent 3. The sign is dropped here and put
    // back by Str and NumberText.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    std::string s(buf);
    // An infinity or NaN has no exponent: its text is its mantissa, with exponent 0.
    size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    exponent = e == std::string::npos ? 0 : std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string NumberBody(double value, bool single, bool leadingZero) {
    if (value == 0) return "0";
    std::string digits;
    int exponent = 0;
    // Stopping at 7 or 15 significant digits hides the binary tail: 0.1 + 0.2 comes out as 0.3.
    int precision = single ? 7 : 15;
    Digits(value, precision, digits, exponent);
    std::string out;
    // Scientific form begins where the digits no longer reach the units place, at 1E+15 for a
    // Double and 1E+07 for a Single, and below 0.0001. As a Single, 123456789 becomes
    // 1.234568E+08.
    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += buf;
    } else if (exponent >= 0) {
        // The digits have lost their trailing zeros, so the whole part is padded back: 1200
        // arrives as 12 with exponent 3.
        std::string intPart = digits.substr(0, std::min<size_t>(digits.size(), exponent + 1));
        while (static_cast<int>(intPart.size()) < exponent + 1) intPart += '0';
        out = intPart;
        if (digits.size() > static_cast<size_t>(exponent + 1)) out += "." + digits.substr(exponent + 1);
    } else {
        out = leadingZero ? "0." : ".";
        // 0.0012 has digits 12 and exponent -3, which puts two zeros between the point and the
        // first digit.
        out += std::string(-exponent - 1, '0') + digits;
    }
    return out;
}

// ---- Format ----

std::vector<std::u16string> SplitSections(std::u16string_view pattern) {
    // Cuts at semicolons outside quotes and escapes. Quotes and backslashes stay in the pieces,
    // since FormatSection interprets them itself. There is at least one section, so Format may
    // read sections[0] untested.
    std::vector<std::u16string> sections(1);
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        if (quoted) {
            if (c == u'"') quoted = false;
            sections.back() += c;
        } else if (c == u'"') {
            quoted = true;
            sections.back() += c;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            sections.back() += c;
            sections.back() += pattern[++i];
        } else if (c == u';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

struct NumToken {
    enum Kind { Literal, IntDigit, Point, DecDigit, Exponent } kind;
    std::u16string text;  // literal text; for Exponent "+" or "-"
};

// Formats a value given without its sign by one section; negative tells whether a minus goes in
// front. The first loop turns the section into tokens and counts placeholders, then the value is
// scaled and rounded to decCount places, and the last loop writes the tokens with the digits
// filled in.
std::u16string FormatSection(double value, bool negative, std::u16string_view section) {
    std::vector<NumToken> tokens;
    bool seenPoint = false;
    bool seenExp = false;
    bool grouping = false;
    int scaleCommas = 0;
    int percents = 0;
    int intZeros = 0;
    int intCount = 0;
    int decCount = 0;
    int decRequired = 0;  // decimal places up to the last "0" placeholder
    int expZeros = 0;
    auto lit = [&](std::u16string text) {
        if (!tokens.empty() && tokens.back().kind == NumToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({NumToken::Literal, std::move(text)});
    };
    for (size_t i = 0; i < section.size(); ++i) {
        char16_t c = section[i];
        if (c == u'\\') {
            if (i + 1 < section.size()) lit(std::u16string(1, section[++i]));
        } else if (c == u'"') {
            size_t close = section.find(u'"', i + 1);
            if (close == std::u16string_view::npos) close = section.size();
            lit(std::u16string(section.substr(i + 1, close - i - 1)));
            i = close;
        } else if ((c == u'0' || c == u'#') && !seenExp) {
            if (!seenPoint) {
                ++intCount;
                if (c == u'0') ++intZeros;
                tokens.push_back({NumToken::IntDigit, {}});
            } else {
                ++decCount;
                // The last 0 fixes how many decimals stay: 0.0## has decRequired 1 and decCount 3,
                // so 1.5 prints as 1.5 and 1.2346 as 1.235.
                if (c == u'0') decRequired = decCount;
                tokens.push_back({NumToken::DecDigit, {}});
            }
        } else if ((c == u'0' || c == u'#') && seenExp) {
            if (c == u'0') ++expZeros;
        } else if (c == u'.' && !seenPoint && !seenExp) {
            seenPoint = true;
            tokens.push_back({NumToken::Point, {}});
        } else if (c == u',' && !seenPoint && !seenExp) {
            // A run of commas has three meanings. With a placeholder before and right after it, as
            // in #,##0, it turns on grouping. With one before it only, each comma divides by 1000,
            // so 0,, shows 3000000 as 3. Ahead of any placeholder it is literal text.
            size_t j = i + 1;
            while (j < section.size() && section[j] == u',') ++j;
            bool digitAfter = j < section.size() && (section[j] == u'0' || section[j] == u'#');
            if (intCount > 0 && digitAfter) {
                grouping = true;
            } else if (intCount > 0) {
                scaleCommas += static_cast<int>(j - i);
            } else {
                lit(std::u16string(j - i, u','));
            }
            i = j - 1;
        } else if (c == u'%') {
            ++percents;
            lit(u"%");
        } else if ((c == u'E' || c == u'e') && !seenExp && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            seenExp = true;
            tokens.push_back({NumToken::Exponent, std::u16string(1, section[i + 1])});
            ++i;
        } else {
            lit(std::u16string(1, c));
        }
    }
    // Scaling waits for the end of the parse because percent signs and commas can follow the
    // placeholders: 0.25 under 0% becomes 25 here, and the % itself is already stored as a
    // literal.
    for (int k = 0; k < percents; ++k) value *= 100;
    for (int k = 0; k < scaleCommas; ++k) value /= 1000;
    if (intCount == 0 && decCount == 0 && !seenExp) {
        std::u16string out;
        for (const auto& t : tokens)
            if (t.kind == NumToken::Literal)
                out += t.text;
            else if (t.kind == NumToken::Point)
                out += u'.';
        return (negative && value != 0 ? u"-" : u"") + out;
    }
    int exponent = 0;
    if (seenExp && value != 0) {
        // The integer placeholders set how many digits stand before the point: 12345 has exponent
        // 4 under 0.00E+00, but exponent 3 under 00.0E+00, which prints 12.3E+03.
        int leading = intCount > 0 ? intCount : 1;
        exponent = static_cast<int>(std::floor(std::log10(value))) - (leading - 1);
        double mantissa = value / std::pow(10.0, exponent);
        char probe[512];
        std::snprintf(probe, sizeof probe, "%.*f", decCount, mantissa);
        // Rounding can carry the mantissa to one digit too many: 9.996 under 0.00E+00 probes as
        // 10.00, so the exponent rises from 0 to 1 and the result is 1.00E+01.
        if (std::strtod(probe, nullptr) >= std::pow(10.0, leading)) ++exponent;
        value = value / std::pow(10.0, exponent);
    }
    char buf[512];
    if (std::fabs(value) >= 1e300) Raise(6, "VBBuiltins.Format");
    std::snprintf(buf, sizeof buf, "%.*f", decCount, value);
    std::string fixed(buf);
    size_t point = fixed.find('.');
    // The whole part loses its leading zeros and is then padded to the count of 0 placeholders, so
    // 0.5 gives .5 under #.## and 0.50 under 0.00.
    std::string intDigits = fixed.substr(0, point);
    std::string fracDigits = point == std::string::npos ? std::string() : fixed.substr(point + 1);
    while (!intDigits.empty() && intDigits[0] == '0') intDigits.erase(0, 1);
    // Judged on the rounded digits, so that -0.001 under 0.00 prints 0.00 and not -0.00.
    bool nonZero = intDigits.find_first_not_of('0') != std::string::npos ||
                   fracDigits.find_first_not_of('0') != std::string::npos;
    while (static_cast<int>(intDigits.size()) < intZeros) intDigits.insert(0, "0");
    if (grouping && intDigits.size() > 3) {
        std::string grouped;
        size_t lead = intDigits.size() % 3;
        for (size_t k = 0; k < intDigits.size(); ++k) {
            // lead is the length of the short first group: 1 for 1234567, giving 1,234,567. The k
            // >= lead test matters because k - lead is unsigned: for 12345, k = 1 less lead = 2
            // wraps to a multiple of 3 and would put a comma after the 1.
            if (k > 0 && (k - lead) % 3 == 0 && k >= lead) grouped += ',';
            grouped += intDigits[k];
        }
        intDigits = grouped;
    }
    while (static_cast<int>(fracDigits.size()) > decRequired && !fracDigits.empty() &&
           fracDigits.back() == '0')
        fracDigits.pop_back();
    std::u16string out;
    if (negative && nonZero) out += u'-';
    // All digits of a side go out at its first placeholder; these flags silence the placeholders
    // that follow.
    bool intDone = false;
    bool decDone = false;
    for (const auto& t : tokens) {
        switch (t.kind) {
            case NumToken::Literal:
                out += t.text;
                break;
            case NumToken::IntDigit:
                if (!intDone) out += Ascii(intDigits);
                intDone = true;
                break;
            case NumToken::Point:
                // A section such as .00 has no integer placeholder, yet the whole digits must
                // appear before the point: 12.5 gives 12.50.
                if (!intDone) out += Ascii(intDigits);
                intDone = true;
                out += u'.';
                break;
            case NumToken::DecDigit:
                if (!decDone) out += Ascii(fracDigits);
                decDone = true;
                break;
            case NumToken::Exponent: {
                if (!intDone) out += Ascii(intDigits);
                intDone = true;
                out += u'E';
                // A negative exponent shows its minus under either form, a plus appears only for
                // E+: 100000 is 1E+5 under 0E+0 and 1E5 under 0E-0.
                if (exponent < 0)
                    out += u'-';
                else if (t.text == u"+")
                    out += u'+';
                std::string e = std::to_string(std::abs(exponent));
                while (static_cast<int>(e.size()) < expZeros) e.insert(0, "0");
                out += Ascii(e);
                break;
            }
        }
    }
    return out;
}

// ---- dates ----

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

std::u16string Two(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2) s.insert(0, "0");
    return Ascii(s);
}

// One element of a date pattern. width is the length of the letter run, which picks the form (d,
// dd, ddd, dddd); Year reduces it to 2 or 4, AmPm holds the length of its marker and Named has 0.
struct DateToken {
    enum Kind {
        Literal,
        Day,
        Weekday,
        Week,
        Month,
        Minute,
        Quarter,
        DayOfYear,
        Year,
        Hour,
        Second,
        AmPm,
        Named
    };
    Kind kind;
    int width = 1;
    std::u16string text;  // literal text, AM/PM form or named pattern
};

// Reads the pattern from left to right, then settles in a second pass which runs of m are minutes,
// as that depends on both neighbours. twelveHour is reported for the whole pattern because the
// AM/PM marker can come after the hour it changes.
std::vector<DateToken> ParseDatePattern(std::u16string_view p, bool& twelveHour) {
    std::vector<DateToken> tokens;
    twelveHour = false;
    auto lit = [&](std::u16string text) {
        if (!tokens.empty() && tokens.back().kind == DateToken::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({DateToken::Literal, 1, std::move(text)});
    };
    // Length of the run of one letter from i, in either case; bit 0x20 turns an ASCII capital into
    // its small letter. The callers start on that letter, so the result is at least 1 and i += n -
    // 1 cannot wrap.
    auto run = [&](size_t i, char16_t lower) {
        size_t j = i;
        while (j < p.size() && (p[j] | 0x20) == lower) ++j;
        return j - i;
    };
    for (size_t i = 0; i < p.size(); ++i) {
        char16_t c = p[i];
        char16_t lc = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c | 0x20) : c;
        if (c == u'\\') {
            if (i + 1 < p.size()) lit(std::u16string(1, p[++i]));
            continue;
        }
        if (c == u'"') {
            size_t close = p.find(u'"', i + 1);
            if (close == std::u16string_view::npos) close = p.size();
            lit(std::u16string(p.substr(i + 1, close - i - 1)));
            i = close;
            continue;
        }
        std::u16string_view rest = p.substr(i);
        // The AM/PM markers are tested ahead of single letters, or the m of am/pm would be taken
        // as a month. The text is kept as written because its case picks the case printed.
        if (rest.size() >= 5 && TextEquals(rest.substr(0, 5), u"am/pm")) {
            tokens.push_back({DateToken::AmPm, 5, std::u16string(rest.substr(0, 5))});
            twelveHour = true;
            i += 4;
            continue;
        }
        if (rest.size() >= 3 && TextEquals(rest.substr(0, 3), u"a/p")) {
            tokens.push_back({DateToken::AmPm, 3, std::u16string(rest.substr(0, 3))});
            twelveHour = true;
            i += 2;
            continue;
        }
        if (rest.size() >= 4 && TextEquals(rest.substr(0, 4), u"ampm")) {
            tokens.push_back({DateToken::AmPm, 4, u"AM/PM"});
            twelveHour = true;
            i += 3;
            continue;
        }
        size_t n = 0;
        switch (lc) {
            case u'c':
                tokens.push_back({DateToken::Named, 0, u"c"});
                break;
            case u'd':
                n = run(i, u'd');
                // Five or more d stand for a complete date, which FormatDate expands by calling
                // itself; one to four choose the day's number or name.
                if (n >= 5)
                    tokens.push_back({DateToken::Named, 0, n >= 6 ? u"dddddd" : u"ddddd"});
                else
                    tokens.push_back({DateToken::Day, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u'w':
                n = run(i, u'w');
                tokens.push_back({n >= 2 ? DateToken::Week : DateToken::Weekday, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u'm':
                n = run(i, u'm');
                tokens.push_back({DateToken::Month, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u'n':
                n = run(i, u'n');
                tokens.push_back({DateToken::Minute, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u'q':
                tokens.push_back({DateToken::Quarter, 1, {}});
                break;
            case u'y':
                n = run(i, u'y');
                if (n == 1)
                    tokens.push_back({DateToken::DayOfYear, 1, {}});
                else
                    tokens.push_back({DateToken::Year, n >= 4 ? 4 : 2, {}});
                i += n - 1;
                break;
            case u'h':
                n = run(i, u'h');
                tokens.push_back({DateToken::Hour, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u's':
                n = run(i, u's');
                tokens.push_back({DateToken::Second, static_cast<int>(n), {}});
                i += n - 1;
                break;
            case u't':
                n = run(i, u't');
                if (n >= 5) {
                    tokens.push_back({DateToken::Named, 0, u"ttttt"});
                    i += n - 1;
                } else {
                    // Shorter runs are literal text; one t is taken at a time and the loop counts
                    // the remaining ones anew.
                    lit(std::u16string(1, c));
                }
                break;
            default:
                lit(std::u16string(1, c));
                break;
        }
    }
    // "m" right after an hour or right before seconds is minutes.
    for (size_t k = 0; k < tokens.size(); ++k) {
        // From mmm on the run is a month name in any position.
        if (tokens[k].kind != DateToken::Month || tokens[k].width > 2) continue;
        bool minute = false;
        // On each side only the nearest token that is not literal counts. In m/d/yyyy h:mm the
        // first m is followed by a day and stays a month, while mm has the hour before it and
        // turns into minutes.
        for (size_t j = k; j-- > 0;) {
            if (tokens[j].kind == DateToken::Literal) continue;
            minute = tokens[j].kind == DateToken::Hour;
            break;
        }
        for (size_t j = k + 1; !minute && j < tokens.size(); ++j) {
            if (tokens[j].kind == DateToken::Literal) continue;
            minute = tokens[j].kind == DateToken::Second;
            break;
        }
        if (minute) tokens[k].kind = DateToken::Minute;
    }
    return tokens;
}

// Resolves a named pattern to the letters ParseDatePattern reads. found tells a hit from a miss,
// which is how IsDateFormat recognises these names. General Date becomes c, whose form FormatDate
// chooses from the value.
std::u16string NamedDateFormat(std::u16string_view pattern, bool& found) {
    found = true;
    if (TextEquals(pattern, u"Long Date")) return u"dddd, mmmm d, yyyy";
    if (TextEquals(pattern, u"Medium Date")) return u"dd-mmm-yy";
    if (TextEquals(pattern, u"Short Date")) return u"m/d/yyyy";
    if (TextEquals(pattern, u"Long Time")) return u"h:mm:ss AM/PM";
    if (TextEquals(pattern, u"Medium Time")) return u"hh:mm AM/PM";
    if (TextEquals(pattern, u"Short Time")) return u"hh:mm";
    if (TextEquals(pattern, u"General Date")) return u"c";
    found = false;
    return {};
}

}  // namespace

std::string ErrorDescription(int number) {
    switch (number) {
        case 5:
            return "Invalid procedure call or argument";
        case 6:
            return "Overflow";
        case 9:
            return "Subscript out of range";
        case 11:
            return "Division by zero";
        case 13:
            return "Type mismatch";
        case 91:
            return "Object variable or With block variable not set";
        case 93:
            return "Invalid pattern string";
        case 94:
            return "Invalid use of Null";
        case 380:
            return "Invalid property value";
        case 457:
            return "This key is already associated with an element of this collection";
        default:
            return "Application-defined or object-defined error";
    }
}

// Does not return, and callers rely on that: CInt reaches its cast only with a value in range.
void Raise(int number, const char* source) {
    throw VBError(number, source, ErrorDescription(number));
}

namespace {

// A pattern of plain characters, "?", "#" and "*" only (nearly every pattern the analysis tests)
// is matched as it is written, without a parsed item list to allocate; a run of stars at its end
// matches whatever text is left, so the match is decided when the first of them is reached.
bool LikeWithoutLists(std::u16string_view text, std::u16string_view pattern, bool textCompare) {
    const size_t n = text.size();
    const size_t m = pattern.size();
    size_t tail = m;
    while (tail > 0 && pattern[tail - 1] == u'*') --tail;
    auto matchOne = [textCompare](char16_t p, char16_t c) {
        if (p == u'?') return true;
        if (p == u'#') return IsDigit(c);
        return textCompare ? CaseFold::Fold(c) == CaseFold::Fold(p) : c == p;
    };
    size_t t = 0;
    size_t p = 0;
    // Greedy matching with one point of return: starP is the last star met, starT the text
    // position up to which it has matched. On a mismatch the star takes one more unit and the
    // pattern resumes behind it. With *ab against aab, the b meets the second a, the star takes
    // the first a, and ab then matches. An earlier star need not be retried, since the last one
    // can take any text the earlier one would.
    size_t starP = std::u16string_view::npos;
    size_t starT = 0;
    while (t < n) {
        if (p < m && pattern[p] == u'*') {
            if (p >= tail) return true;
            starP = p++;
            starT = t;
        } else if (p < m && matchOne(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && pattern[p] == u'*') ++p;
    // Whatever is left of the pattern still needs a unit of text, so ab? does not match ab.
    return p == m;
}

}  // namespace

bool Like(std::u16string_view text, std::u16string_view pattern, CompareMethod compare) {
    const bool textCompare = compare == CompareMethod::Text;
    if (pattern.find(u'[') == std::u16string_view::npos) return LikeWithoutLists(text, pattern, textCompare);
    const std::vector<LikeItem> items = ParseLikePattern(pattern, textCompare);
    const size_t n = text.size();
    const size_t m = items.size();
    size_t t = 0;
    size_t p = 0;
    size_t starP = std::u16string_view::npos;
    size_t starT = 0;
    // The same backtracking as in LikeWithoutLists, over items in place of pattern units. The
    // pattern [] yields no items and so matches only the empty text.
    while (t < n) {
        if (p < m && items[p].kind == LikeItem::Star) {
            starP = p++;
            starT = t;
        } else if (p < m && MatchOne(items[p], text[t], textCompare)) {
            ++p;
            ++t;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < m && items[p].kind == LikeItem::Star) ++p;
    return p == m;
}

// Compares code units by value, without a locale's sorting order. Under Text each unit is folded
// by itself, so texts of different length are never equal; a text that begins the other one sorts
// first.
int StrComp(std::u16string_view a, std::u16string_view b, CompareMethod compare) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (compare == CompareMethod::Text) {
            x = CaseFold::Fold(x);
            y = CaseFold::Fold(y);
        }
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::optional<double> ValOrNothing(std::u16string_view text) {
    try {
        return Val(text);
    } catch (const VBError& error) {
        // Only an overflow turns into an empty result. Text that is no number is no error: Val
        // gives 0 for it.
        if (error.Number() != 6) throw;
        return std::nullopt;
    }
}

// Reads the number at the start of the text and ignores what follows; blanks are passed over even
// between digits, so "1 234m" gives 1234. Numbers led by & are read here digit by digit, short
// plain whole numbers are counted directly, and the others are copied for strtod.
double Val(std::u16string_view text) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && blank(text[i])) ++i;
    if (i < n && text[i] == u'&') {
        int base = 0;
        if (i + 1 < n && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
            base = 16;
            i += 2;
        } else if (i + 1 < n && (text[i + 1] == u'O' || text[i + 1] == u'o')) {
            base = 8;
            i += 2;
        } else if (i + 1 < n && text[i + 1] >= u'0' && text[i + 1] <= u'7') {
            base = 8;
            i += 1;
        } else {
            return 0;
        }
        uint64_t value = 0;
        for (; i < n; ++i) {
            char16_t c = text[i];
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (base == 16 && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            else if (base == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (blank(c))
                continue;
            if (digit < 0 || digit >= base) break;
            value = value * base + digit;
            // Tested after each digit, so value never exceeds 36 bits and cannot wrap before the
            // test sees it.
            if (value > 0xFFFFFFFFull) Raise(6, "VBBuiltins.Val");
        }
        while (i < n && blank(text[i])) ++i;
        bool longMark = i < n && text[i] == u'&';
        // Without a closing & a value of up to 16 bits is an Integer and gets its sign: &HFFFF is
        // -1, while &HFFFF& is 65535. Larger values are read as a Long, so &HFFFFFFFF is -1 too.
        if (!longMark && value <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(value));
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    {
        // Most texts read are a whole number and nothing more (a form's coordinates and flags): up
        // to 15 digits it is exact as a double, so it is counted here rather than copied for strtod.
        size_t j = i;
        const bool negative = j < n && text[j] == u'-';
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        const size_t first = j;
        uint64_t whole = 0;
        while (j < n && j - first < 15 && IsDigit(text[j])) whole = whole * 10 + (text[j++] - u'0');
        // The quick result stands only when the digits reach the end of the text. A point, a
        // blank, an exponent or a sixteenth digit leaves j short of n; i has not moved, so the
        // general path starts again at the sign.
        if (j == n && j > first) {
            const double value = static_cast<double>(whole);
            return negative ? -value : value;
        }
    }
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) number += static_cast<char>(text[i++]);
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        char16_t c = text[i];
        if (blank(c)) continue;
        if (IsDigit(c)) {
            number += static_cast<char>(c);
            digits = true;
        } else if (c == u'.' && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
    }
    // D marks an exponent as E does, and strtod is given an e for both. The exponent is appended
    // only once it has a digit, so 5E+ reads as 5.
    if (digits && i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        std::string exponent = "e";
        size_t j = i + 1;
        while (j < n && blank(text[j])) ++j;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += static_cast<char>(text[j++]);
        bool expDigits = false;
        for (; j < n; ++j) {
            if (blank(text[j])) continue;
            if (!IsDigit(text[j])) break;
            exponent += static_cast<char>(text[j]);
            expDigits = true;
        }
        if (expDigits) number += exponent;
    }
    if (!digits) return 0;
    double value = std::strtod(number.c_str(), nullptr);
    // strtod answers a number too large for a double, such as 1E400, with infinity.
    if (std::isinf(value)) Raise(6, "VBBuiltins.Val");
    return value;
}

// A number that is not negative gets a blank in place of the sign, and a fraction loses the zero
// before its point: 0.5 gives " .5", where NumberText gives 0.5.
std::u16string Str(double value, bool single) {
    std::string body = NumberBody(value, single, false);
    return Ascii((value < 0 ? "-" : " ") + body);
}

std::u16string NumberText(double value, bool single) {
    std::string body = NumberBody(value, single, true);
    return Ascii((value < 0 ? "-" : "") + body);
}

// Judges the whole trimmed text, while Val is content with its beginning: 12abc is 12 for Val but
// not numeric here.
bool IsNumeric(std::u16string_view text) {
    std::u16string_view t = TextView::Trim(text, TextView::Blanks::SpaceTab);
    if (t.empty()) return false;
    if (t[0] == u'&') {
        if (t.size() < 3) return false;
        char16_t k = t[1] | 0x20;
        if (k != u'h' && k != u'o') return false;
        size_t end = t.size();
        if (t[end - 1] == u'&' || t[end - 1] == u'%') --end;
        if (end <= 2) return false;
        for (size_t i = 2; i < end; ++i) {
            char16_t c = t[i];
            bool ok = k == u'h' ? (IsDigit(c) || ((c | 0x20) >= u'a' && (c | 0x20) <= u'f'))
                                : (c >= u'0' && c <= u'7');
            if (!ok) return false;
        }
        return true;
    }
    size_t i = 0;
    bool sign = false;
    if (t[i] == u'+' || t[i] == u'-') {
        sign = true;
        ++i;
    }
    bool digits = false;
    bool point = false;
    // Commas may follow any digit of the whole part, and the size of the groups is not checked:
    // 1,2,34 is numeric, while ,5 and 1.2,3 are not.
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        if (IsDigit(c))
            digits = true;
        else if (c == u',' && digits && !point)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (!digits) return false;
    if (i < t.size() && ((t[i] | 0x20) == u'e' || (t[i] | 0x20) == u'd')) {
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
        bool expDigits = false;
        while (i < t.size() && IsDigit(t[i])) {
            ++i;
            expDigits = true;
        }
        if (!expDigits) return false;
    }
    if (!sign && i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;  // a trailing sign
    return i == t.size();
}

int16_t CInt(double value) {
    // In the default rounding mode a half goes to the even neighbour, as in Visual Basic: 2.5
    // gives 2 and 3.5 gives 4. Rounding comes before the range test, so 32767.4 passes and 32767.5
    // overflows.
    double r = std::nearbyint(value);
    // The range is tested in the negated form so that NaN, which fails both comparisons, raises
    // the error as well.
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(6, "VBBuiltins.CInt");
    return static_cast<int16_t>(r);
}

int32_t CLng(double value) {
    double r = std::nearbyint(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(6, "VBBuiltins.CLng");
    return static_cast<int32_t>(r);
}

uint8_t CByte(double value) {
    double r = std::nearbyint(value);
    // -0.5 rounds to -0, which passes and becomes 0; 255.5 rounds to 256 and overflows.
    if (!(r >= 0.0 && r <= 255.0)) Raise(6, "VBBuiltins.CByte");
    return static_cast<uint8_t>(r);
}

std::u16string Format(double value, std::u16string_view pattern) {
    if (pattern.empty() || TextEquals(pattern, u"General Number")) return NumberText(value);
    if (TextEquals(pattern, u"Yes/No")) return value != 0 ? u"Yes" : u"No";
    if (TextEquals(pattern, u"True/False")) return value != 0 ? u"True" : u"False";
    if (TextEquals(pattern, u"On/Off")) return value != 0 ? u"On" : u"Off";
    // The second section of this pattern serves negative values, so -5 prints as ($5.00).
    if (TextEquals(pattern, u"Currency")) return Format(value, u"$#,##0.00;($#,##0.00)");
    if (TextEquals(pattern, u"Fixed")) return Format(value, u"0.00");
    if (TextEquals(pattern, u"Standard")) return Format(value, u"#,##0.00");
    if (TextEquals(pattern, u"Percent")) return Format(value, u"0.00%");
    if (TextEquals(pattern, u"Scientific")) return Format(value, u"0.00E+00");
    if (IsDateFormat(pattern)) return FormatDate(value, pattern);
    if (std::isnan(value) || std::isinf(value)) Raise(6, "VBBuiltins.Format");
    std::vector<std::u16string> sections = SplitSections(pattern);
    std::u16string_view section = sections[0];
    bool negative = value < 0;
    double magnitude = std::fabs(value);
    // A section for negative values shows the sign by its own means, so the minus is switched off.
    // If that section is empty, as in 0.00;;0, the first one is used and keeps the minus.
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        negative = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
        negative = false;
    }
    if (section.empty()) return NumberText(value);
    return FormatSection(magnitude, negative, section);
}

bool IsValidDate(int year, int month, int day) {
    return DateFunc::IsValidDate(year, month, day);
}

double DateSerial(int year, int month, int day) {
    // Months outside 1 to 12 carry into the year, rounding downward: month 0 of 2024 takes off (12
    // - 0) / 12 = 1 year and becomes December 2023, and month 14 becomes February 2025.
    int64_t y = year + (month - 1 >= 0 ? (month - 1) / 12 : -((12 - month) / 12));
    int64_t m = ((month - 1) % 12 + 12) % 12 + 1;
    // The day is counted on from the first of the month and may lie outside it: day 0 is the last
    // day of the month before.
    return static_cast<double>(DateFunc::DayNumber(y, m, 1) + (day - 1));
}

double TimeSerial(int hour, int minute, int second) {
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

DateParts SplitDate(double serial) {
    const DateTimeParts split = DateFunc::SplitSerial(serial);
    DateParts parts{split.Year, split.Month, split.Day, split.Hour, split.Minute, split.Second};
    const int64_t days = DateFunc::DayNumber(split.Year, split.Month, split.Day);
    // Numbers the weekdays from 1 for Sunday: day number 0 gives 7, a Saturday. The added 7 keeps
    // the sum from going negative for earlier days: -1 gives 6, a Friday.
    parts.weekday = static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
    return parts;
}

bool IsDateFormat(std::u16string_view pattern) {
    bool found = false;
    NamedDateFormat(pattern, found);
    if (found) return true;
    bool dateChar = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char16_t c = pattern[i];
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'"') {
            size_t close = pattern.find(u'"', i + 1);
            if (close == std::u16string_view::npos) break;
            i = close;
            continue;
        }
        // A digit placeholder or percent sign decides for a number even after date letters, so d0
        // is not a date pattern.
        if (c == u'0' || c == u'#' || c == u'%') return false;
        char16_t lc = c | 0x20;
        if (c < 0x80 && (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n' || lc == u's' ||
                         lc == u'w' || lc == u'q' || lc == u'c' || lc == u't'))
            dateChar = true;
    }
    return dateChar;
}

std::u16string FormatDate(double serial, std::u16string_view pattern) {
    if (!IsDateSerialInRange(serial)) Raise(6, "VBBuiltins.FormatDate");
    bool named = false;
    std::u16string resolved = NamedDateFormat(pattern, named);
    // pattern becomes a view into resolved, which therefore has to stay alive until the parse is
    // done.
    if (named) pattern = resolved;
    bool twelveHour = false;
    std::vector<DateToken> tokens = ParseDatePattern(pattern, twelveHour);
    DateParts d = SplitDate(serial);
    std::u16string out;
    for (const auto& t : tokens) {
        switch (t.kind) {
            case DateToken::Literal:
                out += t.text;
                break;
            case DateToken::Day:
                if (t.width == 1)
                    out += TextView::Number(d.day);
                else if (t.width == 2)
                    out += Two(d.day);
                else if (t.width == 3)
                    out += Ascii(std::string(kDayNames[d.weekday - 1]).substr(0, 3));
                else
                    out += Ascii(kDayNames[d.weekday - 1]);
                break;
            case DateToken::Weekday:
                out += TextView::Number(d.weekday);
                break;
            case DateToken::Week: {
                // Weeks begin on Sunday, and week 1 is the one that holds 1 January. 2024 starts
                // on a Monday (weekday 2), so for 7 January, 6 days on, (6 + 2 - 1) / 7 + 1 gives
                // week 2.
                double jan1 = DateSerial(d.year, 1, 1);
                DateParts first = SplitDate(jan1);
                int dayOfYear = static_cast<int>(std::trunc(serial) - jan1);
                out += TextView::Number((dayOfYear + first.weekday - 1) / 7 + 1);
                break;
            }
            case DateToken::Month:
                if (t.width == 1)
                    out += TextView::Number(d.month);
                else if (t.width == 2)
                    out += Two(d.month);
                else if (t.width == 3)
                    out += Ascii(std::string(kMonthNames[d.month - 1]).substr(0, 3));
                else
                    out += Ascii(kMonthNames[d.month - 1]);
                break;
            case DateToken::Minute:
                out += t.width >= 2 ? Two(d.minute) : TextView::Number(d.minute);
                break;
            case DateToken::Quarter:
                out += TextView::Number((d.month - 1) / 3 + 1);
                break;
            case DateToken::DayOfYear:
                out += TextView::Number(
                    static_cast<int>(DateSerial(d.year, d.month, d.day) - DateSerial(d.year, 1, 1)) + 1);
                break;
            case DateToken::Year:
                if (t.width == 4)
                    out += TextView::Number(d.year);
                else
                    out += Two(d.year % 100);
                break;
            case DateToken::Hour: {
                int h = d.hour;
                if (twelveHour) {
                    // Midnight and noon both leave 0 and are shown as 12. The AM/PM token reads
                    // d.hour, which stays on the 24-hour clock.
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out += t.width >= 2 ? Two(h) : TextView::Number(h);
                break;
            }
            case DateToken::Second:
                out += t.width >= 2 ? Two(d.second) : TextView::Number(d.second);
                break;
            case DateToken::AmPm: {
                bool pm = d.hour >= 12;
                // The width tells the markers apart: 3 for a/p, 5 for am/pm, and 4 for ampm, which
                // prints capitals. For am/pm the first two letters alone decide the case, so am/PM
                // prints am or pm.
                if (t.width == 3) {
                    // "A/P" or "a/p": one letter in the case written.
                    out += pm ? t.text[2] : t.text[0];
                } else if (t.width == 5 && t.text[0] == u'a' && t.text[1] == u'm') {
                    out += pm ? u"pm" : u"am";
                } else {
                    out += pm ? u"PM" : u"AM";
                }
                break;
            }
            case DateToken::Named: {
                double whole = std::trunc(serial);
                // The c form shows the time alone on day 0, the date alone for a whole serial and
                // otherwise both: 0.5 gives 12:00:00 PM, 2 gives 1/1/1900. The patterns passed on
                // hold no named token, so the recursion is one level deep.
                bool hasTime = serial != whole;
                if (t.text == u"ddddd")
                    out += FormatDate(serial, u"m/d/yyyy");
                else if (t.text == u"dddddd")
                    out += FormatDate(serial, u"dddd, mmmm d, yyyy");
                else if (t.text == u"ttttt")
                    out += FormatDate(serial, u"h:mm:ss AM/PM");
                else if (whole == 0 && hasTime)
                    out += FormatDate(serial, u"h:mm:ss AM/PM");
                else if (!hasTime)
                    out += FormatDate(serial, u"m/d/yyyy");
                else
                    out += FormatDate(serial, u"m/d/yyyy h:mm:ss AM/PM");
                break;
            }
        }
    }
    return out;
}

namespace {
// Indexed by the byte less 0x80. The 32 units all differ and lie outside the ranges CharToAnsi
// maps directly, so a byte turned into a character and back is the same byte.
const char16_t kAnsiHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

char16_t AnsiToChar(uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kAnsiHigh[byte - 0x80];
    return byte;
}

uint8_t CharToAnsi(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<uint8_t>(c);
    for (int i = 0; i < 32; ++i)
        if (kAnsiHigh[i] == c) return static_cast<uint8_t>(0x80 + i);
    // A character without an ANSI byte becomes a question mark, so this direction can lose text.
    return 63;
}

}  // namespace codrovan::VBBuiltins

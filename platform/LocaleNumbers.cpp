/*
 * Supplies number separators, paper and measure, and short date formats from the user's locale.
 * Each query opens its own locale object with newlocale and frees it, so the process-wide locale
 * stays untouched. Separators and paper follow one pattern: a value given to Set or SetPaper wins,
 * else the environment is read once and kept. Dates have no such override and read the locale on
 * each call.
 */
#include "platform/LocaleNumbers.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "platform/Utf.h"

namespace codrovan::LocaleNumbers {
namespace {

// Returns its own copy because the text belongs to the locale object, which the caller frees soon
// after. More than five UTF-16 units are cut off.
std::u16string Item(locale_t locale, nl_item item) {
    const char* text = nl_langinfo_l(item, locale);
    if (text == nullptr) return {};
    std::u16string value = FromUtf8(text);
    if (value.size() > 5) value.resize(5);
    return value;
}

// Keeps a list apart from its numbers: with a decimal comma, 1,5 and 2,5 join as "1,5;2,5".
std::u16string ListFor(const std::u16string& decimal) {
    return decimal == u"," ? u";" : u",";
}

Separators FromEnvironment() {
    Separators result;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return result;
    const std::u16string decimal = Item(user, RADIXCHAR);
    if (!decimal.empty()) result.Decimal = decimal;
    // Unlike the decimal separator, an empty value is taken over here, since a locale may group no
    // digits. List comes last because it depends on the final Decimal.
    result.Thousands = Item(user, THOUSEP);
    freelocale(user);
    result.List = ListFor(result.Decimal);
    return result;
}

// A static inside the function exists from the first call, so Set also works while other files'
// globals are being initialized.
std::optional<Separators>& Override() {
    static std::optional<Separators> value;
    return value;
}

}  // namespace

const Separators& Current() {
    // The returned reference leads into the override itself, so a later Set changes or ends what
    // it refers to. Set with nullopt brings back the environment's values, which later changes to
    // the variables do not alter.
    if (Override()) return *Override();
    static const Separators fromEnvironment = FromEnvironment();
    return fromEnvironment;
}

void Set(std::optional<Separators> separators) {
    if (separators && separators->List.empty()) separators->List = ListFor(separators->Decimal);
    Override() = std::move(separators);
}

PaperAndMeasure PaperFromLocale(const LocalePaper& locale) {
    PaperAndMeasure result;
    // Sizes match exactly and in portrait only: 216 by 279 gives 1, while 279 by 216 keeps the
    // default PaperSize.
    if (locale.WidthMM == 216 && locale.HeightMM == 279)
        result.PaperSize = 1;
    else if (locale.WidthMM == 216 && locale.HeightMM == 356)
        result.PaperSize = 5;
    else if (locale.WidthMM == 297 && locale.HeightMM == 420)
        result.PaperSize = 8;
    result.Measure = locale.Measurement == 2 ? 1 : 0;
    return result;
}

namespace {

// Paper and measurement are separate categories, each with its own locale object; if one can't be
// opened, only its fields keep their defaults.
LocalePaper PaperOfEnvironment() {
    LocalePaper paper;
    if (locale_t user = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr))) {
        // glibc hands these two numbers out in the place of the text pointer.
        paper.HeightMM =
            static_cast<int32_t>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, user)));
        paper.WidthMM =
            static_cast<int32_t>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, user)));
        freelocale(user);
    }
    if (locale_t user = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr))) {
        const char* value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, user);
        // The first byte is the number itself, not a digit character, so it is compared with 2 and
        // not with '2'.
        if (value != nullptr) paper.Measurement = static_cast<unsigned char>(value[0]);
        freelocale(user);
    }
    return paper;
}

std::optional<PaperAndMeasure>& PaperOverride() {
    static std::optional<PaperAndMeasure> value;
    return value;
}

}  // namespace

const PaperAndMeasure& Paper() {
    if (PaperOverride()) return *PaperOverride();
    static const PaperAndMeasure fromEnvironment = PaperFromLocale(PaperOfEnvironment());
    return fromEnvironment;
}

void SetPaper(std::optional<LocalePaper> locale) {
    // Converted once here, so Paper can hand out a reference without computing anything.
    PaperOverride() = locale ? std::optional<PaperAndMeasure>(PaperFromLocale(*locale)) : std::nullopt;
}

// Starts from a fixed format that stays in use when the locale can't be opened or has no date
// format.
std::u16string FormatShortDate(int32_t year, int32_t month, int32_t day) {
    std::string format = "%m/%d/%Y";
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user != static_cast<locale_t>(nullptr)) {
        const char* text = nl_langinfo_l(D_FMT, user);
        if (text != nullptr && *text != 0) format = text;
        freelocale(user);
    }
    // Two-digit years are ambiguous in a report that outlives its century.
    for (size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at + 2))
        format[at + 1] = 'Y';
    std::tm tm{};
    // struct tm counts years from 1900 and months from 0: 5 March 2024 is stored as 124, 2 and 5,
    // and "%m/%d/%Y" prints 03/05/2024.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    char buffer[64];
    // strftime gives 0 when the text does not fit in the buffer, and the result is then empty.
    const size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
    return FromUtf8(std::string(buffer, n));
}

// Keeps a two-digit year as "yy", where FormatShortDate widens it to four digits.
std::u16string ShortDatePattern() {
    std::string format = "%m/%d/%y";
    if (locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr))) {
        const char* text = nl_langinfo_l(D_FMT, user);
        if (text != nullptr && *text != 0) format = text;
        freelocale(user);
    }
    return DatePatternOfFormat(format);
}

// Walks the strftime format once, sending plain characters to literal and conversions to code;
// both share the quoted flag. "%d de %B" becomes "dd 'de' MMMM".
std::u16string DatePatternOfFormat(std::string_view format) {
    const std::u16string source = FromUtf8(format);
    std::u16string pattern;
    bool quoted = false;
    auto literal = [&](char16_t c) {
        // Only ASCII letters and the quote need quoting, as the pattern codes are ASCII letters:
        // "%Y年" gives "yyyy年". A lone apostrophe ends up as four quotes: open, doubled, close.
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\'';
        if (letter != quoted) {
            pattern += u'\'';
            quoted = letter;
        }
        if (c == u'\'') pattern += u'\'';  // a quote inside quotes is doubled
        pattern += c;
    };
    auto code = [&](std::u16string_view text) {
        // An open quote must end before a code, or the code would be read as plain text.
        if (quoted) pattern += u'\'';
        quoted = false;
        pattern += text;
    };
    for (size_t i = 0; i < source.size(); ++i) {
        // A single % at the very end has no conversion letter and is kept as text.
        if (source[i] != u'%' || i + 1 == source.size()) {
            literal(source[i]);
            continue;
        }
        char16_t c = source[++i];
        // glibc's flags and widths (%-d, %_m, %02d) change only the padding.
        bool unpadded = false;
        while ((c == u'-' || c == u'_' || c == u'0' || c == u'^' || c == u'#' || (c >= u'1' && c <= u'9')) &&
               i + 1 < source.size()) {
            // Only "-" shortens the code: "%-d" gives "d", while "%_m" still gives "MM".
            unpadded = unpadded || c == u'-';
            c = source[++i];
        }
        switch (c) {
            case u'd':
                code(unpadded ? u"d" : u"dd");
                break;
            case u'e':
                code(u"d");
                break;
            case u'm':
                code(unpadded ? u"M" : u"MM");
                break;
            case u'Y':
                code(u"yyyy");
                break;
            case u'y':
                code(u"yy");
                break;
            case u'b':
            case u'h':
                code(u"MMM");
                break;
            case u'B':
                code(u"MMMM");
                break;
            case u'a':
                code(u"ddd");
                break;
            case u'A':
                code(u"dddd");
                break;
            case u'D':
                code(u"MM/dd/yy");
                break;
            case u'F':
                code(u"yyyy-MM-dd");
                break;
            case u'%':
                literal(u'%');
                break;
            default:
                break;  // times, weeks and eras have no place in a short date
        }
    }
    // Closes a quote left open when the format ends in a letter.
    if (quoted) pattern += u'\'';
    return pattern;
}

// Replaces every dot, so the text should be one number without dots for grouping: with a decimal
// comma "3.14" becomes "3,14". The separator may be longer than one character, which is why a new
// string is built.
std::u16string WithDecimalSeparator(std::u16string text) {
    const std::u16string& separator = Current().Decimal;
    if (separator == u".") return text;
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'.')
            out += separator;
        else
            out += c;
    }
    return out;
}

}  // namespace codrovan::LocaleNumbers

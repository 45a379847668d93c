#pragma once
// How the user's locale writes numbers and short dates: the decimal and thousands separators from
// LC_NUMERIC, and the list separator. POSIX locales have no list separator; spreadsheets of a
// locale that writes "," as decimal separator split cells at ";", the others at ",", so that is
// what the list separator is here. Read once from the environment; tests set their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan::LocaleNumbers {

struct Separators {
    std::u16string Decimal = u".";
    std::u16string Thousands;  // empty when the locale groups no digits
    std::u16string List = u",";
};

// The separators of the user's locale (LC_NUMERIC of the environment), at most five characters
// each; "." when the locale gives no decimal separator.
const Separators& Current();
// Replaces the separators the program reads (none: those of the environment again). The list
// separator is derived from the decimal one when `separators.List` is empty.
void Set(std::optional<Separators> separators);
// A number written with "." as decimal point, in the user's decimal separator (texts a person
// reads, unlike stored or axis numbers).
std::u16string WithDecimalSeparator(std::u16string text);

// The paper and the measurement system of the user's locale (LC_PAPER, LC_MEASUREMENT) as the
// analysed systems number them: paper 1 Letter, 5 Legal, 8 A3, 9 A4 (every other sheet); measure 0
// metric, 1 U.S. An unreadable locale gives A4 and metric.
struct PaperAndMeasure {
    int32_t PaperSize = 9;
    int32_t Measure = 0;
};
const PaperAndMeasure& Paper();
// What a locale says: its sheet in whole millimetres and its measurement value (1 metric, 2 U.S.;
// 0 when unreadable).
struct LocalePaper {
    int32_t WidthMM = 0;
    int32_t HeightMM = 0;
    int32_t Measurement = 0;
};
PaperAndMeasure PaperFromLocale(const LocalePaper& locale);
// Replaces what the locale says (none: the environment's again).
void SetPaper(std::optional<LocalePaper> locale);

// The short-date pattern of the user's locale (LC_TIME's date format) written as a Windows date
// pattern: %d is dd, %e d, %m MM, %Y yyyy, %y yy, %b MMM, %B MMMM, %a ddd, %A dddd; letters of
// the locale's own text stand in single quotes. "MM/dd/yy" when the locale gives none.
std::u16string ShortDatePattern();
// The same for any date format of strftime.
std::u16string DatePatternOfFormat(std::string_view format);
// A date in the short form of the user's locale (LC_TIME's date format), with a four-digit year.
std::u16string FormatShortDate(int32_t year, int32_t month, int32_t day);

}  // namespace codrovan::LocaleNumbers

#pragma once
// Date literals of the analysed language: a date, a time of day or both between two "#".
// Version 3 writes year-month-day, the classic versions 4 to 7 month/day/year, VB.NET
// month/day/year or month-day-year with a four-digit year; a time follows after a blank or
// stands alone, with an optional AM or PM.
//
// Results: a Date; a String (the whole literal) for a VB.NET date in the years 1 to 99, which a
// Date cannot hold; Empty when the text is no date literal of the version. Nothing raises.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "tables/language/Variant.h"

namespace codrovan::VBDateLiterals {

Variant ParseDateLiteral(std::u16string_view text, int32_t version);
bool IsDateLiteral(std::u16string_view text, int32_t version);
// `position` is 1-based.
bool IsInDateLiteral(std::u16string_view text, size_t position, int32_t version);

// IsInDateLiteral for the positions of one text asked in ascending order, as a scan along a line
// asks them: the hashes around each position are found from where the previous answer left off and
// each pair of hashes is parsed once, so that a line of many statements costs its length, not its
// length times the number of its colons. A position further back starts again.
class DateLiteralCursor {
  public:
    DateLiteralCursor(std::u16string_view text, int32_t version);
    // `position` is 1-based; the same answer as IsInDateLiteral.
    bool Contains(size_t position);

  private:
    static constexpr size_t npos = std::u16string_view::npos;
    std::u16string_view text_;
    int32_t version_;
    size_t scanned_ = 0;    // units before this index have been looked at for a hash
    size_t before_ = npos;  // the last hash before `scanned_`
    size_t after_ = npos;   // the first hash at or after the last position asked
    bool searched_ = false;
    std::pair<size_t, size_t> pair_{npos, npos};  // the hashes last parsed, and their answer
    bool inside_ = false;
};

Variant ParseIsoDateLiteral(std::u16string_view text);
Variant ParseClassicDateLiteral(std::u16string_view text);
Variant ParseNetDateLiteral(std::u16string_view text);
// The time as a Date, or Empty; the time text is removed from the contents.
Variant ParseTimePart(std::u16string& contents);
Variant ParseIsoDate(std::u16string_view text);
Variant ParseClassicDate(std::u16string_view text);
Variant ParseNetDate(std::u16string_view text);
int AdjustHour(std::u16string_view ampm, int hour);
Variant CombineDateTime(const Variant& date, const Variant& time);

}  // namespace codrovan::VBDateLiterals

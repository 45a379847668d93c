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

#include "tables/language/Variant.h"

namespace codrovan::VBDateLiterals {

Variant ParseDateLiteral(std::u16string_view text, int32_t version);
bool IsDateLiteral(std::u16string_view text, int32_t version);
// `position` is 1-based.
bool IsInDateLiteral(std::u16string_view text, size_t position, int32_t version);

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

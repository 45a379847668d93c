#pragma once
// The warnings the report layer shows: an exclamation box with an OK button, titled with the
// program's name unless a title is given.
#include <string_view>

namespace codrovan::ReportMessages {

inline constexpr std::u16string_view kProgramTitle = u"Codrovan";
// The product's web page, linked from the product name in the end text of HTML and PDF reports.
inline constexpr std::u16string_view kProductWebAddress = u"https://www.codrovan.example/";

void Warning(std::u16string_view text, std::u16string_view title = kProgramTitle);

}  // namespace codrovan::ReportMessages

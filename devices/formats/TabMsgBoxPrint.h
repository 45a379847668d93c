#pragma once
// Printing the text of the tab-aligned message window: the caption, two CR LF and the text, word
// wrapped inside margins of 20 millimetres, then a message telling how it went.
#include <functional>
#include <string_view>

#include "devices/formats/PrinterMod.h"

namespace codrovan::TabMsgBoxPrint {

// The 20 millimetre margin in twips, the scale of the program's printer object.
inline constexpr double kMarginTwips = 20 * 1440 / 25.4;

// Prints caption and text on the printer object inside the margins; the caller ends the job.
void PrintText(PrinterObject& printer, std::u16string_view caption, std::u16string_view text);

// Runs the print job (which makes the printer object, prints with PrintText and ends the job),
// catching every error: then a warning "Error #n occurred while printing: description", else the
// information caption + " printed.".
void PrintAndTell(const std::function<void()>& job, std::u16string_view caption);

}  // namespace codrovan::TabMsgBoxPrint

#pragma once
// The text pieces of a diagram's DOT text that need no diagram state: labels made safe inside a
// quoted DOT string, the node attributes of each node style, and the page size line of the
// PostScript variant.
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/printing/PrinterContext.h"

namespace codrovan::DotOutput {

// Makes the text safe inside a quoted label: backslash, bar, braces, double quote and angle
// brackets get a backslash, carriage returns go, "&" becomes "&#38;", every character outside
// tab, line feed and printable ASCII becomes one numeric reference per code point, and line feeds
// become "\l" (LeftAligned, with one more at the end) or "\n".
void EscapeDotLabel(std::u16string& Text, bool LeftAligned);
// EscapeDotLabel with LeftAligned false on a copy.
std::u16string EscapeClusterLabel(std::u16string_view Text);
// ",color=..." with ",fillcolor=..." and ",shape=..." where the node style has them.
std::u16string DotNodeAttributes(std::int32_t Style);

struct PageSizeMM {
    double Width = 0;
    double Height = 0;
};
// The printable area of the printer context, else (null context) the locale's default paper.
PageSizeMM DiagramPageSizeMM(const PrinterContext* dc);
// "  size=" with the page in inches less one inch of margins, ";compress=auto;" (no line end).
std::u16string SizeLine(PageSizeMM page);

}  // namespace codrovan::DotOutput

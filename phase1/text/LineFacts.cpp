#include "phase1/text/LineFacts.h"

#include <algorithm>

#include "phase1/text/VBParseShared.h"
#include "phase1/text/XMLParserVB2008.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::LineFacts {

int32_t ReadLine(uint8_t fact, int32_t& pos, std::u16string_view text, std::u16string& line, int vbVersion,
                 int32_t& commentStart) {
    commentStart = -1;
    if (fact == kNone || pos <= 0)
        return VBParseShared::ReadLogicalLine(pos, text, line, vbVersion, LogicalLineMode::JoinTrimmed);
    // The line took one physical line: it did not go on, and only an XML literal opened in it can
    // take the next lines in (the reading that recorded the fact saw none, or this one reads the
    // line in full). The line is then that physical line without its indentation and its end's
    // blanks, as the full reading trims it.
    const int32_t start = pos;
    std::u16string_view phys = VBParseShared::ReadPhysicalLine(pos, text);
    phys = TextView::RTrim(phys.substr(std::min(UnitSearch::SkipUnit(phys, 0, u' '), phys.size())));
    // A comment line (documentation comments hold tags) opens no XML literal.
    if (vbVersion >= 11 && pos != 0 && !VBParseShared::StartsWithComment(phys) &&
        XMLParserVB2008::MayOpenXML(phys, vbVersion)) {
        pos = start;
        return VBParseShared::ReadLogicalLine(pos, text, line, vbVersion, LogicalLineMode::JoinTrimmed);
    }
    line.assign(phys);
    if (fact >= 2) commentStart = fact - 2;
    return 1;
}

}  // namespace codrovan::LineFacts

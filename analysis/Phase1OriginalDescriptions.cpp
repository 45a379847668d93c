// The form or class description at the top of a classic file. It lies before line 1 of the code
// part: its lines are read from the header line on and are not counted. On return ReadPos points
// at the line after the description's last "End".
#include <string>

#include "analysis/Phase1Original.h"
#include "analysis/VBParseShared.h"
#include "common/Fileread.h"
#include "platform/CaseFold.h"
#include "platform/UserYield.h"

namespace codrovan {
namespace {

std::u16string_view LTrimView(std::u16string_view text) {
    size_t b = 0;
    while (b < text.size() && (text[b] == u' ' || text[b] == u'\t')) ++b;
    return text.substr(b);
}

std::u16string_view TrimView(std::u16string_view text) {
    text = LTrimView(text);
    size_t e = text.size();
    while (e > 0 && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return text.substr(0, e);
}

bool IsWord(std::u16string_view line, std::u16string_view lowerWord) {
    return CaseFold::LowerText(TrimView(line)) == lowerWord;
}

}  // namespace

// Walks the nested Begin ... End blocks of the description and returns the name of the top
// object (the name on the first "Begin" line). Controls and properties are not recorded here.
std::u16string Phase1Original::ReadFormDescription(float headerVersion) {
    const bool vb3Format = headerVersion == 2.0f;
    if (!vb3Format && headerVersion != 4.0f && headerVersion != 5.0f && headerVersion != 6.0f) return {};
    const std::u16string_view text = Text();
    std::u16string topObject;
    int32_t depth = 0;
    while (ReadPos != 0) {
        std::u16string_view line = LTrimView(Fileread::ReadLineView(ReadPos, text));
        if (VBParseShared::BeginsWith(u"begin ", line)) {
            ++depth;
            if (depth == 1) {
                // VB3: "Begin Form Name"; VB4 to 6: "Begin VB.Form Name" (type, then the name).
                std::u16string_view rest = LTrimView(line.substr(6));
                const size_t blank = rest.find(u' ');
                topObject = blank == std::u16string_view::npos ? std::u16string()
                                                               : std::u16string(TrimView(rest.substr(blank)));
                if (vb3Format) {
                    const size_t nextBlank = topObject.find(u' ');
                    if (nextBlank != std::u16string::npos) topObject.resize(nextBlank);
                }
            }
        } else if (!vb3Format && VBParseShared::BeginsWith(u"beginproperty ", line)) {
            ++depth;
        } else if (IsWord(line, u"end") || IsWord(line, u"endproperty")) {
            --depth;
            if (depth <= 0) break;
        }
        YieldToUser();
    }
    return topObject;
}

// Skips the "BEGIN" ... "END" block of a class header.
void Phase1Original::ReadClassHeader() {
    const std::u16string_view text = Text();
    int32_t depth = 0;
    while (ReadPos != 0) {
        std::u16string_view line = Fileread::ReadLineView(ReadPos, text);
        if (IsWord(line, u"begin")) {
            ++depth;
        } else if (IsWord(line, u"end")) {
            --depth;
            if (depth <= 0) break;
        }
        YieldToUser();
    }
}

}  // namespace codrovan

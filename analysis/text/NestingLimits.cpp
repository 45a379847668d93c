#include "analysis/text/NestingLimits.h"

#include "platform/VBError.h"

namespace codrovan::NestingLimits {

void CheckParentheses(std::u16string_view code, const char* source) {
    int32_t depth = 0;
    bool inside = false;
    for (const char16_t c : code) {
        if (c > u')') continue;  // every line passes here: letters and most units need no test
        if (c == u'"') {
            inside = !inside;
        } else if (inside) {
            continue;
        } else if (c == u'(') {
            if (++depth > kMaxParentheses) throw VBError(16, source, "Expression too complex");
        } else if (c == u')' && depth > 0) {
            --depth;
        }
    }
}

void CheckBlockDepth(int32_t depth, const char* source) {
    if (depth >= kMaxBlocks) throw VBError(16, source, "Expression too complex: blocks nested too deeply");
}

}  // namespace codrovan::NestingLimits

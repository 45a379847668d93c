/*
 * Counts open parentheses in one pass and throws as soon as the limit is passed; block depth is
 * compared with its own limit.
 */
#include "phase1/text/NestingLimits.h"

#include "platform/VBError.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::NestingLimits {

void CheckLongLineParentheses(std::u16string_view code, const char* source) {
    int32_t depth = 0;
    bool inside = false;
    // Every line passes here: only quotes and parentheses are looked at.
    for (size_t i = UnitSearch::FindAnyOf3(code, 0, u'"', u'(', u')'); i != std::u16string_view::npos;
         i = UnitSearch::FindAnyOf3(code, i + 1, u'"', u'(', u')')) {
        const char16_t c = code[i];
        if (c == u'"') {
            // A doubled quote flips this twice, so the literal goes on.
            inside = !inside;
        } else if (inside) {
            continue;
        } else if (c == u'(') {
            // The 256th open parenthesis still passes, the 257th throws.
            if (++depth > kMaxParentheses) throw VBError(16, source, "Expression too complex");
        } else if (c == u')' && depth > 0) {
            --depth;
        }
    }
}

void CheckBlockDepth(int32_t depth, const char* source) {
    // A depth of 4095 is the last that passes.
    if (depth >= kMaxBlocks) throw VBError(16, source, "Expression too complex: blocks nested too deeply");
}

}  // namespace codrovan::NestingLimits

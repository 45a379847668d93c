/*
 * Orders the text keys of SortByText through the runtime's StrComp in text mode.
 */
#include "tables/ViewList.h"

#include "vbruntime/VBBuiltins.h"

namespace codrovan {

int CompareViewText(const std::u16string& a, const std::u16string& b) {
    return VBBuiltins::StrComp(a, b, VBBuiltins::CompareMethod::Text);
}

}  // namespace codrovan

/*
 * Hands the ANSI test to the platform layer's CodePage and keeps no state.
 */
#include "vbruntime/TextCodepageInfo.h"

#include "platform/CodePage.h"

namespace codrovan::TextCodepageInfo {

bool FitsANSI(std::u16string_view text) {
    return CodePage::CanEncode(text, CodePage::kAnsi);
}

}  // namespace codrovan::TextCodepageInfo

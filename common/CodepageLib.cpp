#include "common/CodepageLib.h"

#include "platform/CodePage.h"

namespace codrovan::CodepageLib {

bool IsValidCodepage(int codePage) {
    return codePage > 0 && CodePage::IsSupported(codePage);
}

}  // namespace codrovan::CodepageLib

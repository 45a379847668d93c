/*
 * Treats display-format codes as steps of a ladder, where ParentFormat climbs one step and the
 * other two functions climb repeatedly to test or find a shared code.
 */
#include "tallyscope/MetricsRoutines.h"

namespace codrovan::MetricsRoutines {

int32_t ParentFormat(int32_t code, bool secondBranch) {
    switch (code) {
        case 9:
            return 1;
        case 1:
            return 2;
        case 3:
            return 4;
        case 4:
            return 10;
        case 5:
            return secondBranch ? 3 : 6;
        case 6:
            return 8;
        case 7:
            return 8;
        case 8:
            return 10;
        default:
            return 0;
    }
}

bool IsFormatWithin(int32_t a, int32_t b) {
    if (a == b) return true;
    if (a == 0) return false;
    // Every chain of parents ends at 0 within four steps, so the recursion is shallow.
    return IsFormatWithin(ParentFormat(a, false), b) || (a == 5 && IsFormatWithin(ParentFormat(a, true), b));
}

int32_t CommonFormat(int32_t a, int32_t b) {
    if (a == b) return a;
    if (IsFormatWithin(a, b)) return b;
    if (IsFormatWithin(b, a)) return a;
    // Both sides climb together by the first branch: 3 and 6 become 4 and 8, then 10 and 10,
    // giving 10.
    return CommonFormat(ParentFormat(a, false), ParentFormat(b, false));
}

}  // namespace codrovan::MetricsRoutines

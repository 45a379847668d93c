#pragma once
// How display-format codes relate: the code a code falls within, so that a chart or column that
// shows several metrics can pick one code that suits all of them.
#include <cstdint>

namespace codrovan::MetricsRoutines {

// The code that `code` falls within (9 in 1, 1 in 2, 3 in 4, 4 in 10, 5 in 6 or with the second
// branch in 3, 6 and 7 in 8, 8 in 10); 0 when none.
int32_t ParentFormat(int32_t code, bool secondBranch);
// True when a equals b, or b is reached from a (never from 0) through its parents.
bool IsFormatWithin(int32_t a, int32_t b);
// The nearest code both fall within; codes without a common ancestor meet at 0 (automatic).
int32_t CommonFormat(int32_t a, int32_t b);

}  // namespace codrovan::MetricsRoutines

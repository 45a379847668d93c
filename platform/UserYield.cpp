#include "platform/UserYield.h"

#include <utility>

namespace codrovan {

namespace {
// The user interface lives on one thread, and so does the work that yields to it.
YieldHook& Hook() {
    static YieldHook hook;
    return hook;
}
}  // namespace

bool YieldToUser() {
    YieldHook& hook = Hook();
    return hook ? hook() : false;
}

YieldHook SetYieldHook(YieldHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace codrovan

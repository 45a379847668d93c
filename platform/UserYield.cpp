/*
 * Swaps yield hooks and hands back the previous one, which ScopedYieldHook keeps and restores in
 * its destructor, so nested scopes must end in reverse order.
 */
#include "platform/UserYield.h"

#include <utility>

#include "platform/Host.h"

namespace codrovan {

YieldHook WindowYield::SetHook(YieldHook hook) {
    return std::exchange(hook_, std::move(hook));
}

YieldHook NothingToYieldTo::SetHook(YieldHook) {
    NotProvided("window to yield to");
}

ScopedYieldHook::ScopedYieldHook(YieldHook hook) : previous_(TheHost().Yield().SetHook(std::move(hook))) {}

ScopedYieldHook::~ScopedYieldHook() {
    TheHost().Yield().SetHook(std::move(previous_));
}

}  // namespace codrovan

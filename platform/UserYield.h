#pragma once
// Long work calls YieldToUser() between steps: the GUI's hook lets pending window events run (so a
// Cancel click or the stop button can reach the work) and answers whether the user asked to stop.
// Without a hook nothing runs and the answer is "go on".
#include <functional>

namespace codrovan {

// The hook answers true when the user asked to stop.
using YieldHook = std::function<bool()>;

// Lets the user interface run once; true when the user asked to stop.
bool YieldToUser();
// Installs the hook of the process (an empty one: none) and returns the one installed before.
YieldHook SetYieldHook(YieldHook hook);

// Installs a hook for the lifetime of the object and restores the previous one after.
class ScopedYieldHook {
  public:
    explicit ScopedYieldHook(YieldHook hook) : previous_(SetYieldHook(std::move(hook))) {}
    ~ScopedYieldHook() { SetYieldHook(std::move(previous_)); }
    ScopedYieldHook(const ScopedYieldHook&) = delete;
    ScopedYieldHook& operator=(const ScopedYieldHook&) = delete;

  private:
    YieldHook previous_;
};

}  // namespace codrovan

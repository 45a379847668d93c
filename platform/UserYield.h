#pragma once
// Long work calls TheHost().Yield().ToUser() between steps: in a program with windows the hook of
// the window running that work lets pending window events run (so a Cancel click or the stop
// button can reach the work) and answers whether the user asked to stop. While no window has put
// a hook in place nothing runs and the answer is "go on".
#include <functional>

namespace codrovan {

// The hook answers true when the user asked to stop.
using YieldHook = std::function<bool()>;

class UserYield {
  public:
    virtual ~UserYield() = default;
    // Lets the user interface run once; true when the user asked to stop.
    virtual bool ToUser() = 0;
    // Puts the hook of a window's long work in place (an empty one: none) and returns the one in
    // place before.
    virtual YieldHook SetHook(YieldHook hook) = 0;
};

// The stop request of a program with windows: the hook that the window running long work put in
// place. The user interface lives on one thread, and so does the work that yields to it.
class WindowYield final : public UserYield {
  public:
    bool ToUser() override { return hook_ ? hook_() : false; }
    YieldHook SetHook(YieldHook hook) override;

  private:
    YieldHook hook_;
};

// The stop request of a program without a user (the probe, a fuzz target): nothing to yield to,
// and the work never stops. No window runs there, so a hook put in place is an internal error.
class NothingToYieldTo final : public UserYield {
  public:
    bool ToUser() override { return false; }
    YieldHook SetHook(YieldHook hook) override;
};

// Puts a window's hook in place on the host's stop request for the lifetime of the object and the
// one before back after.
class ScopedYieldHook {
  public:
    explicit ScopedYieldHook(YieldHook hook);
    ~ScopedYieldHook();
    ScopedYieldHook(const ScopedYieldHook&) = delete;
    ScopedYieldHook& operator=(const ScopedYieldHook&) = delete;

  private:
    YieldHook previous_;
};

}  // namespace codrovan

#pragma once
// Tests of refused permissions need a caller whom file permissions bind. Root passes those checks
// through its capabilities (CAP_DAC_OVERRIDE and its kin), so while an Unprivileged object lives
// a test run as root works without them: the process keeps uid 0 and owns the files it made, and
// the owner bits of their modes decide, as they do for an ordinary user. For any other user it
// changes nothing.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

namespace codrovan::testing {

class Unprivileged {
  public:
    Unprivileged() {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;  // this thread
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[cap / 32].effective &= ~(1u << (cap % 32));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~Unprivileged() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // False when root could not give up its capabilities (the test cannot show a refusal then).
    bool Active() const { return ::geteuid() != 0 || lowered_; }

  private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

}  // namespace codrovan::testing

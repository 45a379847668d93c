#pragma once
// The limit set editors of a test: the test's function makes each editor that MetricLimits.Edit and
// View open, through the test host for the lifetime of the object.
#include <functional>
#include <memory>
#include <utility>

#include "tallyscope/MetricLimits.h"
#include "testsupport/TestHost.h"

namespace codrovan {

class ScopedLimitEditors final : public LimitSetEditors {
  public:
    explicit ScopedLimitEditors(std::function<std::unique_ptr<LimitSetEditor>()> make)
        : make_(std::move(make)), use_(TestHost::Instance().limitEditors_, *this) {}
    std::unique_ptr<LimitSetEditor> NewEditor() override { return make_(); }

  private:
    std::function<std::unique_ptr<LimitSetEditor>()> make_;
    TestHost::Use<LimitSetEditors> use_;
};

}  // namespace codrovan

#pragma once
// The references opener of a test: the test's function answers XRefModule::ShowReferences through
// the test host for the lifetime of the object, and the opener before it afterwards.
#include <cstdint>
#include <functional>
#include <utility>

#include "tables/ReferencesOpener.h"
#include "testsupport/TestHost.h"

namespace codrovan::XRefModule {

class ScopedReferencesOpener final : public ReferencesOpener {
  public:
    explicit ScopedReferencesOpener(std::function<void(int32_t targetNr, int32_t targetKind)> open)
        : open_(std::move(open)), use_(TestHost::Instance().references_, *this) {}
    void OpenReferences(int32_t targetNr, int32_t targetKind) override { open_(targetNr, targetKind); }

  private:
    std::function<void(int32_t, int32_t)> open_;
    TestHost::Use<ReferencesOpener> use_;
};

}  // namespace codrovan::XRefModule

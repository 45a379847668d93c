#pragma once
// Whether the projects expose a module's members of a scope, worked out once per module and scope
// for a pass that leaves the projects and modules as they are: each answer walks the module's
// projects, and a pass over every variable or procedure asks the same few again and again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

class ExposureMemo {
  public:
    // Where the answers come from: the scope rules themselves, or the view services that tests
    // replace.
    using Ask = bool (*)(int32_t vbModuleNr, ScopeLevel scope);
    explicit ExposureMemo(Ask ask) : ask_(ask) {}

    bool IsExposed(int32_t vbModuleNr, ScopeLevel scope) {
        const auto level = static_cast<size_t>(scope);
        if (vbModuleNr < 0 || level >= kLevels) return ask_(vbModuleNr, scope);
        const size_t slot = static_cast<size_t>(vbModuleNr) * kLevels + level;
        if (slot >= answers_.size()) answers_.resize(slot + kLevels, kUnknown);
        uint8_t& answer = answers_[slot];
        if (answer == kUnknown) answer = ask_(vbModuleNr, scope) ? kYes : kNo;
        return answer == kYes;
    }

  private:
    static constexpr size_t kLevels = static_cast<size_t>(ScopeLevel::Public) + 1;
    static constexpr uint8_t kUnknown = 0, kYes = 1, kNo = 2;
    Ask ask_;
    std::vector<uint8_t> answers_;
};

}  // namespace codrovan

/*
 * Declares a view that stores a number alone and looks up everything else in the tables, so it is
 * cheap to copy.
 */
#pragma once
#include <cstdint>
#include <optional>

#include "tables/Tables.h"

namespace codrovan {

class IdentInfo;
class ProcInfo;

// Read-only view of one parameter: a LocalIdent entry inside a procedure's parameter range.
class ParamInfo {
  public:
    ParamInfo() = default;
    explicit ParamInfo(int32_t localIdentNr) : nr_(localIdentNr) {}

    void Init(int32_t newLocalIdentNr) { nr_ = newLocalIdentNr; }
    int32_t Nr() const { return nr_; }
    friend bool operator==(const ParamInfo& a, const ParamInfo& b) { return a.nr_ == b.nr_; }

    codrovan::IdentInfo IdentInfo() const;
    codrovan::ProcInfo ProcInfo() const;
    // The parameter after this one in the same procedure; nullopt after the last.
    std::optional<ParamInfo> NextParamInfo() const;
    PassingMode ParamType() const;
    bool IsOptional() const;
    bool IsParamArray() const;
    // Holds only when the procedure has callers and none is recorded as passing the argument.
    bool IsOptionalNeverPassed() const;
    bool MustBeByRef() const;

  private:
    const IdentRecord& Rec() const;

    int32_t nr_ = 0;
};

}  // namespace codrovan

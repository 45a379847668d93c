#pragma once
// The conditions of one open Select Case block. Each Case item is parsed into a comparison with
// constant values, compared with the earlier conditions of the same Select, and stored; conditions
// whose union is again one condition are merged, so the list stays short. The answers tell phase 2
// which Case items overlap or are useless, which branches can never run, and whether the
// conditions cover every value of the Select expression's type (then a Case Else never runs).
#include <cstdint>
#include <string_view>
#include <vector>

#include "tables/language/EvalWithPhase2.h"
#include "tables/language/Variant.h"

namespace codrovan {

// The kinds of condition; x and y are the condition's values.
enum class CaseOp : int32_t {
    Less = 0,          // Is < x
    LessEqual = 1,     // Is <= x
    Greater = 2,       // Is > x
    GreaterEqual = 3,  // Is >= x
    NotEqual = 4,      // Is <> x
    Equal = 5,         // x, or Is = x
    Range = 6,         // x To y
    Any = 7,           // only produced by merging
};

struct CaseCondition {
    CaseOp Kind = CaseOp::Equal;
    Variant Value1;
    Variant Value2;
    bool Invalid = false;
    // A valid single value that compares as the Double it converts to, and that Double: a long
    // Select Case compares each new value with every stored one (kept with Kind and Value1).
    bool ComparesAsNumber = false;
    double Number = 0;
};

class CaseCond {
  public:
    // The answers of ParseCase.
    static constexpr int32_t kNoOverlap = 0, kOverlap = 1, kUseless = 2;

    // 2 when the stored conditions cover every value of the named type, otherwise 0.
    int32_t CaseElse(std::u16string_view typeName);
    // Names in the conditions are resolved by the resolver (not owned; positioned at the Select's
    // code location, constants only); version is the file's VBVersionCode.
    void Init(IConstant* resolver, int32_t version);
    // One trimmed item of a Case list: 0 no overlap, 1 overlaps an earlier condition, 2 useless.
    // Each item is compared with every stored condition, so a Select keeps at most
    // kMaxConditions of them: later items are neither compared nor stored (0), and the Select is
    // not known to cover its type.
    int32_t ParseCase(std::u16string_view condition);
    static constexpr size_t kMaxConditions = 4096;
    // True once an item came past kMaxConditions stored conditions.
    bool Overflowed() const { return Overflowed_; }

    const std::vector<CaseCondition>& Conds() const { return Conds_; }

  private:
    int32_t AddCondition(CaseOp kind, std::u16string_view text1, std::u16string_view text2, bool range);
    int32_t Compare(CaseOp kind, const Variant& x, const Variant& y) const;
    bool RangeCovered(const Variant& lowest, const Variant& highest);
    bool Merge(size_t index);
    void MergeAll();
    void SortByValue();

    std::vector<CaseCondition> Conds_;
    bool Overflowed_ = false;
    EvalWithPhase2 Evaluator;
    int32_t VBVersion = 0;
};

}  // namespace codrovan

#pragma once
// The constant-expression evaluator bound to a resolver: every name the expression uses goes to
// the resolver, normally a phase-2 analyser positioned at the expression's code location.
//
// A resolver evaluates the value text of a constant it finds with a further EvalWithPhase2 over
// itself; constants defined through each other (Const A = B, Const B = A) would recurse without
// end. The resolutions in progress are remembered per thread: a name asked for again while it is
// being resolved, or a chain of more than kMaxNestedResolutions, answers Error 20004.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tables/language/Eval2.h"
#include "tables/language/IConstant.h"

namespace codrovan {

class EvalWithPhase2 {
  public:
    static constexpr int kMaxNestedResolutions = 200;

    EvalWithPhase2();
    // The evaluator's handler points at this object.
    EvalWithPhase2(const EvalWithPhase2&) = delete;
    EvalWithPhase2& operator=(const EvalWithPhase2&) = delete;

    // The result and Error codes of Eval2::Evaluate plus the resolver's codes.
    Variant Evaluate(std::u16string_view expression);
    // Makes the resolver of InitNew: a phase-2 analyser at a code location (1 file, 2 physical
    // module, 3 procedure, with a record or enum searched first), answering only constants unless
    // nonConstants. The analysis assembly wires it into each analysis context it makes.
    using ResolverFactory = std::function<std::unique_ptr<IConstant>(int32_t locationType, int32_t locationNr,
                                                                     int32_t structNr, bool nonConstants)>;
    static void SetResolverFactory(ResolverFactory factory);
    // A resolver of the factory of the current context; without one, an InternalFault.
    static std::unique_ptr<IConstant> MakeResolver(int32_t locationType, int32_t locationNr, int32_t structNr,
                                                   bool nonConstants);

    // The resolver (not owned; null: every name is unresolved, 20002) and the version.
    void Init(IConstant* resolver, int32_t version);
    // A new resolver at the location, owned by this object, and the version. Without an installed
    // factory the analysis was assembled wrongly: an InternalFault.
    void InitNew(int32_t locationType, int32_t locationNr, int32_t structNr, int32_t version,
                 bool nonConstants);
    // The message of the last failed evaluation.
    std::u16string ErrorMessage() const { return evaluator_.ErrorMessage(); }

  private:
    void Eval2_Substitute(std::u16string_view name, Variant& value);
    // The answer for a name asked for again while it is being resolved, or for too long a chain.
    void TooDeep(std::u16string_view name, Variant& value);

    IConstant* resolver_ = nullptr;
    std::unique_ptr<IConstant> ownedResolver_;
    int32_t version_ = 0;
    // Made with this object: an evaluation of a condition or a constant's value text is made
    // for every few lines, and each made its evaluator on the heap.
    Eval2 evaluator_;
};

}  // namespace codrovan

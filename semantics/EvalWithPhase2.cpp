#include "semantics/EvalWithPhase2.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "common/TextView.h"
#include "platform/VBError.h"

namespace codrovan {

std::u16string IConstant::ResolutionKey(std::u16string_view constantName) const {
    return TextView::LowerAscii(constantName);
}

namespace {
// Resolutions in progress on this thread, innermost last: the resolver and its key for the name.
// A chain is short (at most kMaxNestedResolutions), so a list searched in place costs less than
// a tree node allocated for every name evaluated.
using ActiveResolution = std::pair<const IConstant*, std::u16string>;
thread_local std::vector<ActiveResolution> activeResolutions;
}  // namespace

namespace {
EvalWithPhase2::ResolverFactory& InstalledFactory() {
    static EvalWithPhase2::ResolverFactory factory;
    return factory;
}
}  // namespace

void EvalWithPhase2::SetResolverFactory(ResolverFactory factory) {
    InstalledFactory() = std::move(factory);
}

void EvalWithPhase2::Init(IConstant* resolver, int32_t version) {
    resolver_ = resolver;
    ownedResolver_.reset();
    version_ = version;
}

std::unique_ptr<IConstant> EvalWithPhase2::MakeResolver(int32_t locationType, int32_t locationNr,
                                                        int32_t structNr, bool nonConstants) {
    if (!InstalledFactory())
        throw VBError(51, "EvalWithPhase2.InitNew",
                      "Internal error: the constant resolver is not installed for the analysis");
    return InstalledFactory()(locationType, locationNr, structNr, nonConstants);
}

void EvalWithPhase2::InitNew(int32_t locationType, int32_t locationNr, int32_t structNr, int32_t version,
                             bool nonConstants) {
    // The new resolver is made before the old one goes: a resolver may be replaced from inside itself.
    std::unique_ptr<IConstant> resolver = MakeResolver(locationType, locationNr, structNr, nonConstants);
    ownedResolver_ = std::move(resolver);
    resolver_ = ownedResolver_.get();
    version_ = version;
}

Variant EvalWithPhase2::Evaluate(std::u16string_view expression) {
    if (!evaluator_) {
        evaluator_ = std::make_unique<Eval2>();
        evaluator_->SetSubstituteHandler(
            [this](std::u16string_view name, Variant& value) { Eval2_Substitute(name, value); });
    }
    return evaluator_->Evaluate(expression, version_);
}

void EvalWithPhase2::Eval2_Substitute(std::u16string_view name, Variant& value) {
    if (resolver_ == nullptr) return;
    auto key = std::make_pair(static_cast<const IConstant*>(resolver_), resolver_->ResolutionKey(name));
    if (std::find(activeResolutions.begin(), activeResolutions.end(), key) != activeResolutions.end() ||
        activeResolutions.size() >= kMaxNestedResolutions) {
        evaluator_->SetErrorMessage(
            u"Too many recursive calls to function DoEvaluate. Evaluating expression " +
            std::u16string(name));
        value = Variant::FromError(20004);
        return;
    }
    activeResolutions.push_back(std::move(key));
    // Resolutions nest strictly (a nested one ends before the one that asked it), so the one
    // ending is the last.
    struct Release {
        ~Release() { activeResolutions.pop_back(); }
    } release;
    value = resolver_->ResolveValue(name);
}

}  // namespace codrovan

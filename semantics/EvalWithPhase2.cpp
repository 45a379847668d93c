#include "semantics/EvalWithPhase2.h"

#include <set>
#include <utility>

#include "common/TextView.h"

namespace codrovan {

std::u16string IConstant::ResolutionKey(std::u16string_view constantName) const {
    return TextView::LowerAscii(constantName);
}

namespace {
// Resolutions in progress on this thread: the resolver and its key for the name.
thread_local std::set<std::pair<const IConstant*, std::u16string>> activeResolutions;
}  // namespace

void EvalWithPhase2::Init(IConstant* resolver, int32_t version) {
    resolver_ = resolver;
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
    if (activeResolutions.count(key) != 0 || activeResolutions.size() >= kMaxNestedResolutions) {
        evaluator_->SetErrorMessage(
            u"Too many recursive calls to function DoEvaluate. Evaluating expression " +
            std::u16string(name));
        value = Variant::FromError(20004);
        return;
    }
    activeResolutions.insert(key);
    struct Release {
        std::pair<const IConstant*, std::u16string>& key;
        ~Release() { activeResolutions.erase(key); }
    } release{key};
    value = resolver_->ResolveValue(name);
}

}  // namespace codrovan

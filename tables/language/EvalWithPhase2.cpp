#include "tables/language/EvalWithPhase2.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/InternalFault.h"
#include "tables/AnalysisContext.h"
#include "vbruntime/TextView.h"

namespace codrovan {

void IConstant::WriteResolutionKey(std::u16string_view constantName, std::u16string& key) const {
    key.resize(constantName.size());
    for (size_t i = 0; i < constantName.size(); ++i) key[i] = TextView::LowerAscii(constantName[i]);
}

namespace {
// Resolutions in progress on this thread, innermost last: the resolver and its key for the name.
// A chain is short (at most kMaxNestedResolutions), so a list searched in place costs less than
// a tree node allocated for every name evaluated. The entries past the depth are kept for their
// keys' room: every name an expression holds is a request.
struct ActiveResolutions {
    std::vector<std::pair<const IConstant*, std::u16string>> entries;
    size_t depth = 0;
};
thread_local ActiveResolutions activeResolutions;
}  // namespace

namespace {
// The part of an analysis context that holds the factory of its constant resolvers.
struct ResolverWiring {
    EvalWithPhase2::ResolverFactory factory;
};
EvalWithPhase2::ResolverFactory& InstalledFactory() {
    return AnalysisContext::Current().Part<ResolverWiring>().factory;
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
    const ResolverFactory& factory = InstalledFactory();
    if (!factory)
        throw InternalFault("EvalWithPhase2.InitNew",
                            "the constant resolver is not installed for the analysis");
    return factory(locationType, locationNr, structNr, nonConstants);
}

void EvalWithPhase2::InitNew(int32_t locationType, int32_t locationNr, int32_t structNr, int32_t version,
                             bool nonConstants) {
    // The new resolver is made before the old one goes: a resolver may be replaced from inside itself.
    std::unique_ptr<IConstant> resolver = MakeResolver(locationType, locationNr, structNr, nonConstants);
    ownedResolver_ = std::move(resolver);
    resolver_ = ownedResolver_.get();
    version_ = version;
}

EvalWithPhase2::EvalWithPhase2() {
    evaluator_.SetSubstituteHandler(
        [this](std::u16string_view name, Variant& value) { Eval2_Substitute(name, value); });
}

Variant EvalWithPhase2::Evaluate(std::u16string_view expression) {
    return evaluator_.Evaluate(expression, version_);
}

void EvalWithPhase2::TooDeep(std::u16string_view name, Variant& value) {
    evaluator_.SetErrorMessage(u"Too many recursive calls to function DoEvaluate. Evaluating expression " +
                               std::u16string(name));
    value = Variant::FromError(20004);
}

void EvalWithPhase2::Eval2_Substitute(std::u16string_view name, Variant& value) {
    if (resolver_ == nullptr) return;
    ActiveResolutions& active = activeResolutions;
    if (active.depth >= kMaxNestedResolutions) {
        TooDeep(name, value);
        return;
    }
    // Most names of a condition are variables: they are answered before a key is made for them.
    if (resolver_->AnswersAtOnce(name, value)) return;
    if (active.depth == active.entries.size()) active.entries.emplace_back();
    auto& entry = active.entries[active.depth];
    entry.first = resolver_;
    resolver_->WriteResolutionKey(name, entry.second);
    for (size_t i = 0; i < active.depth; ++i) {
        if (active.entries[i] == entry) {
            TooDeep(name, value);
            return;
        }
    }
    ++active.depth;
    // Resolutions nest strictly (a nested one ends before the one that asked it), so the one
    // ending is the last.
    struct Release {
        ~Release() { --activeResolutions.depth; }
    } release;
    value = resolver_->ResolveValue(name);
}

}  // namespace codrovan

#include "tables/AnalysisContext.h"

namespace codrovan {
namespace {

std::unique_ptr<AnalysisContext>& ProgramContext() {
    static std::unique_ptr<AnalysisContext> context;
    return context;
}

// The pointer that owns the current context (the program's, or a FreshAnalysisContext's).
std::unique_ptr<AnalysisContext>* owner = nullptr;

}  // namespace

AnalysisContext::AnalysisContext() = default;
AnalysisContext::~AnalysisContext() = default;

AnalysisContext& AnalysisContext::MakeCurrent() {
    if (current_ == nullptr) {
        owner = &ProgramContext();
        if (!*owner) *owner = std::make_unique<AnalysisContext>();
        current_ = owner->get();
    }
    return static_cast<AnalysisContext&>(*current_);
}

void AnalysisContext::Renew() {
    Current();
    // The old context goes first, so that what it holds (a name lookup's run files) is gone before
    // the new analysis makes its own.
    owner->reset();
    *owner = std::make_unique<AnalysisContext>();
    current_ = owner->get();
}

std::unique_ptr<AnalysisContext> AnalysisContext::RenewKeepingPrevious() {
    Current();
    std::unique_ptr<AnalysisContext> previous = std::move(*owner);
    *owner = std::make_unique<AnalysisContext>();
    current_ = owner->get();
    return previous;
}

void AnalysisContext::Reinstate(std::unique_ptr<AnalysisContext> kept) {
    if (!kept) return;
    Current();
    owner->reset();
    *owner = std::move(kept);
    current_ = owner->get();
}

size_t AnalysisContext::NextSlot() {
    static size_t next = 0;
    return next++;
}

FreshAnalysisContext::FreshAnalysisContext() : context_(std::make_unique<AnalysisContext>()) {
    previous_ = &AnalysisContext::Current();
    previousOwner_ = owner;
    AnalysisTables::current_ = context_.get();
    owner = &context_;
}

FreshAnalysisContext::~FreshAnalysisContext() {
    AnalysisTables::current_ = previous_;
    owner = previousOwner_;
}

}  // namespace codrovan

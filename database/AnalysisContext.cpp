#include "database/AnalysisContext.h"

namespace codrovan {
namespace {

std::unique_ptr<AnalysisContext>& ProgramContext() {
    static std::unique_ptr<AnalysisContext> context;
    return context;
}

// The current context and the pointer that owns it (the program's, or a FreshAnalysisContext's).
AnalysisContext* current = nullptr;
std::unique_ptr<AnalysisContext>* owner = nullptr;

}  // namespace

AnalysisContext::AnalysisContext() = default;
AnalysisContext::~AnalysisContext() = default;

AnalysisContext& AnalysisContext::Current() {
    if (current == nullptr) {
        owner = &ProgramContext();
        if (!*owner) *owner = std::make_unique<AnalysisContext>();
        current = owner->get();
    }
    return *current;
}

void AnalysisContext::Renew() {
    Current();
    // The old context goes first, so that what it holds (a name lookup's run files) is gone before
    // the new analysis makes its own.
    owner->reset();
    *owner = std::make_unique<AnalysisContext>();
    current = owner->get();
}

size_t AnalysisContext::NextSlot() {
    static size_t next = 0;
    return next++;
}

FreshAnalysisContext::FreshAnalysisContext() : context_(std::make_unique<AnalysisContext>()) {
    AnalysisContext::Current();
    previous_ = current;
    previousOwner_ = owner;
    current = context_.get();
    owner = &context_;
}

FreshAnalysisContext::~FreshAnalysisContext() {
    current = previous_;
    owner = previousOwner_;
}

}  // namespace codrovan

#pragma once
// The analysis context: everything one analysis builds, in one object, as a compiler keeps its
// syntax trees and symbol tables in one context. The twelve analysis tables are its members (all
// but the reference table through its base, AnalysisTables); the state that the stages above the
// tables keep for an analysis (the analysis state, the name lookup of phase 2, the namespace table)
// lives in it as parts, made on first use. The table accessors (Files(), Procs(), XRefs()...)
// answer from the current context, so code that reads the tables does not know about it. A new
// analysis of the program and every test start from a fresh context: nothing of an earlier
// analysis can leak into the next.
#include <cstddef>
#include <memory>
#include <vector>

#include "tables/Tables.h"
#include "tables/XRefTable.h"

namespace codrovan {

class AnalysisContext : public AnalysisTables {
  public:
    AnalysisContext();
    ~AnalysisContext();
    AnalysisContext(const AnalysisContext&) = delete;
    AnalysisContext& operator=(const AnalysisContext&) = delete;

    XRefTable XRefs;

    // The part of type T of this context (default-constructed on first use). A stage above the
    // tables keeps its per-analysis state here, so the tables' library need not know its type.
    // The part once made is a load and two tests away: several parts are asked for per line.
    template <class T>
    T& Part() {
        const size_t slot = SlotOf<T>();
        if (slot < parts_.size()) [[likely]]
            if (void* part = parts_[slot].get()) [[likely]]
                return *static_cast<T*>(part);
        return MakePart<T>(slot);
    }

    // The context the table accessors answer from; one is made on first use. Inline: every table
    // access of the analysis passes here.
    static AnalysisContext& Current() {
        if (AnalysisTables::current_ != nullptr) [[likely]]
            return static_cast<AnalysisContext&>(*AnalysisTables::current_);
        return MakeCurrent();
    }
    // Makes a fresh context the current one (the program's next analysis, the probe's next run);
    // the previous context and everything in it go.
    static void Renew();
    // As Renew, but the previous context is handed back instead of going: a start that the user
    // may still cancel (the file selection of a reanalysis) keeps the analysis on screen with it.
    static std::unique_ptr<AnalysisContext> RenewKeepingPrevious();
    // Makes a context kept so the current one again; the context current until then goes.
    static void Reinstate(std::unique_ptr<AnalysisContext> kept);

  private:
    friend class FreshAnalysisContext;
    friend class AnalysisTables;
    static AnalysisContext& MakeCurrent();
    // Out of line, so that the inline path of Part keeps no registers for it.
    template <class T>
    [[gnu::noinline]] T& MakePart(size_t slot) {
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        auto& part = parts_[slot];
        if (!part) part = std::make_shared<T>();
        return *static_cast<T*>(part.get());
    }
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    std::vector<std::shared_ptr<void>> parts_;
};

// A fresh context, current for the lifetime of this object (a test's own analysis); the context
// that was current before is current again afterwards.
class FreshAnalysisContext {
  public:
    FreshAnalysisContext();
    ~FreshAnalysisContext();
    FreshAnalysisContext(const FreshAnalysisContext&) = delete;
    FreshAnalysisContext& operator=(const FreshAnalysisContext&) = delete;
    AnalysisContext& Context() { return *context_; }

  private:
    std::unique_ptr<AnalysisContext> context_;
    AnalysisContext* previous_ = nullptr;
    std::unique_ptr<AnalysisContext>* previousOwner_ = nullptr;
};

}  // namespace codrovan

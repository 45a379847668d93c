#pragma once
// The references reports ("Procedure references", "Variable references", "Constant references")
// and the "Cross-reference report": where each procedure, module-level variable and constant,
// record and enum of the analysis is used. They run in the modal progress window, whose Cancel
// stops them early, or without a window, when they cannot be stopped.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "reports/references/XRefTargetIndex.h"
#include "toolkit/logic/GaugeFormLogic.h"

namespace codrovan {

class GaugeReports {
  public:
    // 0 procedure references, 1 variable references, 2 constant references, 3 cross-reference.
    static constexpr int32_t kProcedureReferences = 0;
    static constexpr int32_t kVariableReferences = 1;
    static constexpr int32_t kConstantReferences = 2;
    static constexpr int32_t kCrossReference = 3;

    // Writes the report of the kind to the current report device and returns when it is done or
    // stopped. With the window, the program's progress window (GaugeForms) shows it; without, the
    // same report runs at once.
    void Report(int32_t reportKind, bool noProgressWindow);
    // What the progress window's Start runs: the report of the kind stored; nothing for another.
    void Gauge_Start();

    // The access letter of a reference kind in the cross-reference report.
    static std::u16string AccessLetter(int32_t referenceKind);
    // The amount of work of a report kind: the progress maximum.
    static int32_t AmountOfWork(int32_t reportKind);

    // Walks the whole reference table per element, as a check of the index (tests compare both).
    void SetFullTableWalk(bool on) { fullWalk_ = on; }
    // The reference entries looked at for the referrers of all elements.
    int64_t EntriesVisited() const { return visited_; }
    const GaugeFormLogic* Gauge() const { return gauge_.get(); }

  private:
    void ReferencesReport();
    void CrossReferenceReport();
    void PrintReferrers(int32_t targetKind, int32_t targetNr);
    void PrintDeadLine(int32_t state);
    std::vector<int32_t> EntriesTo(int32_t targetKind, int32_t targetNr);
    void EndStopped();

    int32_t reportKind_ = -1;
    std::shared_ptr<GaugeFormLogic> gauge_;
    std::optional<XRefTargetIndex> index_;
    bool fullWalk_ = false;
    int64_t visited_ = 0;
};

}  // namespace codrovan

// The post-analysis detection: the unfiltered stage, the filter-dependent check stage and its
// re-run after a filter change. The passes themselves come from the pass table that the analysis
// assembly installs; this file only decides which of them run, in what phase and with what gauge.
#include <algorithm>
#include <utility>
#include <vector>

#include "passes/problems/Problems.h"
#include "phase1/input/ChooseFilesHelper.h"
#include "platform/InternalFault.h"
#include "tables/Tables.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {

namespace {

// The pass table, the services and the mark that both were given sit in one object, so
// SetDetection exchanges them together and no run mixes the passes of one installation with the
// services of another.
struct Detection {
    std::vector<DetectionPass> passes;
    DetectionServices services;
    // Kept apart from the size of the table: an installed but empty table runs no passes, while a
    // table that was not installed is a fault.
    bool installed = false;
};

// The local static is made on the first call, so SetDetection does not depend on the order in
// which globals of other source files are initialized.
Detection& TheDetection() {
    static Detection detection;
    return detection;
}

// The name of the calling operation goes into the fault, so the message shows which entry was used
// before SetDetection.
const Detection& InstalledDetection(const char* operation) {
    const Detection& detection = TheDetection();
    if (!detection.installed)
        throw InternalFault(operation, "the problem detection passes were not installed");
    return detection;
}

// Gathers one version per project and leaves the choice to GetMaxVBVersion, which gets an empty
// list when there are no projects.
int32_t MaxVBVersion() {
    std::vector<int32_t> versions;
    versions.reserve(static_cast<size_t>(Projs().Count()));
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    return DazavazMainModule::GetMaxVBVersion(versions);
}

}  // namespace

// The step is cut to the room left, so the gauge does not pass its maximum: with Max 100 and Value
// 95 an amount of 10 adds 5. A null gauge means that no progress is shown.
void AdvanceGauge(QuilGauge* gauge, int32_t amount) {
    if (gauge == nullptr || amount <= 0) return;
    const int32_t room = gauge->Max() - gauge->Value();
    if (room > 0) gauge->Add(std::min(amount, room));
}

// Must not be called from inside a pass: Generate and RunChecks walk this same vector by reference
// while the passes run.
void Problems::SetDetection(std::vector<DetectionPass> passes, DetectionServices services) {
    Detection& detection = TheDetection();
    detection.passes = std::move(passes);
    detection.services = std::move(services);
    detection.installed = true;
}

const std::vector<DetectionPass>& Problems::DetectionPasses() {
    return InstalledDetection("Problems.DetectionPasses").passes;
}

const DetectionServices& Problems::InstalledDetectionServices() {
    return InstalledDetection("Problems.InstalledDetectionServices").services;
}

// The count is taken after the pass has run, so it includes what the pass itself may have added.
// With None and Self the gauge is not moved here.
void Problems::RunPass(const DetectionPass& pass, QuilGauge* gauge) {
    pass.Run(gauge);
    switch (pass.Advance) {
        case DetectionAdvance::Files:
            AdvanceGauge(gauge, Files().Count());
            break;
        case DetectionAdvance::VBModules:
            AdvanceGauge(gauge, VBModules().Count());
            break;
        case DetectionAdvance::Structs:
            AdvanceGauge(gauge, Structs().Count());
            break;
        case DetectionAdvance::Ctrls:
            AdvanceGauge(gauge, Ctrls().Count());
            break;
        case DetectionAdvance::None:
        case DetectionAdvance::Self:
            break;
    }
}

// The unfiltered passes come first under phase 3, then RunChecks under phase 4. That split lets
// ReGenerate repeat the second part alone. NamewardenEnabled is not looked at in this stage.
void Problems::Generate(QuilGauge* gauge) {
    const Detection& detection = InstalledDetection("Problems.Generate");
    phase_ = 3;
    // The excess-scope passes judge classic code only; with VBA projects the host may call any
    // procedure, so the procedure pass cannot tell an excess scope.
    const bool classicOnly = MaxVBVersion() <= static_cast<int32_t>(VBVersionCode::VBA7);
    bool hasVBA = false;
    bool vbaAsked = false;
    for (const DetectionPass& pass : detection.passes) {
        if (pass.Stage != DetectionStage::Unfiltered) continue;
        if (pass.Condition == DetectionCondition::ClassicOnly && !classicOnly) continue;
        if (pass.Condition == DetectionCondition::ClassicWithoutVBA) {
            if (!classicOnly) continue;
            // HasVBADazavaz is asked at most once per run, and not at all unless a
            // ClassicWithoutVBA pass is reached while the projects are classic.
            if (!vbaAsked) {
                if (!detection.services.HasVBADazavaz)
                    throw InternalFault("Problems.Generate", "HasVBADazavaz was not installed");
                hasVBA = detection.services.HasVBADazavaz();
                vbaAsked = true;
            }
            if (hasVBA) continue;
        }
        RunPass(pass, gauge);
    }
    RunChecks(gauge);
    SelectedFilesInvisible.Populate(true);
    if (!detection.services.FindOptionsKey)
        throw InternalFault("Problems.Generate", "FindOptionsKey was not installed");
    const std::u16string optionsKey = detection.services.FindOptionsKey();
    // With an empty key no stored exclusions are read, and the list stays as Populate left it.
    if (!optionsKey.empty())
        ChooseFilesHelper::LoadFromRegistry(SelectedFilesInvisible, optionsKey + u"\\Problems",
                                            u"ExcludeFile", false);
    ApplyFilter();
}

void Problems::RunChecks(QuilGauge* gauge) {
    const Detection& detection = InstalledDetection("Problems.RunChecks");
    phase_ = 4;
    // The number of problems stored before the first check, so those with a higher number come
    // from this stage.
    phase4Start_ = countStored_;
    // Read anew on each run, because a filter change can switch the rule. It is the one condition
    // this stage looks at.
    const bool namewarden = GetProblemKindEnabled(Rules::Namewarden);
    for (const DetectionPass& pass : detection.passes) {
        if (pass.Stage != DetectionStage::Checks) continue;
        if (pass.Condition == DetectionCondition::NamewardenEnabled && !namewarden) continue;
        RunPass(pass, gauge);
    }
}

void Problems::DropCheckProblems() {
    // In place, in their order: a copy of the kept ones would be the largest block of the analysis.
    size_t kept = 1;
    // Records count from 1 and slot 0 is left alone. With phases 3, 4, 3 the third record moves to
    // slot 2 and kept ends at 3, so truncating leaves slots 0 to 2 and the stored count becomes 2.
    for (int32_t n = 1; n <= countStored_; ++n) {
        ProblemRecord& record = records_[static_cast<size_t>(n)];
        if (record.Phase == 4) continue;
        // Skips moving a record onto itself, which could empty its strings.
        if (kept != static_cast<size_t>(n)) records_[kept] = std::move(record);
        ++kept;
    }
    records_.Truncate(kept);
    countStored_ = static_cast<int32_t>(records_.size()) - 1;
    countAllocated_ = countStored_;
    visibleCount_ = 0;
}

// The old check problems go first; otherwise the new run would store them a second time. The phase
// 3 problems stay and are only filtered again.
void Problems::ReGenerate() {
    const Detection& detection = InstalledDetection("Problems.ReGenerate");
    DropCheckProblems();
    QuilGauge* statusGauge = detection.services.StatusGauge ? detection.services.StatusGauge() : nullptr;
    QuilGauge* gauge = nullptr;
    // A gauge that is already working belongs to another task, so the checks then run without one.
    // The local gauge is set only when it was started here, which is why Halt at the end cannot
    // stop someone else's progress.
    if (statusGauge != nullptr && !statusGauge->Working()) {
        statusGauge->Max(GaugeMax());
        statusGauge->ForeColor(kReGenerateColor);
        statusGauge->Start();
        gauge = statusGauge;
    }
    RunChecks(gauge);
    SelectedFilesInvisible.Populate(false);
    ApplyFilter();
    if (gauge != nullptr) gauge->Halt();
}

// The procedure is passed twice, as the place of the problem and as what it refers to; the problem
// stands at the line of its declaration.
void Problems::RecursionAnalyzer_Recursion(int32_t recursiveProcNr, std::u16string_view procedureList) {
    const ProcRecord& proc = Procs()[recursiveProcNr];
    Add(Rules::CyclicRecursion, proc.FileNr, recursiveProcNr, proc.DeclLine, recursiveProcNr,
        ProblemRefType::Procedure, 0, procedureList, 0, 0);
}

}  // namespace codrovan

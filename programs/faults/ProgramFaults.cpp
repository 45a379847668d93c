#include "programs/faults/ProgramFaults.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/MetricsMTX.h"
#include "passes/naming/Namewarden.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisProgress.h"
#include "phase2/resolution/Phase2.h"
#include "platform/InternalFault.h"
#include "platform/QuilGauge.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "tables/language/EvalWithPhase2.h"
#include "vbruntime/TextView.h"

namespace codrovan::ProgramFaults {

namespace {

bool Named(std::string_view list, std::string_view name) {
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        if (list.substr(start, end - start) == name) return true;
        start = end + 1;
    }
    return false;
}

// How the faulty resolver fails on FaultyFlag.
enum class Failure {
    Bug,         // a standard exception, as a bug throws
    Internal,    // the program's own internal fault: a service the resolver needs is gone
    Unreadable,  // a VB error of a name it cannot read
};

// The real phase-2 resolver, except for one name: a fault of the program, or (unreadable) a VB
// error of a name it cannot read.
class FaultyResolver final : public IConstant {
  public:
    FaultyResolver(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants,
                   Failure failure)
        : real_(CurrentPhase2Services()), nonConstants_(nonConstants), failure_(failure) {
        real_.InitIConstant(locationType, locationNr, structNr, nonConstants);
    }
    Variant ResolveValue(std::u16string_view name) override {
        // Only the evaluator of run-time conditions asks for variables too.
        if (nonConstants_ && TextView::EqualsNoCase(name, u"FaultyFlag")) {
            if (failure_ == Failure::Unreadable)
                throw VBError(13, "FaultyResolver.ResolveValue", "Type mismatch");
            if (failure_ == Failure::Internal)
                throw InternalFault("FaultyResolver.ResolveValue",
                                    "test double: the resolver lost its service on FaultyFlag");
            throw std::out_of_range("test double: the resolver failed on FaultyFlag");
        }
        return real_.ResolveValue(name);
    }
    void WriteResolutionKey(std::u16string_view name, std::u16string& key) const override {
        real_.WriteResolutionKey(name, key);
    }

  private:
    Phase2 real_;
    bool nonConstants_;
    Failure failure_;
};

void InstallFaultyResolver(Failure failure) {
    EvalWithPhase2::SetResolverFactory([failure](int32_t locationType, int32_t locationNr, int32_t structNr,
                                                 bool nonConstants) -> std::unique_ptr<IConstant> {
        return std::make_unique<FaultyResolver>(locationType, locationNr, structNr, nonConstants, failure);
    });
}

// The real resolver at a location, as the analysis assembly makes it.
std::unique_ptr<IConstant> RealResolver(int32_t locationType, int32_t locationNr, int32_t structNr,
                                        bool nonConstants) {
    auto resolver = std::make_unique<Phase2>(CurrentPhase2Services());
    resolver->InitIConstant(locationType, locationNr, structNr, nonConstants);
    return resolver;
}

// The real resolvers until the code flow review asks for its first one: then the factory is taken
// out of the analysis, as a part that a later step unwired, and the review meets none. The factory
// holds nothing, so that it may take itself out while it runs.
void InstallVanishingResolverFactory() {
    EvalWithPhase2::SetResolverFactory([](int32_t locationType, int32_t locationNr, int32_t structNr,
                                          bool nonConstants) -> std::unique_ptr<IConstant> {
        // Only the evaluator of run-time conditions asks for variables too.
        if (!nonConstants) return RealResolver(locationType, locationNr, structNr, nonConstants);
        EvalWithPhase2::SetResolverFactory(nullptr);
        return EvalWithPhase2::MakeResolver(locationType, locationNr, structNr, nonConstants);
    });
}

// A gauge that fails the first time the naming pass advances it: with a standard exception, or
// with the program's own internal fault.
class FaultyGauge final : public QuilGauge {
  public:
    explicit FaultyGauge(bool internal) : internal_(internal) {}
    void Add(std::int32_t) override {
        if (!Namewarden::IsRunning() || failed_) return;
        failed_ = true;
        if (internal_) throw InternalFault("FaultyGauge.Add", "test double: the gauge lost its window");
        throw std::logic_error("test double: the gauge failed in a naming pass");
    }
    std::int32_t Value() const override { return 0; }
    void Value(std::int32_t) override {}
    std::int32_t Max() const override { return 0; }
    void Max(std::int32_t) override {}
    std::uint32_t ForeColor() const override { return 0; }
    void ForeColor(std::uint32_t) override {}
    std::u16string Caption() const override { return {}; }
    void Caption(const std::u16string&) override {}
    bool Working() const override { return false; }
    void Start() override {}
    void Halt() override {}

  private:
    bool internal_;
    bool failed_ = false;
};

// A report page that raises the program's internal fault while it runs, as a report whose service
// is gone would: from the probe's --report and from the window's Report menu alike.
struct FaultyReport {
    void operator()() const {
        throw InternalFault("FaultyReport.Run", "test double: the report lost its service");
    }
};

// The page "Summary" runs the faulty report; registered again by whoever registers the pages (the
// window does so when it loads), so it is put back each time an analysis builds its name lookup.
void InstallFaultyReport() {
    const ReportPages::ReportPage* page = ReportPages::Find(u"Summary");
    if (page == nullptr || page->Run.target<FaultyReport>() != nullptr) return;
    ReportPages::ReportPage faulty = *page;
    faulty.Run = FaultyReport{};
    faulty.RunFromMenu = nullptr;
    ReportPages::Register(std::move(faulty));
}

// The naming metrics of the analysis, which the window's Save metrics command writes into the
// database, raise the program's internal fault.
void InstallFaultyNamingMetrics() {
    MetricsMTX::CurrentServices().NamingMetrics = []() -> MetricsMTX::NamingValues {
        throw InternalFault("FaultyNamingMetrics", "test double: the naming metrics lost their service");
    };
}

// The progress of the run, except that it fails the first time a type library reader yields to it.
class FaultyProgress final : public AnalysisProgress {
  public:
    AnalysisProgress* inner = nullptr;
    void Yield() override {
        if (!failed_ && TextView::EndsWithNoCase(status_, u".tlb")) {
            failed_ = true;
            throw std::logic_error("test double: the progress failed while a type library was read");
        }
        if (inner) inner->Yield();
    }
    void ShowStatus(const std::u16string& text) override {
        status_ = text;
        if (inner) inner->ShowStatus(text);
    }

  private:
    std::u16string status_;
    bool failed_ = false;
};

void InstallFaultyProgress() {
    static FaultyProgress progress;
    AnalysisProgress* current = SetRunProgress(&progress);
    if (current != &progress) progress.inner = current;
}

}  // namespace

void ArmFromEnvironment() {
    const char* value = std::getenv("CODROVAN_FAULTS");
    const std::string faults = value ? value : "";
    DriverServices& driver = DriverServicesOf();
    if (Named(faults, "library")) {
        // Each analysis has a progress of its own; the double takes its place once the first file
        // (the project) is read and forwards to it.
        auto addFile = driver.AddFile;
        auto branch = driver.BuildFileBranch;
        driver.BuildFileBranch = [branch](int32_t fileNr) {
            InstallFaultyProgress();
            if (branch) branch(fileNr);
        };
        driver.AddFile = [addFile](int32_t fileNr) {
            InstallFaultyProgress();
            if (addFile) addFile(fileNr);
        };
    }
    const bool condition = Named(faults, "condition"),
               internalCondition = Named(faults, "internal-condition"),
               unreadable = Named(faults, "unreadable"), unwired = Named(faults, "unwired-resolver"),
               report = Named(faults, "internal-report"), command = Named(faults, "internal-command");
    if (condition || internalCondition || unreadable || unwired || report || command) {
        // The resolvers and the naming metrics are made per analysis, and the window registers its
        // report pages when it loads: the doubles take their places once phase 1 has read the
        // files, before the code flow is reviewed.
        const Failure failure = condition           ? Failure::Bug
                                : internalCondition ? Failure::Internal
                                                    : Failure::Unreadable;
        const bool resolver = condition || internalCondition || unreadable;
        auto lookUp = driver.SetPhase2LookUp;
        driver.SetPhase2LookUp = [lookUp, failure, resolver, unwired, report, command](bool final) {
            if (lookUp) lookUp(final);
            if (resolver) InstallFaultyResolver(failure);
            if (unwired) InstallVanishingResolverFactory();
            if (report) InstallFaultyReport();
            if (command) InstallFaultyNamingMetrics();
        };
    }
    if (Named(faults, "naming") || Named(faults, "internal-naming")) {
        const bool internal = !Named(faults, "naming");
        std::vector<DetectionPass> passes = Problems::DetectionPasses();
        for (DetectionPass& pass : passes) {
            if (std::string_view(pass.Name) != "Namewarden.CheckDazavaz") continue;
            auto run = pass.Run;
            pass.Run = [run, internal](QuilGauge*) {
                FaultyGauge gauge(internal);
                run(&gauge);
            };
        }
        Problems::SetDetection(std::move(passes), Problems::InstalledDetectionServices());
    }
}

}  // namespace codrovan::ProgramFaults

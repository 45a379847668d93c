#include "programs/faults/ProgramFaults.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/naming/Namewarden.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisProgress.h"
#include "phase2/resolution/Phase2.h"
#include "platform/QuilGauge.h"
#include "platform/VBError.h"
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

// The real phase-2 resolver, except for one name: a fault of the program, or (unreadable) a VB
// error of a name it cannot read.
class FaultyResolver final : public IConstant {
  public:
    FaultyResolver(int32_t locationType, int32_t locationNr, int32_t structNr, bool nonConstants,
                   bool unreadable)
        : real_(CurrentPhase2Services()), nonConstants_(nonConstants), unreadable_(unreadable) {
        real_.InitIConstant(locationType, locationNr, structNr, nonConstants);
    }
    Variant ResolveValue(std::u16string_view name) override {
        // Only the evaluator of run-time conditions asks for variables too.
        if (nonConstants_ && TextView::EqualsNoCase(name, u"FaultyFlag")) {
            if (unreadable_) throw VBError(13, "FaultyResolver.ResolveValue", "Type mismatch");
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
    bool unreadable_;
};

void InstallFaultyResolver(bool unreadable) {
    EvalWithPhase2::SetResolverFactory([unreadable](int32_t locationType, int32_t locationNr,
                                                    int32_t structNr,
                                                    bool nonConstants) -> std::unique_ptr<IConstant> {
        return std::make_unique<FaultyResolver>(locationType, locationNr, structNr, nonConstants, unreadable);
    });
}

// A gauge that fails the first time the naming pass advances it.
class FaultyGauge final : public QuilGauge {
  public:
    void Add(std::int32_t) override {
        if (!Namewarden::IsRunning() || failed_) return;
        failed_ = true;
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
    bool failed_ = false;
};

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
    if (Named(faults, "condition") || Named(faults, "unreadable")) {
        // The resolvers are made per analysis: the double replaces them once phase 1 has read the
        // files, before the code flow is reviewed.
        const bool unreadable = !Named(faults, "condition");
        auto lookUp = driver.SetPhase2LookUp;
        driver.SetPhase2LookUp = [lookUp, unreadable](bool final) {
            if (lookUp) lookUp(final);
            InstallFaultyResolver(unreadable);
        };
    }
    if (Named(faults, "naming")) {
        std::vector<DetectionPass> passes = Problems::DetectionPasses();
        for (DetectionPass& pass : passes) {
            if (std::string_view(pass.Name) != "Namewarden.CheckDazavaz") continue;
            auto run = pass.Run;
            pass.Run = [run](QuilGauge*) {
                FaultyGauge gauge;
                run(&gauge);
            };
        }
        Problems::SetDetection(std::move(passes), Problems::InstalledDetectionServices());
    }
}

}  // namespace codrovan::ProgramFaults

#pragma once
// Phase-1 services for fuzz targets: every "#" line is live, errors go on, problems are recorded
// and dropped with the input.
#include "phase1/Phase1Services.h"
#include "tables/rules/RecordingProblemStore.h"

namespace codrovan::fuzz {

class FuzzServices : public Phase1Services {
  public:
    bool HandleCompilerDirective(std::u16string_view, int32_t, int32_t, bool) override { return true; }
    void HandleComment(std::u16string_view, int32_t, int32_t, int32_t, bool) override {}
    AnalysisErrorAction HandleAnalysisError(const VBError&, int32_t, int32_t, int32_t, int32_t,
                                            std::u16string_view) override {
        return AnalysisErrorAction::ContinueAnalysis;
    }
    void ReportInputError(std::u16string_view, int32_t, int32_t) override {}
    bool StopRequested() override { return false; }
    void YieldToMessageLoop() override {}
    LineLabelCounters& LineLabels() override { return labels; }
    ProblemStore& Problems() override { return problems; }
    int32_t GetProblemRefTextNum(std::u16string_view) override { return -1; }
    std::u16string FindDLL(std::u16string_view, std::u16string_view) override { return {}; }
    bool AnalyzeDeclaredDLLs() override { return false; }
    int AnsiCodePage() override { return 1252; }

    LineLabelCounters labels;
    RecordingProblemStore problems;
};

}  // namespace codrovan::fuzz

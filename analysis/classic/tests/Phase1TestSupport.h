#pragma once
// Shared set-up of the phase-1 reader tests: fresh analysis tables, a project, source files from
// the fixtures, a recording problem store, a recorded comment handler and a scripted analysis
// error dialog.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "analysis/phase1/ErrorMessage.h"
#include "analysis/classic/Phase1Services.h"
#include "analysis/startup/StartupState.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "platform/Utf.h"
#include "problems/RecordingProblemStore.h"

namespace codrovan::testing {

// Answers analysis errors from a queue and keeps every text it was shown; an error without a
// queued answer fails the test.
class ScriptedErrorDialog : public AnalysisErrorDialog {
  public:
    AnalysisErrorAction Show(const std::u16string& errorText) override {
        texts.push_back(errorText);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected analysis error dialog:\n" << ToUtf8(errorText);
            return AnalysisErrorAction::ContinueAnalysis;
        }
        AnalysisErrorAction answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<AnalysisErrorAction> answers;
    std::vector<std::u16string> texts;
};

struct RecordedComment {
    std::u16string text;
    int32_t fileNr = 0;
    int32_t procNr = 0;
    int32_t lineNr = 0;
    bool wholeLine = false;
};

class Phase1Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetAnalysisTables();
        StartupState::Current().Reset();
        services.Problems = &problems;
        services.LineLabels = &labels;
        services.HandleComment = [this](std::u16string_view text, int32_t fileNr, int32_t procNr,
                                        int32_t lineNr, bool wholeLine) {
            comments.push_back({std::u16string(text), fileNr, procNr, lineNr, wholeLine});
        };
    }
    void TearDown() override {
        ResetAnalysisTables();
        StartupState::Current().Reset();
    }

    // The first procedure of the name; nullptr when none.
    static const ProcRecord* FindProc(std::u16string_view name) {
        for (const ProcRecord& proc : Procs())
            if (proc.Name == name) return &proc;
        return nullptr;
    }

    static std::u16string FixturePath(std::string_view name) {
        return FromUtf8(std::string(CODROVAN_FIXTURES) + "/phase1/" + std::string(name));
    }

    int32_t AddProject(VBVersionCode version, DazavazType type = DazavazType::WindowsExe, bool vba = false) {
        ProjRecord proj;
        proj.VBVersion = version;
        proj.Type = type;
        proj.Name = u"Test";
        proj.ProjFilename = FixturePath("Test.vbp");
        proj.VBA.IsVBA = vba;
        return Projs().Append(std::move(proj));
    }

    int32_t AddSource(std::string_view name, int32_t projNr) {
        std::u16string path = FixturePath(name);
        int32_t fileNr =
            FileModule::AddFile(path, FileModule::GetFileKindByExtension(path, Projs()[projNr].VBVersion));
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        Files()[fileNr].VBVersion = Projs()[projNr].VBVersion;
        return fileNr;
    }

    RecordingProblemStore problems;
    LineLabelCounters labels;
    Phase1Services services;
    std::vector<RecordedComment> comments;
};

}  // namespace codrovan::testing

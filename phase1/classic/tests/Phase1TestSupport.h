#pragma once
// Shared set-up of the phase-1 reader tests: fresh analysis tables, a project, source files from
// the fixtures, the analysis's phase-1 services with a recording problem store and recorded
// comments, and a scripted analysis error dialog.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "phase1/ErrorMessage.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/tests/TestPhase1Services.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "testsupport/TestHost.h"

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

// Puts a dialog's double in the test host for the lifetime of the object.
class ScopedErrorDialog : public TestHost::Use<AnalysisErrorDialog> {
  public:
    explicit ScopedErrorDialog(AnalysisErrorDialog& dialog)
        : Use(TestHost::Instance().analysisErrors_, dialog) {}
};

class Phase1Test : public ::testing::Test {
  protected:
    void SetUp() override { StartupState::Current().Reset(); }
    void TearDown() override { StartupState::Current().Reset(); }

    // Reads the file with the classic reader, conditional compilation set up for it as an analysis
    // does.
    void Analyze(int32_t fileNr) {
        services.CompileConditionally(fileNr);
        Phase1Original reader(services);
        reader.Analyze(fileNr);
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

    TestPhase1Services services;
    RecordingProblemStore& problems = services.problems;
    LineLabelCounters& labels = services.labels;
    std::vector<TestPhase1Services::Comment>& comments = services.comments;
};

}  // namespace codrovan::testing

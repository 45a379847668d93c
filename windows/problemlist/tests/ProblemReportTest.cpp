// The problem report command: its refusals, the report of one file, and the report of the files
// chosen in the options dialog, written through the real facade to a recording device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/InternalFault.h"
#include "reports/Report.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/TestHost.h"
#include "windows/problemlist/ProblemReportOptions.h"

namespace codrovan {
namespace {

// Owns the one QApplication the tests share. Ensure creates it on first use and does nothing when
// an application exists already. gtest calls TearDown after the last test, so the application is
// gone before static destruction begins.
class ReportsQt final : public ::testing::Environment {
  public:
    void TearDown() override { own.reset(); }
    static void Ensure() {
        if (QApplication::instance()) return;
        // QApplication keeps a reference to argc and the argv pointer, so both have to live as
        // long as the application; locals would dangle once Ensure returns.
        static int argc = 1;
        static char name[] = "reports_tests";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    static inline std::unique_ptr<QApplication> own;
};
// Registered during static initialisation, before the tests run. gtest takes ownership of the
// environment and deletes it.
[[maybe_unused]] ::testing::Environment* const reportsQt = ::testing::AddGlobalTestEnvironment(new ReportsQt);

Prompt Said(std::u16string text, MsgBoxIcon icon) {
    return Prompt::Message(u"Problem report", std::move(text), icon, MsgBoxButtons::vbOKOnly);
}

// Gives each test three files in one project, a finished analysis, a device that records its calls
// and an installed options dialog. No problems exist until a test calls AddProblems.
class ProblemReportTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        ReportsQt::Ensure();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        DetectionServices services;
        services.FindOptionsKey = [] { return std::u16string(); };
        services.HasVBADazavaz = [] { return false; };
        Problems::SetDetection({}, services);
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
        for (const char16_t* name : {u"/src/Artikel.bas", u"/src/Bestand.bas", u"/src/Inventur.bas"})
            files.push_back(tables.File(name, FileKind::Module, proj));
        Problems::CreateNew();
        Problems::Current().SelectedFilesInvisible.Populate(true);
        // Both values count: the command refuses when the flag is false, and also when it is true
        // with the phase still at 1.
        AnalysisState().AnalysisCompleted = true;
        AnalysisState().AnalysisPhase = 2;
        useOptions.emplace(TestHost::Instance().problemReportOptions_, optionsDialog);
    }
    // The directive query and the analysis state are shared by the whole process, so they are
    // reset here or the next test would inherit them.
    void TearDown() override {
        useOptions.reset();
        Problems::SetDirectiveQuery(nullptr);
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // Puts one problem each in files[0] and files[2] and leaves files[1] without any. The filter
    // chosen last shows all problems, so both are visible.
    void AddProblems() {
        Problems& problems = Problems::Current();
        problems.Add(17, files[0], 0, 3, 0, ProblemRefType::None, 0, u"", 0, 0);
        problems.Add(17, files[2], 0, 5, 0, ProblemRefType::None, 0, u"", 0, 0);
        problems.CurFilter(problems.SelectFilter(u"<Strict - Show all problems>"));
    }
    // Compares the whole recorded call, arguments included; the tests search by substring
    // themselves where only a name matters.
    bool Recorded(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    testing::TableBuilder tables;
    std::vector<int32_t> files;
    struct OptionsDialog final : Report::ProblemReportOptionsDialog {
        void Show() override { ProblemReportOptions::Report(); }
    } optionsDialog;
    // Optional so that a test can uninstall the dialog early with reset, as the last test does.
    std::optional<TestHost::Use<Report::ProblemReportOptionsDialog>> useOptions;
};

TEST_F(ProblemReportTest, RefusesBeforeACompleteAnalysisAndWithoutProblems) {
    AnalysisState().AnalysisCompleted = false;
    AnalysisState().AnalysisPhase = 0;
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    Report::ProblemReport(0);
    // An analysis asked to stop after phase 1 is completed, yet no report is available either.
    AnalysisState().AnalysisCompleted = true;
    AnalysisState().AnalysisPhase = 1;
    // With visible problems present, the second refusal can only come from the phase.
    AddProblems();
    Report::ProblemReport(files[0]);
    AnalysisState().AnalysisPhase = 2;
    // The problems still exist but the filter hides them, which leads to the information message
    // instead of the exclamation.
    Problems::Current().CurFilter(Problems::Current().SelectFilter(u"<Hide all problems>"));
    Report::ProblemReport(files[0]);
    prompts.ExpectPrompts({Said(u"Analysis not completed.", MsgBoxIcon::vbExclamation),
                           Said(u"Analysis not completed.", MsgBoxIcon::vbExclamation),
                           Said(u"No problems to report.", MsgBoxIcon::vbInformation)});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ProblemReportTest, OneFileIsReportedByDescriptionUnderItsName) {
    AddProblems();
    Report::ProblemReport(files[2]);
    EXPECT_TRUE(Recorded("Title(Problem report by description|)"));
    // The prefix test with rfind at position 0 makes sure the name stands in a heading and not
    // just somewhere in the output.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("Inventur") != std::string::npos && call.rfind("Heading(", 0) == 0;
    }));
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("Artikel") != std::string::npos;
    }));
}

TEST_F(ProblemReportTest, AFileWithoutVisibleProblemsIsReportedWhenOthersHaveSome) {
    AddProblems();
    // files[1] has no problems, yet its heading is written without a prompt because other files
    // have visible ones.
    Report::ProblemReport(files[1]);
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_TRUE(Recorded("Title(Problem report by description|)"));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("Bestand") != std::string::npos && call.rfind("Heading(", 0) == 0;
    }));
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("Artikel") != std::string::npos || call.find("Inventur") != std::string::npos;
    }));
}

TEST_F(ProblemReportTest, WithoutAFileTheOptionsChooseFilesAndOrder) {
    AddProblems();
    bool shown = false;
    // Report blocks in the modal dialog, so the clicks are queued first and run once the dialog's
    // event loop starts. Capturing by reference works because Report returns before the locals go.
    QTimer::singleShot(0, [&] {
        shown = true;
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Three files exist but two have problems, and the list holds two.
        EXPECT_EQ(dialog->findChild<QListWidget*>(QStringLiteral("ChooseFiles"))->count(), 2);
        dialog->findChild<QRadioButton*>(QStringLiteral("optOrderBy(1)"))->setChecked(true);
        dialog->findChild<QPushButton*>(QStringLiteral("bReport"))->click();
    });
    Report::ProblemReport(0);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(Recorded("Title(Problem report by description|)"));
    EXPECT_TRUE(Recorded("Heading(2|Number of problems by file)"));

    // Without a dialog installed the command is an internal error.
    useOptions.reset();
    try {
        Report::ProblemReport(0);
        ADD_FAILURE() << "no error";
    } catch (const InternalFault& error) {
        EXPECT_FALSE(error.Source().empty());
    }
}

}  // namespace
}  // namespace codrovan

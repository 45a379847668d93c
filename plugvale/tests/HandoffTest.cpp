/*
 * Checks the steps after an export: finding the analyzer, starting it with the exported project,
 * writing the group file and carrying out the command line action. A RecordingLauncher stands in
 * for process creation and ScriptedPrompts for message boxes, so arguments and messages are
 * compared exactly. ProcessCommandlineOptions ties the steps together: it calls the runner, which
 * leaves the project path in ExporterState, and hands that path to the analyzer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "plugvale/Handoff.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that CR LF line ends reach the comparison unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the missing parent folders first, as a stream cannot create them. No execute permission
// is set, so a lookup that finds this file goes by its existence.
void Touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
}

TEST(ExporterHandoff, FindsTheAnalyzerBesideTheExporterOrWhereItSaidItLives) {
    const fs::path root = testing::TestTempPath("analyzer");
    SettingsStore analyzerSettings(testing::TestTempPath("analyzer-settings.ini"));
    const std::u16string programFolder = FromUtf8((root / "exporter bin").string());
    EXPECT_EQ(ExporterHandoff::GetAnalyzerPath(programFolder, analyzerSettings), u"");
    analyzerSettings.Write(u"General", u"ProgramDirectory", FromUtf8((root / "codrovan").string()));
    // A configured folder without the program in it still gives an empty path. Once both copies
    // exist, the one beside the exporter wins over the configured one.
    EXPECT_EQ(ExporterHandoff::GetAnalyzerPath(programFolder, analyzerSettings), u"");
    Touch(root / "codrovan/dazavaz");
    EXPECT_EQ(ExporterHandoff::GetAnalyzerPath(programFolder, analyzerSettings),
              FromUtf8((root / "codrovan/dazavaz").string()));
    Touch(root / "exporter bin/dazavaz");
    EXPECT_EQ(ExporterHandoff::GetAnalyzerPath(programFolder, analyzerSettings), programFolder + u"/dazavaz");
}

TEST(ExporterHandoff, StartsTheAnalyzerFromAnArgumentVector) {
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    const std::string analyzer = "/opt/codrovan bin/dazavaz";
    EXPECT_TRUE(ExporterHandoff::StartAnalyzer(FromUtf8(analyzer), u"/t/a \"q\" b.vbp", u"Analyze", u""));
    EXPECT_TRUE(ExporterHandoff::StartAnalyzer(FromUtf8(analyzer), u"/t/m.cvm", u"Run", u"/t/a.vbp"));
    // Without the analyzer the desktop's opener gets the file; it knows no verb.
    const std::string document = testing::TestTempPath("Book1.vbp");
    Touch(document);
    EXPECT_TRUE(ExporterHandoff::StartAnalyzer(u"", FromUtf8(document), u"Analyze", u""));
    ASSERT_EQ(launcher.Calls().size(), 3u);
    // A path with spaces and quotes stays one argument and needs no escaping. The verb is not
    // passed on: Analyze and Run differ here just by the extra project argument.
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{analyzer, "/t/a \"q\" b.vbp"}));
    EXPECT_EQ(launcher.Calls()[1].argv, (std::vector<std::string>{analyzer, "/t/m.cvm", "/t/a.vbp"}));
    EXPECT_EQ(launcher.Calls()[2].argv, (std::vector<std::string>{"xdg-open", document}));
    EXPECT_TRUE(prompts.Prompts().empty());

    // The verb does appear in the error text, along with the file and the system's message for
    // ENOENT.
    launcher.FailWith(ENOENT);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(ExporterHandoff::StartAnalyzer(FromUtf8(analyzer), u"/t/a.vbp", u"Analyze", u""));
    prompts.ExpectPrompts({Prompt::Message(u"Plugvale",
                                           u"Cannot execute command 'Analyze' on this file:\r\n/t/a.vbp\r\n"
                                           u"No such file or directory",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST(ExporterHandoff, WritesTheGroupOfExportedProjects) {
    const std::u16string base = FromUtf8(testing::TestTempPath("out"));
    fs::create_directories(ToUtf8(base));
    ASSERT_TRUE(ExporterHandoff::WriteDazavazGroup(base, u"Book1.vbg",
                                                   {base + u"/Book1/Book1.vbp", base + u"/Lib/Lib.vbp"}));
    // Project paths are written relative to the group's folder with backslashes, so
    // base/Book1/Book1.vbp becomes Book1\Book1.vbp.
    EXPECT_EQ(Slurp(ToUtf8(base) + "/Book1.vbg"),
              "VBGROUP 5.0\r\nProject=Book1\\Book1.vbp\r\nProject=Lib\\Lib.vbp\r\n");

    const std::string locked = testing::TestTempPath("locked");
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0555);
    // Root ignores the folder's 0555 mode, so the refusal is checked just when the unprivileged
    // state is in effect.
    testing::Unprivileged unprivileged;
    if (unprivileged.Active()) {
        EXPECT_FALSE(ExporterHandoff::WriteDazavazGroup(FromUtf8(locked), u"Book1.vbg", {u"/x/a.vbp"}));
    }
    EXPECT_FALSE(ExporterHandoff::WriteDazavazGroup(base, u"no such folder/Book1.vbg", {}));
}

// Stands in for the export and counts its calls. On success it leaves the project path in the
// shared state; on failure the path stays unset. It holds a reference, so the state must outlive
// it.
class CountingExport final : public ExporterHandoff::ExportRunner {
  public:
    CountingExport(ExporterState& state, bool succeed) : state_(state), succeed_(succeed) {}
    bool DoExport() override {
        ++runs;
        if (succeed_) state_.ExportedDazavazFile = u"/out/Book1.vbp";
        return succeed_;
    }
    int runs = 0;

  private:
    ExporterState& state_;
    bool succeed_;
};

TEST(ExporterHandoff, RunsTheCommandLineAction) {
    struct Case {
        CommandAction action;
        bool exportSucceeds;
        bool quit;
        std::vector<std::vector<std::string>> starts;
        bool ends;
    };
    const std::string analyzer = "/opt/dazavaz";
    // The rows fix the rules: ending the program needs an action, a successful export and
    // QuitWhenDone together, and a failed export starts nothing. In the last row the macro file
    // comes before the project in the arguments.
    for (const Case& c : std::vector<Case>{
             {CommandAction::None, true, true, {}, false},
             {CommandAction::ExportOnly, true, true, {}, true},
             {CommandAction::ExportOnly, true, false, {}, false},
             {CommandAction::ExportAndAnalyze, true, true, {{analyzer, "/out/Book1.vbp"}}, true},
             {CommandAction::ExportAndAnalyze, false, true, {}, false},
             {CommandAction::ExportAndRunMacro,
              true,
              true,
              {{analyzer, "/m/x y.cvm", "/out/Book1.vbp"}},
              true},
         }) {
        RecordingLauncher launcher;
        ExporterState state;
        state.Action = c.action;
        state.QuitWhenDone = c.quit;
        state.MacroFile = u"/m/x y.cvm";
        MainFormModel form;
        CountingExport runner(state, c.exportSucceeds);
        EXPECT_EQ(ExporterHandoff::ProcessCommandlineOptions(state, form, runner, FromUtf8(analyzer)),
                  c.ends);
        EXPECT_EQ(runner.runs, c.action == CommandAction::None ? 0 : 1);
        // A command line action also turns the multi-project box on; with None it stays off.
        EXPECT_EQ(form.Multiproject(), c.action != CommandAction::None);
        std::vector<std::vector<std::string>> starts;
        for (const auto& call : launcher.Calls()) starts.push_back(call.argv);
        EXPECT_EQ(starts, c.starts);
    }
}

TEST(ExporterForm, APowerPointFileForcesTheMultiProjectBox) {
    MainFormModel form;
    form.SetMultiprojectByUser(false);
    form.SetFilename(u"/d/Show.pptm");
    EXPECT_FALSE(form.MultiprojectEnabled());
    EXPECT_TRUE(form.Multiproject());
    form.SetFilename(u"/d/Book1.xls");
    EXPECT_TRUE(form.MultiprojectEnabled());
    EXPECT_FALSE(form.Multiproject());
}

}  // namespace
}  // namespace codrovan

/*
 * Tests the program start: splitting and parsing the command line, the startup steps and their
 * error handling, the version history with its greeting, and the clean-up of stored options.
 * Init::Main gets its surroundings through an Environment and its collaborators through
 * FakeServices, whose log records the calls in order. ScriptedPrompts supplies the answers to
 * message and input boxes and checks what was asked, so answers are queued before the call that
 * prompts. Results also land in the process-wide StartupState, which the fixture resets around
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/PathResolve.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "startup/Init.h"
#include "startup/StartupState.h"
#include "startup/StoredSettings.h"
#include "startup/tests/StartupFakes.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/dialogs/HtmlHelp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using Init::Environment;
using Init::StartOutcome;

class InitTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The state is one object for the whole process, so values left by an earlier test would
        // otherwise show up here.
        StartupState::Current().Reset();
        environment.programPath = programFolder.U16Path() + u"/dazavaz";
        environment.programFolder = programFolder.U16Path();
        // Relative file names are resolved against this folder. It need not exist, because the
        // expected paths are formed from the text.
        environment.startFolder = u"/w";
        // Keeps the current directory of the test process unchanged; one test below switches this
        // on and restores the directory itself.
        environment.changeToProgramFolder = false;
        // A draw of 0.5 is too high to start the clean-up of stored option sets, so the startup
        // tests don't depend on chance.
        environment.random = [] { return 0.5; };
        environment.isOnFixedDrive = [](std::u16string_view) { return true; };
    }
    void TearDown() override { StartupState::Current().Reset(); }

    StartupState& State() { return StartupState::Current(); }

    testing::ScratchDir programFolder;
    Environment environment;
    FakeServices services;
    ScriptedPrompts prompts;
};

// Builds the expected one-button warning. Import warnings use the plain title; the warning for
// unsupported switches passes one with the version.
Prompt Exclamation(std::u16string text, std::u16string title = u"Codrovan") {
    return Prompt::Message(std::move(title), std::move(text), MsgBoxIcon::vbExclamation,
                           MsgBoxButtons::vbOKOnly);
}

TEST(SplitCommandLineTest, TokensFollowTheQuotingRules) {
    struct Case {
        std::u16string line;
        std::vector<std::u16string> tokens;
    };
    // Quotes stay part of the token and protect blanks. In a"b c"d e the blank between b and c
    // doesn't split, the closing quote ends the first token, and d starts the next one without a
    // blank before it. A line of blanks gives no token, while an empty pair of quotes gives one.
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"\"My Proj\\a.vbp\" /ERRORIGNORE", {u"\"My Proj\\a.vbp\"", u"/ERRORIGNORE"}},
        {u"  a.vbp   b.vbp  ", {u"a.vbp", u"b.vbp"}},
        {u"/IMPORT:\"my std.std\" x", {u"/IMPORT:\"my std.std\"", u"x"}},
        // One token never continues after a closing quote.
        {u"a\"b c\"d e", {u"a\"b c\"", u"d", u"e"}},
        // A missing closing quote takes the rest.
        {u"\"open ended /x", {u"\"open ended /x"}},
        {u"x", {u"x"}},
        {u"\"\"", {u"\"\""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Init::SplitCommandLine(c.line), c.tokens) << ToUtf8(c.line);
}

TEST_F(InitTest, ArgumentVectorGivesAbsoluteFileAndErrorIgnore) {
    // A vector element is one argument, so the blank in "My Proj" needs no quotes. The switch is
    // recognised in lower case too.
    EXPECT_TRUE(Init::ParseCommandLine(std::vector<std::u16string>{u"My Proj/a.vbp", u"/errorignore"},
                                       services, environment));
    EXPECT_EQ(State().CommandLineFile, u"/w/My Proj/a.vbp");
    EXPECT_TRUE(State().IgnoreAnalysisErrors);
    EXPECT_TRUE(State().UseCommentDirectives);
}

TEST_F(InitTest, WindowsStyleLineGivesTheSameFile) {
    // The quotes are dropped and the backslash becomes a slash before the name is joined to /w.
    EXPECT_TRUE(Init::ParseCommandLine(u"\"My Proj\\a.vbp\" /ErrorIgnore", services, environment));
    EXPECT_EQ(State().CommandLineFile, u"/w/My Proj/a.vbp");
    EXPECT_TRUE(State().IgnoreAnalysisErrors);
}

TEST_F(InitTest, OnlyTheFirstPlainTokenIsUsedAndRelativePathsFold) {
    // From /w, ..\other\first.vbp folds to /other/first.vbp. The second file name is ignored, but
    // the switch after it still takes effect.
    EXPECT_TRUE(
        Init::ParseCommandLine(u"..\\other\\first.vbp second.vbp /nocdirectives", services, environment));
    EXPECT_EQ(State().CommandLineFile, u"/other/first.vbp");
    EXPECT_FALSE(State().UseCommentDirectives);
    EXPECT_FALSE(State().IgnoreAnalysisErrors);
}

TEST_F(InitTest, NativeAbsolutePathsInTheArgumentVectorAreFiles) {
    // A vector can carry native paths that begin with a slash, so such an element isn't taken for
    // a switch just because of its first character. A short one such as /foo still is, as the next
    // test shows.
    EXPECT_TRUE(Init::ParseCommandLine(std::vector<std::u16string>{u"/home/me/My Proj/a.vbp"}, services,
                                       environment));
    EXPECT_EQ(State().CommandLineFile, u"/home/me/My Proj/a.vbp");
    // In a Windows-style line the same token is a switch.
    State().Reset();
    // The message repeats the switch in upper case, whatever the case it was typed in.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_TRUE(Init::ParseCommandLine(u"/home/me/a.vbp", services, environment));
    EXPECT_EQ(State().CommandLineFile, u"");
    prompts.ExpectPrompts({Exclamation(u"Switch not supported: /HOME/ME/A.VBP", u"Codrovan v10.3.02")});
}

TEST_F(InitTest, UnsupportedSwitchIsReportedAndStartupContinues) {
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(Init::Main({u"/foo"}, services, environment), StartOutcome::Running);
    prompts.ExpectPrompts({Exclamation(u"Switch not supported: /FOO", u"Codrovan v10.3.02")});
    // "Tutorial" is the last step of a normal start, so the unknown switch did not cut the start
    // short.
    EXPECT_EQ(services.log.back(), "Tutorial");
}

TEST_F(InitTest, SwitchesThatEndTheProgram) {
    struct Case {
        std::u16string token;
        std::vector<Prompt> prompts;
        std::string logged;
    };
    std::u16string program = environment.programPath;
    // /DUMPD and /DUMP have different messages, so the longer switch must not be taken for the
    // shorter one it begins with. The mixed spellings show that case doesn't matter.
    const Case cases[] = {
        {u"/config", {}, "Config"},
        {u"/RegWinGraphviz", {}, "RegWinGraphviz"},
        {u"/DUMPD",
         {Prompt::Message(u"Codrovan",
                          u"This program version cannot analyze data for Tracebolt.\r\n" + program,
                          MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)},
         ""},
        {u"/dump",
         {Prompt::Message(
             u"Codrovan",
             u"This program version cannot analyze data for Tracebolt. Please verify that your Tracebolt "
             u"folder contains the same dazavaz program as included in the installation files.\r\n" +
                 program,
             MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)},
         ""},
    };
    for (const Case& c : cases) {
        // The log is shared by the cases, so it is emptied to compare just the calls of this one.
        services.log.clear();
        for (size_t i = 0; i < c.prompts.size(); ++i) prompts.Answer(MsgBoxResult::vbOK);
        // The file name after the switch must have no effect: the expected log has no startup step
        // and no analysis.
        EXPECT_EQ(Init::Main({c.token, u"a.vbp"}, services, environment), StartOutcome::EndProgram)
            << ToUtf8(c.token);
        prompts.ExpectPrompts(c.prompts);
        std::vector<std::string> expectedLog;
        if (!c.logged.empty()) expectedLog.push_back(c.logged);
        EXPECT_EQ(services.log, expectedLog) << ToUtf8(c.token);
    }
}

TEST_F(InitTest, HelpSwitchShowsTheHelpLinesAndEnds) {
    EXPECT_EQ(Init::Main({u"/?"}, services, environment), StartOutcome::EndProgram);
    // Guards the access to the first message below.
    ASSERT_EQ(services.tabMessages.size(), 1u);
    const TabMessage& help = services.tabMessages[0];
    EXPECT_EQ(help.title, u"Codrovan command line options");
    EXPECT_EQ(help.helpContextID, 310);
    using Line = TabMessage::Line;
    // The whole list is compared in order, empty separator lines included, so a change to the help
    // text needs the same change here.
    const std::vector<Line> expected = {
        {u"dazavaz file.vbp", u"Analyze project (vbproj,sln,vbg + others)", true},
        {u"dazavaz file.sup", u"Open Super Project", true},
        {u"dazavaz file.sud", u"Open Super Project Data", true},
        {u"", u"", false},
        {u"/ERRORIGNORE", u"Ignore analysis errors", true},
        {u"/NOCDIRECTIVES", u"Ignore comment directives", true},
        {u"/IMPORT:\"file.std\"", u"Import Namewarden standards", true},
        {u"/IMPORT:\"file.flt\"", u"Import problem filter", true},
        {u"", u"", false},
        {u"Include files in double quotation marks.", u"", false},
        {u"Press F1 for help.", u"", false},
    };
    EXPECT_EQ(help.lines, expected);
    EXPECT_TRUE(services.log.empty());
}

TEST_F(InitTest, ImportOfANamingStandardAsksForItsName) {
    testing::ScratchDir folder;
    // The blank in the name tests the quotes inside the switch, and the upper-case extension tests
    // that .STD counts as .std.
    folder.Write("my std.STD", "x");
    environment.startFolder = folder.U16Path();
    // The first answer is the name for the standard, the second confirms the "Imported." message.
    prompts.AnswerInput(u"Company").Answer(MsgBoxResult::vbOK);
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:\"my std.STD\"", services, environment));
    prompts.ExpectPrompts(
        {Prompt::Input(u"Namewarden", u"Import standard my std.STD as:"),
         Prompt::Message(u"Codrovan", u"Imported.", MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    std::string path = folder.Path() + "/my std.STD";
    EXPECT_EQ(services.log,
              (std::vector<std::string>{"LoadStandard " + path, "SaveStandard Company anyway"}));
}

TEST_F(InitTest, ImportProposesTheBaseNameAndACancelledNameImportsNothing) {
    testing::ScratchDir folder;
    folder.Write("naming.std", "x");
    environment.startFolder = folder.U16Path();
    // Three imports follow, each stopping one step earlier or later: a cancelled name, a failed
    // save and a failed load. The switches set on services stay set, so their order matters.
    prompts.CancelInput();
    EXPECT_TRUE(
        Init::ParseCommandLine(std::vector<std::u16string>{u"/import:naming.std"}, services, environment));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    // The proposed name is the file name without its extension: naming.std gives "naming".
    EXPECT_EQ(std::get<InputBoxRequest>(prompts.Requests()[0]).defaultText, u"naming");
    prompts.ExpectPrompts({Prompt::Input(u"Namewarden", u"Import standard naming.std as:")});
    EXPECT_EQ(services.log.size(), 1u);  // loaded, not saved
    // A standard that could not be saved is not reported as imported.
    services.standardSaves = false;
    prompts.AnswerInput(u"Company");
    EXPECT_TRUE(
        Init::ParseCommandLine(std::vector<std::u16string>{u"/import:naming.std"}, services, environment));
    // Just the prompts since the previous check are listed. The name was asked for, but
    // "Imported." is absent because the save failed.
    prompts.ExpectPrompts({Prompt::Input(u"Namewarden", u"Import standard naming.std as:")});
    // A standard that does not load asks nothing.
    services.standardLoads = false;
    EXPECT_TRUE(
        Init::ParseCommandLine(std::vector<std::u16string>{u"/import:naming.std"}, services, environment));
    prompts.ExpectPrompts({});
}

TEST_F(InitTest, ImportOfAFilterAndBadImports) {
    testing::ScratchDir folder;
    folder.Write("rules.flt", "x");
    folder.Write("notes.txt", "x");
    environment.startFolder = folder.U16Path();
    std::u16string base = folder.U16Path();
    // One answer for each of the three warnings; the filter is imported without a message.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    // A bad import doesn't stop the next one. notes.txt exists, so it fails by its extension. The
    // bare /IMPORT has an empty name, which resolves to the start folder itself, and a folder
    // doesn't count as an import file.
    EXPECT_TRUE(Init::ParseCommandLine(u"/IMPORT:rules.flt /IMPORT:missing.std /IMPORT:notes.txt /IMPORT",
                                       services, environment));
    prompts.ExpectPrompts({Exclamation(u"Cannot find import file " + base + u"/missing.std"),
                           Exclamation(u"Import file extension not recognized: " + base + u"/notes.txt"),
                           Exclamation(u"Cannot find import file " + base)});
    EXPECT_EQ(services.log, (std::vector<std::string>{"ImportFilter " + folder.Path() + "/rules.flt"}));
}

TEST_F(InitTest, StartupStepsRunInOrderAndShowTheTutorial) {
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::Running);
    // The whole sequence is compared, so a step that is added, dropped or moved must be changed
    // here too.
    EXPECT_EQ(services.log,
              (std::vector<std::string>{"LoadOptions", "CreateProblemStore", "Load main", "EnableProbView",
                                        "Show", "Refresh", "InitImages", "InitSymbols", "Tutorial"}));
    EXPECT_EQ(State().AnalysisDepth, 2);
    EXPECT_EQ(State().GraphLinkDirection, 1);
    EXPECT_EQ(State().HelpFile, programFolder.U16Path() + u"/dazavaz.chm");
    // The help file path must reach the help module as well as the state, since the two are stored
    // separately.
    EXPECT_EQ(htmlhelp::GetHelpFile(), State().HelpFile);
}

TEST_F(InitTest, RelativeFilesResolveAgainstTheStartFolderAlthoughTheProgramFolderBecomesCurrent) {
    // The current directory belongs to the process, so it is saved here and put back before the
    // checks.
    const fs::path before = fs::current_path();
    testing::ScratchDir start;
    // Start folder and program folder differ on purpose. If the name were resolved after the
    // change of directory, it would end up below the program folder.
    environment.startFolder = start.U16Path();
    environment.changeToProgramFolder = true;
    EXPECT_EQ(Init::Main({u"sub/a.vbp"}, services, environment), StartOutcome::Running);
    const fs::path now = fs::current_path();
    fs::current_path(before);
    EXPECT_EQ(now, fs::path(programFolder.Path()));
    EXPECT_EQ(State().CommandLineFile, start.U16Path() + u"/sub/a.vbp");
    EXPECT_EQ(services.log.back(), "StartAnalysis " + start.Path() + "/sub/a.vbp");
}

TEST_F(InitTest, TipOfTheDayReplacesTheTutorialWhenChosen) {
    // The startup ends with one of the two windows, not both, hence the check that "Tutorial" is
    // absent.
    services.tipAtStartup = true;
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::Running);
    EXPECT_EQ(services.log.back(), "TipOfTheDay");
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "Tutorial"), 0);
}

TEST_F(InitTest, AFileOnTheCommandLineStartsItsAnalysis) {
    EXPECT_EQ(Init::Main({u"samples/x.vbp"}, services, environment), StartOutcome::Running);
    EXPECT_EQ(services.log.back(), "StartAnalysis /w/samples/x.vbp");
    EXPECT_EQ(std::count(services.log.begin(), services.log.end(), "Tutorial"), 0);
}

TEST_F(InitTest, SuperProjectFilesOpenTheSuperProjectWindowAndNoAnalysis) {
    EXPECT_EQ(Init::Main({u"x.sup"}, services, environment), StartOutcome::Running);
    // Looks at the last two calls only; the usual startup steps come before them.
    std::vector<std::string> tail(services.log.end() - 2, services.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Super.Start", "Super.LoadSUP /w/x.sup"}));
    // The name is cleared once the super project window has taken the file, so no analysis of it
    // follows.
    EXPECT_EQ(State().CommandLineFile, u"");

    services.log.clear();
    // The extension is matched without regard to case, while the file name keeps its spelling in
    // the call.
    EXPECT_EQ(Init::Main({u"Data.SUD"}, services, environment), StartOutcome::Running);
    EXPECT_EQ(services.log.back(), "Super.LoadSUD /w/Data.SUD");
    for (const std::string& call : services.log) EXPECT_EQ(call.find("StartAnalysis"), std::string::npos);
}

TEST_F(InitTest, AFailingStepOffersRetryWhichRepeatsOnlyThatStep) {
    // The step fails once with a VB error and succeeds when repeated.
    services.main.FailNext("Show", 1, VBError(5, "Dazavaz.Show", "Invalid procedure call or argument"));
    prompts.Answer(MsgBoxResult::vbRetry);
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::Running);
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Error #5 at startup / Show main form: Invalid procedure call or argument",
        MsgBoxIcon::vbCritical, MsgBoxButtons::vbRetryCancel)});
    // "Show" appears twice because the failing call is logged too. The steps before it appear
    // once, so Retry doesn't go back to the beginning.
    EXPECT_EQ(services.log,
              (std::vector<std::string>{"LoadOptions", "CreateProblemStore", "Load main", "EnableProbView",
                                        "Show", "Show", "Refresh", "InitImages", "InitSymbols", "Tutorial"}));
}

TEST_F(InitTest, CancelInTheStartupErrorEndsTheProgram) {
    // The step is set to fail more often than it is tried, so Retry meets the same error again and
    // Cancel is what ends the loop.
    services.main.FailNext("Load main", 5, VBError(7, "Dazavaz.Load", "Out of memory"));
    prompts.Answer(MsgBoxResult::vbRetry).Answer(MsgBoxResult::vbCancel);
    EXPECT_EQ(Init::Main({u"a.vbp"}, services, environment), StartOutcome::EndProgram);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Error #7 at startup / Load main: Out of memory",
                                           MsgBoxIcon::vbCritical, MsgBoxButtons::vbRetryCancel),
                           Prompt::Message(u"Codrovan", u"Error #7 at startup / Load main: Out of memory",
                                           MsgBoxIcon::vbCritical, MsgBoxButtons::vbRetryCancel)});
    // Nothing after the failing step runs, not even the analysis of the given file, and the
    // program end is a forced one.
    EXPECT_EQ(services.log, (std::vector<std::string>{"LoadOptions", "CreateProblemStore", "Load main",
                                                      "Load main", "EndProgram forced"}));
}

TEST_F(InitTest, AMissingCommonControlsFileShowsTheStartupFailureDialogAndEnds) {
    // Error 339 about this component takes another path: no Retry question, but a dialog that
    // receives the error text, followed by an end that isn't forced.
    services.main.FailNext(
        "Load main", 1,
        VBError(339, "Dazavaz.Load", "Component 'mscomctl.ocx' or one of its dependencies not found"));
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::EndProgram);
    prompts.ExpectPrompts({});
    EXPECT_EQ(services.log, (std::vector<std::string>{
                                "LoadOptions", "CreateProblemStore", "Load main",
                                "ErrorStarting Component 'mscomctl.ocx' or one of its dependencies not found",
                                "EndProgram"}));
}

TEST_F(InitTest, TwoStartsKeepTheVersionHistoryAndTheStartCounter) {
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::Running);
    EXPECT_EQ(Init::Main({}, services, environment), StartOutcome::Running);
    prompts.ExpectPrompts({});  // neither the first nor the second start greets
    // Both starts use the same fake settings, so the counter goes from 0 to 2.
    EXPECT_EQ(services.usage.Value(UsageCounter::ProgramStarts), 2);
    EXPECT_EQ(services.settings.Read(u"General", u"Latest version"), u"10.3.02");
    EXPECT_EQ(services.settings.Read(u"General", u"Latest version ID"), u"210");
    EXPECT_EQ(services.settings.Read(u"General\\Versions used", u"210"), u"10.3.02");
    EXPECT_EQ(services.settings.Read(u"General", u"ProgramDirectory"), programFolder.U16Path());
    // The second start finds its own ID already recorded and adds no further entry.
    EXPECT_EQ(services.settings.ReadSection(u"General\\Versions used").size(), 1u);
}

// The same with the settings store of the program in an empty settings folder.
TEST_F(InitTest, TwoStartsOnAnEmptySettingsFolderKeepHistoryAndCounter) {
    testing::ScratchDir config;
    const std::string file = config.Path() + "/codrovan/settings.ini";
    for (int start = 1; start <= 2; ++start) {
        // Store, settings and counters are rebuilt in each pass, so what the second start knows
        // must come from the file.
        SettingsStore store(file);  // a new process each time
        StoredStartupSettings settings(store);
        StoredUsageCounters usage(store);
        // Replaces the fake settings and counters by the stored ones and keeps the recording of
        // the other calls. It holds references, so the objects passed in must outlive it; they are
        // declared earlier in the same block.
        class Services final : public RecordingServices {
          public:
            Services(StartupSettings& s, UsageCounters& u, MainWindowHost& m) : s_(s), u_(u), m_(m) {}
            MainWindowHost& MainWindow() override { return m_; }
            StartupSettings& Settings() override { return s_; }
            UsageCounters& Usage() override { return u_; }
            void EndProgram(bool) override { ADD_FAILURE() << "the start-up ended early"; }

          private:
            StartupSettings& s_;
            UsageCounters& u_;
            MainWindowHost& m_;
        } stored(settings, usage, services.main);
        EXPECT_EQ(Init::Main({}, stored, environment), StartOutcome::Running);
        EXPECT_EQ(usage.Value(UsageCounter::ProgramStarts), start);
    }
    prompts.ExpectPrompts({});
    SettingsStore store(file);
    EXPECT_EQ(store.Read(u"General", u"Latest version"), u"10.3.02");
    EXPECT_EQ(store.Read(u"General", u"Latest version ID"), u"210");
    EXPECT_EQ(store.Read(u"General\\Versions used", u"210"), u"10.3.02");
    EXPECT_EQ(store.Read(u"General", u"ProgramDirectory"), programFolder.U16Path());
    // The record keeps eight counters; the start counter is the first.
    std::u16string record = store.Read(u"General", u"UD").value_or(u"");
    // The start counter takes the first four characters, so two starts read "0002".
    EXPECT_EQ(record.substr(0, 4), u"0002");
    // The eight counters have fixed widths of 4, 8 and 2 characters and five times 4, together 34.
    EXPECT_EQ(record.size(), 4u + 8u + 2u + 5u * 4u);
    StoredUsageCounters later(store);
    later.Load();
    EXPECT_EQ(later.Value(UsageCounter::ProgramStarts), 2);
    // SetMax keeps the larger value: after 12, the 5 changes nothing. A second object on the same
    // store then reads 12, so no separate save call is needed.
    later.SetMax(UsageCounter::LargestAnalysisKLines, 12);
    later.SetMax(UsageCounter::LargestAnalysisKLines, 5);
    StoredUsageCounters again(store);
    again.Load();
    EXPECT_EQ(again.Value(UsageCounter::LargestAnalysisKLines), 12);
}

TEST_F(InitTest, AnUpgradedProgramGreetsOnceWithTheTextOfTheOldVersion) {
    struct Case {
        std::u16string oldID;
        std::u16string sentence;  // empty: no greeting
    };
    // The sentence depends on how old the highest recorded version is: 140, 160 and 185 each get
    // another text, and 195 is recent enough to get none.
    const Case cases[] = {
        {u"140",
         u"This version has been improved a lot since the version you used before, and it brings many new "
         u"code "
         u"review rules."},
        {u"160", u"This version adds support for VB 2008-2013 and brings many new code review rules."},
        {u"185", u"This version adds support for VB 2010-2013 and brings many new code review rules."},
        {u"195", u""},
    };
    for (const Case& c : cases) {
        FakeServices fresh;
        fresh.settings.Write(u"General\\Versions used", c.oldID, u"old");
        // The counter starts at 7 and two calls of VersionInit follow, which gives the 9 checked
        // at the end.
        fresh.settings.Write(u"General", u"UD", u"7");
        // An answer is queued only where a box is expected, so none is left over for the next
        // case.
        if (!c.sentence.empty()) prompts.Answer(MsgBoxResult::vbOK);
        Init::VersionInit(fresh, environment);
        if (c.sentence.empty()) {
            prompts.ExpectPrompts({});
        } else {
            prompts.ExpectPrompts({Prompt::Message(
                u"Codrovan",
                u"Welcome to Codrovan v10.3.02! " + c.sentence +
                    u" You can read more about the improvements in the help file, topic Version history.",
                MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
        }
        // The first call has recorded the current version as the highest one used, so the second
        // finds no older version to greet for.
        Init::VersionInit(fresh, environment);  // 210 is recorded now
        prompts.ExpectPrompts({});
        EXPECT_EQ(fresh.usage.Value(UsageCounter::ProgramStarts), 9);
    }
}

TEST_F(InitTest, NoGreetingWhenAFileWasGiven) {
    // The same old version as in a greeting case above, so the file name in the state is what
    // keeps the box away.
    services.settings.Write(u"General\\Versions used", u"160", u"old");
    services.settings.Write(u"General", u"UD", u"3");
    State().CommandLineFile = u"/w/a.vbp";
    Init::VersionInit(services, environment);
    prompts.ExpectPrompts({});
}

TEST_F(InitTest, HighestUsedVersionTakesWholeNumericNames) {
    MemorySettings settings;
    EXPECT_EQ(Init::GetHighestUsedVersion(settings), 0);
    // Only names that are whole numbers count. 190.0 is accepted as 190, while 400.5, -3, the
    // empty name and those with letters are ignored, although 400.5 would be the largest.
    for (std::u16string name : {u"160", u"abc", u"400.5", u"190.0", u"-3", u"", u"12a"})
        settings.Write(u"General\\Versions used", name, u"x");
    EXPECT_EQ(Init::GetHighestUsedVersion(settings), 190);
    settings.Write(u"General\\Versions used", u"210", u"10.3.02");
    EXPECT_EQ(Init::GetHighestUsedVersion(settings), 210);
}

TEST_F(InitTest, ClearRegistryExtraDeletesOptionSetsOfVanishedLocalProjects) {
    testing::ScratchDir folder;
    folder.Write("Work/Proj.vbp", "x");
    folder.Write("drivec/Old/Kept.vbp", "x");
    std::u16string base = folder.U16Path();
    auto lower = [](std::u16string text) {
        // Changes A to Z only, by adding 32: 65 becomes 97. Stored names are in lower case, while
        // the files on disk are not.
        for (char16_t& c : text)
            if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        return text;
    };
    // Gives drive C: a local folder, so that c:\old\kept.vbp is found as drivec/Old/Kept.vbp.
    PathResolve::SetDriveMapping(u"C:", base + u"/drivec");
    MemorySettings& settings = services.settings;
    settings.Write(u"AnalysisOptions\\1", u"Name", lower(base + u"/Work/Proj.vbp"));  // exists in other case
    // A plus sign joins two files of one option set. The first exists and the second doesn't, and
    // one vanished file is enough to delete the set.
    settings.Write(u"AnalysisOptions\\2", u"Name",
                   lower(base + u"/work/proj.vbp+" + base + u"/work/gone.vbp"));
    settings.Write(u"AnalysisOptions\\3", u"Name", u"/net/share/gone.vbp");  // a network drive
    settings.Write(u"AnalysisOptions\\4", u"Name", u"c:\\old\\kept.vbp");    // a mapped drive, exists
    settings.Write(u"AnalysisOptions\\5", u"Name", u"c:\\old\\gone.vbp");    // a mapped drive, missing
    settings.Write(u"AnalysisOptions\\6", u"Name", u"d:\\old\\gone.vbp");    // no such drive here
    settings.Write(u"AnalysisOptions\\7", u"DLLs", u"1");                    // no name
    // A sub key below a deleted set; it has to go together with its parent.
    settings.Write(u"AnalysisOptions\\2\\Sub", u"X", u"1");
    // Treats /net/ as a network drive and leaves the other paths to the real function, which finds
    // no drive D: here.
    environment.isOnFixedDrive = [](std::u16string_view path) {
        return !path.starts_with(u"/net/") && Init::IsOnFixedDrive(path);
    };
    Init::ClearRegistryExtra(services, environment);
    // The mapping is process-wide, so it is removed before the checks and can't affect later
    // tests.
    PathResolve::ClearDriveMappings();
    // Sets 2 and 5 are deleted. Set 1 is found despite its case and 4 through the mapping; 3 and 6
    // are kept because their drives can't be judged, and 7 because it has no name.
    EXPECT_EQ(settings.EnumSubKeys(u"AnalysisOptions"),
              (std::vector<std::u16string>{u"1", u"3", u"4", u"6", u"7"}));
}

TEST_F(InitTest, TheCleanUpRunsOnlyForALowDraw) {
    services.settings.Write(u"AnalysisOptions\\1", u"Name", u"/nonexistent-codrovan/gone.vbp");
    Init::RunStartupSteps(services, environment);
    // The file doesn't exist and the fixture calls its drive fixed, so the draw of 0.5 is the
    // reason the set is still there.
    EXPECT_TRUE(services.settings.HasSection(u"AnalysisOptions\\1"));
    // The limit lies above this value and not above 0.5.
    environment.random = [] { return 0.0099; };
    Init::RunStartupSteps(services, environment);
    EXPECT_FALSE(services.settings.HasSection(u"AnalysisOptions\\1"));
}

TEST(IsOnFixedDriveTest, LocalFoldersAreFixedAndUnmappedDrivesAreNot) {
    // Neither the folder nor the file exists; the answer is about the drive the path would be on.
    EXPECT_TRUE(Init::IsOnFixedDrive(FromUtf8(fs::temp_directory_path().string() + "/no-such/file.vbp")));
    EXPECT_FALSE(Init::IsOnFixedDrive(u"q:\\unmapped\\proj.vbp"));
}

TEST_F(InitTest, ConfigLauncherStartsWithArgumentsOrIsReportedMissing) {
    RecordingLauncher launcher;
    prompts.Answer(MsgBoxResult::vbOK);
    // With no config file beside the program, the call returns false, warns and launches nothing.
    EXPECT_FALSE(Init::StartConfigProgram(u"/RegWinGraphviz", environment));
    prompts.ExpectPrompts({Exclamation(u"The configuration program config was not found beside dazavaz")});
    EXPECT_TRUE(launcher.Calls().empty());

    // A dummy file is enough, because the launch is recorded and not carried out.
    programFolder.Write("config", "x");
    EXPECT_TRUE(Init::StartConfigProgram(u"/RegWinGraphviz", environment));
    std::string folder = programFolder.Path();
    ASSERT_EQ(launcher.Calls().size(), 1u);
    // The configuration program receives the name dazavaz and the original switch as arguments,
    // and it is started in the program folder.
    EXPECT_EQ(launcher.Calls()[0],
              (RecordingLauncher::Call{{folder + "/config", "dazavaz", "/RegWinGraphviz"}, folder}));
}

}  // namespace
}  // namespace codrovan

/*
 * Tests MainFormLogic without a Qt window: the calls a window would make go straight to the logic,
 * and the tests read back the form model, the options and the recording doubles. Window wires
 * these together and runs FormLoad, so a test starts from a loaded form. An export goes from the
 * typed names through DoExport to RecordingServices, which keeps a line for each call, while the
 * view counts focus and log notifications. Dialogs, message boxes and launched programs are
 * replaced by scripted or recording objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/MainForm.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/FileDlg.h"

namespace codrovan {
namespace {

// Records what the window reaches; installed applications and failures are set per test.
struct RecordingServices final : MainFormServices {
    bool IsHostInstalled(std::u16string_view application) override {
        if (failInstalled) throw VBError(429, "test", "ActiveX component can't create object");
        return application == u"Excel";
    }
    void SetupAssociations(bool automatic) override { associations.push_back(automatic); }
    bool ExportFromOfficeFile(const std::u16string& document, const std::u16string& outputFolder,
                              ExportLog& log, bool mainOnly) override {
        // Packs a call into one comparable string, such as /t/Book4.xlsm|/t/empty|main; the last
        // part is main when mainOnly is set and all otherwise.
        exports.push_back(document + u"|" + outputFolder + (mainOnly ? u"|main" : u"|all"));
        log.Replace(u"exported\r\n");
        return exportResult;
    }
    bool ExportFromRunningApplication(ExportLog&, const std::u16string& outputFolder,
                                      const std::u16string& application) override {
        // Leaves the log alone, so text from an earlier file export is still there after this
        // call.
        exports.push_back(u"running " + application + u"|" + outputFolder);
        return exportResult;
    }
    bool AnalyzeExportedDazavaz() override {
        ++analyzed;
        return true;
    }
    void ShowAutoDir() override { ++autoDir; }
    void ShowAbout(const ExporterAboutRequest& request) override { about.push_back(request); }
    void UnloadMainForm() override { ++unloaded; }

    bool failInstalled = false;
    bool exportResult = true;
    std::vector<bool> associations;
    std::vector<std::u16string> exports;
    std::vector<ExporterAboutRequest> about;
    int analyzed = 0, autoDir = 0, unloaded = 0;
};

struct RecordingView final : MainFormView {
    void FocusFilename() override { ++focused; }
    void LogChanged() override { ++logChanged; }
    int focused = 0, logChanged = 0;
};

// logic is declared last because it is built from form, options and services. The view is attached
// before FormLoad, so notifications sent while loading are counted too.
struct Window {
    explicit Window(const std::string& name) : store(testing::TestTempPath(name + ".ini")), options(store) {
        logic.SetView(&view);
        logic.FormLoad(u"/opt/codrovan");
    }
    SettingsStore store;
    ExporterOptions options;
    MainFormModel form;
    RecordingServices services;
    RecordingView view;
    MainFormLogic logic{form, options, services};
};

std::u16string Existing(const std::string& name) {
    const std::string path = testing::TestTempPath(name);
    std::ofstream(path) << "x";
    return FromUtf8(path);
}

// Starts from a fresh folder, since leftovers of an earlier run would make one that should be
// empty count as full. With withFile it holds kept.txt, which makes an export into it refuse.
std::u16string Folder(const std::string& name, bool withFile) {
    const std::string path = testing::TestTempPath(name);
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    if (withFile) std::ofstream(path + "/kept.txt") << "x";
    return FromUtf8(path);
}

TEST(MainFormLogic, APowerPointFileForcesTheMultiProjectBoxAndConnectingKeepsItsValue) {
    Window window("multi");
    window.form.SetMultiprojectByUser(false);
    // The extension is matched without regard to case: PPTM forces the box on and disables it, yet
    // the user's false is kept aside and returns with Book1.xlsm.
    window.logic.FilenameChange(u"/d/Slides.PPTM");
    EXPECT_TRUE(window.form.Multiproject());
    EXPECT_FALSE(window.form.MultiprojectEnabled());
    window.logic.FilenameChange(u"/d/Book1.xlsm");
    EXPECT_FALSE(window.form.Multiproject());
    EXPECT_TRUE(window.form.MultiprojectEnabled());
    window.form.SetMultiprojectByUser(true);
    // Connecting disables the box without changing its value, so the true just set is still there
    // after switching back.
    window.logic.VBASourceClick(MainFormModel::Source::ConnectToRunning);
    EXPECT_TRUE(window.form.Multiproject());
    EXPECT_FALSE(window.form.MultiprojectEnabled());
    window.logic.VBASourceClick(MainFormModel::Source::ReadOfficeFile);
    EXPECT_TRUE(window.form.Multiproject());
    EXPECT_TRUE(window.form.MultiprojectEnabled());
}

TEST(MainFormLogic, AMissingFileIsRedAndDisablesTheExportButtons) {
    Window window("missing");
    window.logic.FilenameChange(u"/no/such/Book1.xlsm");
    // Colours are held with red in the lowest byte, so 255 is pure red.
    EXPECT_EQ(window.logic.FilenameColour(), 255u);
    EXPECT_FALSE(window.logic.ExportButtonsEnabled());
    // Spaces around the name are ignored when the file is looked up.
    window.logic.FilenameChange(u"  " + Existing("Book1.xlsm") + u" ");
    EXPECT_EQ(window.logic.FilenameColour(), 0x80000008u);
    EXPECT_TRUE(window.logic.ExportButtonsEnabled());
    // A missing name stops mattering once the source is a running application, as no file is read
    // then.
    window.logic.FilenameChange(u"/no/such/Book1.xlsm");
    window.logic.VBASourceClick(MainFormModel::Source::ConnectToRunning);
    EXPECT_TRUE(window.logic.ExportButtonsEnabled());
}

TEST(MainFormLogic, TheOpenDialogAsksForAnOfficeFileWithTheRememberedFilter) {
    // Answers the dialog without showing it and records each call. The 3 it returns is the chosen
    // filter index, which the next call is expected to start with.
    struct Fake final : FileDialogBackend {
        FileDialogOutcome Show(const FileDialogCall& call) override {
            calls.push_back(call);
            return {0, answer, 3, call.flags};
        }
        std::vector<FileDialogCall> calls;
        std::u16string answer = u"/picked/Book2.xlsm";
    } fake;
    ScopedFileDialogs useFake(fake);
    Window window("open");
    window.logic.VBASourceClick(MainFormModel::Source::ConnectToRunning);
    window.logic.FilenameChange(u"/docs/old.doc");
    // The first call takes its folder and default extension from the name in the field:
    // /docs/old.doc gives /docs and doc.
    window.logic.SelectFileClick();
    // An empty answer means nothing was picked: the second call leaves the file name at
    // /picked/Book2.xlsm.
    fake.answer.clear();
    window.logic.SelectFileClick();
    ASSERT_EQ(fake.calls.size(), 2u);
    const FileDialogCall& call = fake.calls[0];
    EXPECT_EQ(call.title, u"Select Office file");
    EXPECT_EQ(call.defaultExtension, u"doc");
    EXPECT_EQ(call.initialFolder, u"/docs");
    EXPECT_EQ(call.filterIndex, 1);
    EXPECT_EQ(call.flags, 0x2001004u);
    EXPECT_EQ(call.nameFilters, FileDlg::NameFilters(MainFormLogic::kOfficeFilter));
    ASSERT_EQ(call.nameFilters.size(), 7u);
    EXPECT_EQ(call.nameFilters[6], u"All files (*)");
    EXPECT_EQ(fake.calls[1].filterIndex, 3);
    EXPECT_EQ(fake.calls[1].initialFolder, u"/picked");
    EXPECT_EQ(window.form.Filename(), u"/picked/Book2.xlsm");
    EXPECT_EQ(window.form.VBASource(), MainFormModel::Source::ReadOfficeFile);
}

TEST(MainFormLogic, DoExportRefusesABadOutputFolderAndAMissingName) {
    Window window("refuse");
    ScriptedPrompts prompts;
    const std::u16string full = Folder("full", true);
    const std::u16string file = Existing("plain.txt");
    const std::u16string book = Existing("Book3.xlsm");
    window.logic.FilenameChange(book);
    // The first two rows pair a usable book with a bad folder. The third has no folder, which is
    // allowed, and no name, so the name is what gets refused.
    struct Case {
        std::u16string folder;
        std::u16string filename;
        std::u16string message;
    } cases[] = {{full, book, full + u"\r\nis not an empty directory."},
                 {file, book, file + u"\r\nis not a directory."},
                 {u"", u"", u"Select a file to read."}};
    for (const Case& c : cases) {
        window.form.SetOutputFolder(c.folder);
        window.logic.FilenameChange(c.filename);
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(window.logic.DoExport());
        prompts.ExpectPrompts(
            {Prompt::Message(u"", c.message, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    }
    EXPECT_TRUE(window.services.exports.empty());
    EXPECT_EQ(window.view.focused, 1);
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(full) + "/kept.txt"));
}

TEST(MainFormLogic, TheButtonsExportWithTheTypedFolderAndAnalyzeOnlyAfterSuccess) {
    Window window("export");
    const std::u16string empty = Folder("empty", false);
    const std::u16string book = Existing("Book4.xlsm");
    window.logic.FilenameChange(book);
    window.logic.OutputDirGotFocus();
    // The pointer carries text typed but not yet committed, and the logic stores it as the folder.
    // With nullptr, as in the later calls, the stored folder is used.
    window.logic.ExportAnalyzeClick(&empty);
    EXPECT_EQ(window.form.OutputDirTag(), empty);
    // From here the exports fail, so the second ExportAnalyzeClick must not raise analyzed above
    // 1. Ticking the box also turns main into all in the recorded call.
    window.services.exportResult = false;
    window.form.SetMultiprojectByUser(true);
    window.logic.ExportAnalyzeClick(nullptr);
    window.logic.VBASourceClick(MainFormModel::Source::ConnectToRunning);
    window.logic.ExportClick(nullptr);
    EXPECT_EQ(window.services.exports,
              (std::vector<std::u16string>{book + u"|" + empty + u"|main", book + u"|" + empty + u"|all",
                                           u"running Excel|" + empty}));
    EXPECT_EQ(window.services.analyzed, 1);
    EXPECT_EQ(window.logic.LogText(), u"exported\r\n");
    EXPECT_EQ(window.view.logChanged, 3);
}

TEST(MainFormLogic, TheOutputFieldShowsTheFolderWhileEditedElseThePlaceholder) {
    Window window("field");
    window.logic.OutputDirGotFocus();
    EXPECT_EQ(window.form.OutputDirText(), u"");
    EXPECT_EQ(window.form.OutputDirColour(), 0x80000008u);
    window.logic.OutputDirLostFocus(u"/out");
    EXPECT_EQ(window.form.OutputDirText(), u"/out");
    // An empty choice counts as no choice and keeps /out, whereas leaving the field empty, as
    // below, clears the folder and shows the placeholder.
    window.logic.OutputDirChosen(u"");
    EXPECT_EQ(window.form.OutputDirTag(), u"/out");
    window.logic.OutputDirLostFocus(u"");
    EXPECT_EQ(window.form.OutputDirText(), u"(Automatic new directory)");
    // With red in the lowest byte, 0x800000 is red 0, green 0 and blue 0x80, a dark blue.
    EXPECT_EQ(window.form.OutputDirColour(), 0x800000u);
}

// No view is attached here, so FormLoad also has to work without one. The host check throws, and
// the caption, associations, constants and log text show that the remaining steps still ran.
TEST(MainFormLogic, LoadingGoesOnAfterAFailingStep) {
    SettingsStore store(testing::TestTempPath("load.ini"));
    ExporterOptions options(store);
    options.SetCompilerConstant(1, true);
    MainFormModel form;
    RecordingServices services;
    services.failInstalled = true;
    MainFormLogic logic(form, options, services);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    logic.FormLoad(u"/opt/codrovan");
    prompts.ExpectPrompts({Prompt::Message(
        u"Form_Load", u"Error #429 checking installed programs:\r\nActiveX component can't create object",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(logic.Caption(), u"Plugvale v3.0");
    EXPECT_EQ(services.associations, std::vector<bool>{true});
    EXPECT_FALSE(logic.ConstChecked(0));
    EXPECT_TRUE(logic.ConstChecked(1));
    EXPECT_TRUE(
        logic.LogText().starts_with(u"This program exports VBA projects from Microsoft Office for Codrovan "
                                    u"v10. \r\n\r\nSupports:\r\nAccess 2000-2019\r\n"));

    Window excelOnly("installed");
    EXPECT_EQ(excelOnly.form.ConnectTo(), std::vector<std::u16string>{u"Excel"});
    EXPECT_EQ(excelOnly.form.CurrentApplication(), u"Excel");
}

TEST(MainFormLogic, TheMenusReachOptionsDialogsAndTheAboutBox) {
    Window window("menus");
    // The click toggles the constant and writes it through to the options, so a second click takes
    // it back to false.
    window.logic.OptionsConstClick(0);
    EXPECT_TRUE(window.logic.ConstChecked(0));
    EXPECT_TRUE(window.options.CompilerConstant(0));
    window.logic.OptionsConstClick(0);
    EXPECT_FALSE(window.options.CompilerConstant(0));
    window.logic.FileAssociationsClick();
    window.logic.FileOutputDirClick();
    window.logic.FileExitClick();
    window.logic.ShowAbout();
    EXPECT_EQ(window.services.associations, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.services.autoDir, 1);
    EXPECT_EQ(window.services.unloaded, 1);
    ASSERT_EQ(window.services.about.size(), 1u);
    EXPECT_EQ(window.services.about[0].title, u"Plugvale");
    EXPECT_EQ(window.services.about[0].version, u"v3.0.00");
    EXPECT_EQ(window.services.about[0].description,
              u"Plugvale for Codrovan v10\r\n\r\nThis program requires Codrovan v10.");
}

// No help file is installed beside the program: the help pages open on the web site.
TEST(MainFormLogic, HelpFallsBackToTheOnlinePages) {
    Window window("help");
    RecordingLauncher launcher;
    window.logic.HelpContentsClick();
    window.logic.HelpTroubleshootingClick();
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv.back(), "https://www.codrovan.example/www/vba.html");
    EXPECT_EQ(launcher.Calls()[1].argv.back(),
              "https://www.codrovan.example/www/vba-how-to.html#troubleshooting");
}

// A failed export from the command line neither starts the analyzer nor ends the program.
TEST(MainFormLogic, AFailedCommandLineExportKeepsTheWindow) {
    Window window("commandline");
    window.services.exportResult = false;
    window.logic.FilenameChange(Existing("Book5.xlsm"));
    ExporterState state;
    state.Action = CommandAction::ExportAndAnalyze;
    state.QuitWhenDone = true;
    // The logic itself is the export runner here. One recorded export shows that DoExport got as
    // far as the service, so the failure comes from the service's result and not from an earlier
    // check.
    EXPECT_FALSE(
        ExporterHandoff::ProcessCommandlineOptions(state, window.form, window.logic, u"/no/analyzer"));
    EXPECT_EQ(window.services.exports.size(), 1u);
    EXPECT_EQ(window.services.unloaded, 0);
}

}  // namespace
}  // namespace codrovan

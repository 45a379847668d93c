#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/ProjectDialogs.h"

namespace codrovan {
namespace {

// Answers each dialog with the next queued outcome and remembers every call.
class FakeBackend final : public FileDialogBackend {
  public:
    FakeBackend() : use_(*this) {}
    FileDialogOutcome Show(const FileDialogCall& call) override {
        calls.push_back(call);
        // A real dialog may change the current folder while the user browses.
        if (::chdir("/") != 0) ADD_FAILURE();
        FileDialogOutcome outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }
    std::deque<FileDialogOutcome> outcomes;
    std::vector<FileDialogCall> calls;

  private:
    ScopedFileDialogs use_;
};

std::string Cwd() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

TEST(FileDlgTest, FiltersBecomeNameFilters) {
    struct Case {
        std::u16string filter;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {u"Executables (*.exe)|*.exe|All files|*.*", {u"Executables (*.exe)", u"All files (*)"}},
        {u"HTML page|*.html;*.htm|RTF file|*.rtf", {u"HTML page (*.html *.htm)", u"RTF file (*.rtf)"}},
        {u"Cascading Style Sheets (*.css)|*.css|All files|*.*",
         {u"Cascading Style Sheets (*.css)", u"All files (*)"}},
        {u"Projects (*.vbp)|*.vbp;*.vbg", {u"Projects (*.vbp) (*.vbp *.vbg)"}},
        {u"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FileDlg::NameFilters(c.filter), c.expected) << ToUtf8(c.filter);
}

// The extension typed names the filter of its format: the Save dialogs take it for the user's choice.
TEST(FileDlgTest, TypedExtensionNamesItsFilter) {
    const std::u16string_view filter =
        u"GIF file (*.gif)|*.gif|PNG file (*.png)|*.png|Visio file (*.vsd,*.vdx;*.vsdx)|*.vsd;*.vdx;*.vsdx|"
        u"HTML page|*.html;*.htm|All files|*.*";
    struct Case {
        std::u16string_view path;
        int32_t index;
    };
    for (const Case& c :
         {Case{u"/d/chart.png", 2}, Case{u"/d/chart.PNG", 2}, Case{u"chart.gif", 1}, Case{u"/d/c.vdx", 3},
          Case{u"/d/c.htm", 4}, Case{u"/d/chart", 0}, Case{u"/d/.png", 0}, Case{u"/d.png/chart", 0},
          Case{u"/d/chart.", 0}, Case{u"/d/chart.jpg", 0}, Case{u"/d/a.gif.png", 2}})
        EXPECT_EQ(FileDlg::FilterOfExtension(filter, c.path), c.index) << ToUtf8(c.path);
    EXPECT_EQ(FileDlg::FilterOfExtension(u"", u"/d/a.png"), 0);
}

TEST(FileDlgTest, FoldersAreRememberedAcrossDialogsAndCallers) {
    ScriptedPrompts prompts;
    FakeBackend backend;
    const std::string before = Cwd();
    FileDlg::LastDirectory().clear();
    backend.outcomes = {{0, u"/data/a/one.txt", 2, 0},
                        {0, u"/data/b/two.txt", 1, 0},
                        {0, u"/data/c/three.txt", 1, 0},
                        {0, u"/given/four.txt", 1, 0},
                        {0, u"", 1, 0}};
    int32_t index = 2;
    uint32_t flags = 0;
    EXPECT_EQ(
        FileDlg::GetOpenFilename(u"", u"Executables (*.exe)|*.exe|All files|*.*", index, u"", u"", flags),
        u"/data/a/one.txt");
    EXPECT_EQ(backend.calls[0].filterIndex, 2);
    // Before any dialog: the project directory, not the folder the program was started from.
    EXPECT_EQ(backend.calls[0].initialFolder, DazavazMainModule::GetDazavazDirectory());
    // A second Open, a Save and another caller's Open all start where the last one ended.
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"", u"Other", flags), u"/data/b/two.txt");
    EXPECT_EQ(backend.calls[1].initialFolder, u"/data/a");
    EXPECT_EQ(FileDlg::GetSaveFilename(u"", u"All|*.*", index, u"", u"", flags, u"x.txt"),
              u"/data/c/three.txt");
    EXPECT_EQ(backend.calls[2].initialFolder, u"/data/b");
    EXPECT_TRUE(backend.calls[2].isSave);
    EXPECT_EQ(backend.calls[2].initialName, u"x.txt");
    // A given folder wins, and the answer's folder is remembered all the same.
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"/given", u"", flags), u"/given/four.txt");
    EXPECT_EQ(backend.calls[3].initialFolder, u"/given");
    EXPECT_EQ(FileDlg::LastDirectory(), u"/given");
    // Cancel: nothing said, nothing changed.
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"", u"", flags), u"");
    EXPECT_EQ(FileDlg::LastDirectory(), u"/given");
    EXPECT_EQ(Cwd(), before);
}

// The program installs no dialog backend: the program's own open and save questions then go to the
// prompts (the desktop's dialog) instead of falling to the cancelling default.
TEST(FileDlgTest, WithoutABackendTheProgramsQuestionsGoToThePrompts) {
    ScriptedPrompts prompts;
    const std::string source = testing::TestTempPath("copy-source.frx");
    const std::string target = testing::TestTempPath("copy-target.frx");
    std::ofstream(source, std::ios::binary) << "FRX bytes";
    prompts.AnswerFile(FromUtf8(target)).AnswerFile(u"/data/saved.txt").AnswerFile(u"");
    EXPECT_TRUE(DazavazMainModule::SaveFileCopyAs(FromUtf8(source), u"frx"));
    std::stringstream copied;
    copied << std::ifstream(target, std::ios::binary).rdbuf();
    EXPECT_EQ(copied.str(), "FRX bytes");
    int32_t index = 1;
    EXPECT_EQ(DazavazMainModule::AskSaveFilename(u"txt", u"Text|*.txt", index, u"Save", 0),
              u"/data/saved.txt");
    EXPECT_EQ(DazavazMainModule::AskOpenFilename(u"", u"All|*.*", index, u"Open", 0), u"");
    prompts.ExpectPrompts({Prompt::Save(u"", u"*.frx|*.frx"), Prompt::Save(u"Save", u"Text|*.txt"),
                           Prompt::Open(u"Open", u"All|*.*")});
}

TEST(FileDlgTest, ARelativeAnswerComesBackAbsolute) {
    ScriptedPrompts prompts;
    FakeBackend backend;
    backend.outcomes = {{0, u"sub/name.txt", 1, 0}};
    int32_t index = 1;
    uint32_t flags = 0;
    // Taken against the folder current when the dialog returns (the fake went to "/").
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"", u"", flags), u"/sub/name.txt");
}

TEST(FileDlgTest, BackendErrorsAreShownWithTheirContext) {
    ScriptedPrompts prompts;
    FakeBackend backend;
    const std::string before = Cwd();
    backend.outcomes = {{3, u"", 1, 0}, {0x3002, u"", 1, 0}, {77, u"", 1, 0}};
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    int32_t index = 1;
    uint32_t flags = 0;
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"", u"Export", flags), u"");
    EXPECT_EQ(FileDlg::GetSaveFilename(u"", u"All|*.*", index, u"", u"", flags, u""), u"");
    EXPECT_EQ(FileDlg::GetOpenFilename(u"", u"All|*.*", index, u"", u"", flags), u"");
    prompts.ExpectPrompts({
        Prompt::Message(u"Codrovan", u"Error #3 with dialog Export\r\nTemplate missing.",
                        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
        Prompt::Message(u"Codrovan", u"Error #12290 with file save dialog\r\nInvalid file name.",
                        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
        Prompt::Message(u"Codrovan", u"Error #77 with file open dialog\r\nUnknown error.",
                        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
    });
    EXPECT_EQ(Cwd(), before);
}

}  // namespace
}  // namespace codrovan

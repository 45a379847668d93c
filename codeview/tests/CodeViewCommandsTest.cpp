// The code view's commands through the widget, offscreen over the analysed Inventory group: a
// real click on a call link, the link popup as a menu, copies to the clipboard and the exports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/driver/AnalysisDriver.h"
#include "analysis/driver/AnalysisSetup.h"
#include "codeview/CodeViewEvents.h"
#include "codeview/ui/CodeViewWidget.h"
#include "common/TextView.h"
#include "database/Tables.h"
#include "gui/core/OptionsModule.h"
#include "output/Viewer.h"
#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

class Recorder final : public CodeViewEvents {
  public:
    void ProcedureSelected(int32_t n) override { procs.push_back(n); }
    void ShowStatus(std::u16string_view a, std::u16string_view) override { status.emplace_back(a); }
    std::vector<int32_t> procs;
    std::vector<std::u16string> status;
};

// A clipboard whose second put fails, as a busy clipboard owner makes it.
class FailingClipboard final : public Clipboard {
  public:
    void SetItems(const std::vector<ClipboardItem>& items) override {
        if (++calls == 2) throw VBError(521, "Clipboard.SetData", "Can't open Clipboard");
        items_ = items;
    }
    std::vector<ClipboardItem> Items() const override { return items_; }
    int calls = 0;
    std::vector<ClipboardItem> items_;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Item(const Clipboard& clipboard, const std::string& type) {
    for (const ClipboardItem& item : clipboard.Items())
        if (item.mimeType == type) return item.data;
    return "<none>";
}

class CodeViewCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(
            Analysis1::StartAnalysis(
                FromUtf8(CODROVAN_SOURCE_ROOT "/testsupport/fixtures/Inventory/Inventory.vbg"), false, host),
            AnalysisStartResult::Completed);
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, u"modData.bas")) modData = f;
        ASSERT_GT(modData, 0);
        view.resize(800, 500);
        view.show();
        view.SetEvents(&events);
        view.SetCurrentView(modData, 1, u"");
    }
    // The widget point of the middle of the first link with that text.
    QPoint LinkPoint(std::u16string_view text) {
        const HypertextFX& links = view.Model().Links();
        for (int32_t k = 0; k < links.Hyperlinks; ++k)
            if (links.LinkText(k) == text) {
                double a = 0, b = 0;
                links.GetLinkXRange(k, a, b);
                const double h = std::nearbyint(const_cast<PictureBox&>(view.CodePicture()).TextHeight(u"W"));
                return view.CodePointAt(
                    (a + b) / 2, h * (links.HyperlinkRow(k) - 1 - view.Model().VScrollValue()) + h / 2);
            }
        return {};
    }

    bool app = (testing_qt::App(), true);
    FreshAnalysis analysis;
    ScriptedPrompts prompts;
    ScopedUserPrompts installPrompts{prompts};
    MemoryClipboard clipboard;
    ScopedClipboard installClipboard{clipboard};
    Recorder events;
    CodeViewWidget view;
    int32_t modData = 0;
};

TEST_F(CodeViewCommandsTest, AClickOnACallLinkShowsTheProcedureAndTheRightButtonTheMenu) {
    const QPoint at = LinkPoint(u"LoadOrders");
    ASSERT_FALSE(at.isNull());
    QTest::mouseMove(&view, at);
    ASSERT_FALSE(events.status.empty());
    EXPECT_EQ(events.status.back(), u"Function LoadOrders");
    // The right button opens the link popup with its items.
    QTest::mousePress(&view, Qt::RightButton, {}, at);
    ASSERT_NE(view.LinkMenu(), nullptr);
    QStringList captions;
    for (QAction* a : view.LinkMenu()->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions.first(), QStringLiteral("Function LoadOrders\t[Stock.modData]"));
    EXPECT_TRUE(captions.contains(QStringLiteral("&Highlight LoadOrders")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Line &numbering in copy")));
    view.LinkMenu()->hide();
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    ASSERT_EQ(events.procs.size(), 1u);
    EXPECT_EQ(Procs()[events.procs[0]].Name, u"LoadOrders");
    EXPECT_EQ(view.Model().ViewProcNr(), events.procs[0]);
}

TEST_F(CodeViewCommandsTest, CopiesPutTextRTFAndHTML) {
    OptionsModule::Options().Hypertext.CopyLineNums = true;
    view.CopyToClipboard();
    const CodeCopySource source = view.CopySource();
    EXPECT_EQ(Item(clipboard, "text/plain;charset=utf-8"), ToUtf8(CodeCopy::GetViewText(source, true)));
    EXPECT_EQ(Item(clipboard, "text/rtf").rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_EQ(Item(clipboard, "application/rtf"), Item(clipboard, "text/rtf"));
    view.CopyHTMLToClipboard();
    const std::string html = Item(clipboard, "text/plain;charset=utf-8");
    EXPECT_EQ(html, ToUtf8(CodeCopy::BuildHTML(source, false, true, 1)));
    EXPECT_NE(html.find("<A HREF=\"http://www.example.org\""), std::string::npos);
    // A clipboard that fails a step: the warning with the description; the RTF step lost.
    FailingClipboard failing;
    ScopedClipboard install(failing);
    prompts.Answer(MsgBoxResult::vbOK);
    view.CopyToClipboard();
    prompts.ExpectPrompts({Prompt::Message(u"Error copying to Clipboard", u"Can't open Clipboard",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(Item(failing, "text/rtf"), "<none>");
    EXPECT_NE(Item(failing, "text/plain;charset=utf-8"), "<none>");
}

TEST_F(CodeViewCommandsTest, ExportsWriteTheirFormsAndOpenTheirViewers) {
    const std::string dir = testing::TestTempPath("exports");
    std::filesystem::create_directories(dir);
    const std::string data = testing::TestTempPath("data");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    RecordingLauncher launcher;
    for (const int32_t kind : {0, 2, 4}) {
        Viewer::Config(kind).UseDefault = false;
        Viewer::Config(kind).Program = u"viewer" + FromUtf8(std::to_string(kind));
    }
    OptionsModule::Options().Hypertext.LineNums = true;
    const std::string path = dir + "/code.txt";
    std::ofstream(path) << "old";
    struct Case {
        int index;
        const char* start;
        const char* viewer;
    };
    for (const Case& c : {Case{1, "\xEF\xBB\xBF<HTML><BODY><!-- Code formatted", "viewer4"},
                          Case{2, "{\\rtf1\\ansi", "viewer2"},
                          Case{3,
                               "\xEF\xBB\xBF"
                               "1\tOption Explicit",
                               "viewer0"},
                          Case{4, "1\tOption Explicit", "viewer0"}}) {
        SCOPED_TRACE(c.index);
        prompts.AnswerFile(FromUtf8(path), c.index);
        view.ExportCode();
        EXPECT_EQ(view.ExportFilterIndex(), c.index);
        EXPECT_EQ(ReadFile(path).rfind(c.start, 0), 0u) << ReadFile(path).substr(0, 40);
        ASSERT_FALSE(launcher.Calls().empty());
        EXPECT_EQ(launcher.Calls().back().argv, (std::vector<std::string>{c.viewer, path}));
    }
    // Every older file went to the Trash.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data + "/Trash/files"),
                            std::filesystem::directory_iterator{}),
              4);
    // A cancelled dialog writes nothing.
    const size_t calls = launcher.Calls().size();
    std::filesystem::remove(path);
    prompts.AnswerFile(u"");
    view.ExportCode();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(launcher.Calls().size(), calls);
    for (const int32_t kind : {0, 2, 4}) Viewer::Config(kind) = Viewer::ViewerConfig{};
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace codrovan

// The code view's commands through the widget, offscreen over the analysed Inventory group: a
// real click on a call link, the link popup as a menu, copies to the clipboard and the exports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "devices/formats/Viewer.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/Tables.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/CodeViewEvents.h"
#include "windows/codeview/ui/CodeViewWidget.h"
#include "windows/codeview/ui/PrintCodeDlg.h"

namespace codrovan {
namespace {

// Keeps what the view reports so that a test can check it after the event. The status text is
// copied into a string because the view passed in need not outlive the call.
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
        // The throw comes before the items are stored, so the content of the first put stays
        // readable after the failed second one.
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
    // The application and the services must be in place before the analysis runs. The recorder is
    // attached before the first file is shown. A failed ASSERT in here keeps the test body from
    // running, so tests may rely on modData being a valid file number.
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
                // The point is computed from the link's horizontal range and the rounded row
                // height. With a height of 16, a link in row 5 and a view scrolled by 2 rows, y is
                // 16 * (5 - 1 - 2) + 8 = 40, the middle of the third visible row.
                double a = 0, b = 0;
                links.GetLinkXRange(k, a, b);
                const double h = std::nearbyint(const_cast<PictureBox&>(view.CodePicture()).TextHeight(u"W"));
                return view.CodePointAt(
                    (a + b) / 2, h * (links.HyperlinkRow(k) - 1 - view.Model().VScrollValue()) + h / 2);
            }
        // Without a match the point is null, which the caller checks before sending mouse events.
        return {};
    }

    // This member exists for its side effect. Members are built in declaration order, and a widget
    // cannot be constructed before the application object, so it has to stay ahead of view.
    bool app = (testing_qt::App(), true);
    FreshAnalysis analysis;
    ScriptedPrompts prompts;
    // Each scoped installer follows the object it installs, so it is destroyed first and never
    // leaves a destroyed object installed. The same holds for the clipboard below, and events is
    // declared ahead of view for a similar reason.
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
    // The move comes first because hovering alone must already report the link in the status line,
    // before a button is pressed.
    QTest::mouseMove(&view, at);
    ASSERT_FALSE(events.status.empty());
    EXPECT_EQ(events.status.back(), u"Function LoadOrders");
    // The right button opens the link popup with its items.
    QTest::mousePress(&view, Qt::RightButton, {}, at);
    // The press returns with the menu open, so its entries can be read here without a nested event
    // loop.
    ASSERT_NE(view.LinkMenu(), nullptr);
    QStringList captions;
    for (QAction* a : view.LinkMenu()->actions())
        if (!a->isSeparator()) captions << a->text();
    // The part behind the tab is shown by Qt in the shortcut column of the menu. An & in the
    // captions below marks the access key and is part of the compared text.
    EXPECT_EQ(captions.first(), QStringLiteral("Function LoadOrders\t[Stock.modData]"));
    EXPECT_TRUE(captions.contains(QStringLiteral("&Highlight LoadOrders")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Line &numbering in copy")));
    // The popup is closed before the left click, so the click is tested with no menu open.
    view.LinkMenu()->hide();
    QTest::mouseClick(&view, Qt::LeftButton, {}, at);
    // One click must report the procedure exactly once, and the view must then stand on the
    // procedure it reported.
    ASSERT_EQ(events.procs.size(), 1u);
    EXPECT_EQ(Procs()[events.procs[0]].Name, u"LoadOrders");
    EXPECT_EQ(view.Model().ViewProcNr(), events.procs[0]);
}

TEST_F(CodeViewCommandsTest, CopiesPutTextRTFAndHTML) {
    OptionsModule::Options().Hypertext.CopyLineNums = true;
    view.CopyToClipboard();
    // The expected values are built from the view's own copy source. The test therefore checks
    // which form is offered under which type, while the content of the forms is checked in the
    // tests of the builders.
    const CodeCopySource source = view.CopySource();
    EXPECT_EQ(Item(clipboard, "text/plain;charset=utf-8"), ToUtf8(CodeCopy::GetViewText(source, true)));
    EXPECT_EQ(Item(clipboard, "text/rtf").rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // The same RTF is offered under two type names, since programs differ in the one they ask for.
    EXPECT_EQ(Item(clipboard, "application/rtf"), Item(clipboard, "text/rtf"));
    view.CopyHTMLToClipboard();
    // As plain text the clipboard holds the markup itself, in mode 1, so pasting into an editor
    // gives the HTML source.
    const std::string html = Item(clipboard, "text/plain;charset=utf-8");
    EXPECT_EQ(html, ToUtf8(CodeCopy::BuildHTML(source, false, true, 1)));
    EXPECT_NE(html.find("<A HREF=\"http://www.example.org\""), std::string::npos);
    // Offered as HTML too, the same markup in a page a word processor pastes formatted.
    const std::string page = Item(clipboard, "text/html");
    EXPECT_EQ(page.rfind("<html><head><meta charset=\"utf-8\"></head><body>", 0), 0u);
    EXPECT_NE(page.find(html), std::string::npos);
    // A clipboard that fails a step: the warning with the description; the RTF step lost.
    FailingClipboard failing;
    // This second installer takes the place of the fixture's clipboard until the end of the test.
    // It is declared after failing and so is removed before it.
    ScopedClipboard install(failing);
    // The answer has to be queued before the copy, because the message box is answered while
    // CopyToClipboard is still running.
    prompts.Answer(MsgBoxResult::vbOK);
    view.CopyToClipboard();
    prompts.ExpectPrompts({Prompt::Message(u"Error copying to Clipboard", u"Can't open Clipboard",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The first put carried only the text and the second, which threw, would have added the RTF.
    // So the text is still there and the RTF is not.
    EXPECT_EQ(Item(failing, "text/rtf"), "<none>");
    EXPECT_NE(Item(failing, "text/plain;charset=utf-8"), "<none>");
}

TEST_F(CodeViewCommandsTest, ExportsWriteTheirFormsAndOpenTheirViewers) {
    const std::string dir = testing::TestTempPath("exports");
    std::filesystem::create_directories(dir);
    const std::string data = testing::TestTempPath("data");
    // The Trash folder lies under this directory, so the replaced files land in the test's own
    // folder, where they can be counted, and not in the user's Trash.
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    RecordingLauncher launcher;
    // Each viewer kind gets its own program name, so the recorded call shows which kind an export
    // opened: 0 for text, 2 for RTF and 4 for HTML.
    for (const int32_t kind : {0, 2, 4}) {
        Viewer::Config(kind).UseDefault = false;
        Viewer::Config(kind).Program = u"viewer" + FromUtf8(std::to_string(kind));
    }
    OptionsModule::Options().Hypertext.LineNums = true;
    const std::string path = dir + "/code.txt";
    // An older file has to exist before the first export too. With it, the four exports replace
    // four files, which is the count expected in the Trash.
    std::ofstream(path) << "old";
    struct Case {
        int index;
        const char* start;
        const char* viewer;
    };
    // The filter index picks the form: 1 is HTML and 3 is text, both with a byte order mark, 2 is
    // RTF and 4 is text without the mark. In case 3 the mark is a separate literal because a hex
    // escape takes every hex digit after it, and the 1 would be read as part of it.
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
        // The viewer must be started with exactly the program and the path; an extra argument
        // fails the comparison.
        EXPECT_EQ(launcher.Calls().back().argv, (std::vector<std::string>{c.viewer, path}));
    }
    // Every older file went to the Trash.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data + "/Trash/files"),
                            std::filesystem::directory_iterator{}),
              4);
    // A cancelled dialog writes nothing.
    const size_t calls = launcher.Calls().size();
    // The file from the last export is removed, so if it exists afterwards the cancelled dialog
    // must have written it.
    std::filesystem::remove(path);
    // An empty file name stands for a cancelled dialog.
    prompts.AnswerFile(u"");
    view.ExportCode();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(launcher.Calls().size(), calls);
    // Viewer settings and the environment belong to the whole process, so they are put back for
    // the tests that follow.
    for (const int32_t kind : {0, 2, 4}) Viewer::Config(kind) = Viewer::ViewerConfig{};
    unsetenv("XDG_DATA_HOME");
}

// The "-" sends the extracted text to standard output, where RunProgram collects it.
std::string PdfText(const std::string& path) {
    return testing::RunProgram({"/usr/bin/pdftotext", path, "-"},
                               {.errors = testing::RunOptions::Errors::Discard})
        .output;
}

TEST_F(CodeViewCommandsTest, PrintingSeveralFilesToPDF) {
    FakePrinterSystem printers;
    RecordingLauncher launcher;
    const std::string pdf = testing::TestTempPath("code.pdf");
    // Two files ticked; the second made empty of code: it is skipped with the message.
    int32_t order = 0, stock = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        if (TextView::EndsWithNoCase(Files()[f].Path, u"clsOrder.cls")) order = f;
        if (TextView::EndsWithNoCase(Files()[f].Path, u"modStock.bas")) stock = f;
    }
    ASSERT_GT(order, 0);
    ASSERT_GT(stock, 0);
    PrintCodeDlgLogic::Services services;
    // Stands in for the file selection dialog. It ticks modData, clsOrder and modStock, so the
    // file without code is met between two that do print.
    services.ChooseFilesDialog = [&](ChooseFiles& files, const std::u16string&) {
        files.Selected(modData, true);
        files.Selected(order, true);
        files.Selected(stock, true);
        return 1;
    };
    services.AskPdfFilename = [&] { return FromUtf8(pdf); };
    view.SetPrintServices(services);
    // The runner replaces showing the dialog: it prepares it, picks an option and presses Print in
    // code. Finish is reached only when ClickPrint succeeds, and the combined result goes back to
    // the view.
    view.SetPrintDialogRunner(
        [](PrintCodeDlg& dialog, int32_t device, bool file, bool selected, bool v, bool brackets) {
            dialog.Prepare(device, file, selected, v, brackets, true);
            dialog.Logic().ClickOption(PrintCodeDlgLogic::Files);
            return dialog.Logic().ClickPrint() && dialog.Finish();
        });
    const int32_t savedStart = Files()[order].CodeStartPos;
    // A start position of 1 << 30, about a thousand million, lies far behind the end of the file,
    // so no code is left to print. The old value is put back right after printing because the file
    // table is shared with the view.
    Files()[order].CodeStartPos = 1 << 30;
    prompts.Answer(MsgBoxResult::vbOK);
    view.PrintCode(1);
    Files()[order].CodeStartPos = savedStart;
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Error, nothing to print.", MsgBoxIcon::vbCritical,
                                           MsgBoxButtons::vbOKOnly)});
    // The last file printed stays shown; the PDF holds the others' titles and opens in its viewer.
    EXPECT_EQ(view.Model().ViewFileNr(), stock);
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("modData.bas"), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("modStock.bas"), std::string::npos);
    // The skipped file must leave no title in the PDF, while the file after it is still printed.
    EXPECT_EQ(text.find("clsOrder.cls"), std::string::npos);
    EXPECT_NE(text.find("Public Function LoadOrders"), std::string::npos);
    ASSERT_FALSE(launcher.Calls().empty());
    EXPECT_EQ(launcher.Calls().back().argv.back(), pdf);

    // A job that cannot start prints nothing: a PDF file in a folder that does not exist.
    const size_t calls = launcher.Calls().size();
    // The path now points into a missing folder. Services and runner are both set again before the
    // next job.
    services.AskPdfFilename = [] { return std::u16string(u"/nonexistent-folder/x/code.pdf"); };
    view.SetPrintServices(services);
    view.SetPrintDialogRunner(
        [](PrintCodeDlg& dialog, int32_t device, bool file, bool selected, bool v, bool b) {
            dialog.Prepare(device, file, selected, v, b, true);
            // This job prints the whole file shown in the view, so the file selection is not
            // needed.
            dialog.Logic().ClickOption(PrintCodeDlgLogic::FullFile);
            return dialog.Logic().ClickPrint() && dialog.Finish();
        });
    prompts.Answer(MsgBoxResult::vbOK);
    view.PrintCode(1);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text.rfind(u"Error #53 creating file /nonexistent-folder/x/code.pdf", 0),
              0u);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-folder/x/code.pdf"));
    // No viewer may be started for a job that failed; the number of calls must be the same as
    // before.
    EXPECT_EQ(launcher.Calls().size(), calls);
}

TEST_F(CodeViewCommandsTest, TheHelpPageLinks) {
    EXPECT_FALSE(view.HelpLinks()[0]->isVisible());  // a code view shows none
    // Leaves the code view for the start page, where the help links are visible.
    view.ClearToInitState();
    ASSERT_EQ(view.HelpLinks().size(), 5u);
    EXPECT_TRUE(view.HelpLinks()[4]->isVisible());
    EXPECT_EQ(view.HelpLinks()[4]->text(), QStringLiteral("<a href=\"#\">Can't view help?</a>"));
    // No help file: a topic goes to its web page and "Can't view help?" names the expected path.
    htmlhelp::SetHelpFile(u"/nonexistent/codrovan.chm");
    RecordingLauncher launcher;
    // Exactly one program is started for the topic, and the system's opener is the first argument.
    view.ClickHelpLink(0);
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv.front(), "xdg-open");
    prompts.Answer(MsgBoxResult::vbOK);
    view.ClickHelpLink(4);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Help file is missing:\r\n/nonexistent/codrovan.chm",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    htmlhelp::SetHelpFile(u"");
}

}  // namespace
}  // namespace codrovan

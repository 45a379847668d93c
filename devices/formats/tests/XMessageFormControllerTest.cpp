// The report window's logic without a window: scroll ranges, layout, keys, the wheel and the
// save, print and copy commands with scripted prompts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/formats/ReportPrinting.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/XMessageFormController.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/Clipboard.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"

namespace codrovan {
namespace {

// Calls are kept as text in the order they arrive, so a test can compare the whole sequence at
// once. Repaints have a counter of their own and do not show up in that sequence.
struct RecordingHost final : XMessageFormHost {
    void CloseWindow() override { calls.push_back("close"); }
    void ShowPopupMenu() override { calls.push_back("popup"); }
    void SetWindowState(int state) override { calls.push_back("state " + std::to_string(state)); }
    void Repaint() override { ++repaints; }
    void SetBusy(bool busy) override { calls.push_back(busy ? "busy" : "idle"); }
    std::vector<std::string> calls;
    int repaints = 0;
};

struct FakePrinting final : ReportPrinting {
    bool SavePDF(XDisplay&, std::u16string_view file, bool showSuccess) override {
        pdfs.push_back(std::u16string(file));
        // Hands the flag straight back as the result and writes no file, so a test sees only which
        // name was asked for.
        return showSuccess;
    }
    void PrintReport(XDisplay&, bool showDialog) override { prints.push_back(showDialog); }
    // Creating the fake is enough to install it: this member puts the object into the host's
    // reportPrinter_. Tests that need the service simply declare a FakePrinting.
    TestHost::Use<ReportPrinting> installed{TestHost::Instance().reportPrinter_, *this};
    std::vector<std::u16string> pdfs;
    std::vector<bool> prints;
};

std::shared_ptr<XDisplay> Document(int lines) {
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    doc->Title(u"Stock", u"");
    // The title already takes two lines, heading and rule, so the count goes on from there.
    // Document(4) holds the title, its rule, "Café 2" and "Café 3".
    for (int i = doc->LineCount(); i < lines; ++i) doc->PrintLine(u"Caf\u00e9 " + U16(std::to_string(i)));
    return doc;
}

std::string ReadFile(const std::string& path) {
    // Opened in binary mode so that carriage returns and the byte order mark reach the checks
    // unchanged.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(XMessageFormControllerTest, TheVerticalRangeAndLinesPerUnitFollowTheDocumentLength) {
    struct Case {
        int32_t lines, max, yStep;
    };
    // Up to 10 lines the maximum stays 10; beyond that it is the line count less 10, so 500 gives
    // 490. 32777 lines reach 32767, the largest signed 16-bit number. One line more needs 2 lines
    // per unit, and the maximum becomes 32778 / 2 = 16389. For 100000 lines, 3 per unit would
    // still give 33333, so it takes 4 and the maximum is 25000.
    for (const Case c : {Case{5, 10, 1}, Case{10, 10, 1}, Case{11, 1, 1}, Case{500, 490, 1},
                         Case{32777, 32767, 1}, Case{32778, 16389, 2}, Case{100000, 25000, 4}}) {
        int32_t max = 0;
        int16_t step = 0;
        XMessageFormController::ScrollRange(c.lines, max, step);
        EXPECT_EQ(max, c.max) << c.lines;
        EXPECT_EQ(step, c.yStep) << c.lines;
    }
    RecordingHost host;
    XMessageFormController form(host);
    // Before SetUp the window has a general caption and a default range; both are replaced once a
    // document is given.
    EXPECT_EQ(form.Caption(), u"Report");
    EXPECT_EQ(form.VScroll().Max, 200);
    form.SetUp(Document(100000));
    EXPECT_EQ(form.Caption(), u"Stock");
    EXPECT_EQ(form.YStep(), 4);
    EXPECT_EQ(form.VScroll().Min, 1);
    EXPECT_EQ(form.VScroll().Max, 25000);
    for (int32_t v : {1, 2, 25000}) {
        form.VScroll().Value = v;
        EXPECT_EQ(form.FirstLine(), 4 * (v - 1) + 1);
    }
    // Shown again for a short document, the window is set up like a new one.
    form.SetUp(Document(5));
    EXPECT_EQ(form.YStep(), 1);
    EXPECT_EQ(form.VScroll().Max, 10);
    // The value was left at 25000 by the loop above; it must return to the start, as the new range
    // ends at 10.
    EXPECT_EQ(form.VScroll().Value, 1);
}

TEST(XMessageFormControllerTest, ALowWindowHidesTheBars) {
    // 480 x 300 pixels, buttons 22 high at 2, bars 17 pixels: twips throughout.
    const XMessageFormLayout tall =
        XMessageFormController::Layout(480 * 15, 300 * 15, 22 * 15, 2 * 15, 255, 255);
    EXPECT_TRUE(tall.BarsVisible);
    // The canvas begins below the buttons: 2 + 22 + 2 = 26 pixels or 390 twips, which leaves 4500
    // - 390 = 4110 for its height.
    EXPECT_EQ(tall.Canvas, (XMessageFormLayout::Box{15, 26 * 15, 480 * 15 - 15, 300 * 15 - 26 * 15}));
    // In numbers, 7185 + 15 - 255 - 30 = 6915: the bar lies inside the canvas, 30 twips from its
    // right edge.
    EXPECT_EQ(tall.VScroll.Left, tall.Canvas.Width + 15 - 255 - 30);
    EXPECT_EQ(tall.VScroll.Top, tall.Canvas.Top + 30);
    // The vertical bar runs from 420 for 3795 twips and so ends at 4215, just where the horizontal
    // bar begins.
    EXPECT_EQ(tall.VScroll.Height, tall.Canvas.Height - 60 - 255);
    EXPECT_EQ(tall.HScroll, (XMessageFormLayout::Box{45, tall.Canvas.Top + tall.Canvas.Height - 255 - 30,
                                                     tall.VScroll.Left - 45, 255}));
    // The corner fills the square that both bars leave free at the lower right, at 6915 and 4215.
    EXPECT_EQ(tall.Corner, (XMessageFormLayout::Box{tall.VScroll.Left, tall.HScroll.Top, 255, 255}));
    // The document is drawn down to the horizontal bar: nothing of the next line under it.
    EXPECT_EQ(tall.PaintHeight, tall.HScroll.Top - tall.Canvas.Top);
    const XMessageFormLayout low =
        XMessageFormController::Layout(480 * 15, 60 * 15, 22 * 15, 2 * 15, 255, 255);
    EXPECT_FALSE(low.BarsVisible);
    // The hidden bars are also moved to the right and lower edge of the window, at 7200 and 900,
    // where they cover nothing of the canvas.
    EXPECT_EQ(low.VScroll.Left, 480 * 15);
    EXPECT_EQ(low.HScroll.Top, 60 * 15);
    // With no horizontal bar to stop at, the text may use the whole canvas.
    EXPECT_EQ(low.PaintHeight, low.Canvas.Height);
    // Keys and the wheel still scroll a window without bars.
    RecordingHost host;
    XMessageFormController form(host);
    form.SetUp(Document(100));
    form.Wheel(3, false);
    EXPECT_EQ(form.VScroll().Value, 4);
}

TEST(XMessageFormControllerTest, TheKeyTable) {
    RecordingHost host;
    XMessageFormController form(host);
    form.SetUp(Document(100));  // range 1 to 90
    // Set by hand because no canvas is measured here; a page is 27 units in the steps below.
    form.VScroll().LargeChange = 27;
    const KeyModifiers none, shift{true, false, false}, ctrl{false, true, false}, alt{false, false, true};
    struct Case {
        ReportKey key;
        KeyModifiers mods;
        int32_t v, h;
    };
    // The steps build on each other: each row starts where the one before it ended, so their order
    // matters. Page Down from 82 would reach 109 and stops at 90. Ctrl turns the page keys
    // sideways by 8 units, not below 0. Home also takes the horizontal bar back to 0, which is why
    // Right comes just before it.
    const std::vector<Case> steps = {
        {ReportKey::Space, none, 28, 0},    {ReportKey::Space, none, 55, 0},
        {ReportKey::Space, shift, 28, 0},   {ReportKey::PageDown, none, 55, 0},
        {ReportKey::PageDown, none, 82, 0}, {ReportKey::PageDown, none, 90, 0},
        {ReportKey::PageUp, none, 63, 0},   {ReportKey::PageDown, ctrl, 63, 8},
        {ReportKey::PageUp, ctrl, 63, 0},   {ReportKey::PageUp, ctrl, 63, 0},
        {ReportKey::Right, none, 63, 1},    {ReportKey::Left, none, 63, 0},
        {ReportKey::Up, none, 62, 0},       {ReportKey::Down, none, 63, 0},
        {ReportKey::End, none, 90, 0},      {ReportKey::Down, none, 90, 0},
        {ReportKey::Right, none, 90, 1},    {ReportKey::Home, none, 1, 0},
        {ReportKey::Up, none, 1, 0},        {ReportKey::Space, shift, 1, 0},
    };
    for (const Case& c : steps) {
        // A key of the table counts as handled even when the bar is already at its end and nothing
        // moves.
        EXPECT_TRUE(form.KeyDown(c.key, c.mods));
        EXPECT_EQ(form.VScroll().Value, c.v) << static_cast<int>(c.key);
        EXPECT_EQ(form.HScroll().Value, c.h) << static_cast<int>(c.key);
    }
    EXPECT_TRUE(form.KeyDown(ReportKey::F5, alt));
    EXPECT_TRUE(form.KeyDown(ReportKey::F10, alt));
    EXPECT_TRUE(form.KeyDown(ReportKey::F10, shift));
    EXPECT_TRUE(form.KeyDown(ReportKey::ContextMenu, none));
    EXPECT_FALSE(form.KeyDown(ReportKey::F5, none));
    EXPECT_FALSE(form.KeyDown(ReportKey::Insert, none));
    EXPECT_FALSE(form.KeyDown(ReportKey::Other, ctrl));
    EXPECT_TRUE(form.KeyDown(ReportKey::Escape, none));
    // The three keys that were not handled must leave no trace in this list.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"state 0", "state 2", "popup", "popup", "close"}));
    // Ctrl+Insert and Ctrl+C copy; Ctrl+P prints; other characters pass.
    FakePrinting printing;
    // Emptied so that the next comparison sees only the copy and print commands.
    host.calls.clear();
    EXPECT_TRUE(form.KeyDown(ReportKey::Insert, ctrl));
    // KeyPress receives control codes, the position of the letter in the alphabet: 3 for Ctrl+C,
    // 16 for Ctrl+P.
    EXPECT_TRUE(form.KeyPress(3));
    EXPECT_TRUE(form.KeyPress(16));
    EXPECT_FALSE(form.KeyPress(u'a'));
    // Each of the three commands sets the window busy and then idle again, so three pairs are
    // expected.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "idle", "busy", "idle", "busy", "idle"}));
    // Printing from the keyboard asks for the print dialog.
    EXPECT_EQ(printing.prints, std::vector<bool>{true});
    // Wheel: nothing for 0 steps, lines or pages otherwise.
    form.Wheel(0, true);
    EXPECT_EQ(form.VScroll().Value, 1);
    form.Wheel(2, true);
    EXPECT_EQ(form.VScroll().Value, 55);
    form.Wheel(-1, false);
    EXPECT_EQ(form.VScroll().Value, 54);
}

TEST(XMessageFormControllerTest, SavingByFilterAndCancelling) {
    StdOutModule::InitTexts();
    TempFolder folder;
    RecordingHost host;
    FakePrinting printing;
    XMessageFormController form(host);
    form.SetUp(Document(4));
    const std::u16string filter = StdOutModule::ReportTexts().SaveFilter;
    const std::u16string caption = StdOutModule::ReportTexts().SaveCaption;
    struct Case {
        int filter;
        const char* name;
    };
    // Filter 1 writes RTF, 3 UTF-8 text and 4 text in the locale's encoding. Filter 2, PDF, takes
    // another path and is tested at the end.
    for (const Case c : {Case{1, "r.rtf"}, Case{3, "u.txt"}, Case{4, "a.txt"}}) {
        // New prompts for each pass, so that each comparison covers just one save dialog and its
        // message.
        ScriptedPrompts prompts;
        const std::string path = folder.Path() + "/" + c.name;
        prompts.AnswerFile(FromUtf8(path), c.filter).Answer(MsgBoxResult::vbOK);
        // 19 is Ctrl+S, so the key is tested along with the saving itself.
        form.KeyPress(19);
        prompts.ExpectPrompts({Prompt::Save(caption, filter),
                               Prompt::Message(u"Codrovan", u"Report saved as " + FromUtf8(path),
                                               MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    }
    const std::string utf8 = ReadFile(folder.Path() + "/u.txt");
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    // "Café 2" is the third line of the four-line document, with its accented letter as two UTF-8
    // bytes.
    EXPECT_NE(utf8.find("Caf\xC3\xA9 2"), std::string::npos);
    EXPECT_EQ(utf8.find('\r'), std::string::npos);
    // Plain text in the locale's encoding: UTF-8 here, without a mark; LF line ends both.
    const std::string plain = ReadFile(folder.Path() + "/a.txt");
    EXPECT_NE(plain.find("Caf\xC3\xA9 2\n"), std::string::npos);
    EXPECT_NE(plain.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(plain.find('\r'), std::string::npos);
    // An independent reader takes the RTF file.
    const std::string out = folder.Path() + "/unrtf.txt";
    // Runs the unrtf program, which must be installed on the machine. Its messages are thrown
    // away; the exit status and the text it extracts are what counts.
    ASSERT_EQ(testing::RunStatus({"unrtf", "--text", folder.Path() + "/r.rtf"},
                                 {.errors = testing::RunOptions::Errors::Discard, .outputFile = out}),
              0);
    EXPECT_NE(ReadFile(out).find("Stock"), std::string::npos);
    // The PDF filter reports by itself; a cancelled dialog writes nothing.
    {
        ScriptedPrompts prompts;
        // The empty file name stands for a cancelled dialog.
        prompts.AnswerFile(FromUtf8(folder.Path() + "/p.pdf"), 2).AnswerFile(u"");
        form.Save();
        form.Save();
        // Only the two file dialogs appeared: neither the PDF nor the cancelled save brought up a
        // message box.
        EXPECT_EQ(prompts.Prompts().size(), 2u);
    }
    EXPECT_EQ(printing.pdfs, std::vector<std::u16string>{FromUtf8(folder.Path() + "/p.pdf")});
}

// The extension typed chooses the format when it names one the window writes.
TEST(XMessageFormControllerTest, TypedExtensionChoosesTheFormat) {
    // The number in written is the format that results, with the same meaning as the filter
    // numbers; 0 means the name is refused.
    struct Case {
        const char16_t* file;
        int filter, written;
    };
    // The extension wins over the filter and its case does not matter. ".txt" fits two formats, so
    // filter 4 stays 4 and the others give 3. Without an extension the filter decides. A dot in a
    // folder name does not count, nor does the dot that begins the name ".pdf".
    const Case cases[] = {
        {u"/r/problems.pdf", 1, 2}, {u"/r/problems.PDF", 3, 2},  {u"/r/problems.rtf", 2, 1},
        {u"/r/problems.txt", 1, 3}, {u"/r/problems.txt", 2, 3},  {u"/r/problems.txt", 4, 4},
        {u"/r/problems.txt", 3, 3}, {u"/r/problems.html", 2, 0}, {u"/r/problems", 1, 1},
        {u"/r.pdf/problems", 4, 4}, {u"/r/.pdf", 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMessageFormController::SaveFormat(c.file, c.filter), c.written)
            << ToUtf8(c.file) << " " << c.filter;
}

// "problems.pdf" under the first (RTF) filter goes to the PDF writer and is not announced as an
// RTF file saved.
TEST(XMessageFormControllerTest, PdfNameUnderTheRtfFilterWritesPdf) {
    StdOutModule::InitTexts();
    TempFolder folder;
    RecordingHost host;
    FakePrinting printing;
    XMessageFormController form(host);
    form.SetUp(Document(4));
    ScriptedPrompts prompts;
    const std::u16string pdf = FromUtf8(folder.Path() + "/problems.pdf");
    // Only the file dialog gets an answer, as no message box is expected after it.
    prompts.AnswerFile(pdf, 1);
    form.Save();
    EXPECT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(printing.pdfs, std::vector<std::u16string>{pdf});
    // The fake printing service writes nothing, so a file under this name could only come from
    // another writer.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/problems.pdf"));
}

// A bare name gets the extension of what is written; a name the window cannot write is refused
// with the reason, and nothing is saved.
TEST(XMessageFormControllerTest, BareNameGetsItsExtensionAndHtmlIsRefused) {
    EXPECT_EQ(XMessageFormController::SaveName(u"/r/x", 1), u"/r/x.rtf");
    EXPECT_EQ(XMessageFormController::SaveName(u"/r/x", 2), u"/r/x.pdf");
    // The dot in the folder name is not taken for an extension, so ".txt" is still added.
    EXPECT_EQ(XMessageFormController::SaveName(u"/r.d/x", 4), u"/r.d/x.txt");
    EXPECT_EQ(XMessageFormController::SaveName(u"/r/x.rtf", 1), u"/r/x.rtf");
    StdOutModule::InitTexts();
    TempFolder folder;
    RecordingHost host;
    XMessageFormController form(host);
    form.SetUp(Document(4));
    ScriptedPrompts prompts;
    // Answers are used up in order, two for each Save: the dialog and then the message box.
    prompts.AnswerFile(FromUtf8(folder.Path() + "/problems"), 1)
        .Answer(MsgBoxResult::vbOK)
        .AnswerFile(FromUtf8(folder.Path() + "/problems.html"), 1)
        .Answer(MsgBoxResult::vbOK);
    form.Save();
    form.Save();
    ASSERT_EQ(prompts.Prompts().size(), 4u);
    EXPECT_EQ(prompts.Prompts()[1].text, u"Report saved as " + FromUtf8(folder.Path() + "/problems.rtf"));
    // The refusal names the file without its folder.
    EXPECT_NE(prompts.Prompts()[3].text.find(u"not problems.html"), std::u16string::npos);
    std::ifstream rtf(folder.Path() + "/problems.rtf", std::ios::binary);
    std::string head(5, '\0');
    rtf.read(head.data(), 5);
    // Five characters are enough to tell that RTF was really written under the completed name.
    EXPECT_EQ(head, "{\\rtf");
    // Nothing may be left under the bare name that was typed; the report exists only with its
    // extension.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/problems"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/problems.html"));
}

// No FakePrinting is declared here, so the window finds no printing service.
TEST(XMessageFormControllerTest, PrintingWithoutTheServiceIsAnInternalError) {
    RecordingHost host;
    XMessageFormController form(host);
    form.SetUp(Document(3));
    try {
        form.Print();
        // Reached only if Print returns normally, which would otherwise let the test pass without
        // checking anything.
        FAIL() << "no error";
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
    }
}

// A clipboard that refuses the report: with a VB error of its own, with a fault of the program.
class FailingClipboard final : public Clipboard {
  public:
    explicit FailingClipboard(bool fault) : fault_(fault) {}
    // The flag picks one of two kinds of exception, as the copy command treats a VB error and a
    // C++ exception differently.
    void SetItems(const std::vector<ClipboardItem>&) override {
        if (fault_) throw std::out_of_range("basic_string::substr");
        throw VBError(521, "Clipboard.SetItems", "Can't open Clipboard");
    }
    std::vector<ClipboardItem> Items() const override { return {}; }

  private:
    bool fault_;
};

// The copy goes on past its errors and the error left pending shows afterwards in a warning box
// titled as the copy button: the VB error's description, or "Internal error" for a fault of the
// program, which is recorded with its place and its own text (never shown to the user).
TEST(XMessageFormControllerTest, CopyShowsTheErrorLeftPending) {
    StdOutModule::InitTexts();
    struct Case {
        bool fault;
        std::u16string shown;
        int recorded;
    };
    for (const Case& c : {Case{false, u"Can't open Clipboard", 0}, Case{true, u"Internal error", 1}}) {
        RecordingHost host;
        XMessageFormController form(host);
        form.SetUp(Document(3));
        FailingClipboard clipboard(c.fault);
        ScopedClipboard useClipboard(clipboard);
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        // The record of internal errors outlives a single pass. Taking the count first lets
        // Recorded return only what this copy adds.
        const int before = InternalError::Count();
        form.Copy();
        prompts.ExpectPrompts(
            {Prompt::Message(u"Copy (Ctrl+C)", c.shown, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        const std::vector<InternalError::Entry> recorded = InternalError::Recorded(before);
        ASSERT_EQ(static_cast<int>(recorded.size()), c.recorded);
        if (c.fault) {
            // The place recorded is the method in which the exception was caught, not the
            // clipboard that threw it.
            EXPECT_EQ(recorded[0].Where, "XDisplay.CopyClip");
            EXPECT_EQ(recorded[0].Text, "basic_string::substr");
        }
        // The window must become idle again after a failed copy too.
        EXPECT_EQ(host.calls, (std::vector<std::string>{"busy", "idle"}));
    }
    // A copy that works shows nothing.
    RecordingHost host;
    XMessageFormController form(host);
    form.SetUp(Document(3));
    MemoryClipboard clipboard;
    ScopedClipboard useClipboard(clipboard);
    ScriptedPrompts prompts;
    form.Copy();
    prompts.ExpectPrompts({});
    // Both forms of the report go to the clipboard in a single call.
    EXPECT_EQ(clipboard.Puts(), 1);
}

}  // namespace
}  // namespace codrovan

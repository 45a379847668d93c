// pdf-sample: a test program that writes one PDF file with the PDF writer as the paper device
// will drive it (document information, pages of two sizes, a dropped empty page, standard and
// TrueType fonts, Latin, Cyrillic and Greek text, right-to-left Hebrew and Arabic lines, rotated
// and scaled text, lines, colours, images, links, bookmarks, shapes and a watermark), so that
// independent readers can check the whole file. Usage: pdf-sample OUT.pdf [--now
// YYYY-MM-DD[THH:MM:SS]] [--jpeg FILE]: FILE is placed on the first page beside a grey bitmap and a
// mask. Exit 0 when the file was written without any message, 1 when a message was shown or the
// file failed, 2 for bad usage.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "devices/paper/pdf/PDFWriter.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "toolkit/dialogs/FileDlg.h"
#include "vbruntime/ReportClock.h"

namespace {

using namespace codrovan;

// Every message the writer shows goes to standard error and fails the run.
class SamplePrompts : public UserPrompts {
  public:
    MsgBoxResult MessageBox(const MessageBoxRequest& request) override {
        std::fprintf(stderr, "pdf-sample: %s: %s\n", ToUtf8(request.title).c_str(),
                     ToUtf8(request.text).c_str());
        ++messages;
        return MsgBoxResult::vbOK;
    }
    std::optional<std::u16string> InputBox(const InputBoxRequest&) override { return std::nullopt; }
    FileDialogAnswer FileDialog(const FileDialogRequest&) override { return {}; }
    std::u16string FolderDialog(const FolderDialogRequest&) override { return {}; }
    int messages = 0;
};

// The composition root's host: what the writer may ask of the program, without a window.
class SampleHost final : public Host {
  public:
    // --- The user's questions and the stop request ---
    UserPrompts& Prompts() override { return prompts; }
    SamplePrompts prompts;
    // A PDF file copies nothing.
    Clipboard& TheClipboard() override { NotProvided("clipboard"); }
    // A writer asked to show its file opens it with the desktop's viewer.
    Launcher& TheLauncher() override { return launcher; }
    SpawnLauncher launcher;
    // No user: nothing to yield to.
    UserYield& Yield() override { return yield; }
    NothingToYieldTo yield;
    // The writer asks for no file: it is named on the command line.
    FileDialogBackend& FileDialogs() override { NotProvided("file dialog"); }

    // --- Printing and reports ---
    // The sample is written straight to its file: no printer, report window or progress window.
    PrinterSystem& Printers() override { NotProvided("printer system"); }
    ReportScreen& ReportWindow() override { NotProvided("report window"); }
    ReportPrinting& ReportPrinter() override { NotProvided("printing of screen reports"); }
    PageSetupForm& PrintSetupWindow() override { NotProvided("print setup window"); }
    SystemPrinterMaker& SystemPrinters() override { NotProvided("system printer"); }
    CurrentPrinterSource& CurrentPrinter() override { NotProvided("current printer"); }
    TabMsgBoxPrinters& MessagePrinters() override { NotProvided("printer of the message window"); }
    GaugeFormMaker& ProgressWindows() override { NotProvided("progress windows"); }

    // --- Windows an analysis opens ---
    // Nor an analysis.
    IAskFileDialog& AskFile() override { NotProvided("missing-project question"); }
    AnalysisErrorDialog& AnalysisErrors() override { NotProvided("analysis error dialog"); }
    SuperProjectOpener& SuperProjects() override { NotProvided("super project window"); }
    GraphvizSetupPrompt& GraphvizSetup() override { NotProvided("Graphviz setup prompt"); }
    PictureViewerOpener& PictureViewers() override { NotProvided("picture viewer"); }

    // --- Windows of the program ---
    // Nor a window of its own.
    htmlhelp::HelpViewer& HelpViewer() override { NotProvided("help viewer"); }
    DocumentationWizard& Tomewright() override { NotProvided("documentation wizard"); }
    Report::ProblemReportOptionsDialog& ProblemReportOptions() override { NotProvided("problem report"); }
    TipHelp& TipOfTheDayHelp() override { NotProvided("tip of the day"); }
    XRefModule::ReferencesOpener& References() override { NotProvided("references window"); }
    LimitSetEditors& LimitEditors() override { NotProvided("limit set editor"); }
};

// BeginDoc opens the first page; each later one is opened by NewPage after the previous EndPage.
void WriteFirstPage(PDFWriter& w, const std::string& jpeg) {
    w.SetPageLabels(5, u"Cover", 1);
    w.SetBuiltinFont(0, 16, 2);  // Helvetica bold
    w.TextOut(u"Codrovan PDF sample", 20, 20);
    w.SetBookmark(u"Sample", 0, 20);
    w.SetBuiltinFont(2, 11, 0);  // Times-Roman
    w.TextOut(u"Standard fonts: Times (\"quoted\") and \u20AC 12.50", 20, 50);
    w.SetBuiltinFont(1, 10, 0);  // Courier
    w.TextOut(u"Courier: a\\b (c)", 20, 70);
    w.SetFontEx(u"Arial", 10, 0, 0);
    w.TextOutEx(u"Check \u2713 mark", 20, 90);
    w.SetFontEx(u"DejaVu Sans", 12, 0, 0);
    w.TextOutEx(u"Latin \u0416\u0430\u0431\u0430 \u03B1\u03B2\u03B3", 20, 115);
    w.SetFontEx(u"Arial", 10, 0, 0);
    w.SetTextHorizontalScale(80);
    w.TextOutEx(u"Narrow text at 80 %", 20, 140);
    w.SetTextHorizontalScale(100);
    w.SetRotation(90);
    w.TextOutEx(u"Turned", 400, 300);
    w.SetRotation(0);
    // Lines in every style, width and colour the report tables use.
    for (int32_t style = 0; style <= 4; ++style) {
        w.SetLineStyle(style);
        w.SetLineWidth(style == 0 ? 0.5 : 1);
        w.SetLineColor(style % 2 == 0 ? std::u16string_view(u"#FF8000") : std::u16string_view(u"#000080"));
        w.DrawLineHor(20, 180 + 15 * style, 300);
    }
    w.SetLineStyle(0);
    w.SetTextColor(u"#800000");
    w.TextOutEx(u"Dark red text", 20, 270);
    w.SetTextColor(0.0);
    // A link to the anchor of the next page, added before it, and one to a web address.
    w.SetBuiltinFont(0, 10, 0);
    w.Link(20, 300, u"Go to the right-to-left text", u"#RTL");
    w.Link(20, 320, u"Codrovan (home)", u"https://example.org/codrovan(home)");
    // Images: the JPEG file stored as it is, with a link over it; a grey ramp of 16 x 16 pixels;
    // a checkered mask painted in the draw colour.
    if (!jpeg.empty() && w.PrepareImage(jpeg) != 0) {
        w.AddImageRef(w.ImageCount(), 20, 500, 200, 0, u"https://example.org/picture");
    }
    std::string ramp;
    for (int i = 0; i < 256; ++i) ramp.push_back(static_cast<char>(i));
    w.AddImageRef(w.PrepareGrayscaleBitmap(ramp, 16, 16, 8), 250, 500, 64, 64);
    std::string checks;
    for (int row = 0; row < 8; ++row) checks.push_back(row % 2 == 0 ? '\x55' : '\xAA');
    w.SetDrawColor(u"#C00000");
    w.AddImageRef(w.PrepareMaskBitmap(checks, 8, 8, false), 350, 500, 64, 64);
    w.EndPage(false);
}

void WriteSecondPage(PDFWriter& w) {
    // A landscape page: the size set after the first page holds from the second.
    w.SetPageWidth(842);
    w.SetPageHeight(595);
    w.NewPage();
    w.SetPageLabels(2, u"", 1);
    w.SetFontEx(u"Arial", 12, 1, 0);  // italic
    w.TextOutEx(u"Right-to-left text", 20, 20);
    // Anchors are in page space: the page height less the line's position plus one line.
    w.AddAnchor(u"rtl", 595 - 20 + 12);
    w.SetBookmark(u"Right-to-left", 1, 20);
    // Shapes below the text: outlined, filled, and filled with a gradient.
    w.SetLineColor(u"#000080");
    w.SetDrawColor(u"#FFE080");
    w.SetDrawMode(2);
    w.DrawRoundedRectangle(20, 150, 150, 60, 15, 0);
    w.DrawEllipse(200, 150, 120, 60);
    w.SetDrawMode(1);
    w.SetGradient(255, 255 * 65536, 0);
    w.DrawRectangle(350, 150, 150, 60);
    w.DrawPolygon(550, 210, 600, 150, 650, 210);
    w.SetDrawMode(0);
    w.DrawWavyRectangle(20, 250, 150, 60, 15, false);
    w.DrawBezier({200, 310, 250, 250, 300, 370, 350, 310});
    w.DrawPolyline(400, 310, 450, 250, 500, 310);
    w.SetTextColor(0.0);
    w.SetFontEx(u"Noto Sans Hebrew", 14, 0, 177);
    w.TextOutEx(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD", 20, 50);
    w.SetFontEx(u"Noto Sans Arabic", 14, 0, 178);
    w.TextOutEx(u"\u0628\u0627\u0628 \u0644\u0627 \u0643\u062A\u0627\u0628", 20, 90);
    w.EndPage(false);
    // An empty page is dropped and its number given again.
    w.NewPage();
    w.EndPage(true);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    std::optional<DateTimeParts> now;
    std::string jpegFile;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--now" && i + 1 < argc) {
            now = ReportClock::Parse(FromUtf8(argv[++i]));
            if (!now) {
                std::fprintf(stderr, "pdf-sample: --now needs YYYY-MM-DD[THH:MM:SS]\n");
                return 2;
            }
        } else if (arg == "--jpeg" && i + 1 < argc) {
            jpegFile = argv[++i];
        } else if (out.empty() && !arg.starts_with("--")) {
            out = arg;
        } else {
            std::fprintf(stderr, "usage: pdf-sample OUT.pdf [--now YYYY-MM-DD[THH:MM:SS]] [--jpeg FILE]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: pdf-sample OUT.pdf [--now YYYY-MM-DD[THH:MM:SS]] [--jpeg FILE]\n");
        return 2;
    }
    std::string jpeg;
    if (!jpegFile.empty()) {
        std::ifstream in(jpegFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "pdf-sample: cannot read %s\n", jpegFile.c_str());
            return 2;
        }
        jpeg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (now) ReportClock::Set(now);
    SampleHost host;
    HostBinding bound(host);
    SamplePrompts& prompts = host.prompts;
    PDFWriter w;
    w.SetUnit(0);  // points
    if (!w.Init(FromUtf8(out))) return 1;
    w.SetTitle(u"\u041E\u0442\u0447\u0451\u0442 Codrovan");
    w.SetAuthor(u"Codrovan");
    w.SetSubject(u"PDF writer sample");
    w.SetWatermark(u"SAMPLE");
    w.BeginDoc();
    WriteFirstPage(w, jpeg);
    WriteSecondPage(w);
    const bool written = w.EndDoc();
    return written && prompts.messages == 0 ? 0 : 1;
}

// Both page printers through one call sequence, and what only the system printer does: the test
// printer (a QPrinter writing a PDF file at 600 dpi) stands in for paper; pdfinfo counts pages,
// pdftotext -bbox finds the text, a recording paint device shows the pens.
#include <gtest/gtest.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPrinter>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "devices/paper/IPrinterSupport.h"
#include "devices/paper/PDFPrinter.h"
#include "devices/paper/PaperPictures.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "devices/paper/printer/PrintPrinter.h"
#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

// Picks the implementation of IPrinter, so that one test body can run against both.
enum class Kind { System, Pdf };

// The printer of a kind and the file it prints into.
struct Job {
    // The system printer finds the file through the installed printer system, while the PDF
    // printer is given the path itself.
    explicit Job(Kind kind, const std::string& name)
        : path(TestTempPath(name)), system(QString::fromStdString(path)), installed(system) {
        testing_qt::App();
        printer = kind == Kind::System ? std::unique_ptr<IPrinter>(std::make_unique<PrintPrinter>())
                                       : IPrinterSupport::NewPDFPrinter(FromUtf8(path));
    }
    // The order of these members matters: system is built from path, and installed refers to
    // system. The printer comes last, so it is destroyed first, while the printer system it uses
    // is still installed.
    std::string path;
    PdfPrinterSystem system;
    ScopedPrinterSystem installed;
    std::unique_ptr<IPrinter> printer;
};

// The system printer swaps this face for Liberation Sans.
FontObject Arial(double size = 10) {
    FontObject font;
    font.Name = u"Arial";
    font.Size = size;
    return font;
}

// Gives the value after a key of pdfinfo, such as "2" for "Pages:   2". If the key is absent the
// whole output comes back, so a failing comparison shows what pdfinfo said.
std::string Info(const std::string& path, const char* key) {
    const std::string info = pdftest::Run({"pdfinfo", path}).output;
    std::smatch m;
    if (!std::regex_search(info, m, std::regex(std::string(key) + ": +([^\n]*)\n"))) return info;
    return m[1];
}

const char* Name(Kind kind) {
    return kind == Kind::System ? "system" : "pdf";
}

TEST(PrintersTest, OneCallSequenceGivesOnePageWithTheLineInside) {
    // The font is set after StartJob, so this also goes through building the font while a job is
    // open.
    for (Kind kind : {Kind::System, Kind::Pdf}) {
        Job job(kind, std::string(Name(kind)) + "-one.pdf");
        IPrinter& p = *job.printer;
        ASSERT_TRUE(p.StartJob(u"One", u"")) << Name(kind);
        p.SetFont(Arial());
        ASSERT_TRUE(p.NewPage());
        EXPECT_EQ(p.PageNr(), 1);
        p.PrintText(u"Topmost", 0, 0);
        p.EndJob();
        EXPECT_EQ(Info(job.path, "Pages"), "1") << Name(kind);
        // The top of the line, not its baseline, is at y 0: the whole word is on the page.
        const std::string bbox = pdftest::Run({"pdftotext", "-bbox", job.path, "-"}).output;
        // The match refers to the searched string, so the output has to stay in a named variable.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            bbox, m, std::regex("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">Topmost")))
            << bbox;
        // pdftotext measures down from the top edge, so a baseline placed at 0 would push most of
        // the word above the page and make yMin negative.
        EXPECT_GE(std::stod(m[1]), 0) << Name(kind);
        EXPECT_LT(std::stod(m[2]), 40) << Name(kind);
    }
}

TEST(PrintersTest, PagesEndedByEndPageOrByEndJob) {
    for (Kind kind : {Kind::System, Kind::Pdf}) {
        // The last page is closed once by EndPage and once left to EndJob. Both must give two
        // pages: EndPage may not leave an empty third page behind, nor EndJob lose an open one.
        for (bool lastEndPage : {false, true}) {
            Job job(kind, std::string(Name(kind)) + "-two.pdf");
            IPrinter& p = *job.printer;
            ASSERT_TRUE(p.StartJob(u"Two", u""));
            p.SetFont(Arial());
            p.NewPage();
            p.PrintText(u"first", 72, 72);
            EXPECT_EQ(p.PageNr(), 1);
            EXPECT_TRUE(p.EndPage());
            // The number moves on with EndPage, before NewPage starts the page.
            EXPECT_EQ(p.PageNr(), 2);
            EXPECT_TRUE(p.NewPage());
            p.PrintText(u"second", 72, 72);
            if (lastEndPage) p.EndPage();
            p.EndJob();
            EXPECT_EQ(Info(job.path, "Pages"), "2") << Name(kind) << lastEndPage;
        }
    }
}

TEST(PrintPrinterTest, LandscapeJobPrintsALandscapePage) {
    Job job(Kind::System, "landscape.pdf");
    // Has to precede StartJob, which asks for the printer context with this orientation.
    job.printer->SetOrientation(2);
    ASSERT_TRUE(job.printer->StartJob(u"", u""));
    job.printer->NewPage();
    // The area comes from the printer context and the page size below from the written file, so
    // both must have turned.
    EXPECT_GT(job.printer->PrintAreaWidth(), job.printer->PrintAreaHeight());
    job.printer->EndJob();
    std::smatch m;
    const std::string size = Info(job.path, "Page size");
    ASSERT_TRUE(std::regex_search(size, m, std::regex("([0-9.]+) x ([0-9.]+) pts"))) << size;
    EXPECT_GT(std::stod(m[1]), std::stod(m[2]));
}

TEST(PrintPrinterTest, NoPrinterIsToldAndTheJobDoesNotStart) {
    testing_qt::App();
    NoPrinterSystem none;
    ScopedPrinterSystem installed(none);
    ScriptedPrompts prompts;
    // Queued ahead because the message box asks for its answer while StartJob is still running.
    prompts.Answer(MsgBoxResult::vbOK);
    PrintPrinter printer;
    // No context was opened, so StartJob adds no message of its own and one prompt remains.
    EXPECT_FALSE(printer.StartJob(u"", u""));
    // The print dialog is asked for a printer (the toolkit's offers a PDF file) and says why it has
    // none, once.
    prompts.ExpectPrompts(
        {Prompt::Message(u"",
                         u"Error with the Print dialog box:\r\nNo printer is set up on this "
                         u"computer: CUPS lists none. Add one in the system's printer settings.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST(PrintPrinterTest, TextHeightIsTheFontSizeWithinAPixel) {
    Job job(Kind::System, "height.pdf");
    ASSERT_TRUE(job.printer->StartJob(u"", u""));
    // One device pixel is 72/600 = 0.12 points, the tolerance used here. For 10 points the wanted
    // cell is 83.33 pixels, rounded to 83 or 9.96 points, and the em is rounded once more after
    // that.
    for (double size : {8.0, 10.0, 14.0}) {
        job.printer->SetFont(Arial(size));
        EXPECT_NEAR(job.printer->TextHeight(u"Any one line"), size, 72.0 / 600) << size;
        EXPECT_LT(job.printer->Ascent(), size);
    }
    job.printer->EndJob();
}

TEST(PrintPrinterTest, FailedPrintingIsToldAndAborted) {
    Job job(Kind::System, "aborted.pdf");
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    // The cast holds because Kind::System creates a PrintPrinter.
    auto& printer = static_cast<PrintPrinter&>(*job.printer);
    ASSERT_TRUE(printer.StartJob(u"", u""));
    // The message is built from the number and the description; the source, "Report.Run", does not
    // appear in it.
    printer.CloseJob(VBError(7, "Report.Run", "Out of memory"));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Print... (Ctrl+P)", u"Error #7 printing report:\r\nOut of memory",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

// Records the pen widths of the lines drawn on it; it measures as a 600 dpi page.
class RecordingEngine final : public QPaintEngine {
  public:
    // QPainter::begin succeeds only if the engine's begin does, and StartJob depends on that.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // Qt reports state changes ahead of the drawing they affect, so the pen kept here is the one
    // in force when drawLines is called.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & DirtyPen) pen = state.pen();
    }
    // Stores a width for each line but one cap for each call.
    void drawLines(const QLineF*, int count) override {
        for (int i = 0; i < count; ++i) widths.push_back(pen.widthF());
        caps.push_back(pen.capStyle());
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        images.push_back(r);
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return User; }
    QPen pen;
    std::vector<double> widths;
    std::vector<Qt::PenCapStyle> caps;
    std::vector<QRectF> images;
};

class RecordingDevice final : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Qt asks the device for its size and resolution here: 4661 by 6716 pixels at 600 dpi are
    // about 559 by 806 points. PrintPrinter takes its own resolution from the printer context, not
    // from these values.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 4661;
            case PdmHeight:
                return 6716;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 600;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // The same ratio of 1, in the fixed-point form Qt uses for fractional ratios.
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 1000;
        }
    }
    // paintEngine is const but must hand out an engine that can be changed, hence mutable.
    mutable RecordingEngine engine;
};

// Swaps only the painting surface; the job still gets its context and resolution from the
// installed printer. EndJob has to be called before the object is destroyed, because device goes
// before the base class destructor runs and the painter must have left it by then.
class RecordedPrintPrinter final : public PrintPrinter {
  public:
    RecordingDevice device;

  protected:
    QPaintDevice* Surface(QPrinter&) override { return &device; }
};

TEST(PrintPrinterTest, LineWidthIsWholeDevicePixels) {
    // Its printer is not used; the job is here for the printer system it installs, from which
    // StartJob takes the 600 dpi.
    Job job(Kind::System, "pens.pdf");
    RecordedPrintPrinter printer;
    ASSERT_TRUE(printer.StartJob(u"", u""));
    printer.NewPage();
    // The widths in pixels are 0.8 * 600 / 72 = 6.67, then 8.33 and 0.83, which round to 7, 8 and
    // 1.
    struct Case {
        double width;
        double pixels;
    } cases[] = {{0.8, 7}, {1, 8}, {0.1, 1}};
    for (const Case& c : cases) printer.DrawLine(10, 10, 200, 10, c.width, PrinterDrawStyle::Solid, 0);
    printer.DrawLine(10, 10, 200, 10, 0.8, PrinterDrawStyle::Invisible, 0);
    printer.EndJob();
    // The invisible line returns before it reaches the painter, so it adds no entry.
    ASSERT_EQ(printer.device.engine.widths.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(printer.device.engine.widths[i], cases[i].pixels);
    for (Qt::PenCapStyle cap : printer.device.engine.caps) EXPECT_EQ(cap, Qt::SquareCap);
}

TEST(PrintPrinterTest, LogoIsDecodedInMemory) {
    Job job(Kind::System, "logo.pdf");
    // A private temporary folder that must stay empty.
    const std::string temp = TestTempPath("shared-temp");
    std::filesystem::create_directories(temp);
    const char* before = std::getenv("TMPDIR");
    // Copied at once, since the pointer from getenv may no longer hold after setenv.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    ASSERT_TRUE(job.printer->StartJob(u"", u""));
    job.printer->NewPage();
    const int32_t logo = job.printer->PrepareImage(PaperPictures::kLogo);
    // Numbers start at 1. The unknown resource below gives 0 and stores nothing.
    EXPECT_EQ(logo, 1);
    EXPECT_EQ(job.printer->PrepareImage(999), 0);
    job.printer->AddImageRef(logo, 72, 72, 36, 36, u"https://example.org/");
    job.printer->AddImageRef(5, 72, 144, 36, 36, u"");  // never prepared: nothing
    job.printer->EndJob();
    ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    // Read after EndJob, when the file is complete. The undrawn number 5 must not add a row to the
    // list.
    const std::string images = pdftest::Run({"pdfimages", "-list", job.path}).output;
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;  // two heading lines, one image
}

}  // namespace
}  // namespace codrovan

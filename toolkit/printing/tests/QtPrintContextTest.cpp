// Printing a metafile drawing through the toolkit printer: the PDF printer at 600 dpi stands in for
// a real one; pdfinfo counts the pages and pdftoppm shows where the drawing landed.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <cerrno>
#include <regex>

#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "vbruntime/DLLError.h"

namespace codrovan {
namespace {

// Standard output and standard error come back joined, so a failing tool's own message ends up in
// the text an assertion prints. The exit code is not looked at. A program that cannot be started
// also gives "did not finish", because waitForFinished returns false for it too.
std::string RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return "did not finish";
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

// The inked columns of the page rendered at 50 dpi: first and last.
std::pair<int, int> InkedColumns(const std::string& pdf) {
    // With -singlefile, pdftoppm renders one page and adds just ".png" to this root, without a
    // page number.
    std::string png = pdf + "-page";
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QString::fromStdString(pdf), QString::fromStdString(png)});
    // When the rendering failed, the image is null with width 0, the loops do not run and {-1, -1}
    // comes back, which misses the expected columns.
    QImage page(QString::fromStdString(png + ".png"));
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y) {
            // The mask drops the alpha byte; a pixel that is not pure white counts as ink, the
            // pale ones of a smoothed edge included.
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// ASSERT_TRUE needs a void function and leaves this helper alone, not the calling test. The box
// follows the edges of the drawing area, so its outermost ink shows where the drawing was placed.
void Drawing(Metafile& m, double widthMM) {
    ASSERT_TRUE(m.Create(widthMM, widthMM / 2, false, u"App", u"Job", 3));
    const EmfRect32& a = m.DrawingArea();
    m.DrawBox(float(a.left), float(a.top), float(a.right), float(a.bottom), 0x0000FF, false);
    m.Ready();
}

TEST(QtPrintContextTest, MetafilePrintsOnePdfPage) {
    testing_qt::App();
    struct Case {
        double widthMM;
        // 100 mm is about 197 columns at 50 dpi, so centring leaves (413 - 197) / 2 = 108 on the
        // left and ends near 304. A quarter inch is 12.5 columns, which gives 12 and 400 for the
        // wide drawing.
        int first, last;  // columns at 50 dpi of the A4 page (413 wide), edges a quarter inch
    };
    // 100 mm centred on the 197 mm printable width; 400 mm from the left edge over the whole width.
    for (const Case& c : {Case{100, 108, 304}, Case{400, 12, 400}}) {
        SCOPED_TRACE(c.widthMM);
        const std::string path = testing::TestTempPath("metafile" + std::to_string(int(c.widthMM)) + ".pdf");
        PdfPrinterSystem system(QString::fromStdString(path));
        ScopedPrinterSystem installed(system);
        PrintDialog dialog;
        auto* printer = dynamic_cast<QtPrinterContext*>(dialog.GetPrinterDC());
        ASSERT_NE(printer, nullptr);
        QtPrintContext print(*printer);
        Metafile m;
        Drawing(m, c.widthMM);
        ASSERT_TRUE(m.PrintOut(&print));
        // The PDF is complete once PrintOut has ended the document, so pdfinfo must not run
        // earlier.
        std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
        EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
        auto [first, last] = InkedColumns(path);
        EXPECT_NEAR(first, c.first, 2);
        EXPECT_NEAR(last, c.last, 2);
    }
}

TEST(QtPrintContextTest, WithoutContextThePrinterObjectsPrinterPrints) {
    testing_qt::App();
    const std::string path = testing::TestTempPath("current.pdf");
    PdfPrinterSystem system(QString::fromStdString(path));
    ScopedPrinterSystem installed(system);
    QtCurrentPrinter current;
    TestHost::Use<CurrentPrinterSource> hook(TestHost::Instance().currentPrinter_, current);
    Metafile m;
    Drawing(m, 100);
    ASSERT_TRUE(m.PrintOut(nullptr));
    std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    // The title joins the two names given to Metafile::Create and reaches the PDF through
    // setDocName in StartDoc.
    EXPECT_TRUE(std::regex_search(info, std::regex("Title: +App - Job\n"))) << info;
}

TEST(QtPrintContextTest, FailedStartShowsTheSystemTextAndPrintsNothing) {
    testing_qt::App();
    // The folder does not exist, so the printer cannot open its output and StartDoc returns 0.
    const std::string path = testing::TestTempPath("missing-folder/never.pdf");
    PdfPrinterSystem system(QString::fromStdString(path));
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;
    auto* printer = dynamic_cast<QtPrinterContext*>(dialog.GetPrinterDC());
    ASSERT_NE(printer, nullptr);
    QtPrintContext print(*printer);
    Metafile m;
    Drawing(m, 50);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(m.PrintOut(&print));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    const std::u16string& text = prompts.Prompts()[0].text;
    EXPECT_EQ(text.substr(0, 7), u"Error #");
    // The last line of the message is 27 characters long: the line break's 2 and the text's 25.
    EXPECT_EQ(text.substr(text.size() - 27), u"\r\nFailed to start print job");
    prompts.ExpectPrompts(prompts.Prompts());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
}  // namespace codrovan

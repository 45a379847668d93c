// The preview's print job on the PDF test printer (600 dpi, A4, quarter-inch edges), read back
// with qpdf, pdfinfo, pdftotext and pdftoppm.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <string>

#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "windows/pictures/PreviewModel.h"

namespace codrovan {
namespace {

// A new 24-bit bitmap that the caller owns.
BitmapHandle New24BitBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    return bitmap.Create(width, height, 24) ? bitmap.GetHandle() : nullptr;
}

std::string RunTool(const QString& program, const QStringList& arguments, int* status = nullptr) {
    QProcess process;
    process.start(program, arguments);
    // Also true of a program that could not be started. status is left alone in that case, so a
    // caller that begins with -1 can tell this from exit code 0.
    if (!process.waitForFinished(60000)) return "did not finish";
    if (status) *status = process.exitCode();
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

// The printer pointer is filled in by the fixture's constructor and must be set before a job is
// opened. The fixed area of 400 x 300 mm makes the display independent of a real window.
struct PdfWindow : PreviewSite {
    PrintDialog* printer = nullptr;
    std::u16string caption;
    std::vector<std::u16string> messages;
    double AreaWidthMM() const override { return 400; }
    double AreaHeightMM() const override { return 300; }
    void Message(const std::u16string& text, PreviewIcon) override { messages.push_back(text); }
    void SetCaption(const std::u16string& c) override { caption = c; }
    void Changed() override {}
    std::unique_ptr<PrintContext> OpenPrintJob() override {
        auto* context = dynamic_cast<QtPrinterContext*>(printer->GetPrinterDC());
        // The cast gives null for a missing or different kind of printer context, and the model
        // then receives no job.
        if (!context) return nullptr;
        return std::make_unique<QtPrintContext>(*context);
    }
};

struct PdfFixture : ::testing::Test {
    // The file is named after the running test, so tests do not overwrite each other's output. The
    // order of the members matters: the path feeds the printer system, which is installed before
    // the PrintDialog is made.
    std::string pdf = testing::TestTempPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".pdf");
    PdfPrinterSystem system{QString::fromStdString(pdf)};
    ScopedPrinterSystem installed{system};
    PrintDialog printer;
    PdfWindow window;
    PreviewModel preview{window, printer};
    PdfFixture() {
        testing_qt::App();
        window.printer = &printer;
    }
    int Pages() {
        const std::string info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
        const size_t at = info.find("Pages:");
        // Without a "Pages:" line, as when the tool fails, the result is -1 and matches no
        // expected count. stoi skips the blanks before the number.
        return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
    }
    QImage Page(int n, int dpi = 50) {
        const std::string png = pdf + "-" + std::to_string(n);
        // First and last page are both n, and -singlefile keeps the tool from adding a page
        // number, so the file is exactly the given name plus ".png". If nothing was written, the
        // returned image is null.
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-f"),
                 QString::number(n), QStringLiteral("-l"), QString::number(n), QStringLiteral("-singlefile"),
                 QString::fromStdString(pdf), QString::fromStdString(png)});
        return QImage(QString::fromStdString(png + ".png"));
    }
};

StdPicture Black(int32_t w, int32_t h) {
    BitmapHandle dib = New24BitBitmap(w, h);  // zero bytes: black
    return Picture::FromBitmap(dib);
}

// The inked box of a rendered page: left, top, right, bottom (-1 when blank).
QRect Ink(const QImage& page) {
    int l = -1, t = -1, r = -1, b = -1;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                // Rows are visited from top to bottom, so the first hit fixes t and the last one
                // b; the columns need a true minimum and maximum.
                if (l < 0 || x < l) l = x;
                if (t < 0) t = y;
                r = std::max(r, x);
                b = y;
            }
    // Both corners belong to the box, so its width is r - l + 1. A page without ink gives a null
    // QRect, which the tests check with isNull().
    return l < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

TEST_F(PdfFixture, PrinterGeometryAndOrientation) {
    preview.UpdatePrinter();
    EXPECT_NEAR(preview.PageWidth(), 210 - 2 * PdfPrinterSystem::kEdgeMM, 0.2);
    EXPECT_NEAR(preview.PageHeight(), 297 - 2 * PdfPrinterSystem::kEdgeMM, 0.2);
    EXPECT_NEAR(preview.MarginX(), PdfPrinterSystem::kEdgeMM, 0.1);
    EXPECT_EQ(preview.OrientationList()[0], u"A4 - Portrait");
    EXPECT_EQ(preview.OrientationIndex(), 0);
    preview.OrientationClicked(1);
    // Turned to landscape, the long side of the sheet becomes the width, still less one edge on
    // either side.
    EXPECT_NEAR(preview.PageWidth(), 297 - 2 * PdfPrinterSystem::kEdgeMM, 0.2);
    EXPECT_EQ(preview.OrientationIndex(), 1);
}

TEST_F(PdfFixture, HiddenPageIsLeftOutOfAValidPdf) {
    preview.UpdatePrinter();
    preview.SetImage(Black(800, 1000), u"Map", false);
    // At 96 dpi the bitmap is 212 x 265 mm, and 254 x 318 at 120 %. The printable part of A4 is
    // about 197 x 284, so both directions need two pages; one of the four is then hidden.
    preview.SetZoomFactor(1.2);
    preview.SetOffsets(0, 0);
    ASSERT_EQ(preview.PagesAcross(), 2);
    ASSERT_EQ(preview.PagesDown(), 2);
    preview.SetHidden(3, true);
    EXPECT_TRUE(preview.PrintEnabled());
    preview.PrintPages();
    EXPECT_EQ(window.caption, u"Print preview - Printed");
    // Starts at -1 so that a check which did not finish cannot pass for success.
    int status = -1;
    RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(pdf)}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Pages(), 3);
}

TEST_F(PdfFixture, BadgesOnLargerGrids) {
    preview.UpdatePrinter();
    // A 26.5 mm square at 1000 % over pages of 100 x 200 mm: 3 x 2 pages.
    preview.SetPageGeometry(100, 200, preview.MarginX(), preview.MarginY());
    preview.SetImage(Black(100, 100), u"Grid", true);
    preview.SetZoomFactor(10);
    preview.SetOffsets(0, 0);
    // 265 mm over pages of 100 x 200 make 2.6 and 1.3, hence three columns and two rows. In the
    // badges the column comes first: "3,1" exists, "1,3" does not.
    ASSERT_EQ(preview.PagesAcross(), 3);
    ASSERT_EQ(preview.PagesDown(), 2);
    preview.PrintPages();
    const std::string text =
        RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    for (const char* badge : {"1,1", "1,2", "2,1", "2,2", "3,1", "3,2"})
        EXPECT_NE(text.find(badge), std::string::npos) << badge;
    preview.SetHidden(1, true);
    preview.SetHidden(2, true);
    preview.PrintPages();
    const std::string fewer =
        RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    // With two pages hidden, four are printed, and those carry no badges. The title has no comma
    // either, so a single comma in the text would reveal a badge. The second job replaces the
    // first in the same file.
    EXPECT_EQ(fewer.find(','), std::string::npos);
    EXPECT_EQ(Pages(), 4);
}

TEST_F(PdfFixture, CentredBitmapCoversItsSize) {
    preview.UpdatePrinter();
    // One inch square at 96 dpi, centred at the one-page zoom of 100 %.
    preview.SetImage(Black(96, 96), u"Square", false);
    preview.SetZoomFactor(preview.FitZoom(1, 1));
    preview.PrintPages();
    const QRect ink = Ink(Page(1));  // 50 dpi: the square is 50 pixels
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.width(), 50, 2);
    EXPECT_NEAR(ink.height(), 50, 2);
    // The centre is measured on the whole sheet, since the rendered page includes the unprintable
    // edges: 210 mm at 50 dpi are 413 pixels, with the middle at 207.
    EXPECT_NEAR(ink.center().x(), 210 / 25.4 * 50 / 2, 2);
    EXPECT_NEAR(ink.center().y(), 297 / 25.4 * 50 / 2, 2);
}

TEST_F(PdfFixture, MetafileShowsOnlyItsOwnPartOnEachColumn) {
    preview.UpdatePrinter();
    Metafile m;
    ASSERT_TRUE(m.Create(300, 100, false, u"Codrovan", u"Markers", 3));
    const EmfRect32& a = m.DrawingArea();
    const double w = a.right - a.left, h = a.bottom - a.top;
    // Takes x in millimetres of the 300 mm wide drawing and converts it to the metafile's own
    // units; in height the box covers the band from 40 to 60 %.
    auto box = [&](double x1, double x2) {
        m.DrawBox(float(a.left + w * x1 / 300), float(a.top + h * 0.4), float(a.left + w * x2 / 300),
                  float(a.top + h * 0.6), 0x000000, false);
    };
    box(180, 190);  // left of the cut at the page width
    box(205, 215);  // right of it
    // Comes after the last box and before the picture is taken from the metafile.
    m.Ready();
    preview.SetImage(m.GetStdPicture(), u"Wide", true);
    preview.SetZoomFactor(1);
    preview.SetOffsets(0, 0);
    ASSERT_EQ(preview.PagesAcross(), 2);
    preview.PrintPages();
    const double dotsPerMM = 50 / 25.4;
    const QRect first = Ink(Page(1)), second = Ink(Page(2));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    const double edge = PdfPrinterSystem::kEdgeMM, page = preview.PageWidth();
    EXPECT_NEAR(first.left(), (edge + 180) * dotsPerMM, 3);
    EXPECT_NEAR(first.right(), (edge + 190) * dotsPerMM, 3);
    // The second sheet starts where the first one's printable width ended, so that width is
    // subtracted. With an edge of 6.35 mm and a width of 197.3, the box at 205 begins about 14 mm
    // from the paper's left side.
    EXPECT_NEAR(second.left(), (edge + 205 - page) * dotsPerMM, 3);
    EXPECT_NEAR(second.right(), (edge + 215 - page) * dotsPerMM, 3);
}

}  // namespace
}  // namespace codrovan

// The printer object over the toolkit's printers: a PDF printer at 600 dpi stands in for a real
// one, its contexts measure A4 pages and a job through one gives the PDF page pdfinfo reads; the
// print dialog is set up as the printer object asks, and prints to a PDF file where CUPS lists no
// printer; the CUPS queues are the printer list.
#include <gtest/gtest.h>

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <algorithm>
#include <regex>

#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {
namespace {

// Returns what pdfinfo wrote to both streams, so that a failed search can show the tool's
// complaint next to the missing pattern.
std::string PdfInfo(const std::string& path) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(path)});
    if (!process.waitForFinished(30000)) return "pdfinfo did not finish";
    return process.readAllStandardOutput().toStdString() + process.readAllStandardError().toStdString();
}

TEST(QtPrinterSystemTest, PdfPrinterContextReports600DpiA4) {
    testing_qt::App();
    // The declaration order matters in these tests: the system must exist before it is installed
    // and be destroyed after it is uninstalled, and the dialog that uses it comes last.
    PdfPrinterSystem system(QString::fromStdString(testing::TestTempPath("portrait.pdf")));
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;
    // PdfPrinterSystem lists one printer and names the same one as the desktop default, so a new
    // dialog has it without a choice being made.
    EXPECT_EQ(dialog.GetPrinterName(), u"PDF");
    EXPECT_EQ(dialog.Orientation(), 1);
    EXPECT_EQ(dialog.PaperSizeName(), u"A4");
    PrinterContext* context = dialog.GetPrinterDC();
    ASSERT_NE(context, nullptr);
    // The three values are orientation, paper and colour: portrait, 9 as the Windows id of A4, and
    // colour.
    EXPECT_EQ(context->Mode(), (PrinterMode{1, 9, 2}));
    const DeviceCaps& caps = context->Caps();
    EXPECT_EQ(caps.LogPixelsX, 600);
    EXPECT_EQ(caps.LogPixelsY, 600);
    // A4 is 210 x 297 mm: 4961 x 7016 pixels at 600 dpi, a quarter inch (150 pixels) unprintable
    // at each edge.
    EXPECT_EQ(caps.PhysicalWidth, 4961);
    EXPECT_EQ(caps.PhysicalHeight, 7016);
    EXPECT_EQ(caps.PhysicalOffsetX, 150);
    EXPECT_EQ(caps.PhysicalOffsetY, 150);
    // The printable width is 210 - 2 x 6.35 = 197.3 mm, which is 4660.6 pixels at 600 dpi and
    // rounds to 4661, the same as 4961 - 300.
    EXPECT_EQ(caps.HorzRes, 4961 - 300);
    EXPECT_EQ(caps.VertRes, 7016 - 300);
    // The size in millimetres is rounded by itself, from 197.3 to 197, and not worked out from the
    // pixels.
    EXPECT_EQ(caps.HorzSizeMM, 197);
    EXPECT_EQ(caps.BitsPerPixel, 24);
    EXPECT_EQ(context->GetDeviceCaps(DeviceCapsIndex::Technology), 2);
}

TEST(QtPrinterSystemTest, LandscapeJobGivesALandscapeA4Page) {
    testing_qt::App();
    const std::string path = testing::TestTempPath("landscape.pdf");
    PdfPrinterSystem system(QString::fromStdString(path));
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;
    // The orientation is set before the context is fetched, because a context takes its mode and
    // metrics when it is built.
    dialog.Orientation(2);
    EXPECT_EQ(dialog.Orientation(), 2);
    auto* context = dynamic_cast<QtPrinterContext*>(dialog.GetPrinterDC());
    ASSERT_NE(context, nullptr);
    EXPECT_GT(context->Caps().PhysicalWidth, context->Caps().PhysicalHeight);
    // A special monochrome context leaves the stored one as it was.
    auto special = dialog.GetSpecialPrinterDC(1, 1);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(special->Mode(), (PrinterMode{1, 9, 1}));
    // A monochrome mode puts the printer in grey scale, which CapsOf reports as 1 bit per pixel.
    EXPECT_EQ(special->Caps().BitsPerPixel, 1);
    EXPECT_EQ(dialog.GetPrinterDC(), context);

    QPainter painter;
    ASSERT_TRUE(painter.begin(&context->Device()));
    painter.drawText(QPointF(600, 600), QStringLiteral("Codrovan landscape page"));
    // The origin is the corner of the printable area, not of the sheet. One pixel less in width
    // and height keeps the right and bottom lines inside that area.
    painter.drawRect(QRectF(0, 0, context->Caps().HorzRes - 1, context->Caps().VertRes - 1));
    // Ending the painter completes the PDF; pdfinfo would find an unfinished file before this.
    ASSERT_TRUE(painter.end());

    const std::string info = PdfInfo(path);
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << info;
    // Landscape: the A4 sheet lies on its side (poppler rounds to whole points).
    EXPECT_TRUE(
        std::regex_search(info, std::regex("Page size: +(841\\.89|842) x (595\\.276|595) pts \\(A4\\)")))
        << info;
    // No rotation means that the page itself is wide, not a portrait page turned for display.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page rot: +0\n"))) << info;
}

// The dialog of the toolkit, set up by the printer object and answered as a user would.
class ScriptedPdfSystem final : public PdfPrinterSystem {
  public:
    using PdfPrinterSystem::PdfPrinterSystem;
    // A copy of what the dialog offered, taken while it is open: the dialog is a local of
    // ShowDialog and is gone when the test looks.
    struct Seen {
        bool printDialog = false;
        bool pageRange = false;
        // Starts as true, the opposite of what the tests expect, so a false value proves that the
        // option was read from a print dialog.
        bool printToFile = true;
        int minPage = 0, maxPage = 0;
        QString title;
    };
    std::vector<Seen> seen;
    // What the user does: 0 cancel, else accept; with from > 0 the page range from-to.
    int accept = 1, from = 0, to = 0;

  protected:
    // Takes the place of the dialog's event loop, so no window opens and the test does not wait
    // for a user.
    int Exec(QDialog& dialog) override {
        Seen s;
        s.title = dialog.windowTitle();
        if (auto* print = dynamic_cast<QPrintDialog*>(&dialog)) {
            s.printDialog = true;
            s.pageRange = print->testOption(QAbstractPrintDialog::PrintPageRange);
            s.printToFile = print->testOption(QAbstractPrintDialog::PrintToFile);
            s.minPage = print->minPage();
            s.maxPage = print->maxPage();
            if (from > 0) {
                // The choice is written to the printer behind the dialog, which is where
                // ShowDialog reads the range back after acceptance.
                print->printer()->setPrintRange(QPrinter::PageRange);
                print->printer()->setFromTo(from, to);
            }
        }
        // Recorded before the answer is given, so cancelled dialogs are counted too.
        seen.push_back(s);
        return accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

TEST(QtPrinterSystemTest, PrintDialogOffersTheRangeWithoutPrintToFile) {
    testing_qt::App();
    ScriptedPdfSystem system(QString::fromStdString(testing::TestTempPath("dialog.pdf")));
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;

    int32_t minPage = 0, maxPage = 0;
    // Zero for both limits asks for no page range, and both come back as they were.
    EXPECT_TRUE(dialog.ShowPrintDialog(minPage, maxPage));
    EXPECT_EQ(minPage, 0);
    EXPECT_EQ(maxPage, 0);

    system.from = 3, system.to = 5;
    // The limits go in as 1 to 12 and the same variables bring back the chosen 3 to 5.
    minPage = 1, maxPage = 12;
    EXPECT_TRUE(dialog.ShowPrintDialog(minPage, maxPage));
    EXPECT_EQ(minPage, 3);
    EXPECT_EQ(maxPage, 5);

    system.accept = 0;
    // The context is noted before the two cancelled dialogs, to show that cancelling does not
    // replace it.
    PrinterContext* before = dialog.GetPrinterDC();
    EXPECT_FALSE(dialog.ShowPrintSetupDialog());
    EXPECT_FALSE(dialog.ShowPageSetupDialog());
    EXPECT_EQ(dialog.GetPrinterDC(), before);

    // Two print dialogs, one print setup and one page setup, in the order of the calls above; the
    // indexes below rely on it.
    ASSERT_EQ(system.seen.size(), 4u);
    EXPECT_TRUE(system.seen[0].printDialog);
    EXPECT_FALSE(system.seen[0].pageRange);
    EXPECT_FALSE(system.seen[0].printToFile);
    EXPECT_TRUE(system.seen[1].pageRange);
    EXPECT_EQ(system.seen[1].minPage, 1);
    EXPECT_EQ(system.seen[1].maxPage, 12);
    EXPECT_FALSE(system.seen[1].printToFile);
    EXPECT_FALSE(system.seen[2].pageRange);
    EXPECT_EQ(system.seen[2].title, QStringLiteral("Print Setup"));
    // Page setup opens a QPageSetupDialog, so the cast to QPrintDialog fails and the flag keeps
    // its initial false.
    EXPECT_FALSE(system.seen[3].printDialog);
}

TEST(QtPrinterSystemTest, PageSetupTakesOrientationButNotMargins) {
    testing_qt::App();
    struct LandscapeSetup final : PdfPrinterSystem {
        using PdfPrinterSystem::PdfPrinterSystem;
        int Exec(QDialog& dialog) override {
            auto* setup = dynamic_cast<QPageSetupDialog*>(&dialog);
            if (!setup) return QDialog::Rejected;
            setup->printer()->setPageOrientation(QPageLayout::Landscape);
            // These margins are here to be ignored. If they were taken over, the offset checked
            // below would be 50 x 600 / 25.4 = 1181 pixels and not 150.
            setup->printer()->setPageMargins(QMarginsF(50, 50, 50, 50), QPageLayout::Millimeter);
            return QDialog::Accepted;
        }
    } system(QString::fromStdString(testing::TestTempPath("setup.pdf")));
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;
    ASSERT_TRUE(dialog.ShowPageSetupDialog());
    // ModeOf carries orientation, paper and colour out of the dialog, so landscape arrives and the
    // margins do not.
    EXPECT_EQ(dialog.Orientation(), 2);
    PrinterContext* context = dialog.GetPrinterDC();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Caps().PhysicalOffsetX, 150);
    // The long side of A4, 297 mm, is now the width: 7016 pixels at 600 dpi.
    EXPECT_EQ(context->Caps().PhysicalWidth, 7016);
}

// A machine where CUPS lists no printer; the user names the PDF file in the dialog.
class NoQueueSystem final : public QtPrinterSystem {
  public:
    QString file;
    QStringList titles;
    std::vector<bool> printToFile;

  protected:
    // The empty list leaves DefaultPrinter without an answer, which sends ShowDialog to its PDF
    // file printer.
    std::vector<PrinterInfo> InstalledPrinters() override { return {}; }
    int Exec(QDialog& dialog) override {
        titles << dialog.windowTitle();
        auto* print = dynamic_cast<QPrintDialog*>(&dialog);
        // A dialog of another type adds false, which keeps this list in step with the titles.
        printToFile.push_back(print && print->testOption(QAbstractPrintDialog::PrintToFile));
        // ShowDialog reads this name back from the printer and stores it as the port of the chosen
        // printer.
        if (print) print->printer()->setOutputFileName(file);
        return QDialog::Accepted;
    }
};

TEST(QtPrinterSystemTest, WithoutPrintersTheDialogsPrintToAPdfFile) {
    testing_qt::App();
    const std::string path = testing::TestTempPath("no-printer.pdf");
    NoQueueSystem system;
    system.file = QString::fromStdString(path);
    ScopedPrinterSystem installed(system);
    PrintDialog dialog;
    EXPECT_EQ(dialog.PrinterTitle(), u"no printer set up in CUPS");

    int32_t minPage = 0, maxPage = 0;
    // Asserted, because the title and option lists are indexed below and are empty if no dialog
    // ran.
    ASSERT_TRUE(dialog.ShowPrintDialog(minPage, maxPage));
    ASSERT_EQ(system.titles.size(), 1);
    EXPECT_EQ(system.titles[0], QStringLiteral("Print - no printer set up in CUPS: print to a PDF file"));
    EXPECT_TRUE(system.printToFile[0]);
    EXPECT_EQ(dialog.PrinterTitle(), u"PDF file");
    // The path travels in Port, which is how a later context for the same printer finds the file
    // again.
    EXPECT_EQ(dialog.Port(), QString::fromStdString(path).toStdU16String());

    // The job goes to the file the user named.
    auto* context = dynamic_cast<QtPrinterContext*>(dialog.GetPrinterDC());
    ASSERT_NE(context, nullptr);
    {
        // The braces end the painter's life here, and with it the job, before pdfinfo reads the
        // file.
        QPainter painter(&context->Device());
        painter.drawText(100, 100, QStringLiteral("no printer"));
    }
    EXPECT_NE(PdfInfo(path).find("Pages:"), std::string::npos) << PdfInfo(path);
    // The chosen file is a printer of its own: a job in landscape goes there too.
    auto landscape = dialog.GetSpecialPrinterDC(PrinterOrientation::Landscape, 0);
    ASSERT_NE(landscape, nullptr);
    // This context has a new QPrinter, opened from the stored printer record, so an equal port
    // shows that the record kept the user's file.
    EXPECT_EQ(landscape->Printer().Port, QString::fromStdString(path).toStdU16String());
    EXPECT_GT(landscape->Caps().HorzRes, landscape->Caps().VertRes);

    // Confirms a second dialog, whose title and option are at index 1.
    EXPECT_TRUE(dialog.ShowPrintSetupDialog());
    EXPECT_EQ(system.titles[1],
              QStringLiteral("Print Setup - no printer set up in CUPS: print to a PDF file"));
    EXPECT_TRUE(system.printToFile[1]);

    // Page setup needs a real printer and says why it cannot open.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(dialog.ShowPageSetupDialog());
    // Still two titles: the request was refused before a dialog was run.
    EXPECT_EQ(system.titles.size(), 2);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_NE(prompts.Prompts()[0].text.find(u"CUPS lists none"), std::u16string::npos);
    prompts.ExpectPrompts(prompts.Prompts());
}

TEST(QtPrinterSystemTest, PrinterListIsTheCupsQueues) {
    testing_qt::App();
    QProcess scheduler;
    scheduler.start(QStringLiteral("lpstat"), {QStringLiteral("-r")});
    // This is also false when lpstat is not installed, so such a machine skips the test and does
    // not fail it.
    const bool answered = scheduler.waitForFinished(10000);
    const QString state = QString::fromUtf8(scheduler.readAllStandardOutput());
    if (!answered || !state.contains(QStringLiteral("scheduler is running")))
        GTEST_SKIP()
            << "no CUPS scheduler answers lpstat (cups-client) here: the printer list is not compared";
    QProcess queues;
    // The option -e prints the names of the destinations, one to a line, with nothing else to
    // strip but white space.
    queues.start(QStringLiteral("lpstat"), {QStringLiteral("-e")});
    ASSERT_TRUE(queues.waitForFinished(10000));
    std::vector<std::u16string> expected;
    for (const QString& line :
         QString::fromUtf8(queues.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        expected.push_back(line.trimmed().toStdU16String());
    // The plain system, without a replaced printer list, so the names come from the toolkit's own
    // query.
    QtPrinterSystem system;
    std::vector<std::u16string> listed;
    for (const PrinterInfo& printer : system.Printers()) listed.push_back(printer.Device);
    // Both lists are sorted because the toolkit and lpstat need not agree on the order; just the
    // names are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace codrovan

// The chart view control and the chart viewer window on screen (offscreen): files the savers
// write, read back by independent readers, the clipboard, printing to a PDF printer, window
// sizes and zoom, keys and what a grab of the view shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <QToolBar>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "tallyscope/charts/QuilChart.h"
#include "tallyscope/charts/tests/QuilChartInside.h"
#include "tallyscope/charts/ui/MetaForm.h"
#include "tallyscope/charts/ui/MetaView.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/drawing/DrawingSurface.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"

namespace codrovan {
namespace {

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a later search
// in it fails its check instead of throwing.
std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a program writes, standard output and standard error together.
std::string Output(const std::vector<std::string>& args, int* status = nullptr) {
    const testing::ProgramRun run =
        testing::RunProgram(args, {.errors = testing::RunOptions::Errors::WithOutput});
    if (status) *status = run.status;
    return run.output;
}

// Pillow reads little more than the header on opening, so load() decodes the pixels as well. A
// damaged file ends in a Python traceback, which comes back as the result and matches no expected
// text. The line end of print is part of the result.
std::string Picture(const std::string& file) {
    return Output({"/usr/bin/python3", "-c",
                   "import sys; from PIL import Image; im = Image.open(sys.argv[1]); im.load(); "
                   "print(im.format, im.size)",
                   file});
}

// Plays the user at the file dialog. Show() records each request and hands out the scripted
// answers in the order they were queued, so a test queues an answer before the Save() that is to
// use it.
class ScriptedFileDialog final : public FileDialogBackend {
  public:
    ScriptedFileDialog() : use_(*this) {}
    std::vector<FileDialogCall> calls;
    std::deque<FileDialogOutcome> answers;
    // The filter counts from 1 while nameFilters counts from 0: filter 4 is nameFilters[3], the
    // GIF entry.
    void Answer(const std::string& path, int32_t filter) {
        answers.push_back({0, FromUtf8(path), filter, 0});
    }
    FileDialogOutcome Show(const FileDialogCall& call) override {
        calls.push_back(call);
        // With no answer left the path comes back empty, which the caller takes as a cancelled
        // dialog.
        if (answers.empty()) return {0, u"", call.filterIndex, call.flags};
        FileDialogOutcome o = answers.front();
        answers.pop_front();
        return o;
    }

  private:
    ScopedFileDialogs use_;
};

// A picture of exactly 4:3 (120 x 90 mm) with a red and a blue box.
std::unique_ptr<MetafileSurface> FourByThree() {
    auto surface = std::make_unique<MetafileSurface>();
    surface->Create(120, 90, false, u"Tallyscope", u"Boxes", 2, nullptr);
    // y runs negative down the page, and red is the low byte of a colour: 0x0000FF is the red box,
    // 0xFF0000 the blue one.
    surface->DrawBox(100, -100, 500, -800, 0x0000FF, true);
    surface->DrawBox(600, -100, 1100, -800, 0xFF0000, true);
    surface->Ready();
    return surface;
}

// The bar chart the view tests show: 150 x 112 mm.
std::unique_ptr<QuilChart> BarChart() {
    // A widget may only be made once the application object exists. Tests that begin with
    // BarChart() rely on this call.
    testing_qt::App();
    auto chart = std::make_unique<QuilChart>();
    chart->Title = u"Lines per module";
    // Series are counted from 1, so the first entry is an unused null.
    chart->SetData(1, {nullptr, MakeSeries({3, 9, 4, 6})});
    chart->Draw(false);
    return chart;
}

// Windows with a parent are top-level widgets too, so viewers opened from a view are found. A
// closed form that still exists is hidden and left out.
std::vector<MetaForm*> OpenViewers() {
    std::vector<MetaForm*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<MetaForm*>(w); form && form->isVisible()) found.push_back(form);
    return found;
}

void CloseViewers() {
    for (MetaForm* form : OpenViewers()) form->close();
    QApplication::processEvents();
}

// Starts at the highest byte: 90 01 00 00 gives 0x190 = 400. The cast to uint8_t keeps a byte
// above 0x7F from being sign-extended where char is signed, and at() throws if the data end too
// early.
int32_t LittleEndian32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(bytes.at(at + i));
    return int32_t(v);
}

TEST(MetaViewWidget, SavingWritesTheFormatOfTheChosenFilter) {
    testing_qt::App();
    const auto boxes = FourByThree();
    const auto chart = BarChart();
    MetaView view;
    view.resize(400, 300);
    // The view gets a bare pointer. The surface stays with boxes, which is declared before the
    // view and so outlives it.
    view.Model().Metafile(boxes.get());
    ScriptedFileDialog dialog;
    const std::string wide = testing::TestTempPath("wide.bmp"), square = testing::TestTempPath("square.bmp");
    dialog.Answer(wide, 3);
    view.Model().Save();
    // The same 4:3 picture in a square view: the bitmap keeps the ratio, 400 wide and 400 * 90 /
    // 120 = 300 high, and does not fill the 400 x 400.
    view.resize(400, 400);
    dialog.Answer(square, 3);
    view.Model().Save();
    EXPECT_EQ(Picture(wide), "BMP (400, 300)\n");
    EXPECT_EQ(Picture(square), "BMP (400, 300)\n");
    // The chart: a GIF under a .png name with the chart's description as its comment, and the
    // two metafiles.
    view.Model().Metafile(chart->GetMetafile());
    const std::string gif = testing::TestTempPath("chart.png"), wmf = testing::TestTempPath("chart.wmf"),
                      emf = testing::TestTempPath("chart.emf");
    dialog.Answer(gif, 4);
    dialog.Answer(wmf, 1);
    dialog.Answer(emf, 2);
    for (int i = 0; i < 4; ++i) view.Model().Save();  // the last one is cancelled
    EXPECT_EQ(Picture(gif).substr(0, 4), "GIF ");
    const std::string comment = ToUtf8(chart->GetMetafile()->GetMetafileObject()->Description());
    ASSERT_FALSE(comment.empty());
    // giftext shows the comment sixteen characters a row; the whole of it is in the file.
    const std::string text = Output({"giftext", gif});
    EXPECT_NE(text.find("GIF89 comment"), std::string::npos) << text;
    EXPECT_NE(text.find(comment.substr(0, 16)), std::string::npos) << text;
    // A GIF stores a comment in blocks of at most 255 bytes with a length byte before each, so
    // this search succeeds only while the description fits into one block.
    EXPECT_NE(ReadText(gif).find(comment), std::string::npos);
    int status = -1;
    status = testing::RunStatus(
        {"wmf2svg", wmf}, {.errors = testing::RunOptions::Errors::WithOutput, .outputFile = wmf + ".svg"});
    EXPECT_EQ(status, 0);
    Output({"emf2svg-conv", "-i", emf, "-o", emf + ".svg"}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(ReadText(emf + ".svg").find("Lines per module"), std::string::npos);
    ASSERT_EQ(dialog.calls.size(), 6u);
    // A dialog opens with the filter chosen in the one before: the second bitmap save starts on 3,
    // the cancelled save on 2 from the EMF.
    EXPECT_EQ(dialog.calls[1].filterIndex, 3);
    EXPECT_EQ(dialog.calls[5].filterIndex, 2);
    EXPECT_EQ(dialog.calls[5].flags, 34822u);
    EXPECT_EQ(dialog.calls[0].nameFilters.at(3), u"GIF picture (*.gif)");
    // Nothing is left beside the files: no temporary file, nothing for the cancelled save.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(gif).parent_path()))
        files += entry.path().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 0u);
}

TEST(MetaViewWidget, ClicksMenuPointerAndCopyFollowCanZoom) {
    testing_qt::App();
    const auto chart = BarChart();
    MemoryClipboard clipboard;
    ScopedClipboard installed(clipboard);
    MetaView view;
    view.resize(400, 400);
    view.show();
    // Without a picture: nothing.
    QTest::mouseClick(&view, Qt::RightButton);
    QTest::mouseClick(&view, Qt::LeftButton);
    QTest::keyClick(&view, Qt::Key_Menu);
    QTest::mouseMove(&view, QPoint(20, 20));
    EXPECT_EQ(view.Menu(), nullptr);
    EXPECT_TRUE(OpenViewers().empty());
    EXPECT_EQ(view.Pointer(), MetaViewPointer::Default);

    view.Model().Metafile(chart->GetMetafile());
    int32_t ownW = 0, ownH = 0;
    ASSERT_TRUE(chart->GetMetafile()->GetSize(ownW, ownH));
    // The order of the passes matters. The viewer opened with CanZoom stays open to the end of the
    // test, so with true first the other pass would not count 0 viewers.
    for (bool canZoom : {false, true}) {
        SCOPED_TRACE(canZoom);
        view.Model().CanZoom(canZoom);
        view.Model().MouseMove();
        EXPECT_EQ(view.Pointer(), canZoom ? MetaViewPointer::Hand : MetaViewPointer::Default);
        EXPECT_EQ(view.cursor().shape(), canZoom ? Qt::PointingHandCursor : Qt::ArrowCursor);
        QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(30, 40));
        ASSERT_NE(view.Menu(), nullptr);
        const QList<QAction*> actions = view.Menu()->actions();
        // All four actions exist in both passes. Zoom is hidden, not removed, so Copy keeps index
        // 1.
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[0]->text(), "&Zoom");
        EXPECT_EQ(actions[0]->isVisible(), canZoom);
        EXPECT_EQ(view.Menu()->defaultAction() != nullptr, canZoom);
        actions[1]->trigger();  // &Copy
        view.Menu()->close();
        std::string bmp;
        for (const ClipboardItem& item : clipboard.Items())
            if (item.mimeType == "image/bmp") bmp = item.data;
        // A BMP holds its width in bytes 18 to 21 and its height in bytes 22 to 25, which the
        // reads below need.
        ASSERT_GT(bmp.size(), 26u);
        EXPECT_EQ(LittleEndian32(bmp, 18), canZoom ? ownW : 400);
        // GetSizeFit takes the space available in its arguments and returns the fitted size in
        // them: the width stays 400, the height follows the chart's ratio.
        int32_t fitW = 400, fitH = 400;
        chart->GetMetafile()->GetSizeFit(fitW, fitH);
        EXPECT_EQ(fitW, 400);
        // A BMP height is negative when the rows are stored from the top, hence abs. With CanZoom
        // the copy has the chart's own size, without it the size that fits the view.
        EXPECT_EQ(std::abs(LittleEndian32(bmp, 22)), canZoom ? ownH : fitH);
        // A left click zooms only with CanZoom, into a window on the same surface.
        QTest::mouseClick(&view, Qt::LeftButton);
        const auto viewers = OpenViewers();
        ASSERT_EQ(viewers.size(), canZoom ? 1u : 0u);
        if (canZoom) {
            EXPECT_EQ(viewers[0]->View().Model().Metafile(), chart->GetMetafile());
            EXPECT_EQ(viewers[0]->parentWidget(), view.window());
        }
    }
    // The viewers are children of view and show the chart's surface, so they are closed before
    // either goes out of scope.
    CloseViewers();
}

TEST(MetaViewWidget, TheViewerWindowOpensAtTheChartsSizeAndZooms) {
    const auto chart = BarChart();
    // The form has no owner. The QPointer turns null if closing deletes it, which the last check
    // allows for.
    QPointer<MetaForm> form = new MetaForm;
    form->Display(chart->GetMetafile());
    int32_t w = 0, h = 0;
    ASSERT_TRUE(chart->GetMetafile()->GetSize(w, h));
    EXPECT_EQ(w, 567);  // 150 mm at 96 dpi
    const int toolbar = form->Toolbar().height();
    EXPECT_GT(toolbar, 0);
    EXPECT_EQ(form->frameGeometry().width(), w);
    EXPECT_EQ(form->frameGeometry().height(), toolbar + h);
    EXPECT_EQ(form->windowTitle(), "Lines per module");
    EXPECT_FALSE(form->View().Model().CanZoom());
    // The view under the band fills the inside, a little smaller than the drawing (borders and
    // caption are not added).
    EXPECT_EQ(form->View().geometry(), QRect(0, toolbar, form->width(), form->height() - toolbar));
    EXPECT_LE(form->width(), w);
    QStringList tips;
    for (QAction* action : form->Toolbar().actions()) tips << action->toolTip();
    EXPECT_EQ(tips, QStringList({"Save as...  (Ctrl+S)", "Print... (Ctrl+P)", "Copy to Clipboard (Ctrl+C)"}));

    const QSize start = form->size();
    for (int i = 0; i < 3; ++i) form->WheelMouse().Wheel(-120, 0, 2);
    // Each wheel step enlarges the window by a tenth: 1.1 * 1.1 * 1.1 = 1.331. The tolerance
    // covers the rounding to whole pixels.
    EXPECT_NEAR(form->width(), start.width() * 1.331, 2);
    EXPECT_NEAR(form->height(), start.height() * 1.331, 2);
    form->resize(start);
    // Zooming out from the opening size changes nothing.
    form->Model().Zoom(-10);
    EXPECT_EQ(form->size(), start);
    // The floor of 2000 twips.
    form->resize(300, 50);
    // A pixel is 15 twips at 96 dpi, so the 50 pixels asked for are raised to 2000 / 15 = 133 by
    // integer division.
    EXPECT_EQ(form->frameGeometry().height(), 2000 / 15);
    // No second viewer from a click inside; Escape closes.
    QTest::mouseClick(&form->View(), Qt::LeftButton);
    EXPECT_EQ(OpenViewers().size(), 1u);
    QTest::keyClick(&form->View(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

TEST(MetaViewWidget, TheViewerWithoutAPicture) {
    testing_qt::App();
    ScriptedFileDialog dialog;
    FakePrinterSystem printers;
    QPointer<MetaForm> form = new MetaForm;
    const QSize design = form->size();
    form->Display(nullptr);
    EXPECT_EQ(form->windowTitle(), "Picture viewer");
    EXPECT_EQ(form->size(), design);
    QTest::keyClick(form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
    // An unanswered dialog would still have recorded its call, so the empty list shows that Ctrl+S
    // stopped before asking for a file.
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_TRUE(printers.Requests().empty());
    QTest::keyClick(form, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

// A PDF printer whose print dialog the user confirms.
class ConfirmedPdfPrinter final : public PdfPrinterSystem {
  public:
    using PdfPrinterSystem::PdfPrinterSystem;

  protected:
    // Answers at once without showing the dialog, which would otherwise wait for input and hold up
    // the test.
    int Exec(QDialog&) override { return QDialog::Accepted; }
};

TEST(MetaViewWidget, PrintingGoesToThePrinterOfTheDialog) {
    const auto chart = BarChart();
    MetaView view;
    view.resize(300, 200);
    view.Model().Metafile(chart->GetMetafile());
    QtCurrentPrinter current;
    TestHost::Use<CurrentPrinterSource> hook(TestHost::Instance().currentPrinter_, current);
    {
        FakePrinterSystem cancelling;
        cancelling.AnswerCancel();
        view.Model().PrintOut();
        EXPECT_EQ(cancelling.ContextsMade(), 0);
    }
    const std::string pdf = testing::TestTempPath("chart.pdf");
    ConfirmedPdfPrinter printers(QString::fromStdString(pdf));
    ScopedPrinterSystem installed(printers);
    // Ctrl+P in a viewer window prints through its view.
    QPointer<MetaForm> form = new MetaForm;
    form->Display(chart->GetMetafile());
    QTest::keyClick(form, Qt::Key_P, Qt::ControlModifier);
    // The dash sends the text to standard output. Finding the title shows that it was printed as
    // text and not only as a picture.
    const std::string text = Output({"pdftotext", pdf, "-"});
    EXPECT_NE(text.find("Lines per module"), std::string::npos) << text;
    EXPECT_NE(Output({"pdfinfo", pdf}).find("Pages:           1"), std::string::npos);
    form->close();
}

// Columns of the grab that hold coloured (not grey) pixels, and the first and last row with any.
void ColouredExtent(const QImage& image, int& top, int& bottom, int& count) {
    // top and bottom stay -1 when nothing is coloured. count ends as the number of coloured pixels
    // in the whole image.
    top = -1, bottom = -1, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey has nearly equal channels. (128, 172, 245) counts, since red and green differ
            // by 44; (200, 190, 180) does not, with differences of 10.
            if (std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40) {
                ++count;
                if (top < 0) top = y;
                bottom = y;
            }
        }
}

TEST(MetaViewWidget, TheGrabShowsTheBarsInTheChartsProportions) {
    const auto chart = BarChart();
    MetaView view;
    view.resize(400, 600);
    view.Model().Metafile(chart->GetMetafile());
    int top = 0, bottom = 0, count = 0;
    const QImage anchored = view.grab().toImage();
    anchored.save(QString::fromStdString(testing::TestTempPath("anchored.png")));
    ColouredExtent(anchored, top, bottom, count);
    // The next check depends on this one: without a coloured pixel bottom would be -1 and pass it.
    EXPECT_GT(count, 200);
    // The picture is 400 x 299 at the top: nothing coloured below it.
    EXPECT_LT(bottom, 300);
    view.Model().Centered(true);
    const QImage centred = view.grab().toImage();
    int ctop = 0, cbottom = 0, ccount = 0;
    ColouredExtent(centred, ctop, cbottom, ccount);
    // The view is 600 high and the picture 299, so centring moves it down by 301 / 2 = 150. The
    // bars only move, so their pixel count may change by a twentieth at most.
    EXPECT_NEAR(ctop - top, (600 - 299) / 2, 3);
    EXPECT_NEAR(ccount, count, count / 20);
}

}  // namespace
}  // namespace codrovan

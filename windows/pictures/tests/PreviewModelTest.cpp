// The print preview's geometry, zoom list, placement, page drawing and print job, with a recording
// window and recording or PDF printers.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <string>
#include <vector>

#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "windows/pictures/PicturePos.h"
#include "windows/pictures/PreviewModel.h"
#include "windows/pictures/ZoomCombo.h"

namespace codrovan {
namespace {

// A new 24-bit bitmap that the caller owns.
BitmapHandle New24BitBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    return bitmap.Create(width, height, 24) ? bitmap.GetHandle() : nullptr;
}

// A white 24-bit bitmap picture with black pixels where asked.
StdPicture WhiteBitmap(int32_t w, int32_t h, std::vector<std::pair<int, int>> black = {}) {
    BitmapHandle dib = New24BitBitmap(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) dib->SetPixelRgb(x, dib->MemoryLine(y), 0xFFFFFF);
    // The black marks follow the white fill, which would otherwise wipe them out. Both go through
    // MemoryLine, so that a mark's y means the same line as in the fill.
    for (auto [x, y] : black) dib->SetPixelRgb(x, dib->MemoryLine(y), 0);
    return Picture::FromBitmap(dib);
}

// Picture sizes are in hundredths of a millimetre, so 100 x 150 mm becomes 10000 x 15000. Only
// type and size are given, no pixels, which suffices for geometry tests.
StdPicture SizedMM(double w, double h, PictureType type = PictureType::EnhMetafile) {
    return Picture::OfType(type, int32_t(w * 100), int32_t(h * 100));
}

// Prints onto one image per page; each step can be made to fail.
struct RecordingJob : PrintContext {
    // The order of these members matters: image takes its size from caps, and dc is built on both,
    // so caps must be initialised first and dc last.
    DeviceCaps caps = DeviceCaps::Printer(96, 96, 210, 297, 5, 5, 24);
    QImage image{int(caps.HorzRes), int(caps.VertRes), QImage::Format_RGB32};
    RasterContext dc{image, caps};
    bool failStartDoc = false, failStartPage = false, failEndPage = false, failEndDoc = false;
    // Not owned. The log belongs to the window, so its entries can still be read after the model
    // has destroyed the job.
    std::vector<std::string>* log;
    explicit RecordingJob(std::vector<std::string>* l) : log(l) {}
    DeviceContext& Context() override { return dc; }
    const DeviceCaps& Caps() const override { return caps; }
    int32_t StartDoc(const std::u16string&) override {
        // Each step logs itself before it reports failure, so the log also shows the call that
        // failed. Here 0 means failure, while the other steps return a bool.
        log->push_back("StartDoc");
        return failStartDoc ? 0 : 1;
    }
    bool StartPage() override {
        log->push_back("StartPage");
        // One image serves all pages in turn; without the fill, ink from the page before would be
        // found again in EndPage.
        image.fill(Qt::white);
        return !failStartPage;
    }
    bool EndPage() override {
        // Drawing must have reached the image before its pixels are read below.
        dc.Flush();
        // Where the page's first ink lies: which part of the picture it holds.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    // Logs the cell of 100 x 100 pixels that holds the first dark pixel, searched
                    // row by row: ink at x 122, y 1 gives "ink 1,0". A blank page logs no ink
                    // entry.
                    log->push_back("ink " + std::to_string(x / 100) + "," + std::to_string(y / 100));
                    // break leaves only the inner loop, so y is pushed to the end to stop the
                    // outer one too.
                    y = image.height();
                    break;
                }
        log->push_back("EndPage");
        return !failEndPage;
    }
    bool EndDoc() override {
        log->push_back("EndDoc");
        return !failEndDoc;
    }
    void AbortDoc() override { log->push_back("AbortDoc"); }
};

struct RecordingWindow : PreviewSite {
    double width = 300, height = 200;
    std::vector<std::u16string> messages, captions;
    std::vector<PreviewIcon> icons;
    std::vector<std::string> jobLog;
    int shown = 0, dropDowns = 0, changes = 0, state = -1;
    // When set, this replaces the default job, which succeeds at every step; the failure cases use
    // it to hand in jobs that fail at a chosen point.
    std::function<std::unique_ptr<PrintContext>()> jobs;
    double AreaWidthMM() const override { return width; }
    double AreaHeightMM() const override { return height; }
    void Message(const std::u16string& text, PreviewIcon icon) override {
        messages.push_back(text);
        icons.push_back(icon);
    }
    void SetCaption(const std::u16string& caption) override { captions.push_back(caption); }
    void Changed() override { ++changes; }
    void ShowModal() override { ++shown; }
    void DropDownZoom() override { ++dropDowns; }
    void SetWindowState(int s) override { state = s; }
    std::unique_ptr<PrintContext> OpenPrintJob() override {
        if (jobs) return jobs();
        return std::make_unique<RecordingJob>(&jobLog);
    }
};

// Answers with whatever picture the test has stored. Left untouched, that is a null picture, which
// stands for an owner with nothing to show.
struct Owner : PreviewOwner {
    StdPicture answer;
    bool fail = false;
    void RequireImage(StdPicture& picture, std::u16string& title, float) override {
        if (fail) throw VBError(5, "Owner.RequireImage", "Invalid procedure call or argument");
        picture = answer;
        title = u"Window";
    }
};

// The declaration order carries the set-up: the printer system is installed before the PrintDialog
// is made, and preview comes last because it works on window, printer and owner. Destruction runs
// the other way round.
struct PreviewFixture : ::testing::Test {
    NoPrinterSystem none;
    ScopedPrinterSystem installed{none};
    PrintDialog printer;
    RecordingWindow window;
    Owner owner;
    PreviewModel preview{window, printer, &owner};
    PreviewFixture() {
        // Replaces real scaling by a bitmap that has only a size. Tests that look at pixels must
        // set a scaler that returns the picture itself.
        preview.SetScaler([](const StdPicture& p, float f) {
            return Picture::OfType(PictureType::Bitmap, int32_t(p->Width() * f), int32_t(p->Height() * f));
        });
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> t;
        for (const ZoomEntry& e : preview.ZoomList()) t.push_back(e.text);
        return t;
    }
};

// ---- Placement ----------------------------------------------------------------------------------

TEST(PicturePosTest, PlacementCases) {
    PicturePos one;
    // With a single page the picture is simply centred: (500 - 300) / 2 = 100 across and (400 -
    // 200) / 2 = 100 down.
    one.Position2(WhiteBitmap(300, 200), 300, 200, 500, 400, 1, 1);
    int32_t x = -1, y = -1;
    one.GetBestOffset(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);

    PicturePos blank;
    // A white picture has no ink on the border at any offset, so the first offset, 0, already wins
    // with a count of 0.
    blank.Position2(WhiteBitmap(150, 50), 150, 50, 100, 100, 2, 1);
    blank.GetBestOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(blank.GetBestPixels(), 0);

    // A vertical line on the border columns 99 and 100 at offset 0 is moved off them.
    std::vector<std::pair<int, int>> line;
    // The line is in column 99. An offset of 1 would put it in column 100, still on the border, so
    // 2 is the smallest offset that clears it; the free room is 200 - 190 = 10.
    for (int j = 0; j < 40; ++j) line.push_back({99, j});
    PicturePos moved;
    moved.Position2(WhiteBitmap(190, 40, line), 190, 40, 100, 100, 2, 1);
    moved.GetBestOffset(x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(moved.GetBestPixels(), 0);

    // Free room 5 across: the offsets 0 to 5 once each, no refinement.
    PicturePos room;
    room.Position2(WhiteBitmap(195, 40), 195, 40, 100, 100, 2, 1);
    EXPECT_EQ(room.Candidates(), 6);

    // 4 x 4 pages: the coarse grid only, steps of 10 up to the page's last pixel (10 x 10).
    PicturePos grid;
    // The free room is 4 x 100 - 300 = 100 each way, but the offsets stop within one page: 0, 10,
    // up to 90, which makes ten per direction.
    grid.Position2(WhiteBitmap(300, 300), 300, 300, 100, 100, 4, 4);
    EXPECT_EQ(grid.Candidates(), 10 * 10);

    // Pixels that cannot be read leave the object as it was.
    PicturePos metafile;
    metafile.Position2(SizedMM(50, 50), 190, 40, 100, 100, 2, 1);
    // x still holds 2 from the case above, so reading 0 shows that the untouched object reports
    // its own initial offset.
    metafile.GetBestOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(metafile.Candidates(), 0);
}

TEST(PicturePosTest, ReadsOnlyTheBorderLines) {
    PicturePos pos;
    pos.Position2(WhiteBitmap(4000, 3000), 4000, 3000, 1400, 1050, 3, 3);
    // Per candidate two columns over the height at each of the two inner borders and two rows over
    // the width at each of the two: at most 2 x 2 x 3000 + 2 x 2 x 4000 pixels.
    ASSERT_GT(pos.Candidates(), 0);
    EXPECT_LE(pos.PixelReads(), pos.Candidates() * (2 * 2 * 3000 + 2 * 2 * 4000));
    // The second bound says that the whole search costs less than reading the picture once. At the
    // full 28,000 reads per candidate, 12 million pixels would leave room for 428 candidates.
    EXPECT_LT(pos.PixelReads(), int64_t(4000) * 3000);
    std::printf("Position2 4000 x 3000 over 3 x 3: %lld candidates, %lld pixel reads\n",
                static_cast<long long>(pos.Candidates()), static_cast<long long>(pos.PixelReads()));
}

TEST(ZoomComboTest, FindZoomPositionAndPagesReq) {
    const std::vector<std::u16string> list = {u"Fit", u"50%", u"100%"};
    // The result is the index of an equal entry or else the place to insert: "75%" goes between
    // 50% and 100% at 2, "150%" past the end at 3. The percent sign may be missing, as in "50".
    const std::pair<std::u16string, int> cases[] = {{u"75%", 2}, {u"50", 1}, {u"150%", 3}, {u"0%", 0}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(ZoomCombo::FindZoomPosition(list, text), expected);
    EXPECT_EQ(ZoomCombo::FindZoomPosition({}, u"75%"), 0);
    EXPECT_EQ(PreviewModel::PagesReq(400, 200), 2);
    // One millimetre beyond two pages needs a third, while an exact fit at 400 does not. A page
    // size of 0 gives one page instead of a division by zero.
    EXPECT_EQ(PreviewModel::PagesReq(401, 200), 3);
    EXPECT_EQ(PreviewModel::PagesReq(123, 0), 1);
}

// ---- Geometry and zoom --------------------------------------------------------------------------

TEST_F(PreviewFixture, PageGridAndZoomList) {
    preview.UpdatePrinter();
    preview.SetPageGeometry(200, 287, 5, 5);
    preview.SetImage(SizedMM(100, 150), u"", true);
    EXPECT_EQ(preview.PagesAcross(), 1);
    EXPECT_EQ(preview.PagesDown(), 1);
    // At 300 % the picture is 300 x 450 mm on a printable 200 x 287, so 1.5 and 1.57 pages both
    // round up to 2.
    preview.SetZoomFactor(3);
    EXPECT_EQ(preview.PagesAcross(), 2);
    EXPECT_EQ(preview.PagesDown(), 2);

    preview.SetZoomFactor(1);
    preview.SetImage(SizedMM(420, 150), u"", true);
    // The picture is 420 mm wide on pages of 200. One page fits up to 200 / 420 = 47.6 %, two up
    // to 400 / 420 = 95.2 %; both are cut down to whole percents so that they still fit. Between
    // them come steps of 5 %, and 100 % needs 2.1 pages, so three.
    const std::vector<std::u16string> expected = {u"47% 1 page", u"50%", u"55%",           u"60%",
                                                  u"65%",        u"70%", u"75%",           u"80%",
                                                  u"85%",        u"90%", u"95% 2x1 pages", u"100% 3x1 pages"};
    EXPECT_EQ(Texts(), expected);
    EXPECT_EQ(preview.ZoomList()[preview.SelectedZoom()].text, u"100% 3x1 pages");
}

TEST_F(PreviewFixture, ZoomInput) {
    preview.SetPageGeometry(200, 287, 5, 5);
    preview.SetImage(SizedMM(100, 150), u"", true);
    const std::pair<std::u16string, double> typed[] = {
        {u"0", 1}, {u"3", 0.05}, {u"2000", 10}, {u"250%", 2.5}};
    for (const auto& [text, zoom] : typed) {
        preview.SetZoomText(text);
        preview.ApplyZoomFromList();
        EXPECT_DOUBLE_EQ(preview.Zoom(), zoom) << std::string(text.begin(), text.end());
    }
    EXPECT_FALSE(PreviewModel::ZoomKeyAccepted(u'a'));
    EXPECT_TRUE(PreviewModel::ZoomKeyAccepted(u'7'));
    EXPECT_TRUE(PreviewModel::ZoomKeyAccepted(u'%'));
    // Control character 8 is backspace; if it were refused, typed digits could not be deleted.
    EXPECT_TRUE(PreviewModel::ZoomKeyAccepted(8));

    // Each row starts from its own zoom. Steps are 0.1 but stop at the limits: 9.95 goes to 10,
    // and 0.1 goes to 0.05 rather than 0. Keys 48, 49 and 111 return to 100 %, whereas 50 and 57
    // choose 20 % and 90 % directly.
    const struct {
        double from;
        int16_t key, shift;
        double expected;
    } keys[] = {{9.95, 107, 0, 10}, {0.1, 109, 0, 0.05}, {1, 50, 2, 0.2},  {1, 57, 2, 0.9},
                {0.5, 48, 2, 1},    {0.5, 49, 2, 1},     {0.5, 111, 0, 1}, {1, 187, 2, 1.1}};
    for (const auto& k : keys) {
        preview.SetZoomFactor(k.from);
        EXPECT_TRUE(preview.KeyDown(k.key, k.shift));
        EXPECT_NEAR(preview.Zoom(), k.expected, 1e-9) << k.key;
    }
    EXPECT_TRUE(preview.KeyDown(115, 0));
    EXPECT_EQ(window.dropDowns, 1);
    // With the third argument true the same key is reported as not handled.
    EXPECT_FALSE(preview.KeyDown(115, 0, true));
    EXPECT_TRUE(preview.KeyDown(121, 4));
    EXPECT_EQ(window.state, 2);
    preview.SetZoomFactor(1);
    // Three steps of 0.1 in one call, from 1 to 1.3.
    preview.Mouse_Zoom(3);
    EXPECT_NEAR(preview.Zoom(), 1.3, 1e-9);
}

TEST_F(PreviewFixture, NoPrinterGivesA4AndNoPrint) {
    owner.answer = WhiteBitmap(200, 100);
    // With true as first argument the picture and title come from the owner, so the caption ends
    // in "Window" although the title passed here is empty.
    preview.Display(true, u"Codrovan 1.0", nullptr, u"", false);
    EXPECT_EQ(window.shown, 1);
    EXPECT_DOUBLE_EQ(preview.PageWidth(), 210);
    EXPECT_DOUBLE_EQ(preview.PageHeight(), 297);
    EXPECT_DOUBLE_EQ(preview.MarginX(), 10);
    EXPECT_FALSE(preview.PrintEnabled());
    EXPECT_EQ(window.captions.back(), u"Print preview - Window");
}

TEST_F(PreviewFixture, OwnerWithoutPictureEmptyPictureAndErrors) {
    // The owner answers with a null picture, which ends the display silently; an existing picture
    // without width, as in the next case, is reported to the user instead.
    preview.Display(true, u"Codrovan", nullptr, u"", false);
    EXPECT_EQ(window.shown, 0);
    EXPECT_TRUE(window.messages.empty());

    preview.Display(false, u"Codrovan", SizedMM(0, 10, PictureType::Bitmap), u"Empty", false);
    EXPECT_EQ(window.shown, 0);
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0], u"Print-out is empty. There is nothing to print.");
    EXPECT_EQ(window.icons[0], PreviewIcon::Information);

    owner.fail = true;
    // The owner's exception must not leave Display. It becomes a message with the error's number
    // and text, plus the step that was running, here GetImage.
    preview.Display(true, u"Codrovan", nullptr, u"", false);
    EXPECT_EQ(window.messages.back(),
              u"Error #5 in Preview.Display\r\nInvalid procedure call or argument\r\nStatus: GetImage");
    EXPECT_EQ(window.icons.back(), PreviewIcon::Critical);
}

TEST_F(PreviewFixture, MultiPageBitmapIsPlacedAndSinglePageCentred) {
    testing_qt::App();
    preview.SetScaler([](const StdPicture& p, float) { return p; });
    // A page is made exactly 100 pixels wide and high, so that the black line in column 99 meets
    // the page border as in the placement test. The expected shift of 2 pixels is then 0.53 mm.
    preview.SetPageGeometry(100 * 25.4 / 96, 100 * 25.4 / 96, 0, 0);
    // Two pages plus 4 mm of room keep the display scale at 1; any other scale would move the line
    // to other pixels.
    window.width = 2 * 100 * 25.4 / 96 + 4;  // display scale 1
    window.height = 100 * 25.4 / 96 + 4;
    std::vector<std::pair<int, int>> line;
    for (int j = 0; j < 40; ++j) line.push_back({99, j});
    preview.SetImage(WhiteBitmap(190, 40, line), u"", true);
    ASSERT_EQ(preview.PagesAcross(), 2);
    EXPECT_NEAR(preview.OffsetX(), 2 * 25.4 / 96, 1e-6);

    preview.SetPageGeometry(200, 287, 5, 5);
    preview.SetImage(SizedMM(100, 150), u"", false);
    // On one page the offsets are half the free room: (200 - 100) / 2 = 50 across and (287 - 150)
    // / 2 = 68.5 down.
    EXPECT_NEAR(preview.OffsetX(), 50, 1e-9);
    EXPECT_NEAR(preview.OffsetY(), 287 / 2.0 - 75, 1e-9);
}

// ---- Pages on screen ----------------------------------------------------------------------------

TEST_F(PreviewFixture, EmptyAreaFoldsOntoATile) {
    const StdPicture white = WhiteBitmap(40, 10);
    EXPECT_TRUE(preview.IsEmptyArea(white, 0, 0, 39, 9));
    EXPECT_EQ(preview.InspectedPixels(), 100);  // a 10 x 10 tile
    // Ink at column 37 lies outside the first ten columns and must still show after 40 columns are
    // folded onto a tile 10 wide.
    EXPECT_FALSE(preview.IsEmptyArea(WhiteBitmap(40, 10, {{37, 3}}), 0, 0, 39, 9));
    EXPECT_TRUE(preview.IsEmptyArea(white, 5, 5, 4, 9));  // no area at all
    EXPECT_FALSE(preview.IsEmptyArea(WhiteBitmap(100, 100, {{99, 99}}), 0, 0, 99, 99));
    // The counter adds up over the calls: two tiles of 100 pixels, nothing for the area whose
    // right edge lies before its left, and one full tile of 32 x 32.
    EXPECT_EQ(preview.InspectedPixels(), 100 + 100 + 32 * 32);  // never more than a tile per area
}

TEST_F(PreviewFixture, EmptyPagesHidingAndDropping) {
    testing_qt::App();
    // Four pages across of 50 x 50 mm; the picture's ink only on the first page.
    const double px = 96 / 25.4;
    preview.SetScaler([](const StdPicture& p, float) { return p; });
    preview.SetPageGeometry(50, 50, 0, 0);
    // 190 mm make 718 pixels, and pages of 50 mm then give 3.8, rounded up to four across and one
    // down.
    preview.SetImage(WhiteBitmap(int(190 * px), int(40 * px), {{5, 5}}), u"", false);
    preview.SetZoomFactor(1);
    preview.SetOffsets(0, 0);
    ASSERT_EQ(preview.PagesAcross(), 4);
    const std::vector<PreviewPaintOp> ops = preview.DrawPages();
    EXPECT_FALSE(preview.Empty(1));
    EXPECT_TRUE(preview.Empty(2));
    int grey = 0;
    for (const PreviewPaintOp& op : ops)
        grey += op.kind == PreviewPaintOp::Kind::Fill && op.color == 0xCCCCCC;
    EXPECT_EQ(grey, 3);
    EXPECT_LE(preview.InspectedPixels(), 4 * 32 * 32);
    // The scaled picture is kept after the first drawing, so the second DrawPages below must not
    // raise this count.
    EXPECT_EQ(preview.Scalings(), 1);
    preview.DrawPages();
    EXPECT_EQ(preview.Scalings(), 1);  // once per zoom and display scale

    // Scale and origin turn millimetres on the page grid into window positions: 75 mm across lies
    // on page 2, and 10 mm on page 1.
    const double s = preview.DisplayScale(), ox = preview.OriginX(), oy = preview.OriginY();
    // An empty page cannot be hidden; a printable one is, and shows its cross at once.
    preview.RightClick(ox + 75 * s, oy + 10 * s);
    EXPECT_FALSE(preview.Hidden(2));
    preview.RightClick(ox + 10 * s, oy + 10 * s);
    EXPECT_TRUE(preview.Hidden(1));
    int red = 0;
    for (const PreviewPaintOp& op : preview.DrawPages())
        red += op.kind == PreviewPaintOp::Kind::Line && op.color == 0x0000FF;
    EXPECT_EQ(red, 2);
    EXPECT_FALSE(preview.PrintEnabled());  // also no printer
    preview.PrintClicked();
    EXPECT_EQ(window.messages.back(), u"Nothing to print, all pages are hidden.");
    // Outside the grid nothing changes.
    preview.RightClick(ox - 1, oy + 10 * s);
    preview.RightClick(ox + 10 * s, oy + 60 * s);
    preview.RightClick(ox + 250 * s, oy + 10 * s);
    EXPECT_TRUE(preview.Hidden(1));
    EXPECT_FALSE(preview.Hidden(3) || preview.Hidden(4));

    // A drop past the last page lies flush with its printable right edge.
    ASSERT_TRUE(preview.StartDrag(ox + 1 * s, oy + 1 * s));
    // The offset is limited so that the picture's right edge stops at 4 x 50 = 200 mm, however far
    // the mouse went.
    preview.Drop(ox + 500 * s, oy + 1 * s);
    EXPECT_NEAR(preview.OffsetX() + preview.PictureWidth(), 200, 1e-6);
}

TEST_F(PreviewFixture, OnePageGridNeverHides) {
    preview.SetPageGeometry(200, 287, 5, 5);
    preview.SetImage(SizedMM(100, 150), u"", true);
    preview.RightClick(preview.OriginX() + 20, preview.OriginY() + 20);
    EXPECT_FALSE(preview.Hidden(1));
}

// ---- Printing -----------------------------------------------------------------------------------

TEST_F(PreviewFixture, PageOrderCaptionsAndFailures) {
    testing_qt::App();
    preview.SetPageGeometry(100, 100, 0, 0);
    preview.SetImage(
        WhiteBitmap(int(150 * 96 / 25.4), int(150 * 96 / 25.4), {{1, 1}, {500, 1}, {1, 500}, {500, 500}}),
        u"Map", false);
    preview.SetZoomFactor(1);
    preview.SetOffsets(0, 0);
    ASSERT_EQ(preview.PagesAcross(), 2);
    ASSERT_EQ(preview.PagesDown(), 2);
    // Pages are numbered along the rows, so 3 is the first column of the second row. The totals in
    // the captions count only the three pages that remain.
    preview.SetHidden(3, true);
    window.captions.clear();
    preview.PrintPages();
    std::vector<std::u16string> pages;
    for (const std::u16string& c : window.captions)
        if (c.find(u"page") != std::u16string::npos) pages.push_back(c);
    EXPECT_EQ(pages, (std::vector<std::u16string>{u"Print preview - Printing page 1/3",
                                                  u"Print preview - Printing page 2/3",
                                                  u"Print preview - Printing page 3/3"}));
    EXPECT_EQ(window.captions.back(), u"Print preview - Printed");
    EXPECT_EQ(window.jobLog.back(), "EndDoc");
    // Column 1 row 1 (ink at its top left), column 2 row 1 (ink 122 pixels in), column 2 row 2.
    std::vector<std::string> inks;
    for (const std::string& e : window.jobLog)
        if (e.rfind("ink", 0) == 0) inks.push_back(e);
    EXPECT_EQ(inks, (std::vector<std::string>{"ink 0,0", "ink 1,0", "ink 1,1"}));

    const struct {
        int step;  // 0 StartDoc, 1 StartPage, 2 EndPage, 3 EndDoc
        const char16_t* message;
        const char16_t* caption;
    } failures[] = {{0, u"Cannot start print job", u"Print preview - Cannot start print job"},
                    {1, u"Call to StartPage failed.", u"Print preview - Printing aborted"},
                    {2, u"Call to EndPage failed.", u"Print preview - Printing aborted"},
                    {3, nullptr, u"Print preview - Printing aborted"}};
    for (const auto& f : failures) {
        // Log and messages start empty in each pass, so that back() cannot return an entry left by
        // an earlier failure.
        window.jobLog.clear();
        window.messages.clear();
        // The lambda refers to the current f, so it is set anew in each pass and used by the
        // PrintPages call just below.
        window.jobs = [&] {
            auto job = std::make_unique<RecordingJob>(&window.jobLog);
            job->failStartDoc = f.step == 0;
            job->failStartPage = f.step == 1;
            job->failEndPage = f.step == 2;
            job->failEndDoc = f.step == 3;
            return job;
        };
        preview.PrintPages();
        EXPECT_EQ(window.captions.back(), f.caption) << f.step;
        if (f.message) {
            ASSERT_FALSE(window.messages.empty());
            EXPECT_EQ(window.messages.back(), f.message);
        }
        // If StartDoc fails there is no document to abort, so the log ends there. A failure in a
        // later step, EndDoc included, must be followed by AbortDoc.
        EXPECT_EQ(window.jobLog.back(), f.step > 0 ? "AbortDoc" : "StartDoc") << f.step;
    }
}

}  // namespace
}  // namespace codrovan

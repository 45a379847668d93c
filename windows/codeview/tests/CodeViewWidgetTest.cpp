// The code view widget offscreen: its layout rules and the work one paint does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPoint>
#include <QScrollBar>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/Resources.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/ui/CodeViewWidget.h"

namespace codrovan {
namespace {

// Each test runs inside a fresh analysis that lives in analysis_ from SetUp to TearDown. A test
// adds generated files to the global Files() table, hands their numbers to a CodeViewWidget and
// reads back the layout, fonts and paint counters the widget reports. TearDown resets nothing but
// the analysis, so a test that changes options or saved fonts puts them back itself at its end.
class CodeViewWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The phase is set after the analysis object exists, so nothing its constructor does can
        // overwrite it.
        analysis_.emplace();
        AnalysisState().AnalysisPhase = 1;
    }
    // This runs after the test body's locals are destroyed, so the widget is gone before the
    // analysis whose files it shows.
    void TearDown() override { analysis_.reset(); }
    // A workspace file of `lines` INI lines, each coloured.
    int32_t AddWorkspace(int32_t lines) {
        std::string text;
        // With lines = 3 the text is Key1=1, Key2=1 and Key3=1, each ended by CR LF, the last one
        // too.
        for (int32_t n = 1; n <= lines; ++n) text += "Key" + std::to_string(n) + "=1\r\n";
        const std::string path = testing::TestTempPath("Big.vbw");
        // Binary mode keeps CR LF as two bytes on Windows. The unnamed stream closes at the end of
        // this statement, so the file is complete on disk before its record is added.
        std::ofstream(path, std::ios::binary) << text;
        FileRecord file;
        file.Path = FromUtf8(path);
        file.Kind = FileKind::DazavazWorkspace;
        // The number returned here is what the tests pass to SetCurrentView.
        return Files().Append(std::move(file));
    }
    std::optional<FreshAnalysis> analysis_;
};

TEST_F(CodeViewWidgetTest, LayoutOfBarsAndMargin) {
    // Qt needs its application object before the first widget is constructed, so this call comes
    // ahead of the view.
    testing_qt::App();
    const int32_t nr = AddWorkspace(500);
    CodeViewWidget view;
    view.show();
    view.SetCurrentView(nr, 1, u"");
    ASSERT_EQ(view.Mode(), 1);
    // The margin rule: icons are the first problem icon's width + 3, + 10 pixels; numbers take
    // "00000" from 500 pixels on, below that the larger of "00000" and "000" + icons.
    const PictureBox& margin = view.MarginPicture();
    // Text sizes come in twips, 15 to a pixel. The cast is there for TextHeight; TextWidth below
    // is called through the const reference.
    const int rowPixels =
        static_cast<int>(std::nearbyint(const_cast<PictureBox&>(margin).TextHeight(u"W") / 15));
    // The icon size follows from the row height less 4 pixels. An icon 16 wide would give 16 + 3 +
    // 10 = 29 pixels, or 435 twips.
    const double icons = 15.0 * (Resources::GetProblemImages(rowPixels - 4).Size + 3 + 10);
    const double five = margin.TextWidth(u"00000"), three = margin.TextWidth(u"000");
    // Rounds to the nearest pixel, and halves to the even one: 37.5 twips are 2.5 pixels and give
    // 2.
    auto px = [](double twips) { return static_cast<int>(std::nearbyint(twips / 15)); };
    // maxBar and minBar bound the thickness of the scroll bars in pixels: 1000 and 17 ask for a
    // bar of at least 17, 11 and 1 for a thin one.
    struct Case {
        int width, height;
        bool vertical;
        int maxBar, minBar;
        int margin;
    };
    // The widths 499 and 600 lie on both sides of the 500 pixel rule for the numbers. The 300 wide
    // case has no vertical bar although 500 lines don't fit, and the 90 high case has thin bars.
    for (const Case& c : {Case{300, 400, false, 1000, 17, px(std::max(five, three + icons))},
                          Case{600, 90, true, 11, 1, px(five + icons)},
                          Case{499, 400, true, 1000, 17, px(std::max(five, three + icons))},
                          Case{800, 600, true, 1000, 17, px(five + icons)}}) {
        // The view is already shown, so Qt delivers the resize event inside this call and the new
        // layout can be read at once.
        view.resize(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // isVisible() is true for a child only while its parents are shown too, which is why
        // show() came first.
        EXPECT_EQ(view.VScroll().isVisible(), c.vertical);
        EXPECT_LE(view.HScroll().height(), c.maxBar);
        EXPECT_GE(view.HScroll().height(), c.minBar);
        if (c.vertical) {
            EXPECT_LE(view.VScroll().width(), c.maxBar);
            EXPECT_GE(view.VScroll().width(), c.minBar);
        }
        EXPECT_EQ(view.MarginWidth(), c.margin);
        // The code picture starts exactly where the margin ends, with no gap or overlap.
        EXPECT_EQ(view.CodePictureRect().left(), view.MarginWidth());
    }
    // Without line numbers the margin holds the icons only.
    OptionsModule::Options().Hypertext.LineNums = false;
    // Setting the option changes no widget by itself; this call has the margin worked out again at
    // the last size, 800x600.
    view.Resize();
    EXPECT_EQ(view.MarginWidth(), px(icons));
    // The options are global, so later tests in the same process would otherwise run without line
    // numbers.
    OptionsModule::Options().Hypertext.LineNums = true;
}

// A view that has shown nothing yet (the main window's while the first analysis runs) is on its
// help page: the links stand one under the other, not all at the top left corner over each other.
TEST_F(CodeViewWidgetTest, TheHelpPageOfANewViewHasItsLinksOneUnderTheOther) {
    testing_qt::App();
    CodeViewWidget view;
    view.resize(600, 400);
    view.show();
    ASSERT_EQ(view.Mode(), 0);
    // The reference is kept across the switch to code mode below, so the same labels are checked
    // first as shown and then as hidden.
    const std::vector<QLabel*>& links = view.HelpLinks();
    ASSERT_EQ(links.size(), 5u);
    for (size_t i = 0; i < links.size(); ++i) {
        SCOPED_TRACE(links[i]->text().toStdString());
        EXPECT_TRUE(links[i]->isVisible());
        // Links are 22 pixels apart, and the first is one step below 16: y is 38 for i = 0 and 126
        // for i = 4.
        EXPECT_EQ(links[i]->pos(), QPoint(view.MarginWidth() + 24, 16 + 22 * static_cast<int>(i + 1)));
    }
    // In code mode they go.
    const int32_t nr = AddWorkspace(5);
    view.SetCurrentView(nr, 1, u"");
    ASSERT_EQ(view.Mode(), 1);
    for (QLabel* link : links) EXPECT_FALSE(link->isVisible());
}

TEST_F(CodeViewWidgetTest, AHexViewReplacesAProportionalCodeFont) {
    testing_qt::App();
    // Saved before the view is constructed, so the view finds this font from its start. Liberation
    // Sans is proportional, and a hex view needs columns that line up.
    FontSettings::SaveFont(0, std::u16string(u"Liberation Sans"), 9.0, 1);
    const std::string path = testing::TestTempPath("Bin.frm");
    std::ofstream(path, std::ios::binary) << std::string("\xFF\xCC\x01\x00Form1 saved in binary mode", 30);
    FileRecord file;
    file.Path = FromUtf8(path);
    file.Kind = FileKind::Form;
    file.IsBinary = true;
    file.CodeParsed = true;
    const int32_t hex = Files().Append(std::move(file));
    // A text file under the same font setting serves as the control for the hex view.
    const int32_t ini = AddWorkspace(3);
    CodeViewWidget view;
    view.resize(600, 300);
    view.show();
    // Showing the text file first proves that the saved font is in use, so the later change to
    // Courier New comes from the hex view.
    view.SetCurrentView(ini, 1, u"");
    EXPECT_EQ(view.GetCodeFont().family(), QStringLiteral("Liberation Sans"));
    view.SetCurrentView(hex, 1, u"");
    ASSERT_TRUE(view.Model().IsHexView());
    EXPECT_EQ(view.GetCodeFont().family(), QStringLiteral("Courier New"));
    // The picture's own font is checked as well, since that is the one the text is drawn with.
    EXPECT_EQ(view.CodePicture().Font().family(), QStringLiteral("Courier New"));
    // Slot 0 is the one saved above; the setting would otherwise outlast this test.
    FontSettings::ResetFont(0);
}

TEST_F(CodeViewWidgetTest, APictureTooLargeToKeepPaintsTheError) {
    testing_qt::App();
    const int32_t nr = AddWorkspace(20);
    CodeViewWidget view;
    int32_t histories = 0;
    // Counts the calls and ignores the argument. It is installed before the first SetCurrentView
    // so that the first successful paint is counted.
    view.SetUpdateHistory([&](int32_t) { ++histories; });
    view.resize(600, 300);
    view.show();
    view.SetCurrentView(nr, 1, u"");
    EXPECT_TRUE(view.LastPaintError().empty());
    EXPECT_GT(histories, 0);
    // Cleared so that the next check sees just the calls made by the oversized paint.
    histories = 0;
    // The margin takes part of the width, so the code picture is narrower than the view; 200
    // pixels over the limit still leave it too wide.
    view.resize(PictureBox::kMaxPixels + 200, 300);
    EXPECT_EQ(view.LastPaintError(), u"Error in PaintCode: Can't create AutoRedraw image");
    // A paint that failed must not report to the history.
    EXPECT_EQ(histories, 0);
    view.resize(600, 300);
    // The error doesn't stick: a resize to a normal width paints again without a new
    // SetCurrentView.
    EXPECT_TRUE(view.LastPaintError().empty());
    EXPECT_GT(histories, 0);
}

TEST_F(CodeViewWidgetTest, APaintReadsTheVisibleRowsAndTheirLinksOnly) {
    testing_qt::App();
    const int32_t nr = AddWorkspace(5000);
    CodeViewWidget view;
    view.resize(800, 400);
    view.show();
    view.SetCurrentView(nr, 1, u"");
    ASSERT_EQ(view.Model().Kind(), CodeViewKind::Ini);
    // The scroll value is the number of rows above the top one. With 5000 rows it ends at 4999,
    // where the last row stands at the top.
    EXPECT_EQ(view.VScroll().maximum(), 4999);
    // Far down: the rows between are never read again, and the links before are skipped.
    for (const int scroll : {4000, 2000, 4100}) {
        // The jumps go both back and forth. The grab that follows renders the widget, so the
        // counters read below belong to a paint at this position.
        view.VScroll().setValue(scroll);
        (void)view.grab();
        const int32_t rows = view.GetVisibleRowCount() + 1;
        // The 16 rows are slack; a paint that read from the start of the file would count 4000
        // rows or more at the first position.
        EXPECT_LE(view.LastPaintRows(), rows + 16) << scroll;
        // Three runs per row (key, "=", nothing for the value).
        int32_t rowLinks = 0;
        // Counts the links on the rows in sight. Rows count from 1, so at scroll 4000 with 30 rows
        // these are rows 4001 to 4030.
        const HypertextFX& links = view.Model().Links();
        for (int32_t k = 0; k < links.Hyperlinks; ++k)
            rowLinks += links.HyperlinkRow(k) > scroll && links.HyperlinkRow(k) <= scroll + rows;
        EXPECT_LE(view.LastPaintLinks(), rowLinks + 1) << scroll;
    }
    // A pending scroll beyond the end is clamped.
    view.Model().SetVScrollValue(100000);
    // No paint runs between setting and reading, so the model itself has to apply the limit.
    EXPECT_EQ(view.Model().VScrollValue(), 4999);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// An Inventory module on screen: line numbers in the margin and coloured links in the code.
TEST(CodeViewWidgetPicture, InventoryModuleShowsNumbersAndColouredLinks) {
    testing_qt::App();
    FreshAnalysis analysis;
    // Declared before the object that installs it, so it is destroyed after that object.
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    UnattendedAnalysisHost host;
    ASSERT_EQ(
        Analysis1::StartAnalysis(
            FromUtf8(CODROVAN_SOURCE_ROOT "/testsupport/fixtures/Inventory/Inventory.vbg"), false, host),
        AnalysisStartResult::Completed);
    // File numbers start at 1, which leaves 0 to mean that no path matched.
    int32_t file = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (TextView::EndsWithNoCase(Files()[f].Path, u"modStock.bas")) file = f;
    ASSERT_NE(file, 0);
    CodeViewWidget view;
    view.resize(800, 500);
    view.show();
    view.SetCurrentView(file, 1, u"");
    const QImage picture = view.grab().toImage();
    // Set this variable to a file path to keep the picture for a look; without it nothing is
    // written.
    if (const char* out = std::getenv("CODEVIEW_PICTURE")) picture.save(QString::fromLocal8Bit(out));
    // Some pixels carry a link colour other than the plain text's.
    const QColor plain = QColor(0, 0, 0);
    int32_t coloured = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = view.MarginWidth(); x < picture.width() - 20; ++x) {
            // Black, white and the greys between them have little or no saturation, so smoothed
            // edges of plain text don't count. The loop leaves out the margin and the rightmost 20
            // pixels, where the vertical bar stands.
            const QColor c = picture.pixelColor(x, y);
            coloured += c != plain && c != QColor(Qt::white) && c.saturation() > 100;
        }
    EXPECT_GT(coloured, 50);
    EXPECT_GT(view.MarginWidth(), 20);
}

// Pixels of the code picture and the margin, read from the kept images.
class CodeViewPixels : public ::testing::Test {
  protected:
    // Tests of this fixture call it first, as there is no SetUp. The prompts are installed just
    // while the analysis runs. A failed ASSERT_EQ leaves this function but not the test that
    // called it.
    void Analyze(const char* relative) {
        testing_qt::App();
        analysis_.emplace();
        ScopedUserPrompts install{prompts_};
        UnattendedAnalysisHost host;
        ASSERT_EQ(
            Analysis1::StartAnalysis(
                FromUtf8(std::string(CODROVAN_SOURCE_ROOT "/testsupport/fixtures/") + relative), false, host),
            AnalysisStartResult::Completed);
    }
    void TearDown() override { analysis_.reset(); }
    // Matches the end of the path without regard to case; the first match wins and 0 means none.
    static int32_t FileOf(std::u16string_view name) {
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, name)) return f;
        return 0;
    }
    // The name must match exactly, case included, and the file number tells apart procedures of
    // the same name in different files.
    static int32_t ProcOf(std::u16string_view name, int32_t fileNr) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name && Procs()[p].FileNr == fileNr) return p;
        return 0;
    }
    // The first link spelled `text`, or -1.
    static int32_t LinkOf(const HypertextFX& links, std::u16string_view text) {
        // Links count from 0, unlike files and procedures, so "not found" has to be -1 here.
        for (int32_t k = 0; k < links.Hyperlinks; ++k)
            if (links.LinkText(k) == text) return k;
        return -1;
    }
    static int RowPixels(const CodeViewWidget& view) {
        return static_cast<int>(std::nearbyint(const_cast<PictureBox&>(view.CodePicture()).TextHeight(u"W") /
                                               PictureBox::kTwipsPerPixel));
    }
    static int Px(double twips) {
        return static_cast<int>(std::nearbyint(twips / PictureBox::kTwipsPerPixel));
    }
    // Pixels of a strip drawn in this colour over the background, smoothed edges included: each
    // channel lies the same fraction of the way from the background to the colour.
    static bool IsTint(QColor p, QColor c, QColor bg) {
        // With equal colours there is no blend to measure, so the pixel must match exactly. Calls
        // that pass one colour twice rely on this.
        if (c == bg) return p == bg;
        const int pc[3] = {p.red(), p.green(), p.blue()}, cc[3] = {c.red(), c.green(), c.blue()},
                  bc[3] = {bg.red(), bg.green(), bg.blue()};
        // Both start outside the range 0 to 1, so the first measured channel sets them.
        double lo = 2, hi = -1;
        for (int i = 0; i < 3; ++i) {
            // A channel where colour and background are this close gives too coarse a fraction; it
            // just has to stay within their distance plus 6.
            if (std::abs(cc[i] - bc[i]) < 40) {
                if (std::abs(pc[i] - bc[i]) > std::abs(cc[i] - bc[i]) + 6) return false;
                continue;
            }
            // The share of the colour in this channel. Navy on white with a pixel of (128, 128,
            // 192) gives 0.498, 0.498 and 0.496, which agree. A black pixel gives 1, 1 and about 2
            // and is rejected.
            const double t = static_cast<double>(bc[i] - pc[i]) / (bc[i] - cc[i]);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        // Shares below 0.3 are too faint to tell one colour from another; the 1.03 and 0.08 leave
        // room for rounding.
        return lo >= 0.3 && hi <= 1.03 && hi - lo <= 0.08;
    }
    static int Count(const QImage& image, QRect area, QColor color, QColor background) {
        int n = 0;
        // Clipping keeps pixelColor inside the image. An area wholly outside becomes empty and
        // counts 0.
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += IsTint(image.pixelColor(x, y), color, background);
        return n;
    }
    // The value has blue in the high byte and red in the low one, so navy is 0x800000.
    static uint32_t ColorOf(const HypertextFX& links, int32_t k) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        links.GetLinkFormatData(k, type, color, underline, strike);
        return color;
    }
    // The leftmost pixel of a strip that differs from the background, or -1.
    static int FirstInk(const QImage& image, QRect area, QColor background) {
        area &= image.rect();
        // Columns are the outer loop, so the first hit is the leftmost one whatever its height in
        // the strip.
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (image.pixelColor(x, y) != background) return x;
        return -1;
    }
    std::optional<FreshAnalysis> analysis_;
    ScriptedPrompts prompts_;
};

TEST_F(CodeViewPixels, AnInventoryProcedureOnScreen) {
    Analyze("Inventory/Inventory.vbg");
    const int32_t file = FileOf(u"modStock.bas");
    const int32_t proc = ProcOf(u"TotalValue", file);
    ASSERT_NE(proc, 0);
    CodeViewWidget view;
    view.resize(1600, 500);
    view.show();
    // The number is a procedure's and goes with mode 3. Row 1 is then the procedure's first line,
    // not the file's.
    view.SetCurrentView(proc, 3, u"");
    ASSERT_EQ(view.Model().Kind(), CodeViewKind::Hypertext);
    if (const char* out = std::getenv("CODEVIEW_PICTURE"))
        view.grab().save(QString::fromLocal8Bit(out) + "-proc.png");
    const HypertextFX& links = view.Model().Links();
    const int rowH = RowPixels(view);
    const QColor white(255, 255, 255), navy(0, 0, 128), purple(128, 0, 128);
    // Row 5 with 2 rows scrolled off lies (5 - 1 - 2) = 2 rows below the top. The scroll value is
    // read at each call.
    auto strip = [&](int32_t row) {
        return QRect(0, (row - 1 - view.Model().VScrollValue()) * rowH, view.CodePicture().WidthPixels(),
                     rowH);
    };
    auto range = [&](int32_t k) {
        double startX = 0, endX = 0;
        links.GetLinkXRange(k, startX, endX);
        return std::pair{Px(startX), Px(endX)};
    };
    {
        // A procedure link: every navy pixel of its row lies inside the recorded x range of a
        // navy link of that row.
        const QImage& code = view.CodePicture().Image();
        const int32_t own = LinkOf(links, u"TotalValue");
        ASSERT_GE(own, 0);
        const int32_t row = links.HyperlinkRow(own);
        int navyPixels = 0;
        for (int x = 0; x < code.width(); ++x) {
            // Looks at one pixel column of the row at a time.
            const int n = Count(code, QRect(x, strip(row).top(), 1, rowH), navy, white);
            if (n == 0) continue;
            bool inside = false;
            for (int32_t k = 0; k < links.Hyperlinks; ++k) {
                // Any navy link on the row may account for the column, as the row can hold more
                // than the procedure's own name.
                if (links.HyperlinkRow(k) != row || ColorOf(links, k) != 0x800000) continue;
                const auto [from, to] = range(k);
                inside = inside || (from <= x && x <= to);
            }
            EXPECT_TRUE(inside) << "navy outside the links at x " << x;
            navyPixels += n;
        }
        // Without this check a row with no navy at all would pass the loop above.
        EXPECT_GT(navyPixels, 10);

        // A dead variable: struck through in the pale colour and drawn over again in its own.
        const int32_t dead = LinkOf(links, u"gLastTick");
        ASSERT_GE(dead, 0);
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        links.GetLinkFormatData(dead, type, color, underline, strike);
        ASSERT_TRUE(strike);
        ASSERT_EQ(color, 0x800080u);
        const auto [from, to] = range(dead);
        const QRect area(from, strip(links.HyperlinkRow(dead)).top(), to - from, rowH);
        // Half the width is enough, because the letters drawn on top cover parts of the strike
        // line.
        EXPECT_GE(Count(code, area, QColor(179, 136, 179), white), (to - from) / 2);
        EXPECT_GT(Count(code, area, purple, white), 10);
    }

    // Margin numbers are the file's lines: each number area equals that number drawn alone.
    {
        const QImage& margin = view.MarginPicture().Image();
        const PictureBox& box = view.MarginPicture();
        const int32_t first = Procs()[proc].FirstLine;
        ASSERT_GT(first, 1);
        for (int32_t line = first; line < first + 4; ++line) {
            const int top = (line - first) * rowH;
            PictureBox alone;
            alone.Resize(margin.width(), rowH);
            // A pixel near the left edge stands for the margin's background, so the lone number is
            // smoothed against the same colour.
            const QColor shade = margin.pixelColor(1, top);
            // Packs red into the low byte and blue into the third: (240, 241, 242) becomes
            // 0xF2F1F0.
            alone.SetBackColor(
                static_cast<uint32_t>(shade.red() | (shade.green() << 8) | (shade.blue() << 16)));
            // Comes after SetBackColor, so that the picture is filled with the new shade before
            // the number is printed.
            alone.Cls();
            alone.SetFont(box.Font());
            alone.SetForeColor(0x808000);
            const std::u16string number = FromUtf8(std::to_string(line));
            // Right-aligned, with 7 pixels left free at the right edge.
            alone.SetCurrentX(alone.ScaleWidth() - alone.TextWidth(number) - 7 * PictureBox::kTwipsPerPixel);
            alone.PrintUnicode(number);
            const int wide = Px(alone.TextWidth(number));
            // In a margin 60 wide, a number 21 wide covers x 32 to 52. Comparing just this area
            // keeps icons out of it.
            const QRect area(margin.width() - 7 - wide, 0, wide, rowH);
            EXPECT_EQ(margin.copy(area.translated(0, top)), alone.Image().copy(area)) << line;
        }
    }

    // A bold row keeps its indentation in normal weight; only its text is bold.
    {
        const int32_t row = links.HyperlinkRow(LinkOf(links, u"i"));
        const QRect area = strip(row);
        const int inkNormal = FirstInk(view.CodePicture().Image(), area, white);
        const int blankNormal = Count(view.CodePicture().Image(), area, white, white);
        // This changes the model alone; the picture stays as it was until PaintCode() below.
        view.Model().Links().SetLineBold(row);
        view.PaintCode();
        EXPECT_EQ(FirstInk(view.CodePicture().Image(), area, white), inkNormal);
        // Bold strokes cover more pixels, so fewer stay pure white.
        EXPECT_LT(Count(view.CodePicture().Image(), area, white, white), blankNormal);
        // The text starts 30 twips from the left edge, and this row is indented by at least four
        // spaces.
        EXPECT_GE(inkNormal, Px(30 + 4 * view.CodePicture().TextWidth(u" ")));
    }

    // The procedure's first row has a ruler, never drawn while that row is the top one.
    const QColor silver(192, 192, 192);
    ASSERT_TRUE(links.GetLineRuler(1));
    EXPECT_EQ(Count(view.CodePicture().Image(), QRect(0, 0, 600, 1), silver, silver), 0);

    // The "Line too long" limit: shaded to its right, a dotted line at it, the background left.
    const int32_t limit = Problems::Current().GetLineTooLongLimit();
    ASSERT_GT(limit, 0);
    // Scrolled fully right to bring the limit column into the picture.
    view.HScroll().setValue(view.HScroll().maximum());
    // The horizontal scroll counts columns one space wide. A limit of 100 at scroll 60 lies 40
    // spaces plus 30 twips from the left.
    const int xLimit =
        Px(std::nearbyint(view.CodePicture().TextWidth(u" ") * (limit - view.HScroll().value()) + 30));
    // The pixels read below to the right of the limit must exist in the picture.
    ASSERT_LT(xLimit + 10, view.CodePicture().WidthPixels());
    {
        const QImage& code = view.CodePicture().Image();
        const int blankY = code.height() - 3;
        const QColor shade = view.MarginPicture().Image().pixelColor(1, 1);
        EXPECT_NE(shade, white);
        // Five pixels to either side keep these samples off the dotted line itself.
        EXPECT_EQ(code.pixelColor(xLimit + 5, blankY), shade);
        EXPECT_EQ(code.pixelColor(code.width() - 2, blankY), shade);
        EXPECT_EQ(code.pixelColor(xLimit - 5, blankY), white);
        const QColor buttonShadow(160, 160, 160);
        // A dotted line sets every other pixel, hence half the height, less one for an odd height.
        EXPECT_GE(Count(code, QRect(xLimit, 0, 1, code.height()), buttonShadow, buttonShadow),
                  code.height() / 2 - 1);
    }

    // In the file view the same row is not the top one: its ruler shows.
    view.SetCurrentView(file, 1, u"");
    view.VScroll().setValue(Procs()[proc].FirstLine - 2);
    // Rows of the file view are lines of the file, so the ruler is looked up by FirstLine instead
    // of 1.
    ASSERT_TRUE(view.Model().Links().GetLineRuler(Procs()[proc].FirstLine));
    EXPECT_GT(Count(view.CodePicture().Image(), QRect(0, rowH, 600, 1), silver, silver), 500);
    EXPECT_EQ(Count(view.CodePicture().Image(), QRect(0, 0, 600, 1), silver, silver), 0);
}

TEST_F(CodeViewPixels, ARebuildScrollsTheCommonIndentationOut) {
    Analyze("Ledger/Ledger.sln");
    const int32_t file = FileOf(u"Money.vb");
    const int32_t proc = ProcOf(u"Add", file);
    ASSERT_NE(proc, 0);
    CodeViewWidget view;
    view.resize(900, 400);
    view.show();
    view.SetCurrentView(proc, 3, u"");
    // The procedure's lines share eight columns of indentation, and the view starts scrolled past
    // them.
    EXPECT_EQ(view.HScroll().value(), 8);
    // "Public Function Add" begins at the text's left offset, not eight columns further right.
    const int first =
        FirstInk(view.CodePicture().Image(), QRect(0, 0, 200, RowPixels(view)), QColor(255, 255, 255));
    // The left offset of 30 twips is 2 pixels; the range allows for the shape of the first letter.
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 4);
}

TEST_F(CodeViewPixels, APendingScrollBeyondTheEndIsClamped) {
    Analyze("Inventory/Inventory.vbg");
    CodeViewWidget view;
    view.resize(800, 200);
    view.show();
    // The fourth argument asks for a scroll position before the view knows how many rows it has.
    view.SetCurrentView(FileOf(u"modStock.bas"), 1, u"", 100000);
    // Without a maximum above 0, the two comparisons below could hold with everything at 0.
    EXPECT_GT(view.Model().VScrollMax(), 0);
    EXPECT_EQ(view.Model().VScrollValue(), view.Model().VScrollMax());
    // The bar on screen and the model must agree after the clamp.
    EXPECT_EQ(view.VScroll().value(), view.Model().VScrollMax());
}
}  // namespace
}  // namespace codrovan

/*
 * Tests the recording side of Metafile by looking at the records it leaves. A test calls Create,
 * draws, and passes the Metafile to Recorded, which closes it with Ready and splits the bytes into
 * records; OfType then picks one kind, whose vertices or numbers at byte offsets are compared.
 * Calls that look at the colour list or measure text work on the Metafile itself. The last tests
 * read a whole drawing through an SVG converter and replay a foreign metafile into a new one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>

#include "testsupport/RunProgram.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using namespace imaging_test;
using Points = std::vector<std::pair<int32_t, int32_t>>;

// Ends the recording and hands back its records; every drawing a test records must also convert with
// an independent reader.
std::vector<Record> Recorded(Metafile& m) {
    // Ready comes first because the drawing exists only after it. The Metafile keeps the drawing,
    // so a test can still read m.Drawing() afterwards.
    m.Ready();
    EXPECT_NE(m.Drawing(), nullptr);
    // EXPECT does not stop, and this function returns a value, so the null case is left by hand
    // with an empty list.
    if (!m.Drawing()) return {};
    // Counted over the whole run, so that a test with several drawings gets a separate file for
    // each.
    static int count = 0;
    std::string emf = testing::TestTempPath("recorded" + std::to_string(++count) + ".emf");
    WriteBytes(emf, m.Drawing()->Bytes());
    RunResult c = EmfToSvg(emf);
    EXPECT_EQ(c.status, 0) << c.out;
    return Records(m.Drawing()->Bytes());
}

TEST(MetafileTest, CreateWritesFrameDescriptionAndKeepsTitleAndMode) {
    Metafile m;
    ASSERT_TRUE(m.Create(100, 100, false, u"App", u"Title", 2));
    EXPECT_EQ(m.Title(), u"Title");
    EXPECT_EQ(m.MapMode(), 2);
    // The colour list starts with white, the ground, and is counted from 1.
    ASSERT_EQ(m.GetColors().Count(), 1);
    EXPECT_EQ(m.GetColors().Item(1), 0xFFFFFF);
    // In mode 2 the 100 mm are 1000 units, so 0 to 999 covers the sheet.
    m.DrawBox(0, 0, 999, -999);
    m.Ready();
    const EmfHeader& h = m.Drawing()->Header();
    EXPECT_EQ(h.frame, (EmfRect32{0, 0, 10000, 10000}));
    // 11 characters: App, a zero, Title and the two zeros that end the text in the header.
    EXPECT_EQ(h.description, std::u16string(u"App\0Title\0\0", 11));

    // Pillow derives its resolution from the bounds and the frame: the frame it reads is ours.
    std::string file = testing::TestTempPath("create.emf");
    WriteBytes(file, m.Drawing()->Bytes());
    // Pillow computes dpi as pixels over the frame in inches, so 2540 * pixels / dpi gives the
    // frame back in hundredths of a millimetre.
    RunResult r =
        RunCommand({"/usr/bin/python3", "-c",
                    "import sys; from PIL import Image; im = Image.open(sys.argv[1]); d = im.info['dpi']; "
                    "d = d if isinstance(d, tuple) else (d, d); print(im.format, round(2540.0 * (" +
                        std::to_string(h.bounds.right) + " - " + std::to_string(h.bounds.top) + ") / d[0]))",
                    file});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "WMF 10000\n");
}

TEST(MetafileTest, DescriptionUsesProgramTitleForEmptyApplication) {
    Metafile m;
    ASSERT_TRUE(m.Create(10, 10, false, u"", u"First\r\nSecond", 3));
    // Only the first line of the title is used, joined with a dash and closed by one zero: 8 + 3 +
    // 5 + 1 = 17. This is the readable form, unlike the header's text with a zero in the middle.
    EXPECT_EQ(m.Description(), std::u16string(u"Codrovan - First\0", 17));
    Metafile n;
    ASSERT_TRUE(n.Create(10, 10));
    // With no title either, the dash goes as well.
    EXPECT_EQ(n.Description(), std::u16string(u"Codrovan\0", 9));
    Metafile a;
    ASSERT_TRUE(a.Create(10, 10, false, u"App", u"T"));
    EXPECT_EQ(a.Description(), std::u16string(u"App - T\0", 8));
}

TEST(MetafileTest, WithoutRecordingContextNothingIsDrawn) {
    Metafile m;
    // A size that is not a number makes Create fail without a context. The calls below must then
    // do nothing at all.
    EXPECT_FALSE(m.Create(std::numeric_limits<double>::quiet_NaN(), 10));
    EXPECT_EQ(m.hDC(), nullptr);
    m.DrawBox(0, 0, 10, 10, 0xFF);
    m.DrawLine(0, 0, 10, 10);
    m.PrintText(u"x", 0, 0);
    m.DrawBezier({0, 0, 1, 1, 2, 2, 3, 3}, std::nullopt, std::nullopt, 1);
    m.Ready();
    EXPECT_EQ(m.Drawing(), nullptr);
    // Still only white: the box's 0xFF must not enter the list when nothing is drawn.
    EXPECT_EQ(m.GetColors().Count(), 1);
}

// One shape and the corners it must leave. Only the first record of recordType is compared, so a
// shape that writes two kinds, such as the filled parallelogram with its outline, takes two cases.
struct VertexCase {
    const char* name;
    std::function<void(Metafile&)> draw;
    uint32_t recordType;  // the record holding the vertices
    Points vertices;
};

TEST(MetafileTest, VerticesReadBackFromRecords) {
    // The polygon lies on an ellipse round (100,50) with radii 100 and 50 and starts at (100,100),
    // a quarter turn apart each time. The arrowhead runs 39 back from its tip and 10 to either
    // side: (100,0) gives x = 61. With the flag set the whole head moves on by 27, to 127 and 88.
    // A line of no length gets a head that points right.
    const std::vector<VertexCase> cases = {
        {"polygon 4 in 2:1 box",
         [](Metafile& m) { m.DrawPolygon(0, 0, 200, 100, 4); },
         Emr::Polyline,
         {{100, 100}, {0, 50}, {100, 0}, {200, 50}}},
        {"arrowhead",
         [](Metafile& m) { m.DrawArrowHead(0, 0, 100, 0, 0xFF, false, 1); },
         Emr::Polygon,
         {{100, 0}, {61, -10}, {61, 10}}},
        {"arrowhead from x2 y2",
         [](Metafile& m) { m.DrawArrowHead(0, 0, 100, 0, 0xFF, true, 1); },
         Emr::Polygon,
         {{127, 0}, {88, -10}, {88, 10}}},
        {"arrowhead without length",
         [](Metafile& m) { m.DrawArrowHead(100, 0, 100, 0, 0xFF, false, 1); },
         Emr::Polygon,
         {{100, 0}, {61, -10}, {61, 10}}},
        {"bezier arrow from n-4",
         [](Metafile& m) {
             // The last two points coincide and give no direction, so the head follows the
             // diagonal of the points before them. From (100,0), 39 back along it and 10 to either
             // side gives about (65,20) and (80,35).
             m.DrawBezier({0, 100, 50, 50, 100, 0, 100, 0}, 0xFF, 1.0, 1);
         },
         Emr::Polygon,
         {{100, 0}, {65, 20}, {80, 35}}},
        {"diamond",
         [](Metafile& m) { m.DrawDiamond(0, 0, 100, 60); },
         Emr::Polyline,
         {{0, 30}, {50, 60}, {100, 30}, {50, 0}}},
        {"hexagon",
         [](Metafile& m) { m.DrawHexagon(0, 0, 100, 60); },
         Emr::Polyline,
         {{0, 30}, {25, 0}, {75, 0}, {100, 30}, {75, 60}, {25, 60}}},
        {"house",
         [](Metafile& m) { m.DrawInvHouse(0, 0, 90, 60); },
         Emr::Polyline,
         {{0, 60}, {0, 20}, {45, 0}, {90, 20}, {90, 60}}},
        {"parallelogram inner",
         [](Metafile& m) { m.DrawParallelogram(0, 0, 100, 60, 0xFF, true); },
         Emr::Polygon,
         {{20, 51}, {94, 51}, {80, 9}, {6, 9}}},
        {"parallelogram outer",
         [](Metafile& m) { m.DrawParallelogram(0, 0, 100, 60, 0xFF, true); },
         Emr::Polyline,
         {{20, 60}, {100, 60}, {80, 0}, {0, 0}}},
    };
    for (const VertexCase& c : cases) {
        SCOPED_TRACE(c.name);
        Metafile m;
        ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
        c.draw(m);
        std::vector<Record> found = OfType(Recorded(m), c.recordType);
        // Stops here if the shape wrote no such record, since front() of an empty list is
        // undefined.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().Points(), c.vertices);
    }
}

TEST(MetafileTest, BadCountsDrawNothing) {
    Metafile m;
    ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
    m.DrawPolygon(0, 0, 100, 100, 0);
    m.DrawPolygon(0, 0, 100, 100, -3);
    // Three points: a curve the callers never make, and no arrowhead (no point before the first).
    m.DrawBezier({0, 0, 10, 10, 20, 20}, 0xFF, 1.0, 1);
    // The empty drawing must still close properly and pass the converter inside Recorded.
    std::vector<Record> r = Recorded(m);
    EXPECT_TRUE(OfType(r, Emr::Polyline).empty());
    EXPECT_TRUE(OfType(r, Emr::Polygon).empty());
    EXPECT_TRUE(OfType(r, Emr::PolyBezier).empty());
}

TEST(MetafileTest, LinePropertiesMakeOnePenUntilReady) {
    Metafile m;
    ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
    m.SetLineProperties(2, 0xFF);
    // The same width and colour again must not make a second pen.
    m.SetLineProperties(2, 0xFF);
    m.DrawLine(0, 0, 10, 10);
    std::vector<Record> first = Recorded(m);
    // Offsets count from the start of the record: pen style at 28, width at 32 and colour at 40.
    ASSERT_EQ(OfType(first, Emr::ExtCreatePen).size(), 1u);
    EXPECT_EQ(OfType(first, Emr::ExtCreatePen)[0].I32(32), 2);        // width
    EXPECT_EQ(OfType(first, Emr::ExtCreatePen)[0].I32(40), 0xFF);     // colour
    EXPECT_EQ(OfType(first, Emr::ExtCreatePen)[0].I32(28), 0x10000);  // geometric, round caps
    EXPECT_EQ(OfType(first, Emr::DeleteObject).size(), 1u);           // Ready released it
    // The same Metafile is used again with the same pen values. The new recording needs its own
    // pen record, so the pen remembered from the first one must be gone after Ready.
    ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
    m.SetLineProperties(2, 0xFF);
    EXPECT_EQ(OfType(Recorded(m), Emr::ExtCreatePen).size(), 1u);
}

TEST(MetafileTest, BoxOutlineAndFill) {
    Metafile outline;
    ASSERT_TRUE(outline.Create(50, 50, false, u"A", u"T", 2));
    // No colour gives an outline and no fill; a colour with the last argument false gives the
    // reverse.
    outline.DrawBox(0, 0, 100, -50, std::nullopt, false);
    std::vector<Record> r = Recorded(outline);
    EXPECT_EQ(OfType(r, Emr::Polyline).size(), 1u);
    EXPECT_TRUE(OfType(r, Emr::Polygon).empty());

    Metafile filled;
    ASSERT_TRUE(filled.Create(50, 50, false, u"A", u"T", 2));
    filled.DrawBox(0, 0, 100, -50, 0x00FF00, false);
    r = Recorded(filled);
    EXPECT_TRUE(OfType(r, Emr::Polyline).empty());
    ASSERT_EQ(OfType(r, Emr::Polygon).size(), 1u);
    ASSERT_EQ(OfType(r, Emr::CreateBrushIndirect).size(), 1u);
    // In the brush record the colour stands at byte 16, after type, size, handle and style.
    EXPECT_EQ(OfType(r, Emr::CreateBrushIndirect)[0].I32(16), 0x00FF00);
    EXPECT_EQ(OfType(r, Emr::SetPolyFillMode)[0].I32(8), kPolyFillWinding);
    // Colours are listed in the order of their use, after the white from Create.
    EXPECT_EQ(filled.GetColors().Items(), (std::vector<int32_t>{0xFFFFFF, 0x00FF00}));
}

TEST(MetafileTest, MonochromeTurnsColoursBlackAndOutlinesTextBoxes) {
    Metafile m;
    ASSERT_TRUE(m.Create(50, 50, true, u"A", u"T", 2));
    m.DrawLine(0, 0, 10, 0, 0x0000FF, 1.0);
    // White is the exception in monochrome: it stays white, while the red line above turns black.
    m.DrawLine(0, 0, 10, 0, 0xFFFFFF, 1.0);
    // The green fill would turn black and hide the text, so the box is drawn as an outline
    // instead. Only the two lines make pens of this kind.
    m.PrintTextBox(u"x", 0, 0, 100, -50, 0x00FF00, true);
    std::vector<Record> r = Recorded(m);
    std::vector<Record> pens = OfType(r, Emr::ExtCreatePen);
    ASSERT_EQ(pens.size(), 2u);
    EXPECT_EQ(pens[0].I32(40), 0);
    EXPECT_EQ(pens[1].I32(40), 0xFFFFFF);
    EXPECT_TRUE(OfType(r, Emr::Polygon).empty());
    EXPECT_EQ(OfType(r, Emr::Polyline).size(), 1u);
    EXPECT_EQ(OfType(r, Emr::ExtTextOutW).size(), 1u);
}

TEST(MetafileTest, SystemColourFillAddsItsValue) {
    Metafile m;
    ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
    int32_t highlight = static_cast<int32_t>(Colors::kSystemColorBase + 13);
    m.DrawBox(0, 0, 10, -10, highlight);
    // The list and the brush must hold the colour that the system value stands for, not the system
    // value itself.
    int32_t rgb = Colors::SysColorToRGB(highlight);
    EXPECT_TRUE(m.GetColors().ContainsValue(rgb));
    EXPECT_FALSE(m.GetColors().ContainsValue(highlight));
    EXPECT_EQ(OfType(Recorded(m), Emr::CreateBrushIndirect)[0].I32(16), rgb);
}

TEST(MetafileTest, TextWidthAndHeightGoByLines) {
    Metafile m;
    ASSERT_TRUE(m.Create(50, 50, false, u"A", u"T", 2));
    m.Font().Name = u"Arial";
    m.Font().Size = 40;
    // The changed name and size are applied before measuring, so the widths below are those of the
    // 40-unit font.
    m.ApplyFont();
    float wide = m.TextWidth(u"abcd");
    EXPECT_GT(wide, m.TextWidth(u"ab"));
    // A text of several lines is as wide as its widest line and as high as all its lines together.
    EXPECT_FLOAT_EQ(m.TextWidth(u"ab\r\nabcd"), wide);
    EXPECT_FLOAT_EQ(m.TextHeight(u"ab\r\nabcd"), m.TextHeight(u"ab") + m.TextHeight(u"abcd"));
    m.SetTextColor(0x0000FF);
    m.PrintText(u"Hello", 0, 0);
    EXPECT_TRUE(m.GetColors().ContainsValue(0x0000FF));
    std::vector<Record> fonts = OfType(Recorded(m), Emr::ExtCreateFontIndirectW);
    ASSERT_EQ(fonts.size(), 1u);
    // The height stands at byte 12. Negative means the height of the characters and not of the
    // whole cell, so size 40 is stored as -40.
    EXPECT_EQ(fonts[0].I32(12), -40);
}

// A drawing with every kind of record the surface writes, in reference pixels.
void DrawEverything(Metafile& m) {
    // The line must come first: the conversion test takes the first straight path in the SVG for
    // it. The shapes keep to the 200 x 150 pixels of that test's sheet.
    m.SetLineProperties(3, 0x0000FF, 0x200);
    m.DrawLine(10, 10, 190, 10);
    m.DrawBox(20, 20, 60, 50, 0x00FF00);
    m.DrawDiamond(70, 20, 110, 50, 0xFF0000);
    m.DrawBezier({10, 100, 40, 70, 70, 130, 100, 100}, 0, 1.0);
    m.DrawPie(120, 20, 180, 80, 180, 50, 150, 20, 0x00FFFF);
    m.DrawEllipse(120, 90, 180, 140, 2, 0xFF00FF);
    // Starts inside the green box, which spans 20 to 60 and 20 to 50.
    m.Fill(40, 35, 0x808080, 0);
    m.Font().Name = u"Arial";
    m.Font().Size = 14;
    m.ApplyFont();
    m.PrintTextBox(u"Box", 10, 110, 90, 140, 0xFFFFFF, true);
}

TEST(MetafileTest, Emf2svgConvertsRecordedDrawingAtRecordedCoordinates) {
    Metafile m;
    // 200 x 150 pixels as millimetres at 96 dpi. Mode 1 counts pixels with y downwards, so the
    // coordinates need no minus sign.
    ASSERT_TRUE(m.Create(200 * 25.4 / 96, 150 * 25.4 / 96, false, u"A", u"T", 1));
    DrawEverything(m);
    m.Ready();
    std::string emf = testing::TestTempPath("everything.emf");
    std::string svg = testing::TestTempPath("everything.svg");
    WriteBytes(emf, m.Drawing()->Bytes());
    RunResult r = EmfToSvg(emf, svg);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<uint8_t> drawn = ReadBytes(svg);
    // The SVG is added to the converter's own output, so one search covers both. It must happen
    // before the searches, as match points into r.out.
    r.out.append(drawn.begin(), drawn.end());
    // The line's two ends and the ellipse's centre, where they were recorded (the reference screen is
    // 96 dpi; the converter scales by the frame, within a pixel).
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(r.out, match, std::regex(R"re(M ([0-9.]+),([0-9.]+) L ([0-9.]+),([0-9.]+) )re")));
    EXPECT_NEAR(std::stod(match[1]), 10, 1);
    EXPECT_NEAR(std::stod(match[2]), 10, 1);
    EXPECT_NEAR(std::stod(match[3]), 190, 2);
    // The ellipse's box is 120 to 180 and 90 to 140, so its centre is (150, 115).
    ASSERT_TRUE(std::regex_search(r.out, match, std::regex(R"re(<ellipse cx="([0-9.]+)" cy="([0-9.]+)")re")));
    EXPECT_NEAR(std::stod(match[1]), 150, 2);
    EXPECT_NEAR(std::stod(match[2]), 115, 2);
    EXPECT_NE(r.out.find("Box"), std::string::npos);
}

TEST(MetafileTest, DrawEmfOfFixtureConverts) {
    EnhMetafileHandle fixture = EnhMetafile::FromBytes(ReadBytes(Fixture("uemf/shapes.emf")));
    ASSERT_NE(fixture, nullptr);
    Metafile m;
    ASSERT_TRUE(m.Create(40, 30, false, u"A", u"T", 2));
    // The fixture is replayed record by record into the new drawing, so its polygon, ellipse and
    // text must turn up as records of their own.
    m.DrawEMF(fixture);
    std::vector<Record> r = Recorded(m);
    EXPECT_EQ(OfType(r, Emr::Polygon).size(), 1u);
    EXPECT_EQ(OfType(r, Emr::Ellipse).size(), 1u);
    EXPECT_EQ(OfType(r, Emr::ExtTextOutW).size(), 1u);
    std::string emf = testing::TestTempPath("drawemf.emf");
    WriteBytes(emf, m.Drawing()->Bytes());
    // Converted once more, this time with an SVG file as the target.
    RunResult c = EmfToSvg(emf, testing::TestTempPath("drawemf.svg"));
    EXPECT_EQ(c.status, 0);
}

}  // namespace
}  // namespace codrovan

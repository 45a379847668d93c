#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "devices/paper/pdf/GeoIntersect.h"
#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The path operators a figure writes on an A4 page in points, after the state operators that a
// first figure writes (colour, line style and width) have been written by a line off the page.
std::string Draw(const std::function<void(PDFWriter&)>& body, int drawMode = 0) {
    PDFWriter w;
    w.SetUnit(0);
    w.SetDrawMode(drawMode);
    w.DrawLine(-10, -10, -20, -20);
    w.SelectDrawColor();
    size_t start = w.DrawBuffer().size();
    body(w);
    return w.DrawBuffer().substr(start);
}

TEST(PDFShapesTest, RectangleByDrawMode) {
    const std::pair<int, const char*> cases[] = {
        {0, "10 821.9 100 -50 re s\r\n"},
        {1, "10 821.9 100 -50 re h f\r\n"},
        {2, "10 821.9 100 -50 re b\r\n"},
        {7, "10 821.9 100 -50 re \r\n"},
    };
    for (const auto& [mode, expected] : cases) {
        std::string out = Draw(
            [&](PDFWriter& w) {
                w.DrawRectangle(10, 20, 100, 50);
                // The text colour becomes white; the position the bottom left corner.
                EXPECT_EQ(w.TextColor(), 0xFFFFFF);
                EXPECT_EQ(w.GetX(), 10);
                EXPECT_EQ(w.GetY(), 70);
            },
            mode);
        EXPECT_EQ(out, expected) << mode;
    }
}

TEST(PDFShapesTest, RectangleWritesChangedStateFirst) {
    PDFWriter w;
    w.SetUnit(0);
    w.DrawRectangle(10, 20, 100, 50);
    EXPECT_EQ(w.DrawBuffer(), "0 G\r\n[] 0 d 1 J\r\n.567 w\r\n10 821.9 100 -50 re s\r\n");
}

TEST(PDFShapesTest, EllipseControlPoints) {
    std::string out = Draw([](PDFWriter& w) {
        w.DrawEllipse(0, 0, 100);
        EXPECT_EQ(w.GetX(), 0);
        EXPECT_EQ(w.GetY(), 50);
    });
    // A circle of diameter 100: control points 0.55 x 50 = 27.5 from the ends.
    EXPECT_EQ(out,
              "0 791.9 m\r\n"
              "0 819.4 22.5 841.9 50 841.9 c\r\n"
              "77.5 841.9 100 819.4 100 791.9 c\r\n"
              "100 764.4 77.5 741.9 50 741.9 c\r\n"
              "22.5 741.9 0 764.4 0 791.9 c\r\n"
              "s\r\n");
}

TEST(PDFShapesTest, PolygonVisibility) {
    // Wholly left of the page: nothing.
    EXPECT_EQ(Draw([](PDFWriter& w) { w.DrawPolygon(-50, 10, -10, 10, -30, 40); }), "");
    // Across the left edge: written whole.
    EXPECT_EQ(Draw([](PDFWriter& w) { w.DrawPolygon(-50, 10, 10, 10, -30, 40); }),
              "-50 831.9 m\r\n10 831.9 l\r\n-30 801.9 l\r\ns\r\n");
    // A diamond: bottom, right, top and left middle.
    EXPECT_EQ(Draw([](PDFWriter& w) { w.DrawLosange(0, 0, 20, 10); }),
              "10 831.9 m\r\n20 836.9 l\r\n10 841.9 l\r\n0 836.9 l\r\ns\r\n");
    EXPECT_THROW(Draw([](PDFWriter& w) { w.DrawPolygon(std::vector<double>{1, 2, 3}); }), VBError);
    EXPECT_THROW(Draw([](PDFWriter& w) { w.DrawPolyline(std::vector<double>{1, 2, 3}); }), VBError);
}

TEST(PDFShapesTest, GeoIntersectSegmentMeetsRect) {
    struct Case {
        double x1, y1, x2, y2;
        bool meets;
    };
    const Case cases[] = {
        {5, 5, 6, 6, true},       // inside
        {-5, 5, 15, 5, true},     // across
        {-5, -5, -1, 20, false},  // left of it
        {11, 0, 20, 5, false},    // right of it
        {0, 11, 10, 12, false},   // below it
        {-5, 4, 4, -5, false},    // the line passes by the corner
        {-5, 6, 6, -5, true},     // the line cuts the corner
        {0, 0, 0, 0, true},       // a point on the corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GeoIntersect::SegmentMeetsRect(c.x1, c.y1, c.x2, c.y2, 0, 0, 10, 10), c.meets)
            << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
    EXPECT_EQ(PDFWriter::GetPolygonBounds({2.5, 3.5, -1.4, 9.6}), (std::array<int32_t, 4>{-1, 4, 2, 10}));
}

TEST(PDFShapesTest, PolylineArgumentsAndArrayAlike) {
    std::string a = Draw([](PDFWriter& w) {
        w.DrawPolyline(0, 0, 100, 100);
        EXPECT_EQ(w.GetX(), 100);
        EXPECT_EQ(w.GetY(), 100);
    });
    std::string b = Draw([](PDFWriter& w) { w.DrawPolyline(std::vector<double>{0, 0, 100, 100}); });
    EXPECT_EQ(a, "0 841.9 m\r\n100 741.9 l\r\nS\r\n");
    EXPECT_EQ(a, b);
    EXPECT_EQ(Draw([](PDFWriter& w) { w.DrawPolyline(-10, 0, -20, 100); }), "");
}

TEST(PDFShapesTest, Bezier) {
    const std::pair<std::vector<double>, const char*> cases[] = {
        {{0, 0, 10, 10}, "0 841.9 m\r\n10 831.9 l\r\nS\r\n"},
        {{0, 0, 10, 10, 20, 20, 30, 30}, "0 841.9 m\r\n10 831.9 20 821.9 30 811.9 c\r\nS\r\n"},
        // The first control point at the start: v with four numbers.
        {{0, 0, 0, 0, 20, 20, 30, 30}, "0 841.9 m\r\n20 821.9 30 811.9 v\r\nS\r\n"},
        // The second control point at the end: y.
        {{0, 0, 10, 10, 30, 30, 30, 30}, "0 841.9 m\r\n10 831.9 30 811.9 y\r\nS\r\n"},
        // A group off the page starts a new subpath at the next visible one.
        {{-10, -10, -20, -20, -30, -30, -40, -40, 10, 10, 20, 20, 30, 30, 60, 60},
         "-40 881.9 m\r\n10 831.9 20 821.9 30 811.9 c\r\n60 781.9 l\r\nS\r\n"},
    };
    for (const auto& [points, expected] : cases) {
        EXPECT_EQ(Draw([&](PDFWriter& w) { w.DrawBezier(points); }), expected) << points.size();
    }
}

TEST(PDFShapesTest, WavyRectangle) {
    std::string plain = Draw([](PDFWriter& w) {
        w.DrawWavyRectangle(0, 0, 120, 60, 0, false);
        EXPECT_EQ(w.GetY(), 60);
    });
    EXPECT_EQ(plain, "0 841.9 m\r\n120 841.9 l\r\n120 781.9 l\r\n0 781.9 l\r\ns\r\n");
    std::string wavy = Draw([](PDFWriter& w) { w.DrawWavyRectangle(0, 0, 120, 60, 15, false); });
    EXPECT_EQ(Count(wavy, " c\r\n"), 4u) << wavy;
    EXPECT_EQ(Count(wavy, " l\r\n"), 0u) << wavy;
    // The wavy sides move inwards: a twelfth of the width, a fifteenth of the height.
    EXPECT_TRUE(wavy.starts_with("10 837.9 m\r\n")) << wavy;
    std::string reversed = Draw([](PDFWriter& w) { w.DrawWavyRectangle(0, 0, 120, 60, 1, true); });
    EXPECT_EQ(reversed, "0 837.9 m\r\n30 849.9 90 825.9 120 837.9 c\r\n120 781.9 l\r\n0 781.9 l\r\ns\r\n");
}

TEST(PDFShapesTest, RoundedRectangle) {
    // A round size larger than half the width rounds with half the width (and half the height).
    std::string round = Draw([](PDFWriter& w) {
        w.DrawRoundedRectangle(0, 0, 20, 10, 50, 0);
        EXPECT_EQ(w.GetX(), 0);
        EXPECT_EQ(w.GetY(), 10);
    });
    EXPECT_EQ(
        round,
        "0 836.9 m\r\n0 839.6 4.5 841.9 10 841.9 c\r\n10 841.9 l\r\n15.5 841.9 20 839.6 20 836.9 c\r\n"
        "20 836.9 l\r\n20 834.1 15.5 831.9 10 831.9 c\r\n10 831.9 l\r\n4.5 831.9 0 834.1 0 836.9 c\r\ns\r\n");
    EXPECT_EQ(Draw([](PDFWriter& w) { w.DrawRoundedRectangle(0, 0, 20, 10, 5, 9); }),
              "0 836.9 m\r\n15 841.9 l\r\ns\r\n");
    // Every style closes its path with the painting operator and writes numbers only.
    for (int style = 0; style <= 8; ++style) {
        std::string out = Draw([style](PDFWriter& w) { w.DrawRoundedRectangle(10, 10, 100, 40, 8, style); });
        EXPECT_TRUE(out.ends_with("\r\ns\r\n")) << style << out;
        EXPECT_FALSE(Contains(out, "nan")) << style;
    }
}

TEST(PDFShapesTest, ShapesPageRendersAndLinksCoverTheirArea) {
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    std::string file = TestTempPath("shapes.pdf");
    PDFWriter w;
    w.SetUnit(0);
    ASSERT_TRUE(w.Init(FromUtf8(file)));
    w.BeginDoc();
    w.SetDrawMode(2);
    w.SetDrawColor(u"#FFE080");
    w.SetLineColor(u"#000080");
    w.DrawRectangle(50, 50, 200, 80, u"https://example.org/rect");
    w.DrawEllipse(300, 50, 150, 80, u"https://example.org/ellipse");
    w.SetDrawMode(1);
    w.DrawPolygon(50, 200, 150, 200, 100, 300);
    w.DrawLosange(200, 200, 100, 100);
    w.SetDrawMode(0);
    w.DrawPolyline(350, 200, 400, 300, 450, 200);
    w.DrawBezier({50, 400, 100, 350, 200, 450, 250, 400});
    w.DrawWavyRectangle(300, 350, 200, 100, 15, false);
    for (int style = 0; style <= 8; ++style) w.DrawRoundedRectangle(50 + 55 * style, 500, 50, 30, 10, style);
    ASSERT_TRUE(w.EndDoc());
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    pdftest::RunResult render = pdftest::Run({"pdftoppm", "-r", "20", "-png", file, TestTempPath("shapes")});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    EXPECT_TRUE(render.output.empty()) << render.output;
    std::string pdf = pdftest::ReadAll(file);
    // The rectangle's link: left at x + 5, as wide as the rectangle, one font size high.
    EXPECT_TRUE(Contains(
        pdf, "/Rect [55 751.9 255 741.9] /Border [0 0 0] /A <</S /URI /URI (https://example.org/rect)>>>>"))
        << pdf;
    EXPECT_TRUE(Contains(pdf, "/URI (https://example.org/ellipse)")) << pdf;
}

std::string WriteGradientDocument(const std::string& name, const std::function<void(PDFWriter&)>& body) {
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    std::string file = TestTempPath(name);
    PDFWriter w;
    w.SetUnit(0);
    EXPECT_TRUE(w.Init(FromUtf8(file)));
    w.BeginDoc();
    body(w);
    EXPECT_TRUE(w.EndDoc());
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    pdftest::RunResult render = pdftest::Run({"pdftoppm", "-r", "10", "-png", file, file + "-page"});
    EXPECT_EQ(render.exitCode, 0) << render.output;
    EXPECT_TRUE(render.output.empty()) << render.output;
    return pdftest::ReadAll(file);
}

TEST(PDFShapesTest, GradientFill) {
    const int32_t red = 255, blue = 255 * 65536;
    std::string pdf = WriteGradientDocument("gradient.pdf", [&](PDFWriter& w) {
        w.SetTextColor(std::array<int, 3>{0, 0, 128});
        w.SetGradient(red, blue, 0);
        EXPECT_EQ(w.DrawColor(), 128 + 128 * 65536);
        EXPECT_TRUE(w.GradientOn());
        w.SetDrawMode(1);
        w.TextOut(u"Before", 10, 300);
        w.DrawRectangle(0, 0, 100, 50);
        // The text after the pattern writes its colour again.
        w.SetTextColor(std::array<int, 3>{0, 0, 128});
        w.TextOut(u"After", 10, 320);
        // Two equal figures get two patterns; stroked figures none.
        w.DrawRectangle(0, 0, 100, 50);
        w.SetDrawMode(0);
        w.DrawRectangle(200, 0, 100, 50);
        w.SetDrawMode(2);
        w.SetGradient(red, blue, 45);
        w.DrawRectangle(200, 200, 100, 100);
        // The draw colour turns the gradient off; the patterns made stay.
        w.SetDrawColor(u"#00FF00");
        EXPECT_FALSE(w.GradientOn());
        w.DrawRectangle(300, 300, 10, 10);
        EXPECT_EQ(w.PatternCount(), 3);
        w.AddAnchor(u"a", 500);
        w.Link(10, 400, u"Go", u"#a");
    });
    EXPECT_TRUE(
        Contains(pdf,
                 "/P1 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
                 "/Coords [0 816.9 100 816.9] /Extend [true true]\r\n"
                 "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>\r\n"
                 "/P2 "))
        << pdf;
    EXPECT_TRUE(Contains(pdf, "/Pattern cs /P1 scn \r\n[] 0 d 1 J\r\n.567 w\r\n0 841.9 100 -50 re h f\r\n"))
        << pdf;
    EXPECT_EQ(Count(pdf, "0 0 .502 rg\r\n"), 2u) << pdf;
    EXPECT_TRUE(Contains(pdf, "200 841.9 100 -50 re s\r\n")) << pdf;
    // 45 degrees on a square of side 100 centred at (250, 250): the axis ends 35.4 from the centre.
    EXPECT_TRUE(Contains(pdf,
                         "/P3 << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
                         "/Coords [214.6 627.2 285.4 556.5]"))
        << pdf;
    EXPECT_TRUE(Contains(pdf, "/Pattern cs /P3 scn \r\n200 641.9 100 -100 re b\r\n")) << pdf;
    EXPECT_TRUE(Contains(pdf, "0 1 0 rg\r\n300 541.9 10 -10 re b\r\n")) << pdf;
    EXPECT_EQ(Count(pdf, " scn "), 3u);
    EXPECT_TRUE(Contains(pdf, "/Pattern 4 0 R \r\n>>")) << pdf;
    // The pattern object comes before the page objects: links still name the page.
    std::smatch kid, dest;
    ASSERT_TRUE(std::regex_search(pdf, kid, std::regex("/Kids \\[\r\n(\\d+) 0 R")));
    ASSERT_TRUE(std::regex_search(pdf, dest, std::regex("/Dest \\[(\\d+) 0 R")));
    EXPECT_EQ(kid[1], dest[1]);
    EXPECT_TRUE(Contains(pdf, "\r\n" + kid[1].str() + " 0 obj\r\n<< /Type/Page\r\n")) << pdf;
}

TEST(PDFShapesTest, NoGradientNoPattern) {
    std::string pdf = WriteGradientDocument("nogradient.pdf", [](PDFWriter& w) {
        w.SetDrawMode(1);
        w.DrawRectangle(0, 0, 100, 50);
        w.Link(10, 100, u"Link", u"#a");
    });
    EXPECT_FALSE(Contains(pdf, "/Pattern")) << pdf;
    EXPECT_FALSE(Contains(pdf, "/PatternType")) << pdf;
}

}  // namespace
}  // namespace codrovan

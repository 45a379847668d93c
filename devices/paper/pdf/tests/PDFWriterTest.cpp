/*
 * Drives the PDF writer in two ways: some tests set a property and compare the getter or the
 * operator text it yields, others write a real file and examine its bytes. A file test follows the
 * order Init, settings, BeginDoc, drawing with EndPage and NewPage, then EndDoc, and reads the
 * path only after that. Those files mostly go through qpdf for validity, and pdfinfo gives page
 * counts and sizes as an outside reader sees them. Message boxes, the launcher and the clock are
 * replaced by scripted ones, so no test waits for a user or starts a viewer.
 */
#include <gtest/gtest.h>

#include <regex>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

using pdftest::ReadAll;
using testing::TestTempPath;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The value pdfinfo prints for a key ("Pages", "Page    2 size"), without the padding.
std::string Field(const std::string& output, const std::string& key) {
    // The first occurrence of the key with its colon counts. For "Pages:           1" the search
    // goes on behind the colon, skips the blanks and returns "1"; a value on a last line without a
    // newline runs to the end of the output.
    size_t at = output.find(key + ":");
    if (at == std::string::npos) return "(missing)";
    size_t start = output.find_first_not_of(' ', at + key.size() + 1);
    return output.substr(start, output.find('\n', start) - start);
}

// Checks the file with qpdf and returns its bytes.
std::string CheckedFile(const std::string& path) {
    // qpdf exits with 0 only if it has neither errors nor warnings, so a file that is merely
    // repairable fails too. The bytes are returned even then, so that the caller's own checks
    // still report.
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", path});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    return ReadAll(path);
}

TEST(PDFWriterTest, OnePageWithoutFontsHasSixObjectsInOrder) {
    // The creation date is compared below, so the clock must stand still while the document is
    // written; it is released again afterwards.
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    std::string path = TestTempPath("structure.pdf");
    {
        PDFWriter w;
        ASSERT_TRUE(w.Init(FromUtf8(path)));
        w.SetTitle(u"\u041E\u0442\u0447\u0451\u0442 (final)");
        w.BeginDoc();
        w.DrawLine(1, 1, 5, 1);
        ASSERT_TRUE(w.EndDoc());
    }
    ReportClock::Set(std::nullopt);
    std::string pdf = CheckedFile(path);
    // The header is 10 bytes for the version line and 7 for the comment line, 17 in all, which is
    // why the first object starts at offset 17 and the cross-reference table lists 0000000017 for
    // it.
    EXPECT_EQ(pdf.substr(0, 17), std::string("%PDF-1.3\r\n%\xB5\xB5\xB5\xB5\r\n", 17));
    EXPECT_EQ(pdf.substr(17, 9), "1 0 obj\r\n");
    std::regex object(R"((\d+) 0 obj\r\n)");
    std::vector<std::pair<int, size_t>> objects;
    // Collects each object's number with the offset of its first digit, the very position that the
    // cross-reference entry has to hold.
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), object); it != std::sregex_iterator(); ++it)
        objects.emplace_back(std::stoi((*it)[1]), static_cast<size_t>(it->position()));
    ASSERT_EQ(objects.size(), 6u);
    // The expected order is page content, page tree, resources, page, document information and
    // catalog. The catalog is therefore object 6 and the information object 5, as the trailer
    // says; /Size is 7 because the free entry 0 counts as well.
    const char* kinds[] = {"<</Length",     "<< /Type /Pages", "<< /ProcSet",
                           "<< /Type/Page", "/CreationDate",   "<</Type/Catalog"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(objects[i].first, static_cast<int>(i) + 1);
        EXPECT_TRUE(Contains(pdf.substr(objects[i].second, 300), kinds[i])) << i;
    }
    EXPECT_FALSE(Contains(pdf, "/Font"));
    // The first match is the table itself, as the "startxref" line, which contains the same text,
    // comes after it.
    size_t xref = pdf.find("xref\r\n");
    ASSERT_NE(xref, std::string::npos);
    EXPECT_TRUE(Contains(pdf, "0000000000 65535 f\r\n0000000017 00000 n\r\n"));
    EXPECT_TRUE(Contains(pdf, "startxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n"));
    EXPECT_TRUE(Contains(pdf, "/Size 7\r\n/Root 6 0 R\r\n/Info 5 0 R\r\n"));
    for (size_t i = 0; i < 6; ++i) {
        char entry[32];
        // An entry is exactly 20 bytes long: ten digits, a blank, five digits, a blank, the letter
        // and CR LF. Readers compute an entry's position from that fixed length.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n\r\n", objects[i].second);
        EXPECT_TRUE(Contains(pdf.substr(xref), entry)) << entry;
    }
    EXPECT_TRUE(Contains(pdf, "/CreationDate (D:20260304050607"));
    // This is the last catalog entry because the default layout 3 writes no /PageLayout and no
    // viewer preferences were set.
    EXPECT_TRUE(Contains(pdf, "/OpenAction [0 /Fit]\r\n>>"));
    pdftest::RunResult info = pdftest::Run({"pdfinfo", path});
    EXPECT_EQ(Field(info.output, "Title"), "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82 (final)");
    EXPECT_EQ(Field(info.output, "Pages"), "1");
    EXPECT_EQ(Field(info.output, "Page size"), "595.3 x 841.9 pts (A4)");
}

TEST(PDFWriterTest, NewWriterDefaults) {
    PDFWriter w;
    // The default unit is the centimetre: 72 points per inch divided by 2.54. The page size is in
    // points whatever the unit, so A4's 21 cm show as 595.28.
    EXPECT_DOUBLE_EQ(w.ScaleFactor(), 72 / 2.54);
    EXPECT_DOUBLE_EQ(w.PageWidth(), 595.275590551181);
    EXPECT_DOUBLE_EQ(w.PageHeight(), 841.889763779527);
    EXPECT_EQ(w.LeftMargin() + w.TopMargin() + w.RightMargin() + w.BottomMargin(), 0);
    EXPECT_EQ(w.ZoomMode(), 0);
    EXPECT_EQ(w.LayoutMode(), 3);
    EXPECT_EQ(w.LineStyleOperator(), "[] 0 d 1 J");
    EXPECT_DOUBLE_EQ(w.LineWidth(), 0.567);
}

TEST(PDFWriterTest, PageSizesMarginsAndZoom) {
    PDFWriter w;
    w.SetPageWidth(20000);
    // Sizes above 14400 points are cut to that limit instead of being refused.
    EXPECT_EQ(w.PageWidth(), 14400);
    // Margins become whole numbers with halves going to the even neighbour: 2.5 gives 2, 3.5 gives
    // 4 and -0.5 gives 0.
    const std::pair<double, int> margins[] = {{2.5, 2}, {3.5, 4}, {-0.5, 0}, {7, 7}};
    for (auto [given, kept] : margins) {
        w.SetLeftMargin(given);
        EXPECT_EQ(w.LeftMargin(), kept) << given;
    }
    int32_t l = 10, t = 20, r = -1, b = -1;
    // SetMargins writes through its arguments: -1 on the right takes the left margin, -1 at the
    // bottom takes the top one, and the caller's variables receive the values used.
    w.SetMargins(l, t, r, b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(w.RightMargin(), 10);
    EXPECT_EQ(w.BottomMargin(), 20);
    // Zoom drops the fraction, unlike the margins, which round; 150.7 would give 151 otherwise.
    // Text holding a number is accepted as well.
    w.SetZoomMode(150.7);
    EXPECT_EQ(w.ZoomMode(), 150);
    w.SetZoomMode(u"3");
    EXPECT_EQ(w.ZoomMode(), 3);
}

TEST(PDFWriterTest, BadSettingsShowTheirMessagesAndFallBack) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    // One answer for each of the four bad settings below; the valid calls between them must ask
    // nothing.
    prompts.Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK);
    PDFWriter w;
    // A valid unit other than the default comes first, so that the return to centimetres after the
    // bad value 5 shows as a change. The zoom of 150 further down serves the same end.
    w.SetUnit(0);
    w.SetUnit(5);
    EXPECT_DOUBLE_EQ(w.ScaleFactor(), 28.346456692913385);
    w.SetLayoutMode(7);
    EXPECT_EQ(w.LayoutMode(), 0);
    w.SetZoomMode(150);
    w.SetZoomMode(u"abc");
    EXPECT_EQ(w.ZoomMode(), 0);
    // The missing # makes the text invalid. A bad text colour shows a message and turns black,
    // whereas a bad draw colour raises an error and keeps the old one.
    w.SetTextColor(u"ff8000");
    EXPECT_EQ(w.TextColorOperator(), "0 g");
    prompts.ExpectPrompts({
        Prompt::Message(u"Error in measurement unit", u"Incorrect Unit of Measure : 5.\r\nUsing centimeter ",
                        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly),
        Prompt::Message(u"Layout Mode", u"Layout incorrect : 7.\r\nLayout will be set to simple single page.",
                        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly),
        Prompt::Message(u"Zoom Mode", u"Incorrect Zoom Mode : abc.\r\nFocus will be set to full-page zoom",
                        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly),
        Prompt::Message(u"", u"Invalid HTML color set ff8000.", MsgBoxIcon::vbCritical,
                        MsgBoxButtons::vbOKOnly),
    });
}

TEST(PDFWriterTest, ARelativePathIsRefused) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    prompts.Answer(MsgBoxResult::vbOK);
    PDFWriter w;
    EXPECT_FALSE(w.Init(u"out/report.pdf"));
    prompts.ExpectPrompts({Prompt::Message(u"", u"Cannot overwrite out/report.pdf", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
}

TEST(PDFWriterTest, DroppedPagesAndPageSizes) {
    // The only page dropped: the file still has one page.
    std::string only = TestTempPath("only-dropped.pdf");
    {
        PDFWriter w;
        ASSERT_TRUE(w.Init(FromUtf8(only)));
        w.BeginDoc();
        // The argument true drops a page that has no content, yet EndDoc still has to leave one
        // page in the file.
        w.EndPage(true);
        ASSERT_TRUE(w.EndDoc());
    }
    CheckedFile(only);
    EXPECT_EQ(Field(pdftest::Run({"pdfinfo", only}).output, "Pages"), "1");

    // Page 2 dropped: the next page takes its number; a size set after page 1 holds from page 2.
    std::string middle = TestTempPath("middle-dropped.pdf");
    {
        PDFWriter w;
        w.SetUnit(0);
        ASSERT_TRUE(w.Init(FromUtf8(middle)));
        w.BeginDoc();
        w.DrawLine(10, 10, 100, 10);
        EXPECT_FALSE(w.IsEmptyPage());
        w.EndPage(true);  // kept: it has a line
        // Page 1 is closed at this point, so the new size must not reach back to it; pages 2 and 3
        // both take it.
        w.SetPageWidth(300);
        w.SetPageHeight(400);
        w.NewPage();
        EXPECT_EQ(w.PageNumber(), 2);
        EXPECT_TRUE(w.IsEmptyPage());
        w.EndPage(true);
        w.NewPage();
        EXPECT_EQ(w.PageNumber(), 2);
        w.DrawLine(10, 10, 100, 100);
        w.EndPage(true);
        w.NewPage();
        w.DrawLine(1, 1, 2, 2);
        ASSERT_TRUE(w.EndDoc());
    }
    std::string pdf = CheckedFile(middle);
    // With -f and -l pdfinfo prints one size line per page, with the page number padded to four
    // places, hence the blanks in the keys below.
    std::string info = pdftest::Run({"pdfinfo", "-f", "1", "-l", "3", middle}).output;
    EXPECT_EQ(Field(info, "Pages"), "3");
    EXPECT_EQ(Field(info, "Page    1 size"), "595.3 x 841.9 pts (A4)");
    EXPECT_EQ(Field(info, "Page    2 size"), "300 x 400 pts");
    EXPECT_EQ(Field(info, "Page    3 size"), "300 x 400 pts");
    EXPECT_TRUE(Contains(pdf, "2 0 obj\r\n<</Length ")) << pdf.substr(0, 400);
    // PDF measures y from the bottom of the page, so with the height of 400 the line from (10, 10)
    // to (100, 100) starts at 400 - 10 = 390 and ends at 400 - 100 = 300.
    EXPECT_TRUE(Contains(pdf, "10 390 m\r\n100 300 l\r\n"));
}

TEST(PDFWriterTest, CatalogEntries) {
    struct Case {
        int zoom;
        int layout;
        int prefs;  // -1: not set
        std::vector<std::string> lines;
    };
    // Zoom values of 100 and 150 are percentages, written as 1 and 1.5, while 1 and 2 select
    // modes. Object 4 is the page, as in any one-page document without fonts here. Preferences of
    // 0 still write an empty dictionary, whereas -1 leaves the setter uncalled and so no entry is
    // expected.
    const Case cases[] = {
        {1, 0, -1, {"/OpenAction [4 0 R /FitH null]", "/PageLayout /SinglePage"}},
        {2,
         1,
         0,
         {"/OpenAction [4 0 R /XYZ null null 1]", "/PageLayout /OneColumn", "/ViewerPreferences<<\r\n>>"}},
        {100,
         2,
         125,
         {"/OpenAction [4 0 R /XYZ null null 1]", "/PageLayout /TwoColumnLeft",
          "/ViewerPreferences<<\r\n/HideMenubar true\r\n/HideToolbar true\r\n/CenterWindow true\r\n>>"}},
        {150,
         3,
         3460,
         {"/OpenAction [4 0 R /XYZ null null 1.5]",
          "/ViewerPreferences<<\r\n/HideWindowUI true\r\n/DisplayDocTitle true\r\n/FitWindow true\r\n>>"}},
    };
    int index = 0;
    for (const auto& c : cases) {
        std::string path = TestTempPath("catalog" + std::to_string(index++) + ".pdf");
        {
            PDFWriter w;
            ASSERT_TRUE(w.Init(FromUtf8(path)));
            w.SetZoomMode(c.zoom);
            w.SetLayoutMode(c.layout);
            if (c.prefs >= 0) w.SetViewerPreferences(c.prefs);
            w.SetUseThumbs(true);
            w.BeginDoc();
            ASSERT_TRUE(w.EndDoc());
        }
        std::string pdf = CheckedFile(path);
        for (const auto& line : c.lines) EXPECT_TRUE(Contains(pdf, line + "\r\n")) << line;
        EXPECT_TRUE(Contains(pdf, "/PageMode /UseThumbs\r\n"));
        if (c.layout == 3) {
            EXPECT_FALSE(Contains(pdf, "/PageLayout"));
        }
    }
}

TEST(PDFWriterTest, NumbersAndNames) {
    // Leading and trailing zeros are dropped, so 0.5 becomes ".5" and 1.96 with one decimal
    // becomes "2", not "2.0". A half goes to the even digit: 2.5 without decimals gives "2".
    const std::tuple<double, int, const char*> numbers[] = {
        {12, 1, "12"},
        {0, 1, "0"},
        {0.5, 1, ".5"},
        {-0.5, 1, "-.5"},
        {841.889763779527, 1, "841.9"},
        {14400, 1, "14400"},
        {0.25, 3, ".25"},
        {1.5, 3, "1.5"},
        {2.5, 0, "2"},
        {0.04, 1, "0"},
        {1.96, 1, "2"},
    };
    for (auto [value, decimals, text] : numbers)
        EXPECT_EQ(PDFWriter::FormatNumber(value, decimals), text) << value;
    // The number is written in base 36 with the digits 0-9 and a-z: 37 is 1 * 36 + 1, so "11";
    // 1295 is 35 * 36 + 35, so "zz". A negative number keeps its sign.
    const std::pair<int64_t, const char*> names[] = {{37, "/F11"},   {1, "/F1"}, {35, "/Fz"}, {36, "/F10"},
                                                     {1295, "/Fzz"}, {0, "/F0"}, {-3, "/F-3"}};
    for (auto [n, text] : names) EXPECT_EQ(PDFWriter::ResourceName("F", n), text);
    // Characters that the writer doesn't leave as they are become # and two hex digits: a blank
    // gives #20 and the digit 5 gives #35, while the comma stays.
    EXPECT_EQ(PDFWriter::EscapeName(u"Times New Roman"), "Times#20New#20Roman");
    EXPECT_EQ(PDFWriter::EscapeName(u"Arial,Bold"), "Arial,Bold");
    EXPECT_EQ(PDFWriter::EscapeName(u"Frutiger55"), "Frutiger#35#35");
    // The last argument is the offset from UTC in minutes: -330 is split into 5 hours and 30
    // minutes behind the sign.
    EXPECT_EQ(PDFWriter::PdfDate(2026, 1, 2, 3, 4, 5, 0), "20260102030405+00'00'");
    EXPECT_EQ(PDFWriter::PdfDate(2026, 1, 2, 3, 4, 5, -330), "20260102030405-05'30'");
}

TEST(PDFWriterTest, TextStrings) {
    // Paired parentheses stay plain and unpaired ones get a backslash; in "a)b(" the order is
    // wrong, so both do. Text outside PDFDocEncoding becomes big-endian UTF-16 after FE FF, and
    // escaping then works on bytes: U+5C0F has the high byte 5C, a backslash, and U+1C29 the low
    // byte 29, a closing parenthesis. Explicit lengths keep the zero bytes in the expected
    // strings.
    const std::pair<std::u16string, std::string> strings[] = {
        {u"Report (final)", "Report (final)"},
        {u"a)b", "a\\)b"},
        {u"((a)", "(\\(a)"},
        {u"a)b(", "a\\)b\\("},
        {u"back\\slash\ttab", "back\\\\slash\ttab"},
        {u"\u20AC\u00A0\u00AD\u2019\u02D8", std::string("\xA0 -\x90\x18")},
        {u"\u007F", std::string("\xFE\xFF\x00\x7F", 4)},
        {u"\u5C0F(\u0428", std::string("\xFE\xFF\\\x5C\x0F\x00\\(\x04\\\x28", 11)},
        {u"\u041C\u1C29", std::string("\xFE\xFF\x04\x1C\x1C\\\x29", 7)},
    };
    for (const auto& [text, body] : strings) EXPECT_EQ(PDFWriter::TextStringBody(text), body) << ToUtf8(text);
    bool failed = false;
    // A character without a code becomes a question mark and sets the flag, while the rest of the
    // text is still converted.
    EXPECT_EQ(PDFWriter::Unicode2PDFDocEncoding(u"\u20ACx\u0416", failed), "\xA0x?");
    EXPECT_TRUE(failed);
    // A newline before the digit 7 needs all three octal digits: "\127" would be read as a single
    // character, "\0127" as a newline and a 7. Before the letter x the short "\12" is enough.
    EXPECT_EQ(PDFWriter::EscapeContentString("a\n7b\nx\t\f\r\x01("), "a\\0127b\\12x\\t\\f\\r\\1\\(");
    EXPECT_EQ(PDFWriter::OctalEscape(10), "\\012");
}

TEST(PDFWriterTest, ColoursAndTheirOperators) {
    EXPECT_EQ(PDFWriter::ColorComponentText(128), ".502");
    EXPECT_EQ(PDFWriter::ColorComponentText(51), ".2");
    PDFWriter w;
    // Three equal components collapse into the one-value grey operator, here 128 / 255 = .502. The
    // lowest byte is red, so 255 alone gives "1 0 0 rg".
    w.SetTextColor(128 + 128 * 256 + 128 * 65536);
    EXPECT_EQ(w.TextColorOperator(), ".502 g");
    w.SetTextColor(255);
    EXPECT_EQ(w.TextColorOperator(), "1 0 0 rg");
    w.SetTextColor(u"#ffffff");
    EXPECT_EQ(w.TextColorOperator(), "1 g");
    w.SetLineColor(std::array<int, 3>{255, 128, 0});
    EXPECT_EQ(w.LineColorOperator(), "1 .502 0 RG");
    w.SetLineColor(u"#FFFFFF");
    EXPECT_EQ(w.LineColorOperator(), "1 G");
    // With eight hex digits the first two are ignored, and 34, 56 and 78 become red, green and
    // blue: 52 / 255 = .204, 86 / 255 = .337 and 120 / 255 = .471.
    w.SetDrawColor(u"#12345678");
    EXPECT_EQ(w.DrawColor(), 0x34 + 0x56 * 256 + 0x78 * 65536);
    EXPECT_EQ(w.DrawColorOperator(), ".204 .337 .471 rg");
    // Bad values raise and keep the colour.
    EXPECT_THROW(w.SetDrawColor(u"#F00"), VBError);
    // 16777216 is one more than FFFFFF, the largest colour that fits in three bytes.
    EXPECT_THROW(w.SetDrawColor(16777216.0), VBError);
    EXPECT_THROW(w.SetDrawColor(-1.0), VBError);
    try {
        w.SetDrawColor(u"#F00");
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
    EXPECT_EQ(w.DrawColor(), 0x34 + 0x56 * 256 + 0x78 * 65536);
    EXPECT_EQ(PDFWriter::ColorToRGB(0x0A0B0C), (std::array<int, 3>{0x0C, 0x0B, 0x0A}));
}

TEST(PDFWriterTest, LineStylesWidthsAndLines) {
    PDFWriter w;
    w.SetUnit(0);
    w.SetLineStyle(1);
    EXPECT_EQ(w.LineStyleOperator(), "[16 8] 0 d 1 J");
    w.SetLineStyle(7);
    EXPECT_EQ(w.LineStyleOperator(), "[] 0 d 1 J");
    w.SetLineStyle(0);
    w.SetLineCapStyle(2);
    EXPECT_EQ(w.LineStyleOperator(), "[] 0 d 2 J");
    w.SetLineWidth(1);
    w.SetLineStyle(2);
    // A dash of length 0 is visible only through its round caps, which is why this style writes "1
    // J" even though cap style 2 was set before.
    EXPECT_EQ(w.LineStyleOperator(), "[0 3] 0 d 1 J");
    EXPECT_EQ(w.LineStyleOperators(3), "[8 7 2 7] 0 d 1 J");
    EXPECT_EQ(w.LineStyleOperators(4), "[8 4 2 4 2 4] 0 d 1 J");
    w.SetUnit(1);
    w.SetLineStyle(1);
    // The lengths of 16 and 8 grow by 72 / 25.4 to 45.35 and 22.68 and lose their fractions.
    EXPECT_EQ(w.LineStyleOperator(), "[45 22] 0 d 1 J");

    PDFWriter lines;
    lines.SetUnit(0);
    ASSERT_TRUE(lines.Init(FromUtf8(TestTempPath("lines.pdf"))));
    lines.BeginDoc();
    lines.SetLineColor(std::array<int, 3>{255, 128, 0});
    lines.DrawLine(10, 20, 110, 20);
    // State operators come before the path, since PDF forbids changing them between building a
    // path and stroking it. The y value is 841.89 - 20, rounded to 821.9.
    EXPECT_EQ(lines.DrawBuffer(),
              "[] 0 d 1 J\r\n1 .502 0 RG\r\n.567 w\r\n10 821.9 m\r\n110 821.9 l\r\nS\r\n");
    EXPECT_EQ(lines.GetX(), 110);
    EXPECT_EQ(lines.GetY(), 20);
    // The same state writes nothing again; a repeated colour rebuilds the same operator.
    lines.SetLineColor(std::array<int, 3>{255, 128, 0});
    lines.DrawLineVer(5, 5, 10);
    // The new path follows directly on the previous stroke, so style, colour and width weren't
    // repeated. The third argument is a length: y runs from 5 to 15, hence 836.9 to 826.9.
    EXPECT_TRUE(lines.DrawBuffer().ends_with("S\r\n5 836.9 m\r\n5 826.9 l\r\nS\r\n"));
    // Line widths keep four decimals, more than coordinates do: 0.0004 survives, and 0.00004
    // rounds to 0, which PDF draws as the thinnest line the device can produce.
    const std::pair<double, const char*> widths[] = {
        {0.0004, ".0004 w"}, {0.00004, "0 w"}, {2, "2 w"}, {0, "0 w"}};
    for (auto [width, text] : widths) {
        lines.SetLineWidth(width);
        lines.DrawLineHor(1, 1, 1);
        EXPECT_TRUE(Contains(lines.DrawBuffer(), std::string(text) + "\r\n")) << text;
    }
    ASSERT_TRUE(lines.EndDoc());
    CheckedFile(TestTempPath("lines.pdf"));
}

TEST(PDFWriterTest, AFailedWriteFailsTheJobAndKeepsTheOldFile) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    prompts.Answer(MsgBoxResult::vbOK);
    std::string path = TestTempPath("failing.pdf");
    // An earlier file stands at the target path so that the test can tell whether a failed job
    // touches it.
    pdftest::WriteAll(path, "last week's report");
    PDFWriter w;
    ASSERT_TRUE(w.Init(FromUtf8(path)));
    w.BeginDoc();
    w.DrawLine(1, 1, 2, 2);
    // The failure is set after Init has opened the stream and the page has content, so it first
    // shows in EndDoc, which must return false and leave the old bytes. ENOSPC reaches the user as
    // error 61.
    w.OutputStream()->FailWritesWith(ENOSPC);
    EXPECT_FALSE(w.EndDoc());
    EXPECT_EQ(ReadAll(path), "last week's report");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(u"Error #61 creating file "));
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(PDFWriterViewTest, TheFinishedFileOpensThroughTheLauncher) {
    RecordingLauncher launcher;
    // While this object lives, launches go to the recorder declared before it, which must outlive
    // it.
    ScopedLauncher scoped(launcher);
    std::string path = testing::TestTempPath("view.pdf");
    PDFWriter w;
    ASSERT_TRUE(w.Init(FromUtf8(path)));
    w.SetView(true);
    w.BeginDoc();
    ASSERT_TRUE(w.EndDoc());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    // The path is an argument of its own, so blanks in it would need no quoting.
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", path}));
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(PDFWriterFontTest, ANewWriterUsesHelveticaTenMeasuredByArial) {
    PDFWriter w;
    EXPECT_EQ(w.BaseFontName(), "Helvetica");
    EXPECT_EQ(w.FaceName(), u"Arial");
    EXPECT_EQ(w.FontKind(), 0);
    EXPECT_EQ(w.FontSize(), 10);
    EXPECT_EQ(w.FontResourceCount(), 14);
    // Resource numbers count from 1 and 0 means not found. Arial isn't among the 14 entries,
    // although its face does the measuring for Helvetica.
    EXPECT_EQ(w.FindFontResource("Courier", 0), 1);
    EXPECT_EQ(w.FindFontResource("ZapfDingbats", 0), 14);
    EXPECT_EQ(w.FindFontResource("Arial", 0), 0);
    EXPECT_GT(w.TextHeightBase(), 0);
}

TEST(PDFWriterFontTest, SetBuiltinFontPicksTheBaseFont) {
    struct Case {
        int32_t kind;
        double size;
        int32_t style;
        const char* baseFont;
        double keptSize;
        const char16_t* face;
    };
    // Style 1 is italic, 2 is bold and 3 both. Kinds outside 0 to 4 fall back to 0, and a size of
    // 0 or less becomes 10; since the case before the zero size sets 9.5, that 10 can't be a size
    // kept from the previous call. A null face means that it isn't compared.
    const Case cases[] = {
        {2, 12, 0, "Times-Roman", 12, u"Times New Roman"},
        {2, 12, 1, "Times-Italic", 12, u"Times New Roman"},
        {2, 12, 2, "Times-Bold", 12, u"Times New Roman"},
        {1, 12, 3, "Courier-BoldOblique", 12, u"Courier New"},
        {7, 12, 0, "Helvetica", 12, u"Arial"},
        {-1, 9.5, 2, "Helvetica-Bold", 9.5, u"Arial"},
        {0, 0, 0, "Helvetica", 10, u"Arial"},
        {0, -3, 8, "Helvetica", 10, u"Arial"},
        {3, 10, 0, "Symbol", 10, nullptr},
        {4, 10, 0, "ZapfDingbats", 10, nullptr},
    };
    // One writer goes through all cases, so each call has to replace the font, size and style left
    // by the one before.
    PDFWriter w;
    for (const auto& c : cases) {
        w.SetBuiltinFont(c.kind, c.size, c.style);
        EXPECT_EQ(w.BaseFontName(), c.baseFont) << c.kind << " " << c.style;
        EXPECT_EQ(w.FontSize(), c.keptSize);
        if (c.face) {
            EXPECT_EQ(w.FaceName(), c.face) << c.baseFont;
        }
        EXPECT_EQ(w.FontKind(), c.kind < 0 || c.kind > 4 ? 0 : c.kind);
    }
    w.SetBuiltinFont(0, 10, 8);
    EXPECT_TRUE(w.StrikeOut());
    EXPECT_FALSE(w.Bold());
    EXPECT_FALSE(w.Italic());
    EXPECT_FALSE(w.Underline());
}

TEST(PDFWriterFontTest, GlyphNamesFallBackToUni) {
    PDFWriter w;
    EXPECT_EQ(w.GetGlyphName(0x4E00), "uni4E00");
    // The code is padded to four hex digits, so 378 gives "uni0378". The surrogates D800 to DFFF
    // aren't characters by themselves and yield an empty name.
    EXPECT_EQ(w.GetGlyphName(0x0378), "uni0378");
    EXPECT_EQ(w.GetGlyphName(0xD800), "");
    EXPECT_EQ(w.GetGlyphName(0xDFFF), "");
}

}  // namespace
}  // namespace codrovan

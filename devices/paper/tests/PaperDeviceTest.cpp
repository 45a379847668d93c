// The paper device through the report facade onto the PDF printer: pages, headers, headings,
// word wrap with its mark, squeezed blanks, tables and their grids, pictures, links and the
// outline, read back from the device's position and from the file (pdftotext -bbox, pdffonts,
// pdfimages, qpdf).
#include <gtest/gtest.h>

#include <regex>

#include "devices/formats/CStdOut.h"
#include "devices/formats/StdOutModule.h"
#include "devices/paper/PaperDevice.h"
#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/PictureResources.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

struct Word {
    int page = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string text;
};

std::vector<Word> Words(const std::string& path) {
    const std::string bbox = pdftest::Run({"pdftotext", "-bbox", path, "-"}).output;
    std::vector<Word> words;
    int page = 0;
    static const std::regex word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    size_t at = 0;
    while (at < bbox.size()) {
        const size_t end = bbox.find('\n', at);
        const std::string line = bbox.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? bbox.size() : end + 1;
        if (line.find("<page ") != std::string::npos) ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            words.push_back({page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

const Word* Find(const std::vector<Word>& words, const std::string& text, int page = 0) {
    for (const Word& w : words)
        if (w.text == text && (page == 0 || w.page == page)) return &w;
    return nullptr;
}

// The straight lines of each page's content (PDF coordinates, y upwards), page 1 first.
struct Segment {
    double x1, y1, x2, y2;
    bool Vertical() const { return x1 == x2; }
    // The page header's rule runs to the right margin; the grids of these tests are narrower.
    bool HeaderRule() const { return !Vertical() && x2 > 530; }
};
std::vector<std::vector<Segment>> Segments(const std::string& path) {
    const std::string file = pdftest::ReadAll(path);
    std::vector<std::vector<Segment>> pages;
    static const std::regex line("([0-9.]+) ([0-9.]+) m\r\n([0-9.]+) ([0-9.]+) l\r\nS");
    for (size_t at = file.find("stream\r\n"); at != std::string::npos; at = file.find("stream\r\n", at + 1)) {
        if (at >= 3 && file.compare(at - 3, 3, "end") == 0) continue;
        const size_t end = file.find("endstream", at);
        const std::string content = file.substr(at, end - at);
        if (content.find(" Td") == std::string::npos && content.find(" m\r\n") == std::string::npos) continue;
        std::vector<Segment>& page = pages.emplace_back();
        for (auto it = std::sregex_iterator(content.begin(), content.end(), line);
             it != std::sregex_iterator(); ++it) {
            const Segment s{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                            std::stod((*it)[4])};
            if (!s.HeaderRule()) page.push_back(s);
        }
    }
    return pages;
}

class Host final : public CStdOutEvents {
  public:
    void RequireTOCMinPages(uint8_t& Minimum) override { Minimum = tocMinPages; }
    void RequireFontData(int32_t FontUse, std::u16string& Fontname, int32_t& FontCharset,
                         float& FontDefaultSize) override {
        Fontname = FontUse == 0 ? u"Liberation Sans" : u"Liberation Mono";
        FontCharset = 0;
        FontDefaultSize = 10;
    }
    void RequirePageMargins(int32_t& Top, int32_t& Bottom, int32_t& Left, int32_t& Right) override {
        Top = 567;
        Bottom = 567;
        Left = 1134;
        Right = 1134;
    }
    uint8_t tocMinPages = 0;
};

class PaperDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, [this] {
            auto device = std::make_shared<PaperDevice>();
            device->SetTOCMinPages(stdOut_.GetTOCMinPages());
            device_ = device;
            return device;
        });
        StdOutModule::InitStdOut(&stdOut_);
        StdOutModule::SetViewAfterReport(false);
    }
    void TearDown() override {
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetDeviceCreator(DeviceClass::PaperDevice, previous_);
        StdOutModule::InitStdOut(nullptr);
    }
    void Start(const std::string& name) {
        path_ = TestTempPath(name + ".pdf");
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::PDF, FromUtf8(path_));
        StdOutModule::StartReport(0);
        ASSERT_NE(device_.lock(), nullptr);
    }
    // Ends the report and checks the file.
    void Finish() {
        device = device_.lock();
        StdOutModule::EndReport();
        const pdftest::RunResult check = pdftest::Run({"qpdf", "--check", path_});
        EXPECT_EQ(check.exitCode, 0) << check.output;
    }
    PaperDevice& Dev() { return *device_.lock(); }
    double TextHeight() { return Dev().Printer()->TextHeight(u"x"); }
    double Bottom() { return Dev().Printer()->PrintAreaHeight() - 567 / 20.0; }
    double RightEdge() { return Dev().Printer()->PrintAreaWidth() - 1134 / 20.0; }
    int Page() { return Dev().Printer()->PageNr(); }
    // Prints lines until fewer than `heights` text heights are left above the page bottom.
    void FillTo(double heights) {
        while (Dev().Y() + heights * TextHeight() < Bottom()) StdOutModule::PrintLine(u"filler");
    }
    std::string Info(const char* tool) { return pdftest::Run({tool, path_}).output; }

    FakePrinterSystem printers_;
    ScriptedPrompts prompts_;
    Host host_;
    CStdOut stdOut_{&host_};
    StdOutModule::DeviceCreator previous_;
    std::weak_ptr<PaperDevice> device_;
    std::shared_ptr<PaperDevice> device;  // kept by Finish for reading back
    std::string path_;
};

TEST_F(PaperDeviceTest, LaterPagesCarryTheHeaderAndThePageNumber) {
    Start("header");
    StdOutModule::Title(u"Layout", u"Inventory");
    StdOutModule::NewPage();
    StdOutModule::PrintLine(u"Second");
    Finish();
    const auto words = Words(path_);
    const Word* label = Find(words, "Page", 2);
    const Word* number = Find(words, "2", 2);
    ASSERT_TRUE(label && number);
    EXPECT_EQ(Find(words, "Page", 1), nullptr);
    // Right-aligned: the number ends one blank before the right margin.
    EXPECT_NEAR(number->x1, 595.3 - 56.7 - 2.8, 1.5);
    const Word* header = Find(words, "Layout", 2);
    ASSERT_TRUE(header);
    EXPECT_NEAR(header->x0, 56.7, 1);
    EXPECT_NEAR(header->y0, label->y0, 0.5);
    // The body begins under the header's line and rule.
    const Word* second = Find(words, "Second", 2);
    ASSERT_TRUE(second);
    EXPECT_GT(second->y0, header->y1 + 2);
    // The logo is on page 1 only, at its top right.
    const std::string images = pdftest::Run({"pdfimages", "-list", path_}).output;
    EXPECT_TRUE(std::regex_search(images, std::regex("\n +1 +0 image +48 +48 "))) << images;
    EXPECT_FALSE(std::regex_search(images, std::regex("\n +2 +"))) << images;
}

TEST_F(PaperDeviceTest, HeadingsKeepFiveLinesAndNoEmptyLineAtThePageTop) {
    Start("headings");
    StdOutModule::PrintLine(u"Body");
    double before = Dev().Y();
    StdOutModule::MainHeading(u"Middle");
    FillTo(7);
    ASSERT_EQ(Page(), 1);
    StdOutModule::MainHeading(u"Moved");
    EXPECT_EQ(Page(), 2);
    StdOutModule::NewPage();
    const double top = Dev().Y();
    StdOutModule::MainHeading(u"Top");
    Finish();
    const auto words = Words(path_);
    const Word* middle = Find(words, "Middle", 1);
    const Word* moved = Find(words, "Moved", 2);
    const Word* atTop = Find(words, "Top", 3);
    ASSERT_TRUE(middle && moved && atTop);
    // Down the page a level-2 heading follows an empty line; at the top of a page it does not.
    EXPECT_GT(middle->y0, before + 12);
    EXPECT_NEAR(atTop->y0, top, 2);
}

TEST_F(PaperDeviceTest, LongParagraphWrapsWithTheMarkAtEveryLineEndButTheLast) {
    Start("wrap");
    std::u16string text;
    for (int i = 0; i < 60; ++i) text += u"word" + FromUtf8(std::to_string(i)) + u" ";
    StdOutModule::PrintLine(text);
    Finish();
    EXPECT_NE(Info("pdffonts").find("Symbol"), std::string::npos);
    const auto words = Words(path_);
    int lines = 0, marks = 0;
    double lastY = -1;
    for (const Word& w : words) {
        if (w.text.rfind("word", 0) == 0 && w.y0 != lastY) {
            ++lines;
            lastY = w.y0;
            EXPECT_NEAR(w.x0, 56.7, 0.5) << w.text;  // continuation lines start at the left margin
        }
        if (w.text != "" && w.text.rfind("word", 0) != 0 && w.x0 > 500) ++marks;
        EXPECT_LT(w.x1, 595.3 - 56.7 + 1) << w.text;
    }
    EXPECT_GE(lines, 3);
    EXPECT_EQ(marks, lines - 1);
}

TEST_F(PaperDeviceTest, IndentedAndCommentLinesHangTheirContinuation) {
    struct Case {
        std::u16string lead;
        std::string first;  // the word the continuation lines align under
    } cases[] = {{u"    ", "alpha"}, {u"'   ", "alpha"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        Start("hang" + std::to_string(n++));
        std::u16string text = c.lead + u"alpha";
        for (int i = 0; i < 40; ++i) text += u" beta" + FromUtf8(std::to_string(i));
        StdOutModule::PrintLine(text);
        const double blank = Dev().Printer()->TextWidth(u" ");
        const double leadWidth = Dev().Printer()->TextWidth(c.lead);
        Finish();
        const auto words = Words(path_);
        const Word* alpha = Find(words, c.first);
        ASSERT_TRUE(alpha);
        double lineY = alpha->y0, contX = -1;
        for (const Word& w : words)
            if (w.y0 > lineY + 5 && w.text.rfind("beta", 0) == 0) {
                contX = w.x0;
                break;
            }
        // Four blanks: under the text plus one blank; a comment: under the text after "'".
        const double expected = c.lead.front() == u' ' ? 56.7 + leadWidth + blank : 56.7 + leadWidth;
        EXPECT_NEAR(contX, expected, 0.6);
    }
}

TEST_F(PaperDeviceTest, FillerBlanksGiveWayToAnEllipsis) {
    Start("squeeze");
    const double blank = [&] {
        StdOutModule::PrintLine(u"");
        return Dev().Printer()->TextWidth(u" ");
    }();
    const double room = RightEdge() - 56.7 - Dev().Printer()->TextWidth(u"\u00BF");
    (void)room;
    // Just too long by a few blanks.
    std::u16string filler(static_cast<size_t>(std::ceil((RightEdge() - 56.7 - 50) / blank)) + 3, u' ');
    StdOutModule::PrintLine(u"Name" + filler + u"Value");
    const double y = Dev().Y();
    StdOutModule::PrintLine(u"After");
    Finish();
    const std::string text = pdftest::Run({"pdftotext", "-layout", path_, "-"}).output;
    EXPECT_TRUE(std::regex_search(text, std::regex("Name +\xE2\x80\xA6Value"))) << text;
    const auto words = Words(path_);
    const Word* name = Find(words, "Name");
    const Word* after = Find(words, "After");
    ASSERT_TRUE(name && after);
    EXPECT_LT(after->y0 - name->y0, 2 * 12.5);  // one line, not two
    (void)y;
}

TEST_F(PaperDeviceTest, WrapPointMovesOnlyWithMoreThanThirtyPercentLeft) {
    Start("wrappoint");
    const double usable = RightEdge() - 56.7;
    struct Case {
        double fraction;  // of the usable width already used
        bool moves;
    } cases[] = {{0.2, true}, {0.6, true}, {0.75, false}};
    for (const Case& c : cases) {
        StdOutModule::PrintLine(u"");
        std::u16string label;
        while (Dev().Printer()->TextWidth(label) < c.fraction * usable) label += u"m";
        StdOutModule::PrintPart(label);
        const double x = Dev().X();
        StdOutModule::SetWrapPoint();
        EXPECT_EQ(Dev().WrapX() == x, c.moves) << c.fraction;
        StdOutModule::PrintPart();
    }
    Finish();
}

TEST_F(PaperDeviceTest, LongWordsAreCutOrMoveToTheNextLine) {
    Start("longword");
    // After other text the word moves to the next line whole; there, on a continuation line, it
    // is cut at the width.
    StdOutModule::PrintLine(u"lead " + std::u16string(150, u'v'));
    Finish();
    const auto words = Words(path_);
    const Word* lead = Find(words, "lead");
    ASSERT_TRUE(lead);
    std::vector<const Word*> cut;
    for (const Word& w : words)
        if (w.text.find('v') == 0) cut.push_back(&w);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_GT(cut[0]->y0, lead->y0 + 5);
    for (const Word* w : cut) {
        EXPECT_NEAR(w->x0, 56.7, 0.5);
        EXPECT_LT(w->x1, 595.3 - 56.7);
    }
}

TEST_F(PaperDeviceTest, PiecesContinueTheLineUntilTheyDoNotFit) {
    Start("pieces");
    StdOutModule::PrintPart(u"12 ");
    StdOutModule::SetWrapPoint();
    const double wrap = Dev().X();
    StdOutModule::PrintPart(u"first");
    const double afterFirst = Dev().X();
    StdOutModule::PrintPart(u" second");
    EXPECT_GT(Dev().X(), afterFirst);
    const double y = Dev().Y();
    // A piece whose first character no longer fits starts at the wrap point on the next line.
    std::u16string fill;
    const double limit = RightEdge() - Dev().MarkerWidth();
    while (Dev().X() + Dev().Printer()->TextWidth(fill + u"x") < limit - 2) fill += u"x";
    StdOutModule::PrintPart(fill);
    StdOutModule::PrintPart(u"W");
    EXPECT_GT(Dev().Y(), y);
    EXPECT_NEAR(Dev().X(), wrap + Dev().Printer()->TextWidth(u"W"), 0.01);
    StdOutModule::PrintPart();
    // "a" CR LF "b" is two lines; an empty text one empty line.
    const double start = Dev().Y();
    StdOutModule::PrintLine(u"a\r\nb");
    const double two = Dev().Y() - start;
    StdOutModule::PrintLine(u"");
    const double one = Dev().Y() - start - two;
    EXPECT_NEAR(two, 2 * one, 1e-9);
    EXPECT_NEAR(one, 1.2 * TextHeight(), 1e-9);
    Finish();
}

TEST_F(PaperDeviceTest, TableUnitsScaleToTheWidthButNotBelowThreeTenths) {
    Start("units");
    struct Case {
        std::vector<int32_t> widths;
        double unit;  // 0: size x 6 / 9
    } cases[] = {{{10, 20}, 0}, {{50, 30}, -1}, {std::vector<int32_t>(100, 20), 3}};
    for (const Case& c : cases) {
        StdOutModule::TableStart(c.widths);
        StdOutModule::TablePrint(false, {u"a", u"b"});
        StdOutModule::TableEnd();
        double total = 0;
        for (int32_t w : c.widths) total += w + 1;
        const double expected = c.unit == 0 ? 60 / 9.0 : c.unit < 0 ? (RightEdge() - 56.7) / total : c.unit;
        EXPECT_NEAR(Dev().CharUnit(), expected, 1e-4) << c.widths.size();
    }
    Finish();
}

TEST_F(PaperDeviceTest, LongCellSpansLinesUnderOneGrid) {
    Start("grid");
    StdOutModule::TableStartEx(2, 1, true, {10, 20});
    const double top = Dev().Y();
    std::u16string longCell;
    for (int i = 0; i < 12; ++i) longCell += u"cell" + FromUtf8(std::to_string(i)) + u" ";
    StdOutModule::TablePrint(false, {u"short", longCell});
    const double rowHeight = Dev().Y() - top;
    EXPECT_GT(rowHeight, 2 * 1.4 * TextHeight() - 1e-9);  // several lines of 1.4 text heights
    StdOutModule::TableEnd();
    // Without a grid: 1.2 text heights a line.
    StdOutModule::TableStart({10, 20});
    const double plainTop = Dev().Y();
    StdOutModule::TablePrint(false, {u"one", u"two"});
    EXPECT_NEAR(Dev().Y() - plainTop, 1.2 * TextHeight(), 1e-9);
    StdOutModule::TableEnd();
    Finish();
    const auto words = Words(path_);
    const Word* shortCell = Find(words, "short");
    const Word* last = Find(words, "cell11");
    ASSERT_TRUE(shortCell && last);
    EXPECT_GT(last->y0, shortCell->y0 + 10);
    // Three vertical lines over the whole row, its top border and the table's bottom border; the
    // table without a grid draws nothing.
    const auto pages = Segments(path_);
    ASSERT_EQ(pages.size(), 1u);
    const auto& lines = pages[0];
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(lines[i].Vertical());
        EXPECT_NEAR(lines[i].y1 - lines[i].y2, rowHeight, 0.11);
    }
    EXPECT_EQ(lines[3].y1, lines[0].y1);  // top border
    EXPECT_EQ(lines[4].y1, lines[0].y2);  // bottom border
}

TEST_F(PaperDeviceTest, FirstAndHeaderRowsNearTheBottomMoveToTheNextPage) {
    for (bool header : {false, true}) {
        SCOPED_TRACE(header);
        Start(header ? "header-row" : "first-row");
        if (header) {
            StdOutModule::TableStartEx(2, 1, true, {10, 10});
            while (Dev().Y() + 4.5 * TextHeight() < Bottom())
                StdOutModule::TablePrint(false, {u"early", u"row"});
        } else {
            FillTo(4.5);
            StdOutModule::TableStartEx(2, 1, true, {10, 10});
        }
        StdOutModule::TablePrint(header, {u"moved", u"row"});
        EXPECT_EQ(Page(), 2);
        StdOutModule::TableEnd();
        Finish();
        EXPECT_NE(Find(Words(path_), "moved", 2), nullptr);
        const auto pages = Segments(path_);
        ASSERT_EQ(pages.size(), 2u);
        if (header) {
            // The rows left on page 1 are closed by a bottom border at the foot of their grid.
            double lowestVertical = 1e9, lowestHorizontal = 1e9;
            for (const Segment& s : pages[0]) {
                if (s.Vertical()) lowestVertical = std::min(lowestVertical, s.y2);
                if (!s.Vertical()) lowestHorizontal = std::min(lowestHorizontal, s.y1);
            }
            EXPECT_EQ(lowestHorizontal, lowestVertical);
        }
    }
}

TEST_F(PaperDeviceTest, RowBrokenByThePageIsFramedOnBothPages) {
    Start("broken");
    StdOutModule::TableStartEx(2, 1, true, {10, 10});
    while (Dev().Y() + 3 * TextHeight() < Bottom()) StdOutModule::TablePrint(false, {u"r", u"r"});
    std::u16string longCell;
    for (int i = 0; i < 10; ++i) longCell += u"part" + FromUtf8(std::to_string(i)) + u" ";
    StdOutModule::TablePrint(false, {u"x", longCell});
    EXPECT_EQ(Page(), 2);
    StdOutModule::TableEnd();
    Finish();
    const auto words = Words(path_);
    EXPECT_NE(Find(words, "part0", 1), nullptr);
    EXPECT_NE(Find(words, "part9", 2), nullptr);
    // Page 1: the broken row's part has its column lines but no bottom border; page 2: its part
    // is framed on all sides.
    const auto pages = Segments(path_);
    ASSERT_EQ(pages.size(), 2u);
    double lowestVertical = 1e9, lowestHorizontal = 1e9;
    for (const Segment& s : pages[0]) {
        if (s.Vertical()) lowestVertical = std::min(lowestVertical, s.y2);
        if (!s.Vertical()) lowestHorizontal = std::min(lowestHorizontal, s.y1);
    }
    EXPECT_GT(lowestHorizontal, lowestVertical + 1);
    int vertical = 0, horizontal = 0;
    double top = 0, bottom = 1e9;
    for (const Segment& s : pages[1]) {
        if (s.Vertical()) {
            ++vertical;
            top = std::max(top, s.y1);
            bottom = std::min(bottom, s.y2);
        } else {
            ++horizontal;
            EXPECT_TRUE(s.y1 == top || s.y1 == bottom) << s.y1;
        }
    }
    EXPECT_EQ(vertical, 3);
    EXPECT_EQ(horizontal, 2);
}

TEST_F(PaperDeviceTest, PictureIsAGlyphOfTwoThirdsOfALine) {
    Start("picture");
    // The logo's bytes under a number of its own, so that its own entry (48 x 48) is not found.
    PictureResources::Register(u"JPG", 1107, PictureResources::Get(u"JPG", 107));
    const int32_t image = Dev().PreparePicture(1107, 32, 16);
    EXPECT_GT(image, 0);
    StdOutModule::PrintPart(u"Logo ");
    const double x = Dev().X();
    const double y = Dev().Y();
    StdOutModule::InsertPicture(1107, u"logo");
    const double height = 0.66 * TextHeight();
    EXPECT_NEAR(Dev().X() - x, 2 * height, 1e-9);
    EXPECT_EQ(Dev().Y(), y);
    StdOutModule::InsertPicture(555, u"never prepared");  // nothing
    EXPECT_NEAR(Dev().X() - x, 2 * height, 1e-9);
    StdOutModule::PrintPart();
    Finish();
}

TEST_F(PaperDeviceTest, APicturePreparedThroughTheReportLayerIsDrawn) {
    // The report layer's preparation reaches the paper device (the pictures of a report were
    // drawn only when their report knew it wrote to paper).
    Start("facade-picture");
    PictureResources::Register(u"JPG", 1108, PictureResources::Get(u"JPG", 107));
    StdOutModule::PreparePicture(1108, u"logo.gif", false, 32, 16);
    StdOutModule::PrintPart(u"Logo ");
    const double x = Dev().X();
    StdOutModule::InsertPicture(1108, u"logo");
    EXPECT_NEAR(Dev().X() - x, 2 * 0.66 * TextHeight(), 1e-9);
    StdOutModule::PrintPart();
    Finish();
    // The page's own logo, then the picture of the line.
    const std::string images = pdftest::Run({"pdfimages", "-list", path_}).output;
    EXPECT_TRUE(std::regex_search(images, std::regex("\n +1 +0 image +48 +48 "))) << images;
    EXPECT_TRUE(std::regex_search(images, std::regex("\n +1 +1 image +48 +48 "))) << images;
}

TEST_F(PaperDeviceTest, InternalLinksPointAtTheAnchorTargetElseTheName) {
    Start("links");
    StdOutModule::Anchor(u"Here");
    StdOutModule::NewPage();
    StdOutModule::Anchor(u"Name");
    StdOutModule::InternalLink(u"Name", u"ToTarget", u"", u"Here");
    StdOutModule::PrintPart(u" ");
    StdOutModule::InternalLink(u"Name", u"ToName");
    StdOutModule::PrintPart();
    Finish();
    // The writer resolves each link to its anchor's page: the first to page 1, the second to 2.
    const std::string pages = pdftest::Run({"qpdf", "--show-pages", path_}).output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(pages, m, std::regex("page 1: ([0-9]+) 0 R[\\s\\S]*page 2: ([0-9]+) 0 R")))
        << pages;
    const std::string file = pdftest::ReadAll(path_);
    std::vector<std::string> targets;
    static const std::regex link("/Subtype/Link/Rect [^/]*/Border \\[0 0 0\\] /Dest \\[([0-9]+) 0 R");
    for (auto it = std::sregex_iterator(file.begin(), file.end(), link); it != std::sregex_iterator(); ++it)
        targets.push_back((*it)[1]);
    EXPECT_EQ(targets, (std::vector<std::string>{m[1], m[2]}));
}

TEST_F(PaperDeviceTest, HeadingsFormTheOutlineUntilTheFirstTopic) {
    Start("outline");
    StdOutModule::Title(u"Report", u"");
    StdOutModule::MainHeading(u"Main");
    StdOutModule::Heading(3, u"Minor");
    StdOutModule::Heading(4, u"Ignored");
    StdOutModule::TopicStart(u"topic1", u"Topic one", u"", 0);
    StdOutModule::MainHeading(u"After topic");
    Finish();
    const std::string json = pdftest::Run({"qpdf", "--json", path_}).output;
    for (const char* title :
         {"\"title\": \"Report\"", "\"title\": \"Main\"", "\"title\": \"Minor\"", "\"title\": \"Topic one\""})
        EXPECT_NE(json.find(title), std::string::npos) << title;
    EXPECT_EQ(json.find("\"title\": \"Ignored\""), std::string::npos);
    EXPECT_EQ(json.find("\"title\": \"After topic\""), std::string::npos);
    EXPECT_TRUE(device->TocEntries().empty());  // a PDF file gets its outline, no contents
}

TEST_F(PaperDeviceTest, CutSearchMeasuresByBisection) {
    Start("bisection");
    std::u16string text;
    for (int i = 0; i < 200; ++i) text += u"token" + FromUtf8(std::to_string(i)) + u" ";
    StdOutModule::PrintLine(text);
    const int64_t measured = Dev().CutMeasurements();
    Finish();
    // Some 20 lines of about 90 characters: a dozen measurements a cut (the logarithm of what is
    // left), where one per character would be some 90.
    const int cuts = static_cast<int>(text.size() / 80);
    EXPECT_GT(measured, 0);
    EXPECT_LE(measured, 12 * cuts);
}

}  // namespace
}  // namespace codrovan

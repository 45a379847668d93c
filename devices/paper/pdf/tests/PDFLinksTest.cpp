/*
 * Builds PDF files with PDFWriter and checks that their links, anchors, bookmarks and page labels
 * come out as working navigation. WriteDocument fixes the report clock, runs a drawing callback
 * between BeginDoc and EndDoc, has qpdf check the closed file and returns what Navigation prints
 * for it. That text names pages and outline entries by index, so comparisons with it do not depend
 * on how objects are numbered; where exact bytes matter, the tests search the raw file instead.
 * Besides qpdf, the tests run python3, pdftotext and pdfinfo.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "devices/paper/pdf/PDFWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/ReportClock.h"

namespace codrovan {
namespace {

using testing::TestTempPath;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Reads a file back with qpdf --json and prints its navigation in page indexes and outline
// entry indexes: one line per link ("page uri TARGET" or "page dest PAGE TOP", PAGE "BAD" when
// the destination names no page object), one per outline entry and one for the outline root.
const char* const kNavigationScript = R"PY(
import json, subprocess, sys
d = json.loads(subprocess.run(["qpdf", "--json", sys.argv[1]], capture_output=True, text=True).stdout)
objs = d["qpdf"][1]
def get(v):
    return objs["obj:" + v]["value"] if isinstance(v, str) and v.endswith(" R") else v
def text(v):
    return v[2:] if isinstance(v, str) and v.startswith("u:") else v
pages = [p["object"] for p in d["pages"]]
def page(ref):
    return str(pages.index(ref)) if ref in pages else "BAD:" + str(ref)
for i, p in enumerate(pages):
    for a in get(p).get("/Annots", []):
        a = get(a)
        if "/Dest" in a:
            dest = a["/Dest"]
            print(i, "dest", page(dest[0]), dest[3])
        else:
            print(i, "uri", text(a["/A"]["/URI"]))
root = get(objs["trailer"]["value"]["/Root"])
if "/Outlines" in root:
    entries = sorted((k[4:] for k, v in objs.items() if isinstance(v.get("value"), dict) and "/Title" in v["value"]),
                     key=lambda r: int(r.split()[0]))
    def index(ref):
        return str(entries.index(ref)) if ref in entries else "root"
    outline = get(root["/Outlines"])
    print("root first", index(outline["/First"]), "last", index(outline["/Last"]))
    for i, ref in enumerate(entries):
        e = get(ref)
        links = " ".join(k[1:] + "=" + index(e[k]) for k in ("/Parent", "/Prev", "/Next", "/First", "/Last") if k in e)
        print("entry", i, text(e["/Title"]), links, "page", page(e["/Dest"][0]), e["/Dest"][3])
for label in d.get("pagelabels", []):
    print("label", label["index"], json.dumps(label["label"], sort_keys=True))
)PY";

std::string Navigation(const std::string& file) {
    pdftest::RunResult r = pdftest::Run({"/usr/bin/python3", "-c", kNavigationScript, file});
    // The script does not look at qpdf's own exit code, but output that is not JSON makes
    // json.loads raise, so python3 then ends with a nonzero code and the failure shows here.
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

// Writes a document with what the body draws, checks it with qpdf and returns its navigation;
// the file's bytes go to *bytes.
std::string WriteDocument(const std::string& name, int unit, const std::function<void(PDFWriter&)>& body,
                          std::string* bytes = nullptr) {
    // A fixed moment, set before the writer exists, keeps whatever is taken from the report clock
    // the same from run to run.
    ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    std::string file = TestTempPath(name);
    PDFWriter w;
    w.SetUnit(unit);
    // ASSERT macros return without a value and cannot stand in a function that returns a string,
    // so the helper uses EXPECT and carries on after a failure.
    EXPECT_TRUE(w.Init(FromUtf8(file)));
    w.BeginDoc();
    body(w);
    // The file is complete only after EndDoc, so the qpdf check, the copy of the bytes and the
    // navigation all have to follow it.
    EXPECT_TRUE(w.EndDoc());
    pdftest::RunResult check = pdftest::Run({"qpdf", "--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    if (bytes) *bytes = pdftest::ReadAll(file);
    return Navigation(file);
}

// What is drawn, linked or bookmarked after this call belongs to the new page, whose index is one
// higher in the navigation text.
void NextPage(PDFWriter& w) {
    w.EndPage(false);
    w.NewPage();
}

// Parentheses and backslashes each get a backslash in front. U+2216, the set minus sign, is
// treated as a backslash and comes out as two. In the last case five characters become ten.
TEST(PDFLinksTest, EscapeText) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u""},
        {u"plain", u"plain"},
        {u"a(b)c", u"a\\(b\\)c"},
        {u"C:\\x", u"C:\\\\x"},
        {u"set\u2216minus", u"set\\\\minus"},
        {u"((\\))", u"\\(\\(\\\\\\)\\)"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(PDFWriter::EscapeText(in), out) << ToUtf8(in);
}

// A target that starts with # names an anchor, looked up without regard to letter case; other
// targets become URI actions. Anchors may be added after the links that use them, so targets are
// settled late, when the page objects are known.
TEST(PDFLinksTest, LinksResolveToPageObjects) {
    std::string pdf;
    std::string nav = WriteDocument(
        "links.pdf", 0,
        [](PDFWriter& w) {
            // Added before its anchor, in other letter case.
            w.Link(50, 100, u"Introduction", u"#Intro");
            w.Link(50, 150, u"Paren", u"http://example.org/a(b)");
            // An empty target takes the link text.
            w.Link(50, 200, u"http://example.org/text", u"");
            // No anchor has this name, so the link goes to the first page with top 0, the line "0
            // dest 0 0" below.
            w.Link(50, 250, u"Nowhere", u"#missing");
            w.Link(50, 300, u"Paren anchor", u"#a(b");
            NextPage(w);
            w.TextOut(u"Intro", 50, 100);
            // The anchor's number appears unchanged as the top of the destination, 700 here. A
            // bookmark's position is instead measured down from the top of the page: 100 becomes
            // 741.9.
            w.AddAnchor(u"intro", 700);
            w.AddAnchor(u"a(b", 650);
            NextPage(w);
            w.TextOut(u"Three", 50, 100);
            // A second anchor of one name is ignored: the first one stays.
            w.AddAnchor(u"INTRO", 300);
            w.Link(50, 150, u"Back", u"#intro");
        },
        &pdf);
    // Links are listed page by page in the order they were added. The middle page holds anchors
    // but no link, so no line starts with 1.
    EXPECT_EQ(nav,
              "0 dest 1 700\n"
              "0 uri http://example.org/a(b)\n"
              "0 uri http://example.org/text\n"
              "0 dest 0 0\n"
              "0 dest 1 650\n"
              "2 dest 1 700\n");
    EXPECT_TRUE(Contains(pdf, "/URI (http://example.org/a\\(b\\))>>>>")) << pdf;
    // Each annotation on its own line, the bracket after the last.
    EXPECT_TRUE(Contains(pdf, "/Annots [<</Type/Annot/Subtype/Link/Rect [")) << pdf;
    EXPECT_TRUE(Contains(pdf, " 0]>>\r\n<</Type/Annot")) << pdf;
    // Object 7 is the first page and 8 the second, so these two checks, unlike the navigation
    // text, change if objects are added ahead of the pages. The unresolved link also has a blank
    // before its closing brackets, which the resolved one lacks.
    EXPECT_TRUE(Contains(pdf, "/Dest [7 0 R /XYZ null 0 0] >>\r\n<</Type")) << pdf;
    EXPECT_TRUE(Contains(pdf, "/Dest [8 0 R /XYZ null 700 0]>>]\r\n/Contents")) << pdf;
    pdftest::RunResult text = pdftest::Run({"pdftotext", TestTempPath("links.pdf"), "-"});
    EXPECT_TRUE(Contains(text.output, "Introduction")) << text.output;
}

// The callback is the same for both units, so the rectangle in points must grow by k, the points
// per unit: 1 for unit 0 and 28.35 for centimetres. The default font size of 10 counts in the
// document's unit, giving a height of 10 points in one case and 283.5 in the other.
TEST(PDFLinksTest, TextLinkAreaRisesByTheFontSize) {
    struct Case {
        int unit;
        double k;
    };
    for (Case c : {Case{0, 1.0}, Case{2, 72 / 2.54}}) {
        std::string pdf;
        WriteDocument(
            "rect" + std::to_string(c.unit) + ".pdf", c.unit,
            [](PDFWriter& w) {
                // The left margin is added to x, so the link starts at 1 + 2 = 3 units.
                w.SetLeftMargin(1);
                w.Link(2, 10, u"Link text", u"http://example.org");
            },
            &pdf);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(pdf, m, std::regex(R"(/Rect \[(\S+) (\S+) (\S+) (\S+)\])"))) << pdf;
        // PDF coordinates rise from the bottom of the page, so the second number is the lower edge
        // and the fourth the upper one.
        double left = std::stod(m[1]), top = std::stod(m[2]), right = std::stod(m[3]), top2 = std::stod(m[4]);
        EXPECT_NEAR(left, 3 * c.k, 0.05);
        // Coordinates are written with one decimal, so each may be off by 0.05 and a difference of
        // two by 0.1; hence the tolerance of 0.11.
        EXPECT_NEAR(top2 - top, 10 * c.k, 0.11);
        PDFWriter measure;
        // The width is rounded to a whole unit before it is scaled. "Link text" measures 37.24 at
        // size 10, so the area is 37 units wide.
        EXPECT_NEAR(right - left, std::nearbyint(measure.TextWidth(u"Link text")) * c.k, 0.11);
        // The area starts near the underline, just below the baseline of the text.
        EXPECT_GT(841.889763779527 - top, 10 * c.k);
        // 841.89 points is the height of A4. Subtracting the lower edge gives its distance from
        // the top, which must lie between 10 and 15 units for text with its baseline at 10.
        EXPECT_LT(841.889763779527 - top, (10 + 5) * c.k);
        // The link text is drawn underlined, and the underline ends with the link.
        EXPECT_TRUE(Contains(pdf, "(Link text) Tj ET")) << pdf;
    }
}

// An underline is stroked before its text is written. Cutting the page content at the two text
// runs therefore shows whose line it is: the first piece must hold a stroke, and the piece between
// the runs must not, or the link's underline would have leaked into plain text.
TEST(PDFLinksTest, LinkUnderlinesOnlyItsText) {
    std::string pdf;
    WriteDocument(
        "underline.pdf", 0,
        [](PDFWriter& w) {
            w.Link(10, 100, u"Linked", u"#x");
            w.TextOut(u"Plain", 10, 200);
        },
        &pdf);
    size_t link = pdf.find("(Linked) Tj");
    size_t plain = pdf.find("(Plain) Tj");
    ASSERT_NE(plain, std::string::npos);
    // One underline stroke, before the linked text.
    std::string before = pdf.substr(0, link), between = pdf.substr(link, plain - link);
    EXPECT_TRUE(Contains(before, " l\r\nS\r\n")) << before;
    EXPECT_FALSE(Contains(between, " l\r\nS\r\n")) << between;
}

// A single entry is both first and last child of the root and has neither Prev nor Next. Its top
// is 841.9 - 100 = 741.9.
TEST(PDFLinksTest, OneBookmark) {
    std::string nav = WriteDocument("bookmark1.pdf", 0, [](PDFWriter& w) {
        w.TextOut(u"Chapter", 10, 100);
        w.SetBookmark(u"Chapter", 0, 100);
    });
    EXPECT_EQ(nav,
              "root first 0 last 0\n"
              "entry 0 Chapter Parent=root page 0 741.9\n");
}

// Entries are given as a flat list of levels and must come out as a linked tree, where Prev and
// Next join children of one parent. In {0, 2, 1, 2}, B1 hangs under B0 although it skips a level,
// B2 becomes the second child of B0, and B3 goes under B2.
TEST(PDFLinksTest, OutlineTree) {
    struct Case {
        std::vector<int> levels;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 1, 1, 0},
         "root first 0 last 3\n"
         "entry 0 B0 Parent=root Next=3 First=1 Last=2 page 0 741.9\n"
         "entry 1 B1 Parent=0 Next=2 page 0 731.9\n"
         "entry 2 B2 Parent=0 Prev=1 page 1 721.9\n"
         "entry 3 B3 Parent=root Prev=0 page 1 711.9\n"},
        // Deeper by more than one hangs under the previous entry; a skipped level later follows
        // the last child of the same parent.
        {{0, 2, 1, 2},
         "root first 0 last 0\n"
         "entry 0 B0 Parent=root First=1 Last=2 page 0 741.9\n"
         "entry 1 B1 Parent=0 Next=2 page 0 731.9\n"
         "entry 2 B2 Parent=0 Prev=1 First=3 Last=3 page 1 721.9\n"
         "entry 3 B3 Parent=2 page 1 711.9\n"},
        {{0, 1, 2, 0, 1},
         "root first 0 last 3\n"
         "entry 0 B0 Parent=root Next=3 First=1 Last=1 page 0 741.9\n"
         "entry 1 B1 Parent=0 First=2 Last=2 page 0 731.9\n"
         "entry 2 B2 Parent=1 page 1 721.9\n"
         "entry 3 B3 Parent=root Prev=0 First=4 Last=4 page 1 711.9\n"
         "entry 4 B4 Parent=3 page 1 701.9\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string nav = WriteDocument("outline" + std::to_string(n++) + ".pdf", 0, [&c](PDFWriter& w) {
            for (size_t i = 0; i < c.levels.size(); ++i) {
                // The third bookmark opens the second page, which is why entries from 2 on point
                // to page 1.
                if (i == 2) NextPage(w);
                w.TextOut(u"x", 10, 10);
                w.SetBookmark(u"B" + FromUtf8(std::to_string(i)), c.levels[i],
                              100 + 10.0 * static_cast<double>(i));
            }
        });
        EXPECT_EQ(nav, c.expected);
    }
}

// Without a position, the bookmark takes the y where the line ended. In unit 1, millimetres, 40 is
// 113.4 points, and 841.9 - 113.4 gives 728.5. The title also shows that an umlaut and parentheses
// survive the round trip.
TEST(PDFLinksTest, BookmarkTakesTheCurrentPositionAndSetsTheOutlineMode) {
    std::string pdf;
    std::string nav = WriteDocument(
        "bookmarky.pdf", 1,
        [](PDFWriter& w) {
            w.DrawLine(10, 20, 30, 40);
            w.SetBookmark(u"Stück (1)", 0);
        },
        &pdf);
    EXPECT_TRUE(Contains(nav, "entry 0 Stück (1) Parent=root page 0 728.5\n")) << nav;
    EXPECT_TRUE(Contains(pdf, "/PageMode /UseOutlines")) << pdf;
}

TEST(PDFLinksTest, PageLabels) {
    struct Case {
        int style;
        std::u16string prefix;
        int first;
        const char* entry;
    };
    // Styles 1 to 4 choose Roman and letter numbering, 5 writes the prefix without a number, and 0
    // or an unknown style such as 9 falls back to decimal. A start of 1 is left out, while 0 is
    // written. The prefix is escaped like other PDF strings.
    const Case cases[] = {
        {1, u"", 1, "\r\n0 <</S /R  >>"},
        {2, u"", 1, "\r\n0 <</S /r  >>"},
        {3, u"A(", 5, "\r\n0 <</S /A /P (A\\() /St 5>>"},
        {4, u"", 0, "\r\n0 <</S /a  /St 0>>"},
        {5, u"x", 1, "\r\n0 << /P (x) >>"},
        {0, u"", 1, "\r\n0 <</S /D  >>"},
        {9, u"", 3, "\r\n0 <</S /D  /St 3>>"},
    };
    // The entry's text is compared in memory, with no file opened. Its leading 0 is the index of
    // the page that BeginDoc started.
    for (const Case& c : cases) {
        PDFWriter w;
        w.BeginDoc();
        w.SetPageLabels(c.style, c.prefix, c.first);
        EXPECT_EQ(w.PageLabelNums(), c.entry) << c.style;
    }
    std::string pdf;
    std::string nav = WriteDocument(
        "labels.pdf", 0,
        [](PDFWriter& w) {
            w.SetPageLabels(5, u"Cover", 1);
            for (int page = 1; page <= 3; ++page) {
                w.TextOut(u"page", 10, 10);
                // A label range starts at the page that is current when it is set. On the third
                // page that is index 2, so "Cover" still holds for the two pages before it.
                if (page == 3) w.SetPageLabels(2, u"", 1);
                if (page < 3) NextPage(w);
            }
        },
        &pdf);
    EXPECT_TRUE(Contains(pdf, "/PageLabels <</Nums [\r\n0 << /P (Cover) >>\r\n2 <</S /r  >>] >>")) << pdf;
    // qpdf fills in the default start 1 the file leaves out.
    EXPECT_EQ(nav, "label 0 {\"/P\": \"u:Cover\", \"/St\": 1}\nlabel 2 {\"/S\": \"/r\", \"/St\": 1}\n");
    pdftest::RunResult info = pdftest::Run({"pdfinfo", "-f", "1", "-l", "3", TestTempPath("labels.pdf")});
    EXPECT_EQ(info.exitCode, 0) << info.output;
    EXPECT_TRUE(Contains(info.output, "Pages:           3")) << info.output;
}

}  // namespace
}  // namespace codrovan

// The RTF builder and the RTF export of the report document: escaping, sizes, colours, the
// document's tables and groups, golden documents, files through the facade, and copying.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/RTF.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedServices.h"
#include "vbruntime/Colors.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// The locale's paper and the report clock fixed, so documents are the same bytes on every machine.
class RTFTest : public ReportTest {
  protected:
    // The base fixture is set up first and taken down last, so the values fixed here lie within
    // its lifetime.
    void SetUp() override {
        ReportTest::SetUp();
        Symbols::InitSymbols(1252);
        LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{210, 297, 1});
        ReportClock::Set(DateTimeParts{2026, 3, 4, 5, 6, 7});
    }
    void TearDown() override {
        ReportClock::Set(std::nullopt);
        LocaleNumbers::SetPaper(std::nullopt);
        // One test switches to page 932. Putting 1252 back here works even when that test stops at
        // a failed assertion.
        CodePage::SetSystemAnsiCodePage(1252);
        ReportTest::TearDown();
    }
};

std::string Utf8(const std::u16string& s) {
    return ToUtf8(s);
}

// Builds a document directly, without the report facade, for tests that look only at the export.
std::shared_ptr<XDisplay> NewDocument() {
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    return doc;
}

// Binary mode keeps the \r\n of the RTF as it is. A file that cannot be opened gives an empty
// string, which then fails the comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Characters of the code page stay characters here and become bytes only in ToAnsi. Others are
// written as a signed 16-bit number: U+FF3C is 65340, and 65340 - 65536 = -196. Its best fit is a
// backslash, which must itself be escaped; where the fallback is a plain character, a space ends
// the number first.
TEST_F(RTFTest, EscapeRTF) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"a{b}", u"a\\{b\\}"},
        {u"C:\\x", u"C:\\\\x"},
        {u"a\tb", u"a\\'09b"},
        {u"caf\u00e9 ~", u"caf\u00e9 ~"},
        // Not in 1252: the code unit and the best-fit byte, "?" where the table has none.
        {u"\u03a9", u"\\u937 ?"},
        {u"\uff3c", u"\\u-196\\\\"},
        {u"\uff21\u0151", u"\\u-223 A\\u337 o"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(RTF::EscapeRTF(c.in)), Utf8(c.out));
}

TEST_F(RTFTest, ADoubleByteBestFitIsAnnouncedAndTheTextEndsWithOneByteAgain) {
    CodePage::SetSystemAnsiCodePage(932);
    ASSERT_EQ(CodePage::SystemAnsiCodePage(), 932);
    RTF::SetBestFit(932, u'\u2126', 0x83B6);  // the ohm sign as the Greek capital omega
    const std::u16string escaped = RTF::EscapeRTF(u"x\u2126");
    // The table is shared, so the entry is removed before the checks; the escaped text is already
    // made.
    RTF::SetBestFit(932, u'\u2126', std::nullopt);
    EXPECT_EQ(Utf8(escaped), "x\\uc2\\u8486\\'83\\'B6\\uc1");
    // Characters the page holds stay as they are; the builder names the page.
    EXPECT_EQ(Utf8(RTF::EscapeRTF(u"\u65e5")), Utf8(u"\u65e5"));
    EXPECT_EQ(Utf8(RTF().GetRTFCode().Value()), "{\\rtf1\\ansi\\ansicpg932\\deff1\\deflang1033\r\n");
}

TEST_F(RTFTest, SizesAndColours) {
    // RTF counts font sizes in half points: 10.5 points are 21, and 10.25 would be 20.5, which
    // becomes 20.
    EXPECT_EQ(Utf8(RTF::FontSizeCommand(10.5f)), "\\fs21");
    EXPECT_EQ(Utf8(RTF::FontSizeCommand(10.25f)), "\\fs20");
    RTF rtf;
    // Kept to show below that exactly one colour was written into the builder's code.
    const std::u16string start = rtf.GetRTFCode().Value();
    EXPECT_EQ(rtf.AddToColorTbl(0, true), u"");
    // Colours hold red in the lowest byte: 0x17 is 23, 0x36 is 54, 0x5D is 93. Black before it
    // added nothing, and the same colour again adds nothing either.
    EXPECT_EQ(Utf8(rtf.AddToColorTbl(0x5D3617, true)), "\\red23\\green54\\blue93;");
    EXPECT_EQ(rtf.AddToColorTbl(0x5D3617, true), u"");
    EXPECT_EQ(Utf8(rtf.GetColor(0x5D3617)), "\\cf1");
    // A colour that is not in the table gives no command at all, so the text keeps the colour in
    // force.
    EXPECT_EQ(rtf.GetColor(0x123456), u"");
    // The window-text system colour adds its RGB value, unless it is black.
    Colors::SystemColorTable colours = Colors::SystemColors();
    // The system colours are shared by the whole process, so they are saved here and put back
    // before the last checks on them.
    const Colors::SystemColorTable saved = colours;
    colours[8] = 0x102030;
    Colors::SetSystemColors(colours);
    EXPECT_EQ(Utf8(rtf.AddToColorTbl(XDisplay::kDefaultColor, false)), "\\red48\\green32\\blue16;");
    // The new colour takes number 2, right after the first one.
    EXPECT_EQ(rtf.GetColorNr(0x102030), 2);
    Colors::SetSystemColors(saved);
    EXPECT_EQ(rtf.AddToColorTbl(XDisplay::kDefaultColor, false), u"");
    // Only the colour added with true is in the code; with false the words are just returned,
    // though the colour still gets its number.
    EXPECT_EQ(Utf8(rtf.GetRTFCode().Value()), Utf8(start) + "\\red23\\green54\\blue93;");
    // The table holds 100 colours: the 101st is not added.
    for (int32_t i = 3; i <= 100; ++i) EXPECT_NE(rtf.AddToColorTbl(i, false), u"");
    EXPECT_EQ(rtf.AddToColorTbl(101, false), u"");
    EXPECT_EQ(rtf.GetColorNr(101), 0);
    EXPECT_EQ(rtf.GetColorNr(100), 100);
}

TEST_F(RTFTest, TheDocumentHeaderTablesAndPaper) {
    auto doc = NewDocument();
    doc->PrintLine(u"one");
    doc->PrintLine(u"two");
    const std::string rtf = Utf8(doc->XMessageToRTF(true));
    // rfind from position 0 matches only at the start, so nothing may precede the header.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252\\deff1\\deflang1033\r\n{\\fonttbl\r\n", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("{\\f1\\fmodern\\cpg1252 Courier New;}\r\n{\\f2\\fswiss\\cpg1252 Arial;}\r\n}\r\n"),
              std::string::npos);
    // The empty first entry is RTF's automatic colour, number 0, so the first colour listed is
    // number 1.
    EXPECT_NE(rtf.find("{\\colortbl;\\red23\\green54\\blue93;\\red79\\green129\\blue189;}\r\n"),
              std::string::npos);
    // 1134 twips are 20 mm, and 11906 by 16838 is the A4 paper fixed in SetUp.
    EXPECT_NE(rtf.find("\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\r\n"),
              std::string::npos);
    // Comes from the fixed report clock, without leading zeros.
    EXPECT_NE(rtf.find("{\\creatim \\yr2026\\mo3\\dy4\\hr5\\min6\\sec7}"), std::string::npos);
    EXPECT_NE(
        rtf.find("{\\*\\generator Codrovan v10.3.02}\r\n\r\n{\\info {\\doccomm Saved by Codrovan v10.3.02}"),
        std::string::npos);
    EXPECT_NE(rtf.find("\\titlepg{\\headerf}"), std::string::npos);
    EXPECT_NE(rtf.find("\\chpgn"), std::string::npos);
    // Plain body lines share the defaults: no groups.
    EXPECT_NE(rtf.find("\r\n\r\none\\\r\ntwo\\\r\n}"), std::string::npos) << rtf;
    struct Paper {
        LocaleNumbers::LocalePaper locale;
        std::string words;
    };
    // Letter, Legal, and A4 for an A3 locale.
    for (const Paper& p : {Paper{{216, 279, 2}, "\\paperw12240\\paperh15840"},
                           Paper{{216, 356, 2}, "\\paperw12240\\paperh20160"},
                           Paper{{297, 420, 1}, "\\paperw11906\\paperh16838"}}) {
        // The paper is looked up at export, so the same document gives another page size when
        // exported again.
        LocaleNumbers::SetPaper(p.locale);
        EXPECT_NE(Utf8(doc->XMessageToRTF(true)).find(p.words), std::string::npos) << p.words;
    }
}

TEST_F(RTFTest, HeadingsUseStylesOnlyForFiles) {
    auto doc = NewDocument();
    doc->Title(u"Sizes", u"");
    doc->Heading(2, u"Forms");
    doc->PrintLine(u"body");
    // The export is made with true for a file and with false for the clipboard.
    const std::string withStyles = Utf8(doc->XMessageToRTF(true));
    EXPECT_NE(withStyles.find("{\\stylesheet \r\n{\\f1\\sa0\\fs20\\spriority0 Normal;}\r\n"),
              std::string::npos)
        << withStyles;
    // The heading carries both the style number and the formatting itself, so it looks right even
    // where styles are ignored; 24 half points are 12 points.
    EXPECT_NE(withStyles.find("{\\s2\\f2\\fs24\\b\\cf3\\keepn\r\nForms\\par}"), std::string::npos)
        << withStyles;
    const std::string clip = Utf8(doc->XMessageToRTF(false));
    EXPECT_EQ(clip.find("{\\stylesheet "), std::string::npos);
    // Only \s followed by a digit refers to a style. Other control words that begin with \s are
    // allowed, so the character after it decides.
    for (size_t at = clip.find("\\s"); at != std::string::npos; at = clip.find("\\s", at + 1))
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(clip[at + 2]))) << clip.substr(at, 10);
}

// Two fonts come before the first of these, so "Font 0" gets number 3 and "Font 97" number 100,
// the last one. The remaining headings find the table full.
TEST_F(RTFTest, AFontTableHoldsAHundredFonts) {
    auto doc = NewDocument();
    for (int i = 0; i < 120; ++i) {
        doc->InitializeFont(10, u"Courier New", 0, u"Font " + TextView::Number(i), 0, u"", 0);
        doc->Heading(3, u"h");
    }
    const std::string rtf = Utf8(doc->XMessageToRTF(false));
    EXPECT_NE(rtf.find("{\\f100\\f"), std::string::npos);
    EXPECT_EQ(rtf.find("{\\f101"), std::string::npos);
    EXPECT_NE(rtf.find("Font 97;}"), std::string::npos);
    EXPECT_EQ(rtf.find("Font 98;}"), std::string::npos);
    // A line of a font beyond the table uses font 1.
    EXPECT_NE(rtf.find("{\\fs22\\b\\cf1\\keepn\r\nh"), std::string::npos) << rtf.substr(rtf.size() - 600);
}

// unrtf's HTML of an RTF file.
std::string UnrtfHtml(const std::string& path) {
    // Only standard output is kept, so unrtf's messages cannot mix with the HTML.
    return testing::RunProgram({"/usr/bin/unrtf", "--html", path},
                               {.errors = testing::RunOptions::Errors::Discard})
        .output;
}

// The small documents of the golden files, written through the facade at base size 10.
void WriteGoldenDocument(const std::string& name) {
    // The report stays open on return, because the caller exports the document first and ends the
    // report itself. A name that is not listed leaves the report empty.
    StdOutModule::StartReport(0);
    if (name == "title") {
        StdOutModule::Title(u"Title only", u"");
    } else if (name == "headings") {
        StdOutModule::Title(u"Levels", u"Inventory");
        StdOutModule::Heading(2, u"Level two");
        StdOutModule::Heading(3, u"Level three");
        StdOutModule::Heading(4, u"Level four");
        StdOutModule::PrintLine(u"Body text");
    } else if (name == "table") {
        StdOutModule::Title(u"Table", u"");
        StdOutModule::TableStart(std::vector<int32_t>{12, -6});
        StdOutModule::TablePrint(true, {u"Name", u"Lines"});
        StdOutModule::TablePrint(false, {u"Main.bas", u"12"});
        StdOutModule::TablePrint(false, {u"Form1.frm", u"340"});
        StdOutModule::TableEnd();
    } else if (name == "colours") {
        StdOutModule::Title(u"Colours", u"");
        // Two lines in one colour, then another colour with bold, then both switched off, so the
        // file shows how runs of equal format are grouped and closed.
        StdOutModule::Color(0x0000FF);
        StdOutModule::PrintLine(u"red one");
        StdOutModule::PrintLine(u"red two");
        StdOutModule::Color(0x00FF00);
        StdOutModule::Bold(true);
        StdOutModule::PrintLine(u"green bold");
        StdOutModule::Bold(false);
        StdOutModule::Color();
        StdOutModule::PrintLine(u"plain");
    } else if (name == "rule") {
        StdOutModule::Title(u"Rule", u"");
        StdOutModule::PrintLine(u"above");
        StdOutModule::Ruler();
        StdOutModule::PrintLine(u"below");
    }
}

TEST_F(RTFTest, GoldenDocuments) {
    for (const std::string name : {"title", "headings", "table", "colours", "rule"}) {
        SCOPED_TRACE(name);
        WriteGoldenDocument(name);
        auto doc = Document();
        ASSERT_TRUE(doc);
        // Compared as ANSI bytes, the form in which RTF is stored, while the report is still open.
        const std::string rtf = RTF::ToAnsi(doc->XMessageToRTF(true));
        StdOutModule::EndReport();
        const std::string golden = std::string(CODROVAN_FIXTURES) + "/rtf/" + name + ".rtf";
        // CODROVAN_UPDATE_GOLDEN=1 writes the files anew after a deliberate change.
        if (std::getenv("CODROVAN_UPDATE_GOLDEN")) {
            fs::create_directories(fs::path(golden).parent_path());
            // The stream is a temporary and closes at the end of this statement, so the comparison
            // below reads the finished file and passes in an updating run.
            std::ofstream(golden, std::ios::binary) << rtf;
        }
        EXPECT_EQ(rtf, ReadFile(golden));
    }
}

// Braces, a character of the code page and one beyond it go through the whole path, from the
// facade to the file and into another program's reading of it.
TEST_F(RTFTest, AReportToAnRTFFileReadsBackAndTheOldFileGoesToTheTrash) {
    TempFolder temp;
    temp.Write("r.rtf", "old report");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::RTF, temp.File("r.rtf"));
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Sizes {of} files", u"");
    StdOutModule::Heading(2, u"Omega \u03a9 and caf\u00e9");
    StdOutModule::TableStart(std::vector<int32_t>{10, 10});
    StdOutModule::TablePrint(true, {u"Name", u"Size"});
    StdOutModule::TablePrint(false, {u"Main.bas", u"1234"});
    StdOutModule::TableEnd();
    StdOutModule::EndReport();
    // A report that reaches its file is not shown in the window.
    EXPECT_TRUE(screen.shown.empty());
    EXPECT_EQ(temp.Read(TempFolder::Trashed("r.rtf")), "old report");
    const std::string bytes = temp.Read("r.rtf");
    EXPECT_EQ(bytes.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    // The accented letter is the single byte E9 of page 1252, while the omega, which the page
    // lacks, is kept as a number with "?" as its fallback.
    EXPECT_NE(bytes.find("caf\xE9"), std::string::npos);
    EXPECT_NE(bytes.find("\\u937 ?"), std::string::npos);
    const std::string html = UnrtfHtml(temp.Native("r.rtf"));
    for (const char* text : {"Sizes {of} files", "&Omega;", "Name", "Size", "Main.bas", "1234"})
        EXPECT_NE(html.find(text), std::string::npos) << text << "\n" << html;
}

TEST_F(RTFTest, AnUnwritableRTFFileWarnsAndTheReportOpensInTheWindow) {
    TempFolder temp;
    temp.Write("file", "");
    const std::u16string path = temp.File("file/r.rtf");  // below a file: no folder to write in
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::RTF, path);
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"content");
    // The answer is queued before EndReport, because the file is written there and the warning
    // comes up inside that call.
    prompts.Answer(MsgBoxResult::vbOK);
    StdOutModule::EndReport();
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    ASSERT_EQ(screen.shown.size(), 1u);
    // No title was printed, so the content is the first line; the report is kept although its file
    // failed.
    EXPECT_EQ(screen.shown[0]->LineText(1), u"content");
    // No file was written, so none is remembered as the last one.
    EXPECT_EQ(StdOutModule::LastReportFile(), u"");
}

TEST_F(RTFTest, CopyingPutsRTFAndPlainText) {
    StdOutModule::StartReport(0);
    StdOutModule::Title(u"Copied", u"");
    StdOutModule::PrintLine(u"\u03a9 line");
    auto doc = Document();
    ASSERT_TRUE(doc);
    MemoryClipboard clipboard;
    // Declared after the clipboard it installs, so it is destroyed first and the clipboard is
    // never in use once gone.
    ScopedClipboard useClipboard(clipboard);
    // The empty text goes with a copy that put both formats on the clipboard.
    EXPECT_EQ(doc->CopyClip(), u"");
    const std::vector<ClipboardItem> items = clipboard.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].mimeType, "text/rtf");
    // The clipboard gets the export without a style sheet, in the same ANSI bytes as a file, while
    // the plain text is UTF-8 and keeps the omega itself.
    EXPECT_EQ(items[0].data, RTF::ToAnsi(doc->XMessageToRTF(false)));
    EXPECT_EQ(items[1].mimeType, "text/plain;charset=utf-8");
    EXPECT_EQ(items[1].data, ToUtf8(doc->GetPlainText().Value()));
    StdOutModule::EndReport();
}

}  // namespace
}  // namespace codrovan

// The HTML settings and the style sheets built from the templates.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devices/formats/CHTML.h"
#include "devices/formats/HTMLCSS.h"
#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "platform/Utf.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

// Follows the settings from the stored section to a finished style sheet. LoadSettings turns the
// section into a StyleSheetSettings whose CSSText already holds the built sheet, and the tests
// search that text. The section is shared by all tests, so the fixture deletes it before and after
// each one; the last test runs on ReportTest and deletes it itself. ReadSource opens the template
// files in binary mode, because the comparison with the built-in templates is byte for byte and
// includes CR LF. A file that can't be opened reads as an empty string.
std::string ReadSource(const std::string& rel) {
    std::ifstream in(std::string(CODROVAN_SOURCE_ROOT) + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class HTMLCSSTest : public ::testing::Test {
  protected:
    void SetUp() override { PROFILE32::DeleteSetting(HTMLCSS::kSection); }
    void TearDown() override { PROFILE32::DeleteSetting(HTMLCSS::kSection); }
};

TEST_F(HTMLCSSTest, TheBuiltInTemplatesAreTheDataFiles) {
    const char* names[] = {"Monochrome", "Normal", "Colorful"};
    // The array index is the style number: 0 is Monochrome, 1 Normal and 2 Colorful. Reordering
    // the names would compare the wrong pairs.
    for (int32_t style = 0; style < 3; ++style) {
        const std::string file = ReadSource(std::string("devices/formats/data/css/") + names[style] + ".css");
        EXPECT_EQ(HTMLCSS::BuiltInTemplate(style), file)
            << names[style] << ": run devices/formats/data/embed.py";
        // rfind from position 0 can match only at the very start. The template still holds the raw
        // ##APP## here; in a built sheet it has become "Codrovan v" and the version.
        EXPECT_EQ(
            file.rfind("/** ##APP## report CSS. Style: " + std::string(names[style]) + ". **/\r\n\r\n", 0),
            0u);
        EXPECT_TRUE(file.ends_with("\r\n/** End **/\r\n"));
        // Every line ends with CR LF and every placeholder has the ";" of its declaration on its line.
        EXPECT_EQ(file.find('\n'), file.find("\r\n") + 1);
        // A placeholder with no ";" fails here, because find then gives npos or a position beyond
        // the line end.
        for (size_t at = file.find("/*##"); at != std::string::npos; at = file.find("/*##", at + 1))
            EXPECT_LT(file.find(';', at), file.find("\r\n", at));
    }
    // A number past the last style has no template. The fallback to Normal belongs to
    // BuildStyleSheet, not to this lookup.
    EXPECT_EQ(HTMLCSS::BuiltInTemplate(3), "");
}

TEST_F(HTMLCSSTest, WithoutStoredSettingsTheNormalTemplateWithTheDefaults) {
    const StyleSheetSettings s = HTMLCSS::LoadSettings();
    EXPECT_EQ(s.Style, 1);
    EXPECT_EQ(s.CSSType, 0);
    EXPECT_EQ(s.FontSize, 9);
    EXPECT_EQ(s.FontNormal, u"Verdana,Arial,sans-serif");
    EXPECT_EQ(s.FontFixed, u"'Courier New',monospace");
    const std::u16string first =
        u"/** Codrovan v" + std::u16string(ProgramInfo::kVersion) + u" report CSS. Style: Normal. **/\r\n";
    EXPECT_EQ(s.CSSText.rfind(first, 0), 0u);
    EXPECT_NE(s.CSSText.find(
                  u"BODY, TABLE {\r\n  font-family: Verdana,Arial,sans-serif;\r\n  font-size:   9pt;\r\n"),
              std::u16string::npos);
    EXPECT_NE(
        s.CSSText.find(u"  font-family: 'Courier New',monospace;\r\n  font-size:   9pt;\r\n  margin: 0;"),
        std::u16string::npos);
    EXPECT_EQ(s.CSSText.find(u"##"), std::u16string::npos);
}

TEST_F(HTMLCSSTest, StoredValuesAreBroughtIntoTheirRanges) {
    // Values outside a range move to its nearest end: style 7 becomes 2, type -4 becomes 0 and,
    // below, size 40 becomes 20. Size 13 is inside the range and stays.
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"Style", 7));
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"FontSize", 13));
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"CSSType", -4));
    StyleSheetSettings s = HTMLCSS::LoadSettings();
    EXPECT_EQ(s.Style, 2);
    EXPECT_EQ(s.CSSType, 0);
    EXPECT_EQ(s.FontSize, 13);  // used as it is in reports
    EXPECT_NE(s.CSSText.find(u"Style: Colorful."), std::u16string::npos);
    EXPECT_NE(s.CSSText.find(u"font-size:   13pt;"), std::u16string::npos);
    EXPECT_TRUE(PROFILE32::WriteSetting(HTMLCSS::kSection, u"FontSize", 40));
    EXPECT_EQ(HTMLCSS::LoadSettings().FontSize, 20);
    // A style from a record built elsewhere gives the Normal template.
    s.Style = 9;
    // The 9 goes to BuildStyleSheet without passing through LoadSettings, so it isn't limited to 2
    // (Colorful) as a stored 7 is.
    EXPECT_NE(HTMLCSS::BuildStyleSheet(s).find(u"Style: Normal."), std::u16string::npos);
}

TEST_F(HTMLCSSTest, SavedSettingsReadBack) {
    StyleSheetSettings s;
    s.Style = 0;
    s.CSSType = 2;
    s.FontSize = 11;
    s.FontNormal = u"Arial,sans-serif;";
    s.FontFixed = u"Consolas,monospace;";
    s.EmbedFilename = u"/css/a.css";
    s.LinkFilename = u"file:///css/b.css";
    HTMLCSS::SaveSettings(s);
    const StyleSheetSettings back = HTMLCSS::LoadSettings();
    EXPECT_EQ(back.Style, 0);
    EXPECT_EQ(back.CSSType, 2);
    EXPECT_EQ(back.FontSize, 11);
    EXPECT_EQ(back.EmbedFilename, s.EmbedFilename);
    EXPECT_EQ(back.LinkFilename, s.LinkFilename);
    // Font lists stored with their ";" give an empty declaration, which style sheets accept.
    EXPECT_NE(back.CSSText.find(u"font-family: Arial,sans-serif;;"), std::u16string::npos);
    EXPECT_NE(back.CSSText.find(u"font-family: Consolas,monospace;;"), std::u16string::npos);
}

TEST_F(HTMLCSSTest, Placeholders) {
    struct Case {
        std::u16string in, value, out;
    };
    const Case cases[] = {
        {u"a: /*##X##*/ 9pt;\r\nb: /*##X##*/ 1;\r\n", u"7pt", u"a: 7pt;\r\nb: 7pt;\r\n"},
        // Without a ";" on its line the rest of the line goes, and the ";" is added.
        {u"a: /*##X##*/ 9pt\r\nb: c;\r\n", u"v", u"a: v;\r\nb: c;\r\n"},
        {u"a: /*##X##*/ 9pt", u"v", u"a: v;"},
        // A value holding the placeholder is inserted once.
        {u"a: /*##X##*/ 9pt;", u"/*##X##*/", u"a: /*##X##*/;"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        // The text is changed in place. The search has to go on behind the inserted value: in the
        // last case a search from the start would find the same placeholder again and never
        // finish.
        HTMLCSS::ReplacePlaceholder(text, u"/*##X##*/", c.value);
        EXPECT_EQ(text, c.out);
    }
}

TEST_F(ReportTest, TheHostsStyleSheetReplacesTheBuiltInOne) {
    PROFILE32::DeleteSetting(HTMLCSS::kSection);
    EXPECT_EQ(StdOutModule::GetCSSSettings().CSSType, 0);
    struct CSSHost : RecordingHost {
        void RequireCSS(std::u16string& CSS) override { CSS = u"BODY { color: red; }"; }
    } cssHost;
    CStdOut withCSS(&cssHost);
    StdOutModule::InitStdOut(&withCSS);
    const StyleSheetSettings s = StdOutModule::GetCSSSettings();
    // Type 3 stands for a sheet supplied by the host; the options form has buttons for 0 to 2
    // only.
    EXPECT_EQ(s.CSSType, 3);
    EXPECT_EQ(s.CSSText, u"BODY { color: red; }");
    EXPECT_EQ(CHTML::GetStyleSheetText(s), u"BODY { color: red; }");
    // The module was given the address of a local object, so the fixture's stdOut is put back
    // before that object is destroyed. The checks above are EXPECT, not ASSERT, so this line runs
    // even when one fails.
    StdOutModule::InitStdOut(&stdOut);
}

}  // namespace
}  // namespace codrovan

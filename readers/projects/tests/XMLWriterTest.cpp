/*
 * Checks that saving leaves the source text alone except for tags whose attributes changed and for
 * the XML declaration, which is rewritten for UTF-16. The tests read a document, may change
 * attributes on nodes found by path, write to a scratch folder and compare the decoded file with
 * the expected text. Writing also updates the declaration held in the document itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/XMLWriter.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "testsupport/RunProgram.h"

namespace codrovan {

using testing::Fixture;

namespace {

// Checks for the little-endian byte order mark FF FE and strips it before decoding, so the
// comparisons see text only.
std::u16string ReadUtf16File(const std::string& path) {
    std::string bytes = testing::Slurp(path);
    EXPECT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    return CodePage::Decode(bytes.substr(2), 1200);
}

// Changes the first match only. ASSERT leaves this helper but not the calling test, so a missing
// pattern fails the test while the text stays as it was.
void Replace(std::u16string& text, std::u16string_view from, std::u16string_view to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::u16string::npos) << ToUtf8(from);
    text.replace(at, from.size(), to);
}

}  // namespace

TEST(XMLWriter, ChangingOneIncludeRewritesOnlyThatTagAndTheDeclaration) {
    XMLReader reader;
    auto document = reader.ReadFile(FromUtf8(Fixture("xml/LedgerApp.vbproj")));
    ASSERT_TRUE(document);
    const std::u16string original = document->XML;
    xmlNodePtr compile = document->GetNode(u"/Project/ItemGroup[3]/Compile[1]");
    compile->Attributes().Change(u"Include", u"Forms\\MainForm.vb");
    EXPECT_TRUE(document->Changed());

    testing::ScratchDir dir;
    const std::string out = dir / "LedgerApp.vbproj";
    XMLWriter writer;
    ASSERT_TRUE(writer.WriteFile(FromUtf8(out), *document));

    // The expected file is the document's own text, already with CRLF breaks, after two
    // replacements; any other difference fails the comparison.
    std::u16string expected = original;
    Replace(expected, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>",
            u"<?xml version='1.0' encoding='utf-16'?>");
    Replace(expected, u"<Compile Include=\"MainForm.vb\">", u"<Compile Include='Forms\\MainForm.vb'>");
    EXPECT_EQ(ReadUtf16File(out), expected);
    // The result is well-formed for an independent reader.
    EXPECT_EQ(testing::RunStatus({"xmllint", "--noout", out}), 0);
}

TEST(XMLWriter, UnchangedDocumentGetsOnlyANewDeclaration) {
    XMLReader reader;
    auto document =
        reader.ReadXML(u"<?xml version=\"1.0\"?>\n<!-- keep -->\n<a  x = \"1\" >\n\t<b/>\n</a>\n");
    ASSERT_TRUE(document);
    testing::ScratchDir dir;
    XMLWriter writer;
    ASSERT_TRUE(writer.WriteFile(FromUtf8(dir / "a.xml"), *document));
    // The declaration gains an encoding it did not have, while the odd spacing and double quotes
    // of the a tag stay, because none of its attributes changed.
    EXPECT_EQ(
        ReadUtf16File(dir / "a.xml"),
        u"<?xml version='1.0' encoding='utf-16'?>\r\n<!-- keep -->\r\n<a  x = \"1\" >\r\n\t<b/>\r\n</a>\r\n");
    // The declaration keeps its new encoding.
    EXPECT_EQ(document->Nodes.First()->Attributes().Value(u"encoding"), u"utf-16");
}

TEST(XMLWriter, DocumentWithoutDeclarationGetsNone) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<a><b c='1'/><d e='2'/></a>");
    ASSERT_TRUE(document);
    // The later tag is changed first, and b then grows from 10 to 18 units, so neither the order
    // of edits nor shifted positions may disturb the output.
    document->GetNode(u"/a/d")->Attributes().Change(u"e", u"it's");
    document->GetNode(u"/a/b")->Attributes().Change(u"c", u"<3>");
    testing::ScratchDir dir;
    XMLWriter writer;
    ASSERT_TRUE(writer.WriteFile(FromUtf8(dir / "a.xml"), *document));
    EXPECT_EQ(ReadUtf16File(dir / "a.xml"), u"<a><b c='&lt;3&gt;'/><d e=\"it&apos;s\"/></a>");
}

TEST(XMLWriter, UnwritableFolderReportsFailure) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<a/>");
    ASSERT_TRUE(document);
    XMLWriter writer;
    // The failure comes back as false and not as an exception, so callers must test the result.
    EXPECT_FALSE(writer.WriteFile(FromUtf8("/nonexistent-folder/a.xml"), *document));
}

}  // namespace codrovan

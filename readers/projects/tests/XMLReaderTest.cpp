/*
 * Checks how XML text becomes a tree of nodes, how that tree answers path queries, and what
 * happens to nodes when their document goes away. Input comes from fixture files through ReadFile
 * or from literals through ReadXML; both return a shared document, or null with the reason in
 * ErrorMessage. Positions, line numbers and the stored text refer to the document's own copy, in
 * which line breaks are already CRLF, not to the input as passed. Node lists and path indexes
 * count from 1.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/XMLReader.h"
#include "readers/projects/tests/ReaderTestSupport.h"

namespace codrovan {

using testing::Fixture;

namespace {

// The document outlives the reader that made it, since the reader is local. A failed read is
// recorded with EXPECT because ASSERT cannot be used in a function that returns a value, so
// callers test the pointer themselves before going on.
std::shared_ptr<XMLDocument> ReadFixture(const std::string& name) {
    XMLReader reader;
    auto document = reader.ReadFile(FromUtf8(Fixture("xml/" + name)));
    EXPECT_TRUE(document) << ToUtf8(reader.ErrorMessage());
    return document;
}

std::vector<std::u16string> Names(const XMLNodes& nodes) {
    std::vector<std::u16string> names;
    for (const auto& node : nodes) names.push_back(node->Name());
    return names;
}

}  // namespace

// Structural errors give a null document and a message in two parts: the path, then after a CRLF
// the cause with its line. The duplicate attribute test below fails by exception instead, so
// callers of ReadFile have to be ready for both.
TEST(XMLReader, MalformedFilesGiveTheirMessageAndLine) {
    struct Case {
        const char* file;
        std::u16string message;
    } cases[] = {
        {"no-root.xml", u"No document root on line 4"},
        {"mismatched.xml", u"Expecting closing tag for b, found a on line 5"},
        {"extra-close.xml", u"Extra closing tag (root) found on line 4"},
        {"root-text.xml", u"Text not expected at root level on line 1"},
        {"second-root.xml", u"Tag not expected (second) on line 2"},
        {"doctype-late.xml", u"<!DOCTYPE root> not expected  on line 2"},
        {"pi-inside.xml", u"Processing instruction (<?render?>) not expected on line 2"},
        {"unclosed-root.xml", u"No end tag found for document root node (Project) on line 5"},
    };
    for (const Case& c : cases) {
        XMLReader reader;
        const std::string path = Fixture(std::string("xml/") + c.file);
        EXPECT_EQ(reader.ReadFile(FromUtf8(path)), nullptr) << c.file;
        EXPECT_EQ(reader.ErrorMessage(), u"Error reading " + FromUtf8(path) + u"\r\n" + c.message) << c.file;
    }
}

TEST(XMLReader, MissingFile) {
    XMLReader reader;
    // A missing file has a message of its own, without the "Error reading" heading and without a
    // line number.
    EXPECT_EQ(reader.ReadFile(FromUtf8("/nonexistent/x.xml")), nullptr);
    EXPECT_EQ(reader.ErrorMessage(), u"File not found: /nonexistent/x.xml");
}

// A clash of attribute names leaves ReadFile as a VBError, with the number 457 that
// XMLAttributes::SetValue also raises for such a name. FAIL is reached only when nothing was
// thrown.
TEST(XMLReader, DuplicateAttributeNamesDifferingInCaseAreRaised) {
    XMLReader reader;
    try {
        reader.ReadFile(FromUtf8(Fixture("xml/duplicate-attribute.xml")));
        FAIL() << "expected an error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
}

TEST(XMLReader, DocumentTypeIsKeptButNothingInItIsLoadedOrExpanded) {
    auto document = ReadFixture("doctype.xml");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->Nodes.Count(), 3);
    EXPECT_EQ(document->Nodes.Item(2)->NodeType(), XMLNodeType::DocumentType);
    // The reference has to come out as written. Any other text in its place would mean the reader
    // had begun to act on the document type.
    EXPECT_EQ(document->Root->Text(), u"&secret; <ok>");
}

TEST(XMLReader, EmptyElementRoot) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<Project Sdk='x'/>");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->Root->Closed);
    // An element without an end tag still counts as closed; 0 marks the absent end tag, as real
    // positions start at 1.
    EXPECT_EQ(document->Root->closeTagEndPos, 0);
    EXPECT_EQ(document->Root->innerXML(), u"");
    EXPECT_EQ(document->Root->outerXML(), u"<Project Sdk='x'/>");
    document->Root->Attributes().Change(u"Sdk", u"y");
    // After a change the open tag is built anew, with the value in single quotes and the slash
    // kept. When the last attribute goes, the space before the slash remains.
    EXPECT_EQ(document->Root->OpenTagSerialized(), u"<Project Sdk='y'/>");
    document->Root->Attributes().Delete(u"Sdk");
    EXPECT_EQ(document->Root->OpenTagSerialized(), u"<Project />");
}

TEST(XMLReader, ProcessingInstructionAfterTheRootIsAccepted) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<?xml version='1.0'?><!-- c --><a/><?after x='1'?>");
    ASSERT_TRUE(document);
    // The declaration, the comment, the root and the trailing instruction are all top-level nodes
    // in source order, so the root is item 3 here.
    ASSERT_EQ(document->Nodes.Count(), 4);
    EXPECT_EQ(document->Nodes.Item(4)->Name(), u"after");
    EXPECT_EQ(document->Nodes.Item(4)->Attributes().Value(u"x"), u"1");
    // The Text of a comment is its whole source, delimiters included.
    EXPECT_EQ(document->Nodes.Item(2)->Text(), u"<!-- c -->");
}

TEST(XMLReader, WhitespaceBetweenElementsMakesNoNodes) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<a>\r\n  <b> x </b>\r\n\t<c/>\r\n</a>");
    ASSERT_TRUE(document);
    // The breaks and indents around b and c make no text nodes, yet innerXML still returns them.
    // The spaces inside b survive because they are part of its text.
    EXPECT_EQ(Names(document->Root->Children()), (std::vector<std::u16string>{u"b", u"c"}));
    EXPECT_EQ(document->Root->FirstChild()->Text(), u" x ");
    EXPECT_EQ(document->Root->innerXML(), u"\r\n  <b> x </b>\r\n\t<c/>\r\n");
    EXPECT_EQ(document->Root->LastChild()->Parent(), document->Root);
}

TEST(XMLReader, EveryKindOfLineBreakBecomesCRLF) {
    XMLReader reader;
    auto document = reader.ReadXML(u"<a>\n<b/>\r<c/>\r\n<d/>\u0085<e/>\u2028<f/>\r\u0085<g/></a>");
    ASSERT_TRUE(document);
    // CR followed by U+0085 is a single break, so f and g end up one CRLF apart.
    EXPECT_EQ(document->XML, u"<a>\r\n<b/>\r\n<c/>\r\n<d/>\r\n<e/>\r\n<f/>\r\n<g/></a>");
    xmlNodePtr g = document->GetNode(u"/a/g");
    EXPECT_EQ(g->outerXML(), u"<g/>");
    // The position is 1-based and counts in the normalised text: <a> with its break takes 5 units
    // and the five elements b to f take 6 each with theirs, so 35 units come before g. Counted in
    // the input, where most breaks are one unit, the number would be lower.
    EXPECT_EQ(g->openTagStartPos, 36);
}

namespace {

// The line-break rule as it went unit by unit before runs between breaks were copied whole.
std::u16string NormalizedUnitByUnit(std::u16string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            // A CR takes a following LF with it, and after that a following U+0085, so CR LF
            // U+0085 gives one break. The order of the two tests matters: with U+0085 tested
            // first, the same sequence would give two.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            if (i + 1 < text.size() && text[i + 1] == 0x85) ++i;
            out += u"\r\n";
        } else if (c == u'\n' || c == 0x85 || c == 0x2028) {
            out += u"\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Texts of every break, alone, doubled and side by side, at the start, the end and between runs of
// text, inside an element: the document keeps the text the unit-by-unit rule gave.
TEST(XMLReader, GeneratedBreaksNormalizeAsUnitByUnit) {
    const std::u16string pieces[] = {u"\r", u"\n", u"\u0085", u"\u2028", u"x", u"yz", u"\u00E9", u" "};
    // The fixed seed lets a failing round come back on the next run with the same standard
    // library; the round number is printed on a mismatch.
    std::mt19937 random(186);
    std::uniform_int_distribution<size_t> count(0, 10);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 3000; ++round) {
        std::u16string inner;
        const size_t n = count(random);
        for (size_t i = 0; i < n; ++i) inner += pieces[pick(random)];
        // After the root only breaks may follow: the first four pieces.
        std::u16string after;
        // Only odd rounds add anything after the root. pick gives 0 to 7, and the remainder by 4
        // folds that onto the four breaks, since letters there would be refused as text at root
        // level. The breaks must therefore stay first in pieces.
        for (size_t i = 0; i < n && round % 2 == 1; ++i) after += pieces[pick(random) % 4];
        const std::u16string xml = u"<a>" + inner + u"</a>" + after;
        XMLReader reader;
        const auto document = reader.ReadXML(xml);
        ASSERT_TRUE(document) << ToUtf8(reader.ErrorMessage());
        ASSERT_EQ(document->XML, NormalizedUnitByUnit(xml)) << round;
    }
}

TEST(XMLReader, EndTagsCompareExactly) {
    XMLReader reader;
    // Element names are compared with case, unlike attribute names.
    EXPECT_EQ(reader.ReadXML(u"<a></A>"), nullptr);
    EXPECT_EQ(reader.ErrorMessage(), u"Expecting closing tag for a, found A on line 1");
}

TEST(XMLReader, ErrorLineCountsNormalisedBreaks) {
    XMLReader reader;
    EXPECT_EQ(reader.ReadXML(u"<a>\n<b>\r\u2028</a>"), nullptr);
    EXPECT_EQ(reader.ErrorMessage(), u"Expecting closing tag for b, found a on line 4");
}

TEST(XMLReader, RootOnlyStopsAfterTheRootTag) {
    std::u16string xaml = u"<Window x:Class=\"App.MainWindow\" Title=\"Main\">\r\n";
    for (int i = 0; i < 2000; ++i) xaml += u"  <Button Content=\"b\"/>\r\n";
    // A full read would fail on this mismatch, so getting a document proves that reading stopped
    // earlier. The root is marked closed and has no children all the same, so an empty child list
    // from a root-only read says nothing about the content.
    xaml += u"  <Broken></Mismatch>\r\n</Window>\r\n";
    XMLReader reader;
    reader.SetRootOnly(true);
    auto document = reader.ReadXML(xaml);
    ASSERT_TRUE(document) << ToUtf8(reader.ErrorMessage());
    EXPECT_EQ(document->Root->Name(), u"Window");
    EXPECT_EQ(document->Root->Attributes().Value(u"x:Class"), u"App.MainWindow");
    EXPECT_TRUE(document->Root->Closed);
    EXPECT_EQ(document->Root->Children().Count(), 0);
}

TEST(XMLReader, DeeplyNestedInputIsReleasedWithoutRecursion) {
    std::u16string xml;
    // If releasing a parent released its child from within, and so on down, this depth would need
    // stack space for 100000 nested calls and could exhaust it.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) xml += u"<n>";
    xml += u"x";
    for (int i = 0; i < depth; ++i) xml += u"</n>";
    XMLReader reader;
    auto document = reader.ReadXML(xml);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Root->Text(), u"x");
    // The release under test happens here. There is no value to compare: the test passes by
    // getting past this line.
    document.reset();
}

TEST(XMLDocument, PathQueriesOnAProjectFile) {
    auto document = ReadFixture("LedgerApp.vbproj");
    ASSERT_TRUE(document);
    // With a leading slash "*" gives the root element alone, while the bare "*" below also takes
    // the declaration.
    EXPECT_EQ(Names(document->GetNodes(u"/*")), (std::vector<std::u16string>{u"Project"}));
    // One step "*": every top-level node, here the declaration and the root.
    XMLNodes top = document->GetNodes(u"*");
    ASSERT_EQ(top.Count(), 2);
    EXPECT_EQ(top.Item(1)->NodeType(), XMLNodeType::ProcessingInstruction);
    EXPECT_EQ(document->GetNodes(u"/Project/ItemGroup").Count(), 5);
    XMLNodes second = document->GetNodes(u"/Project/ItemGroup[2]");
    ASSERT_EQ(second.Count(), 1);
    EXPECT_EQ(second.Item(1)->FirstChild()->Attributes().Value(u"Include"), u"Microsoft.VisualBasic");
    // Indexes run from 1 to the number of matches, here 5. A number outside that range gives an
    // empty list, not an error.
    EXPECT_EQ(document->GetNodes(u"/Project/ItemGroup[0]").Count(), 0);
    EXPECT_EQ(document->GetNodes(u"/Project/ItemGroup[6]").Count(), 0);
    // An index that is not made of digits alone is ignored, so all five groups come back.
    EXPECT_EQ(document->GetNodes(u"/Project/ItemGroup[x]").Count(), 5);
    EXPECT_EQ(document->GetNodes(u"/Project/ItemGroup[1.5]").Count(), 5);
    // Backslashes and any number of leading slashes.
    EXPECT_EQ(document->GetNodes(u"\\Project\\ItemGroup\\Compile").Count(), 4);
    EXPECT_EQ(document->GetNodes(u"///Project/ItemGroup/Compile").Count(), 4);
    EXPECT_EQ(document->GetNodes(u"Project/ItemGroup/Compile/").Count(), 4);
    // Names are compared exactly.
    EXPECT_EQ(document->GetNodes(u"/project/ItemGroup").Count(), 0);
    // "*" below the root takes comments as well.
    EXPECT_EQ(document->GetNodes(u"/Project/*").Count(), 10);
    // The attribute name matches without case, although the element names in the path must be
    // exact.
    EXPECT_EQ(document->GetNodeAttribute(u"/Project", u"toolsversion"), u"3.5");
    EXPECT_EQ(document->GetNode(u"/Project/PropertyGroup/ApplicationIcon")->Text(), u"Ledger & Co.ico");
    xmlNodePtr designer = document->GetNodes(u"/Project/ItemGroup[3]/Compile[2]").First();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->GetNode(u"DependentUpon")->Text(), u"MainForm.vb");
    // A single dot selects the node itself, as the same object and not a copy.
    EXPECT_EQ(designer->GetNodes(u".").First(), designer);
    EXPECT_TRUE(designer->NodeExists(u"SubType"));
    EXPECT_EQ(designer->Parent()->Name(), u"ItemGroup");
}

TEST(XMLDocument, MissingPathGivesAnEmptyNodeAndLeavesTheDocumentAlone) {
    auto document = ReadFixture("LedgerApp.vbproj");
    ASSERT_TRUE(document);
    const long before = document->Nodes.Count();
    xmlNodePtr missing = document->GetNode(u"/Project/Nothing/Here");
    // For a path that matches nothing GetNode gives a blank node instead of null, so chained calls
    // such as Text() or Attributes().Value() work without a check.
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Text(), u"");
    EXPECT_EQ(missing->Attributes().Value(u"Include"), u"");
    EXPECT_EQ(missing->Parent(), nullptr);
    EXPECT_EQ(missing->Name(), u"");
    EXPECT_EQ(document->GetNodeAttribute(u"/Project/Nothing", u"x"), u"");
    // The blank node must stay detached: asking for it may not add to the document, give the root
    // a parent or set the changed flag.
    EXPECT_EQ(document->Nodes.Count(), before);
    EXPECT_EQ(document->Root->Parent(), nullptr);
    EXPECT_FALSE(document->Changed());
}

TEST(XMLDocument, DeleteReleasesNodesHeldElsewhere) {
    auto document = ReadFixture("LedgerApp.vbproj");
    ASSERT_TRUE(document);
    XMLNodes groups = document->GetNodes(u"/Project/ItemGroup");
    // The list keeps its node objects alive, but the end of the document empties them: children,
    // parent and source text are gone. Take what is needed from a node before letting go of its
    // document.
    document.reset();
    ASSERT_EQ(groups.Count(), 5);
    EXPECT_EQ(groups.Item(1)->Children().Count(), 0);
    EXPECT_EQ(groups.Item(1)->Parent(), nullptr);
    EXPECT_EQ(groups.Item(1)->outerXML(), u"");
}

TEST(XMLNodes, ItemOutsideTheListIsAnError) {
    XMLNodes nodes;
    EXPECT_THROW(nodes.Item(1), VBError);
    auto node = std::make_shared<xmlNode>();
    nodes.Add(node);
    XMLNodes more;
    more.Add(node);
    more.Add(std::make_shared<xmlNode>());
    // Join skips a node that is already in the list, judged by identity and not by content: both
    // nodes in more are blank, but only the new one is added, which makes 2.
    nodes.Join(more);
    EXPECT_EQ(nodes.Count(), 2);
    EXPECT_EQ(nodes.Item(1), node);
    nodes.Remove(1);
    EXPECT_EQ(nodes.Count(), 1);
    // Item counts from 1, so 0 is out of range even though one node is left.
    EXPECT_THROW(nodes.Item(0), VBError);
}

}  // namespace codrovan

/*
 * Checks how XMLParserVB2008 tells XML literals and axis properties from other uses of "<" in a
 * line of VB code. Positions are one-based, and the last argument is the language version. IsInXML
 * finds the literal round a position and leaves its bounds for Part and GetEndOfXML; JumpXML then
 * walks on from there, so a walk must keep the same parser. IsInXMLAxis and JumpXMLAxis work as a
 * pair in the same way.
 */
#include <gtest/gtest.h>

#include <string>

#include "phase1/text/XMLParserVB2008.h"

namespace codrovan {
namespace {

// The same text gives no at version 10 and yes at 11, even from one parser, so an earlier no must
// not stick.
TEST(XMLParserVB2008, NothingIsXMLBeforeVB2008) {
    XMLParserVB2008 x;
    EXPECT_FALSE(x.HasXML(u"x = <a>b</a>", 10));
    EXPECT_FALSE(x.IsInXML(u"x = <a>b</a>", 8, 10));
    EXPECT_FALSE(x.IsInXMLAxis(u"y = x.<child>", 9, 10));
    EXPECT_TRUE(x.HasXML(u"x = <a>b</a>", 11));
}

// The b is at 8 and the literal spans 5 to 12, its end being the place of the last ">" itself.
// Position 3 is the "=", outside it.
TEST(XMLParserVB2008, ElementAndItsEnd) {
    const std::u16string code = u"x = <a>b</a>";
    XMLParserVB2008 x;
    EXPECT_TRUE(x.IsInXML(code, 8, 11));
    EXPECT_EQ(x.GetEndOfXML(), 12);
    EXPECT_EQ(x.Part(0).Start, 5);
    XMLParserVB2008 y;
    EXPECT_FALSE(y.IsInXML(code, 3, 11));
}

TEST(XMLParserVB2008, EmbeddedExpressionAndTail) {
    const std::u16string code = u"x = <a><%= y %></a> & z";
    XMLParserVB2008 x;
    ASSERT_TRUE(x.IsInXML(code, 5, 11));
    int32_t until = -1;
    // The returned text starts right after "<%=", at 11, but until is a place in the whole line,
    // not in that text: the last character of the expression. Zero means that no expression is
    // left and the text is what follows the literal.
    EXPECT_EQ(x.JumpXML(until), u" y %></a> & z");
    EXPECT_EQ(until, 13);  // the blank before "%>"
    EXPECT_EQ(x.JumpXML(until), u" & z");
    EXPECT_EQ(until, 0);
}

// The expression starts and ends at 11, so a range whose start equals its end must not be taken
// for empty.
TEST(XMLParserVB2008, OneCharacterExpressionIsWalked) {
    const std::u16string code = u"x = <a><%=i%></a>";
    XMLParserVB2008 x;
    ASSERT_TRUE(x.IsInXML(code, 5, 11));
    int32_t until = -1;
    EXPECT_EQ(x.JumpXML(until), u"i%></a>");
    EXPECT_EQ(until, 11);
    EXPECT_EQ(x.JumpXML(until), u"");
    EXPECT_EQ(until, 0);
}

// A nested literal splits the expression's code: first up to the "(" at 13, then, past <b/> at 14
// to 17, from the ")" at 18 to the blank at 19. The returned text still shows <b/>, so a caller
// must stop at until.
TEST(XMLParserVB2008, XMLInsideAnExpressionCutsItsCode) {
    const std::u16string code = u"x = <a><%= f(<b/>) %></a>";
    XMLParserVB2008 x;
    ASSERT_TRUE(x.IsInXML(code, 5, 11));
    int32_t until = -1;
    EXPECT_EQ(x.JumpXML(until), u" f(<b/>) %></a>");
    EXPECT_EQ(until, 13);
    EXPECT_EQ(x.JumpXML(until), u") %></a>");
    EXPECT_EQ(until, 19);
    EXPECT_EQ(x.JumpXML(until), u"");
    EXPECT_EQ(until, 0);
}

// "</>" closes an element whose name is computed. Position 20 lies in the text between the tags.
TEST(XMLParserVB2008, ElementNamedByAnExpression) {
    const std::u16string code = u"x = <<%= name %>>text</>";
    XMLParserVB2008 x;
    EXPECT_TRUE(x.HasXML(code, 11));
    XMLParserVB2008 y;
    ASSERT_TRUE(y.IsInXML(code, 20, 11));
    EXPECT_EQ(y.GetEndOfXML(), static_cast<int32_t>(code.size()));
}

// An XML declaration counts only with a root element after it, though a comment may stand between.
// The ">" in the quoted attribute value must not end the tag.
TEST(XMLParserVB2008, Documents) {
    const std::u16string doc = u"Return <?xml version=\"1.0\"?><root/>";
    XMLParserVB2008 x;
    ASSERT_TRUE(x.IsInXML(doc, 30, 11));
    EXPECT_EQ(x.GetEndOfXML(), static_cast<int32_t>(doc.size()));
    XMLParserVB2008 y;
    EXPECT_FALSE(y.HasXML(u"Return <?xml version=\"1.0\"?> text", 11));
    XMLParserVB2008 z;
    EXPECT_TRUE(z.HasXML(u"d = <?xml version=\"1.0\"?><!-- c --><r a='>'/>", 11));
}

TEST(XMLParserVB2008, ComparisonsStringsAndCommentsAreNoXML) {
    const std::u16string code = u"If a < b Then x = <c/>";
    XMLParserVB2008 x;
    EXPECT_FALSE(x.HasXML(code, 11));
    for (int32_t p = 1; p <= static_cast<int32_t>(code.size()); ++p) {
        // A fresh parser for each position keeps an answer from resting on the one before.
        XMLParserVB2008 y;
        EXPECT_FALSE(y.IsInXML(code, p, 11)) << p;
    }
    XMLParserVB2008 s;
    EXPECT_FALSE(s.HasXML(u"x = \"<a>\"", 11));
    XMLParserVB2008 c;
    EXPECT_FALSE(c.HasXML(u"x = 1 ' <a/>", 11));
    XMLParserVB2008 i;
    EXPECT_FALSE(i.HasXML(u"Sub New(<Out()> ByRef x)", 11));
}

// A "<" in a declaration's parameter list opens an attribute, even one that reads as a start
// tag; the same tag where an expression may stand is a literal that runs on.
TEST(XMLParserVB2008, ParameterAttributesAreNoXML) {
    for (const std::u16string code :
         {u"Public Function TryRead(<Out> ByRef value As Integer) As Boolean",
          u"Sub Take(ByVal a As Integer, <Out> b As String)",
          u"Public Function Fetch(Of T)(<Out> ByRef failure As String) As T",
          u"Declare Function GetName Lib \"k\" (<Out> ByRef name As String) As Integer",
          u"Delegate Sub Found(<Out> ByRef item As Object)"}) {
        XMLParserVB2008 x;
        EXPECT_FALSE(x.HasXML(code, 11)) << std::string(code.begin(), code.end());
    }
    // Here the "(" belongs to a call, also one in a lambda's body or after the colon of a one-line
    // Sub, or to a lambda after "=". None of these counts as a declaration's list, so the unclosed
    // <Out> is a start tag.
    for (const std::u16string code : {u"Send(<Out> ByRef value", u"x = Function(a) Send(<Out> a",
                                      u"Sub Run() : Send(<Out> a", u"Dim f = Function(<Out> a"}) {
        XMLParserVB2008 x;
        EXPECT_TRUE(x.HasXML(code, 11)) << std::string(code.begin(), code.end());
    }
}

// Part(0) belongs to the literal round the position asked for, not to the first on the line: <a/>
// at 3 is passed over.
TEST(XMLParserVB2008, SecondLiteralOnTheLine) {
    const std::u16string code = u"f(<a/>, <b>x</b>)";
    XMLParserVB2008 x;
    ASSERT_TRUE(x.IsInXML(code, 12, 11));
    EXPECT_EQ(x.Part(0).Start, 9);
    EXPECT_EQ(x.GetEndOfXML(), 16);
}

TEST(XMLParserVB2008, LiteralAfterSelectAndNamespaceImports) {
    XMLParserVB2008 x;
    EXPECT_TRUE(x.HasXML(u"Dim q = From c In l Select <x><%= c %></x>", 11));
    XMLParserVB2008 y;
    EXPECT_FALSE(y.HasXML(u"Dim q = From c In l Where c < 3", 11));
    XMLParserVB2008 z;
    // The quoted ">" is at 25 and must not close the tag, which ends at 28.
    const std::u16string imports = u"Imports <xmlns:ns=\"urn:a>b\">";
    ASSERT_TRUE(z.IsInXML(imports, 12, 11));
    EXPECT_EQ(z.GetEndOfXML(), static_cast<int32_t>(imports.size()));
}

TEST(XMLParserVB2008, AxisProperties) {
    XMLParserVB2008 x;
    EXPECT_TRUE(x.IsInXMLAxis(u"y = x.<child>", 9, 11));
    EXPECT_EQ(x.JumpXMLAxis(), u"");
    EXPECT_TRUE(x.IsInXMLAxis(u"y = x...<desc>.Value", 11, 11));
    EXPECT_EQ(x.JumpXMLAxis(), u".Value");
    EXPECT_TRUE(x.IsInXMLAxis(u"y = x.@<attr>", 10, 11));
    // The axis runs from the dot at 6 to the r at 11, both included; the blank at 12 is outside.
    const std::u16string attr = u"y = x.@attr + 1";
    EXPECT_TRUE(x.IsInXMLAxis(attr, 6, 11));   // the dot
    EXPECT_TRUE(x.IsInXMLAxis(attr, 11, 11));  // the last letter of the name
    EXPECT_EQ(x.JumpXMLAxis(), u" + 1");
    EXPECT_FALSE(x.IsInXMLAxis(attr, 12, 11));
    EXPECT_FALSE(x.IsInXMLAxis(u"If a < b Then c = d > e", 8, 11));
}

// The line has 60004 characters. One recursive call per open element could exhaust the stack here.
TEST(XMLParserVB2008, HostileNestingEndsWithoutCrash) {
    std::u16string code = u"x = ";
    for (int i = 0; i < 20000; ++i) code += u"<a>";
    XMLParserVB2008 x;
    EXPECT_TRUE(x.IsInXML(code, 10, 11));  // not closed: runs to the end of the line
    // One past the last character, 60005, whereas a closed literal ends on its last ">".
    EXPECT_EQ(x.GetEndOfXML(), static_cast<int32_t>(code.size()) + 1);
}

}  // namespace
}  // namespace codrovan

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "passes/naming/CommentOutDetector.h"
#include "passes/naming/tests/NamingTestSupport.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/CaseContext.h"

namespace codrovan {
namespace {

using Classification = CommentOutDetector::Classification;

class CommentOutTest : public NamingTest {
  protected:
    // A project of that version with one module whose code is `code`; the detector initialised
    // over it and switched to the module's file.
    void Open(VBVersionCode version, std::u16string code) {
        const int32_t projNr = AddProject(u"Proj", version, u"/p/Proj.vbp");
        fileNr = AddSource(u"/p/Mod.bas", FileKind::Module, projNr, u"Mod");
        Files()[fileNr].Contents = std::move(code);
        detector.Initialize();
        detector.InitializeFile(fileNr);
    }
    // Comment lines on their own, fed from line `first` on.
    void FeedLines(int32_t first, std::initializer_list<std::u16string_view> comments) {
        int32_t line = first;
        for (std::u16string_view comment : comments) {
            detector.CheckComment(comment, 0, line, line, false);
            ++line;
        }
    }
    std::vector<RecordingProblemStore::Record> Runs() const {
        return problems.OfKind(Rules::CommentedOutCode);
    }

    CommentOutDetector detector{problems};
    int32_t fileNr = 0;
};

TEST_F(CommentOutTest, AdjacentCodeLinesFormOneRun) {
    Open(VBVersionCode::VB6, u"Sub Main()\r\nEnd Sub\r\n");
    FeedLines(3, {u"'x = 1", u"'y = 2", u"'Call Foo(x)"});
    EXPECT_TRUE(Runs().empty());
    detector.EndFile();
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].fileNr, fileNr);
    EXPECT_EQ(runs[0].lineNr, 3);
    EXPECT_EQ(runs[0].lastLineNr, 5);
    EXPECT_EQ(runs[0].text, u"3 lines");
    EXPECT_EQ(runs[0].refType, ProblemRefType::None);
    EXPECT_EQ(detector.CommentedOutLines, 3);
}

TEST_F(CommentOutTest, GapsEmptyCommentsAndTrailingComments) {
    Open(VBVersionCode::VB6, u"");
    // A blank line between: two single-line runs without text.
    FeedLines(1, {u"'x = 1"});
    FeedLines(3, {u"'y = 2"});
    // An empty comment line inside a run extends it.
    FeedLines(10, {u"'x = 1", u"'", u"' y = 2"});
    // A trailing code comment closes the open run and is a run of its own.
    FeedLines(20, {u"'x = 1", u"'y = 2"});
    detector.CheckComment(u"' z = 3", 0, 22, 22, true);
    // A run of a logical line over physical lines ends at its last line.
    detector.CheckComment(u"'If a Then _", 0, 30, 31, false);
    detector.EndFile();
    const auto runs = Runs();
    ASSERT_EQ(runs.size(), 6u);
    const std::vector<std::tuple<int32_t, int32_t, std::u16string>> expected = {
        {1, 1, u""},          {3, 3, u""},   {10, 12, u"3 lines"},
        {20, 21, u"2 lines"}, {22, 22, u""}, {30, 31, u"2 lines"}};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].lineNr, std::get<0>(expected[i])) << i;
        EXPECT_EQ(runs[i].lastLineNr, std::get<1>(expected[i])) << i;
        EXPECT_EQ(runs[i].text, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(detector.CommentedOutLines, 1 + 1 + 3 + 2 + 1 + 2);
}

TEST_F(CommentOutTest, Classifications) {
    Open(VBVersionCode::VB6, u"Sub Main()\r\n\tDoEvents ' let the window paint\r\nEnd Sub\r\n");
    const std::vector<std::pair<std::u16string_view, Classification>> cases = {
        {u"'", Classification::Empty},
        {u"Rem", Classification::Empty},
        {u"'x = 1", Classification::Code},
        {u"Rem x = 1", Classification::Code},
        {u"'' x = 1", Classification::Code},
        {u"' ' x = 1", Classification::Code},
        {u"'x = 1 ' the start value", Classification::Code},
        {u"'$If fail Then End", Classification::ClearlyNotCode},
        {u"'Copyright 2004 Acme", Classification::ClearlyNotCode},
        {u"'(C)2004 Acme", Classification::ClearlyNotCode},
        {u"'x = \u00A9", Classification::ClearlyNotCode},
        {u"'\u00A9", Classification::ClearlyNotCode},
        {u"'this is plain prose", Classification::ClearlyNotCode},
        {u"'DoEvents", Classification::Code},
        {u"'doevents", Classification::NotCode},
        {u"'End With", Classification::Code},
        {u"'Debug.Print a, b, c", Classification::Code},
        {u"'Dim x As Integer?", Classification::ClearlyNotCode},
        {u"'Select Case n", Classification::Code},
        {u"'If a > b Then", Classification::Code},
        {u"'For i = 1 To 10", Classification::Code},
        {u"'Private Declare Function GetTickCount Lib \"kernel32\" () As Long", Classification::Code},
        {u"'total = a + b", Classification::Code},
        {u"'Remarks:", Classification::NotCode},  // a line label
        {u"'Returns the total:", Classification::ClearlyNotCode},
        {u"'Is it done ?", Classification::ClearlyNotCode},
        {u"'see item(s)", Classification::NotCode},
        {u"'Foo(x)", Classification::Code},
        {u"'name = the total of all items", Classification::ClearlyNotCode},
        {u"'-----------", Classification::ClearlyNotCode},
        {u"'a -> b", Classification::ClearlyNotCode},
        {u"'Result: see above.  Then stop", Classification::ClearlyNotCode},
        {u"'Name$", Classification::ClearlyNotCode},
        // Patterns that open or close with plain text.
        {u"'If a > b Then x = 1", Classification::Code},
        {u"'x = 1'", Classification::Code},
        {u"'Say If you can Then", Classification::ClearlyNotCode},
        {u"'Private Const Limit = 10", Classification::Code},
        // Sequences of one unit, of a unit thrice, and of two blanks in a text of words only.
        {u"'a | b", Classification::ClearlyNotCode},
        {u"'x +++ y", Classification::ClearlyNotCode},
        {u"'see  total", Classification::ClearlyNotCode},
        {u"'MsgBox \"a  b\"", Classification::Code},
        // Fewer than four words are no prose and no call without parentheses.
        {u"'three plain words", Classification::NotCode},
        {u"'Debug.Print a, b", Classification::Code},  // a member's statement call
    };
    for (const auto& [comment, expected] : cases)
        EXPECT_EQ(detector.Classify(comment), expected) << ToUtf8(comment);
}

TEST_F(CommentOutTest, LanguageVersionsDecide) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        VBVersionCode version;
        std::u16string_view comment;
        Classification expected;
    };
    const std::vector<Case> cases = {
        {VBVersionCode::VB6, u"'Debug.Print a, b, c", Classification::Code},
        {VBVersionCode::VB2005, u"'Debug.Print a, b, c", Classification::ClearlyNotCode},
        {VBVersionCode::VB2005, u"'Dim x As Integer?", Classification::ClearlyNotCode},
        {VBVersionCode::VB2008, u"'Dim x As Integer?", Classification::Code},
        {VBVersionCode::VB6, u"'<summary>", Classification::ClearlyNotCode},
        {VBVersionCode::VB2008, u"'Dim list As List(Of T)>", Classification::Code},
    };
    for (const Case& c : cases) {
        caseContext.Next();
        Open(c.version, u"");
        EXPECT_EQ(detector.Classify(c.comment), c.expected)
            << ToUtf8(c.comment) << " " << static_cast<int>(c.version);
    }
}

TEST_F(CommentOutTest, PlainWordsAreCountedOutsideStringsAndBeforeComments) {
    // Four plain words in a row make prose; words in a string or after a Rem are none of them,
    // in a text that may hold XML too.
    codrovan::testing::CaseContext caseContext;
    struct Case {
        std::u16string_view comment;
        Classification expected;
    };
    const std::vector<Case> cases = {
        {u"' see the list of <c>items</c> we keep", Classification::ClearlyNotCode},
        {u"' the network key, as a <c>string</c>", Classification::ClearlyNotCode},
        {u"' the rem value is here <b>", Classification::NotCode},
        {u"' x \"a b c d e f\" y <b>", Classification::NotCode},
        {u"' the rem value is here now", Classification::NotCode},
        {u"' x \"a b c d e f\" y", Classification::NotCode},
    };
    for (const Case& c : cases) {
        caseContext.Next();
        Open(VBVersionCode::VB2010, u"");
        EXPECT_EQ(detector.Classify(c.comment), c.expected) << ToUtf8(c.comment);
    }
}

TEST_F(CommentOutTest, AnswersMetBeforeFollowEachFilesVersionAndPlaceholders) {
    // One analysis: the files take turns, so that an answer kept from one file would be given to
    // a comment of another whose version or placeholders decide otherwise. A text's answer is
    // kept once the text is met twice.
    const int32_t old = AddSource(u"/p/Old.vb", FileKind::CodeFile,
                                  AddProject(u"Old", VBVersionCode::VB2005, u"/p/Old.vbproj"), u"Old");
    const int32_t now = AddSource(u"/p/Now.vb", FileKind::CodeFile,
                                  AddProject(u"Now", VBVersionCode::VB2008, u"/p/Now.vbproj"), u"Now");
    const int32_t classic = AddProject(u"Game", VBVersionCode::VB6, u"/p/Game.vbp");
    const int32_t plain = AddSource(u"/p/Plain.bas", FileKind::Module, classic, u"Plain");
    const int32_t noted = AddSource(u"/p/Noted.bas", FileKind::Module, classic, u"Noted");
    Files()[noted].Contents = std::u16string(u"'Libre = 5\r\n'Libre = 6\r\n");
    detector.Initialize();
    const std::vector<std::tuple<int32_t, std::u16string_view, Classification>> cases = {
        {old, u"'Dim x As Integer?", Classification::ClearlyNotCode},
        {old, u"'Dim x As Integer?", Classification::ClearlyNotCode},
        {now, u"'Dim x As Integer?", Classification::Code},
        {old, u"'Dim x As Integer?", Classification::ClearlyNotCode},
        {plain, u"'Libre = 7", Classification::Code},
        {plain, u"'Libre = 7", Classification::Code},
        {noted, u"'Libre = 7", Classification::NotCode},
        {plain, u"'Libre = 7", Classification::Code},
    };
    for (const auto& [file, comment, expected] : cases) {
        detector.InitializeFile(file);
        EXPECT_EQ(detector.Classify(comment), expected) << ToUtf8(comment) << " in file " << file;
    }
}

TEST_F(CommentOutTest, AFinalDollarIsCodeOnlyWhenAnIdentifierUsesIt) {
    Open(VBVersionCode::VB6, u"");
    EXPECT_EQ(detector.Classify(u"'s = Name$"), Classification::ClearlyNotCode);
    const int32_t identNr = AddIdent(fileNr, u"sName", 2, ScopeLevel::Private);
    Idents()[identNr].TypeChar = u"$";
    detector.Initialize();
    detector.InitializeFile(fileNr);
    EXPECT_EQ(detector.Classify(u"'s = Name$"), Classification::Code);
}

TEST_F(CommentOutTest, KnownLinesComeFromParsedSourceOnly) {
    Open(VBVersionCode::VB6, u"");
    const int32_t projNr = 1;
    const int32_t other = AddSource(u"/p/Other.bas", FileKind::Module, projNr, u"Other", false);
    Files()[other].Contents = u"RefreshAll\r\n";
    const int32_t parsed = AddSource(u"/p/Third.bas", FileKind::Module, projNr, u"Third");
    // The code part starts after the header; comments are cut off, lines trimmed.
    Files()[parsed].Contents = u"Attribute VB_Name = \"Third\"\r\n\t  RepaintAll   ' now\r\n";
    Files()[parsed].CodeStartPos = 30;
    detector.Initialize();
    detector.InitializeFile(fileNr);
    EXPECT_EQ(detector.Classify(u"'RepaintAll"), Classification::Code);
    EXPECT_EQ(detector.Classify(u"'RefreshAll"), Classification::NotCode);
    EXPECT_EQ(detector.Classify(u"'Attribute VB_Name = \"Third\""), Classification::Code);  // the " = " test
}

// Phase 2 over, the code lines go: the count of commented-out lines stays, a comment classified
// without them is an internal fault (it would read as no code), and Initialize brings them back.
TEST_F(CommentOutTest, ReleasedLinesKeepTheCountAndRefuseComments) {
    Open(VBVersionCode::VB6, u"RepaintAll\r\n");
    FeedLines(10, {u"'RepaintAll", u"' x = 1"});
    detector.EndFile();
    const int32_t counted = detector.CommentedOutLines;
    EXPECT_EQ(counted, 2);
    detector.ReleaseLines();
    EXPECT_EQ(detector.CommentedOutLines, counted);
    EXPECT_THROW(detector.Classify(u"'RepaintAll"), InternalFault);
    EXPECT_THROW(detector.CheckComment(u"'RepaintAll", 0, 20, 20, false), InternalFault);
    detector.Initialize();
    detector.InitializeFile(fileNr);
    EXPECT_EQ(detector.Classify(u"'RepaintAll"), Classification::Code);
}

// Known lines are taken from long texts in place and from short ones (and lines with tabs) as
// copies: each way they compare as the trimmed line with its inner tabs made spaces.
TEST_F(CommentOutTest, KnownLinesOfLongAndShortTextsAndInnerTabs) {
    Open(VBVersionCode::VB6,
         u"Sub Main()\r\n    RedrawGrid 1\r\n\tMoveTo\tx,\ty  \r\n    Call Trace(\"x\")\r\nEnd Sub\r\n");
    const int32_t shortNr = AddSource(u"/p/Tiny.bas", FileKind::Module, 1, u"Tiny");
    Files()[shortNr].Contents = u"Beep\r\n";
    detector.Initialize();
    detector.InitializeFile(fileNr);
    EXPECT_EQ(detector.Classify(u"'RedrawGrid 1"), Classification::Code);
    EXPECT_EQ(detector.Classify(u"'MoveTo x, y"), Classification::Code);
    EXPECT_EQ(detector.Classify(u"'Beep"), Classification::Code);
    EXPECT_EQ(detector.Classify(u"'RedrawGrid"), Classification::NotCode);
    EXPECT_EQ(detector.Classify(u"'Bee"), Classification::NotCode);
}

// A known line kept in the code page's bytes is hashed and compared unit for unit with a
// comment, eight units a step up to the first of the code page's 0x80-0x9F: a one-word line of
// letters and the code page's own characters is known as written, and not with any one unit
// changed, wherever that unit stands, in a line of either end of the hash's sixteen-unit blocks.
TEST_F(CommentOutTest, KnownLinesOfTheCodePageCompareEveryUnit) {
    // 48 units: the middle ones, 16 to 31, are no part of the line's hash and are told by the
    // comparison alone. 20 units: hashed whole, from two blocks that overlap. 10 units.
    const std::u16string lines[] = {
        u"RedrawGridXYZabc0123456789ABCDEFGr\u00f6\u00dfe\u20ac\u201cwxyz\u0178klm",
        u"Gr\u00f6\u00dfe\u20acRedraw\u201cGridXYZ\u0178",
        u"\u2026Redraw\u00e9\u2122Gr",
    };
    for (const std::u16string& line : lines) {
        Open(VBVersionCode::VB6, u"Sub Main()\r\n    " + line + u"\r\n    " + line + u"\r\nEnd Sub\r\n");
        ASSERT_NE(Files()[fileNr].Contents.CompactData(), nullptr);
        EXPECT_EQ(detector.Classify(u"'" + line), Classification::Code) << line.size();
        for (size_t at = 0; at < line.size(); ++at) {
            std::u16string changed = line;
            changed[at] = changed[at] == u'q' ? u'r' : u'q';
            EXPECT_EQ(detector.Classify(u"'" + changed), Classification::NotCode) << line.size() << " " << at;
        }
    }
}

// A line's comment goes from its known form wherever it starts: after an apostrophe, as a Rem
// after a line number or a colon; an apostrophe in a string starts none, and a lone CR ends no line.
TEST_F(CommentOutTest, KnownLinesLoseCommentsOfEveryForm) {
    Open(VBVersionCode::VB6,
         u"Sub Main()\r\n     Rem a note\r\n10 Rem numbered\r\n     Tally = 1: Rem after a colon\r\n"
         u"    Show \"it's\" ' said\r\n  Lone\rCR\r\nEnd Sub\r\n");
    const std::pair<std::u16string_view, Classification> cases[] = {
        {u"'10", Classification::Code},
        {u"'Tally = 1:", Classification::Code},
        {u"'Show \"it's\"", Classification::Code},
        {u"'Lone\rCR", Classification::Code},
    };
    for (const auto& [comment, expected] : cases)
        EXPECT_EQ(detector.Classify(comment), expected) << ToUtf8(comment);
}

// A VB.NET line loses a Rem comment in any case of its letters and wherever it stands, and keeps
// the letters r, e and m inside a word or a string, with or without an apostrophe elsewhere: each
// line is known by its code part, and a word by no other.
TEST_F(CommentOutTest, NetLinesLoseRemCommentsInAnyCase) {
    for (const bool compact : {true, false}) {
        std::u16string text = compact ? u"" : u"' \u0416\r\n";
        text +=
            u"Sub Main()\r\n    Tally = 1 REM a note\r\n    Removal rem lower\r\n    Premium = 2\r\n"
            u"    ReM only a comment\r\n    Show(\"rem in a string\")\r\n    Said = \"it's\" ' said\r\n"
            u"    Item = 4 rEm: tail\r\n    Tremor REM\r\n    Redeem\r\nEnd Sub\r\n";
        Open(VBVersionCode::VB2010, text);
        ASSERT_EQ(Files()[fileNr].Contents.CompactData() != nullptr, compact);
        for (const std::u16string_view code :
             {u"Tally = 1", u"Premium = 2", u"Show(\"rem in a string\")", u"Said = \"it's\"", u"Item = 4"})
            EXPECT_EQ(detector.Classify(u"'" + std::u16string(code)), Classification::Code) << ToUtf8(code);
        for (const std::u16string_view word : {u"Removal", u"Tremor", u"Redeem"}) {
            EXPECT_EQ(detector.Classify(u"'" + std::u16string(word)), Classification::Code) << ToUtf8(word);
            EXPECT_EQ(detector.Classify(u"'" + std::u16string(word) + u"q"), Classification::NotCode)
                << ToUtf8(word);
        }
    }
}

// Lines of every length from none to 40 units, so that their ends and their marks fall at every
// place of the blocks the line search reads, indented with blanks, tabs or nothing, some with a
// comment after an apostrophe or a Rem after a colon, some split by a lone CR, and the last one
// with no line break after it: each is known by its code part as written, and not with one more
// unit.
TEST_F(CommentOutTest, KnownLinesEndWhereverTheyFallInTheText) {
    for (const auto& [version, compact] :
         {std::pair{VBVersionCode::VB6, true}, std::pair{VBVersionCode::VB6, false},
          std::pair{VBVersionCode::VB2010, true}}) {
        // A letter the code page lacks keeps the text wide.
        std::u16string text = compact ? u"" : u"' \u0416\r\n";
        std::vector<std::u16string> known;
        for (size_t length = 0; length <= 40; ++length) {
            const std::u16string_view indents[] = {u"", u"    ", u"\t", u"  \t  ", u"         "};
            std::u16string code = u"Mark";
            for (size_t i = 0; i < length; ++i) code += static_cast<char16_t>(u'a' + (i * 7 + length) % 26);
            if (length % 11 == 5) code += u"\rCR";
            // A Rem after a colon leaves the colon.
            if (length % 3 == 2 && version == VBVersionCode::VB6) code += u":";
            std::u16string line = std::u16string(indents[length % 5]) + code;
            if (length % 3 == 1) line += u" ' a note: here";
            if (length % 3 == 2 && version == VBVersionCode::VB6) line += u" Rem after: a colon";
            if (length % 7 == 3) line += u"   \t";
            text += line;
            if (length % 13 == 6) text += u"\r\n   \r\n\t\r\n";
            if (length < 40) text += u"\r\n";
            known.push_back(code);
        }
        Open(version, text);
        ASSERT_EQ(Files()[fileNr].Contents.CompactData() != nullptr, compact);
        for (const std::u16string& code : known) {
            EXPECT_EQ(detector.Classify(u"'" + code), Classification::Code) << ToUtf8(code);
            EXPECT_EQ(detector.Classify(u"'" + code + u"q"), Classification::NotCode) << ToUtf8(code);
        }
    }
}

// The code lines a phase-1 worker cuts beside a source text, handed over by the file's load, make
// the known lines the text's own would: of the code part only (after a header, or from within a
// line, where the detector reads the text itself), from compact, wide and short texts, with tabs,
// comments of every form and lone CRs.
TEST_F(CommentOutTest, LinesCutBesideTheTextAreKnownAsItsOwn) {
    codrovan::testing::CaseContext caseContext;
    const std::u16string header = u"Attribute VB_Name = \"Mod\"\r\n";
    const std::u16string body =
        u"Sub Main()\r\n    RedrawGrid 1\r\n\tMoveTo\tx,\ty  \r\n10 Rem numbered\r\n"
        u"     Tally = 1: Rem after a colon\r\n    Show \"it's\" ' said\r\n  Lone\rCR\r\nEnd Sub";
    const std::pair<std::u16string, int32_t> cases[] = {
        {body, 0},           {u"' \u0416\r\n" + body, 0}, {header + body, 28},
        {header + body, 12}, {u"\tBeep\t1\r\n", 0},       {header + body, 1000},
    };
    const std::u16string_view comments[] = {
        u"'Sub Main()",
        u"'RedrawGrid 1",
        u"'RedrawGrid 1q",
        u"'MoveTo x, y",
        u"'MoveTo\tx,\ty",
        u"'10",
        u"'Tally = 1:",
        u"'Show \"it's\"",
        u"'Lone\rCR",
        u"'End Sub",
        u"'Beep 1",
        u"'Bee",
        u"'Attribute VB_Name = \"Mod\"",
        u"'VB_Name = \"Mod\"",
        u"'Name = \"Mod\"",
        u"'B_Name = \"Mod\"",
        u"'End Subq",
    };
    // One room for every cut, as a worker keeps it from text to text. A classic text and a VB.NET
    // one (its lines cut for its version); a cut spoiled on purpose (every hash off by one) tells
    // that the cut is what the detector read, unless it was cut for another version.
    FileModule::PrepareRoom room;
    enum class Load { Read, Cut, Spoiled, SpoiledOtherVersion };
    for (const VBVersionCode version : {VBVersionCode::VB6, VBVersionCode::VB2010}) {
        const bool net = version == VBVersionCode::VB2010;
        for (const auto& [text, codeStartPos] : cases) {
            SCOPED_TRACE(ToUtf8(text.substr(0, 12)) + " " + std::to_string(codeStartPos) +
                         (net ? " .NET" : ""));
            std::map<Load, std::vector<Classification>> answers;
            for (const Load load : {Load::Read, Load::Cut, Load::Spoiled, Load::SpoiledOtherVersion}) {
                caseContext.Next();
                const int32_t projNr = AddProject(u"Proj", version, net ? u"/p/Proj.vbproj" : u"/p/Proj.vbp");
                fileNr = net ? AddSource(u"/p/Mod.vb", FileKind::CodeFile, projNr, u"Mod")
                             : AddSource(u"/p/Mod.bas", FileKind::Module, projNr, u"Mod");
                Files()[fileNr].CodeStartPos = codeStartPos;
                if (load != Load::Read) {
                    FileModule::PreparedContents prepared;
                    prepared.Request = FileModule::ContentsRequestOf(fileNr);
                    prepared.Read = true;
                    prepared.Text = text;
                    const VBVersionCode cutFor = load == Load::SpoiledOtherVersion
                                                     ? (net ? VBVersionCode::VB2008 : VBVersionCode::VB2010)
                                                     : version;
                    prepared.CodeLines = CommentOutDetector::CutCodeLines(prepared.Text, false, room, cutFor);
                    if (load != Load::Cut)
                        for (FileModule::PreparedCodeLines::Line& line : prepared.CodeLines->Lines)
                            line.Hash ^= 1;
                    FileModule::OfferPreparedContents(fileNr, std::move(prepared));
                    // No such file: only the offer loads it.
                    ASSERT_TRUE(FileModule::LoadFileContents(fileNr));
                } else {
                    Files()[fileNr].Contents = text;
                }
                detector.Initialize();
                detector.InitializeFile(fileNr);
                for (const std::u16string_view comment : comments)
                    answers[load].push_back(detector.Classify(comment));
            }
            EXPECT_EQ(answers[Load::Cut], answers[Load::Read]);
            EXPECT_EQ(answers[Load::SpoiledOtherVersion], answers[Load::Read]);
            if (codeStartPos == 0 && text.size() > 64) {
                EXPECT_EQ(answers[Load::Cut][1], Classification::Code);
                EXPECT_NE(answers[Load::Spoiled], answers[Load::Read]);
            }
        }
    }
}

// The comments real projects hold that read as reports of commented-out code, each decided by
// the test the rules give it: the marker line of a usage example and its fence are no code, the
// example's lines are on their own (a Dim, an assignment; the example is told by the lines
// before it, below); a one-word heading is no code unless the project has that line; prose that
// names a function with its parentheses is no call; an assignment kept after an End If is code.
TEST_F(CommentOutTest, DocumentationHeadingsProseAndMarkers) {
    Open(VBVersionCode::VB6, u"Sub Main()\r\n    Refresh\r\nEnd Sub\r\n");
    const std::pair<std::u16string_view, Classification> cases[] = {
        {u"'@example", Classification::ClearlyNotCode},                             // a start character
        {u"'```vb", Classification::ClearlyNotCode},                                // a start character
        {u"'   Dim total As Long", Classification::Code},                           // a code beginning
        {u"'   total = Sum(1, 2)", Classification::Code},                           // " = " in code position
        {u"'Ilot", Classification::NotCode},                                        // no test says code
        {u"'Refresh", Classification::Code},                                        // a line of the project
        {u"' alias for GetUser()", Classification::NotCode},                        // prose around a call
        {u"' chaine = \"HEADER\"", Classification::Code},                           // " = " in code position
        {u"' la chaine vaut toujours \"HEADER\"", Classification::ClearlyNotCode},  // four words
    };
    for (const auto& [comment, expected] : cases)
        EXPECT_EQ(detector.Classify(comment), expected) << ToUtf8(comment);
}

// What real code holds in comments that is no commented-out code: notes that read as an
// assignment but are none, prose naming a function, placeholders; and the code beside them.
TEST_F(CommentOutTest, NotesThatLookLikeCode) {
    Open(VBVersionCode::VB6, u"Sub Main()\r\nEnd Sub\r\n");
    const std::pair<std::u16string_view, Classification> cases[] = {
        {u"'Feo libre = 145", Classification::NotCode},  // two words are no target
        {u"'Libre = 3 to 7", Classification::NotCode},   // "3 to 7" is no expression
        {u"' GetObjByName() module-level function", Classification::NotCode},
        {u"' NEW: id is field(1), name is field(2)", Classification::NotCode},
        {u"'   callback({WebResponse})", Classification::ClearlyNotCode},  // no braces in classic code
        {u"' yStrRef of serial + (ystrRef of funcId)", Classification::NotCode},
        {u"' OLEGuids.tlb (in IDE only)", Classification::NotCode},   // prose in parentheses
        {u"' Max: PromClase + RangoVidas", Classification::NotCode},  // a heading over a formula
        {u"'Debug.Print (a + b), c", Classification::Code},
        {u"'Debug.Print x", Classification::Code},
        {u"'Call Foo(1, 2)", Classification::Code},
        {u"'Call Draw(g, (x + d) + 1, y * 14, a())", Classification::Code},  // an argument in parentheses
        {u"' Render g, (x + d), y + f * 14, a, False '14 is the height", Classification::Code},
        {u"'Engine_Text_Render \"< Back\", 170, 640, DefaultColor",
         Classification::Code},                             // a blank in a string
        {u"' Render g, (x + d)", Classification::NotCode},  // a plain name needs three arguments
        {u"'Foo(1, 2)", Classification::Code},
        {u"'Debug.Print Count(x)", Classification::Code},
        {u"'Set obj = New Collection", Classification::Code},
        {u"'x = -5", Classification::Code},
        {u"'ElseIf a = b Then", Classification::Code},
        {u"'total = a + b: n = 1", Classification::Code},
        {u"'MapData(i, j).Blocked = 1", Classification::Code},
    };
    for (const auto& [comment, expected] : cases)
        EXPECT_EQ(detector.Classify(comment), expected) << ToUtf8(comment);
}

// Lines whose place tells them: the code of a usage example (after its tag, in its fence, under
// a heading), a trailing note after code, an enum's free values noted by one name; commented
// statements beside them stay found.
TEST_F(CommentOutTest, ExamplesTrailingNotesAndPlaceholders) {
    Open(VBVersionCode::VB6,
         u"Public Enum Sounds\r\n    'Libre = 5\r\n    'Libre = 6\r\n    Fart = 7\r\n"
         u"End Enum\r\n");
    FeedLines(1, {u"'@example", u"'```vb", u"'Dim total As Long", u"'total = AddUp(1, 2)", u"'```", u"'",
                  u"'@param a The first"});
    FeedLines(10, {u"' Example:", u"'x = 1", u"'y = 2"});
    FeedLines(20, {u"' Public API:", u"'   Call Load(700)", u"'   s = OwnerOf(101)", u"'x = 3"});
    FeedLines(25, {u"' 1) Elapsed style", u"'    ------", u"'       start = GetTicks()", u"'"});
    detector.CheckComment(u"' AscW(\"*\")", 0, 30, 30, true);
    detector.CheckComment(u"' MAX_X - MIN_X + 1", 0, 31, 31, true);
    detector.CheckComment(u"' x = 2", 0, 32, 32, true);
    FeedLines(40, {u"'Libre = 5", u"'Libre = 6"});
    FeedLines(50, {u"'ScrollGold = 12"});
    FeedLines(60, {u"'Debug.Print total", u"'Call AddUp(1, 2)"});
    detector.EndFile();
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (const auto& run : Runs()) runs.emplace_back(run.lineNr, run.lastLineNr);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{23, 23}, {32, 32}, {50, 50}, {60, 61}};
    EXPECT_EQ(runs, expected);
}

TEST_F(CommentOutTest, WhatAKeptTextLacksIsSoughtWhenAsked) {
    // A text kept from lines of examples has no answer yet, one kept from comments after code no
    // example facts: neither is taken from the other's record.
    Open(VBVersionCode::VB6, u"");
    FeedLines(1, {u"' Example:", u"'x = 1"});
    FeedLines(4, {u"' Example:", u"'x = 1"});
    FeedLines(7, {u"'x = 1"});
    detector.CheckComment(u"' x = 2", 0, 9, 9, true);
    detector.CheckComment(u"' x = 2", 0, 11, 11, true);
    FeedLines(13, {u"' x = 2"});
    FeedLines(15, {u"' Example:", u"' x = 2"});
    detector.EndFile();
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (const auto& run : Runs()) runs.emplace_back(run.lineNr, run.lastLineNr);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{7, 7}, {9, 9}, {11, 11}, {13, 13}};
    EXPECT_EQ(runs, expected);
}

TEST_F(CommentOutTest, ReportMarksEveryComment) {
    Open(VBVersionCode::VB6,
         u"Sub Main()\r\n    'x = 1\r\n    '\r\n    ' a plain comment\r\n    n = 1 ' Copyright 2004 "
         u"Acme\r\nEnd Sub\r\n");
    detector.ReportCommentedOut();
    // Markers: " " not code, "X" empty, "'" code, none where a test speaks clearly against code.
    const std::vector<std::string> expected = {"Title(Commented out code report|)",
                                               "PrintLine(' 'x = 1)",
                                               "PrintLine(X ')",
                                               "PrintLine(  ' a plain comment)",
                                               "PrintLine( ' Copyright 2004 Acme)",
                                               "PrintLine()",
                                               "PrintLine()",
                                               "EndFile",
                                               "EndDoc"};
    EXPECT_EQ(CallsFrom("Title("), expected);
}

}  // namespace
}  // namespace codrovan

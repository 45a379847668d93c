// The hypertext pass of the code views over analysed fixture projects: directive, comment, web
// link and attribute pieces, rows and columns of continued lines, the highlighted identifier, and
// the links of resolved words. The words are resolved by a stand-in that looks names up in the
// analysis tables, since the pass only asks what the word at a place refers to.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "driver/tests/main/NoLibraryText.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "phase2/resolution/Phase2.h"
#include "platform/InternalFault.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

const std::string kDir = CODROVAN_SOURCE_ROOT "/phase2/resolution/tests/fixtures/hypertext/";

// Every event of the pass as one line of text: "row:col type text" for pieces, "row:col type
// word ->ref/nr dest/nr" for words; declaration and block rows as "decl row" and "block row".
class Recorder final : public Phase2Events {
  public:
    void OnBlockStart(int32_t lineNr) override { events.push_back("block " + std::to_string(lineNr)); }
    void OnDeclarationLine(int32_t lineNr) override { events.push_back("decl " + std::to_string(lineNr)); }
    void OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType linkType, int32_t refType,
                        int32_t refNr, int32_t destType, int32_t destNr, bool strikeOut) override {
        EXPECT_FALSE(strikeOut);
        std::string line = std::to_string(y) + ":" + std::to_string(x) + " " +
                           std::to_string(static_cast<int32_t>(linkType)) + " " + ToUtf8(text);
        if (refType != 0 || destType != 0)
            line += " ->" + std::to_string(refType) + "/" + std::to_string(refNr) + " " +
                    std::to_string(destType) + "/" + std::to_string(destNr);
        events.push_back(line);
    }
    void OnWordLink(LinkType linkType, int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                    bool isDead, std::u16string_view word, int32_t lineNr, int32_t curX) override {
        words.push_back(std::to_string(lineNr) + ":" + std::to_string(curX) + " " +
                        std::to_string(static_cast<int32_t>(linkType)) + " " + ToUtf8(word) + " ->" +
                        std::to_string(refType) + "/" + std::to_string(refNr) + " " +
                        std::to_string(destType) + "/" + std::to_string(destNr) + (isDead ? " dead" : ""));
    }
    std::vector<std::string> Matching(std::string_view prefix) const {
        std::vector<std::string> result;
        for (const auto& e : events)
            if (e.starts_with(prefix)) result.push_back(e);
        return result;
    }
    std::vector<std::string> events, words;
};

// Resolves a word by its name among what the shown file declares: the fields of the record being
// read or of any record after a dot, locals of the current procedure, module-level identifiers,
// procedures (also after a dot), records, enum members and modules, in that order; where a type
// name is expected, only records and modules. The parse-context operations
// are the program's own.
class TableWords final : public HypertextWordResolver {
  public:
    void ParseContext_Reset(Phase2& walk, bool full) override { base.ParseContext_Reset(walk, full); }
    bool ApplyDefaultMember(Phase2& walk, bool recordRefs) override {
        return base.ApplyDefaultMember(walk, recordRefs);
    }
    bool EnterLambda(Phase2& walk, int32_t lineNr, int32_t keyword) override {
        return base.EnterLambda(walk, lineNr, keyword);
    }
    bool LineTextIsPostDotted(Phase2& walk) override { return base.LineTextIsPostDotted(walk); }
    bool LookUpWordNoRef(Phase2& walk, std::u16string_view word) override {
        walk.Flags.LastWordFollowedByMember = base.LineTextIsPostDotted(walk);
        const bool dotted = word[0] == u'.';
        const std::u16string_view name = dotted ? word.substr(1) : word;
        auto same = [&](std::u16string_view other) { return TextView::EqualsNoCase(other, name); };
        auto entryOf = [&](int32_t s) {
            const auto& entries = Structs()[s].Entries;
            for (size_t e = 0; e < entries.size(); ++e)
                if (same(entries[e].Name)) {
                    walk.awsType = 11;
                    walk.awsStruct = s;
                    walk.awsStructEntry = static_cast<int16_t>(e + 1);
                    return true;
                }
            return false;
        };
        if (dotted || walk.TypeBlockStructNr >= 1) {
            for (int32_t s = 1; s <= Structs().Count(); ++s)
                if (Structs()[s].FileNr == walk.FileNr && (dotted || s == walk.TypeBlockStructNr) &&
                    entryOf(s))
                    return true;
        }
        // Where a type name is expected only records and modules answer.
        const bool typeName = walk.Flags.TypeNameExpected;
        if (!dotted && !typeName) {
            for (int32_t l = 1; l <= LocalIdents().Count(); ++l)
                if (walk.ProcNr != 0 && LocalIdents()[l].ProcNr == walk.ProcNr && same(LocalIdents()[l].Name))
                    return Found(walk, 5, l);
            for (int32_t i = 1; i <= Idents().Count(); ++i)
                if (Idents()[i].FileNr == walk.FileNr && same(Idents()[i].Name)) return Found(walk, 3, i);
        }
        for (int32_t p = 1; p <= Procs().Count() && !typeName; ++p)
            if (Procs()[p].FileNr == walk.FileNr && !Procs()[p].IsDeclarations && same(Procs()[p].Name)) {
                walk.awsType = 1;
                walk.awsProc = p;
                return true;
            }
        if (dotted) return false;
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            if (Structs()[s].FileNr == walk.FileNr && same(Structs()[s].Name)) {
                walk.awsType = 10;
                walk.awsStruct = s;
                if (walk.TypeBlockStructNr == -1) walk.TypeBlockStructNr = s;
                return true;
            }
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            if (!typeName && Structs()[s].FileNr == walk.FileNr && Structs()[s].Kind == StructKind::Enum &&
                entryOf(s))
                return true;
        for (int32_t m = 1; m <= LogModules().Count(); ++m)
            if (LogModules()[m].MainVBModule != 0 &&
                VBModules()[LogModules()[m].MainVBModule].File == walk.FileNr && same(LogModules()[m].Name)) {
                walk.awsType = 2;
                walk.awsLogModule = m;
                return true;
            }
        return false;
    }

  private:
    static bool Found(Phase2& walk, int32_t type, int32_t ident) {
        walk.awsType = type;
        walk.awsIdent = ident;
        return true;
    }
    HypertextWordResolver& base = CurrentHypertextWords();
};

class HypertextPass : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    void SetUp() override { analysis_.emplace(); }
    void TearDown() override { analysis_.reset(); }
    void Analyze(const std::string& path) {
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(path), false, host), AnalysisStartResult::Completed);
    }
    static int32_t FileNamed(std::u16string_view name) {
        for (int32_t f = 1; f <= Files().Count(); ++f)
            if (TextView::EndsWithNoCase(Files()[f].Path, name)) return f;
        return 0;
    }
    static int32_t ProcNamed(std::u16string_view name) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name) return p;
        return 0;
    }
    // Runs the pass over a view of the file; returns the smallest indentation.
    int32_t Show(std::u16string_view file, int32_t viewType, int32_t procNr, HypertextWordResolver& words,
                 std::u16string_view highlight = {}, bool declarationIsLink = true) {
        const int32_t fileNr = FileNamed(file);
        EXPECT_NE(fileNr, 0);
        Phase2 pass(CurrentPhase2Services(), &recorder);
        pass.UseHypertextWords(words);
        pass.Initialize(fileNr);
        int32_t endRow = 0, lineInFile = 0;
        pass.Initialize_Hypertext(viewType, procNr != 0 ? Procs()[procNr].VBModuleNr : 0, procNr, endRow,
                                  lineInFile);
        firstLine = lineInFile;
        maxRows = endRow;
        const int32_t indent = pass.Analyze_Hypertext(lineInFile, endRow, highlight, highlightRow, nullptr,
                                                      declarationIsLink, false);
        rows = endRow;
        return indent;
    }
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    UnattendedAnalysisHost host;
    Recorder recorder;
    int32_t firstLine = 0, maxRows = 0, rows = 0, highlightRow = 0;
};

using Lines = std::vector<std::string>;

// Through the program's own resolver: the pieces that are no words, and words linked to their
// declarations by the walk's lookup.
TEST_F(HypertextPass, DirectivesExcludedCodeCommentsAndAttributeLines) {
    Analyze(kDir + "Classic/Hyper.vbp");
    EXPECT_EQ(Show(u"modHyper.bas", 1, 0, CurrentHypertextWords()), 0);
    EXPECT_EQ(firstLine, 0);
    EXPECT_EQ(rows, 38);
    const Lines pieces = {
        // Two web addresses in one comment.
        "2:1 11 ' Docs: ",
        "2:9 10 http://example.com/docs?id=7 ->12/0 12/0",
        "2:37 11  and also ",
        "2:47 10 www.example.org ->12/0 12/0",
        "2:62 11 , ask",
        "15:1 15 Attribute Total.VB_Description = \"Sums the counts\"",
        // The excluded block, a nested block inside it, and the live #Else part.
        "18:1 20 #If False Then",
        "19:1 12     Debug.Print \"never\"",
        "20:1 12 #If True Then",
        "21:1 12 #Else",
        "22:1 12 #End If",
        "23:1 20 #Else",
        "25:1 20 #End If",
    };
    Lines shown;
    for (const auto& e : recorder.events)
        if (!e.starts_with("block") && !e.starts_with("decl")) shown.push_back(e);
    EXPECT_EQ(shown, pieces);
    EXPECT_EQ(recorder.Matching("block"), (Lines{"block 1", "block 14", "block 32"}));
    EXPECT_EQ(recorder.Matching("decl"), (Lines{"decl 1", "decl 14", "decl 32"}));
    const Lines& words = recorder.words;
    for (const char* linked : {"3:15 4 MAX_ITEMS ->1/1 1/1", "12:9 3 mItems ->1/2 1/2",
                               "26:18 17 Limit ->2/1 2/1", "32:5 1 Main ->5/3 5/3"})
        EXPECT_NE(std::find(words.begin(), words.end(), linked), words.end()) << linked;
}

TEST_F(HypertextPass, HighlightedIdentifierAloneAfterAndBeforeADot) {
    Analyze(kDir + "Classic/Hyper.vbp");
    // The highlight marks the field at its declaration and where it is read as a member of an
    // element of an array of that record.
    const auto highlighted = [this] {
        Lines marked;
        for (const auto& w : recorder.words)
            if (w.find(" 13 ") != std::string::npos) marked.push_back(w);
        return marked;
    };
    Show(u"modHyper.bas", 1, 0, CurrentHypertextWords(), u"Count");
    EXPECT_EQ(highlighted(),
              (Lines{"6:5 13 Count ->4/2 0/0", "27:31 13 Count ->4/2 4/2", "34:40 13 Count ->4/2 4/2"}));
    EXPECT_EQ(highlightRow, 5);

    recorder = Recorder();
    Analyze(kDir + "Net/Hyper.vbproj");
    Show(u"Counter.vb", 1, 0, CurrentHypertextWords(), u"c");
    EXPECT_EQ(highlighted(), (Lines{"20:13 13 c ->2/2 2/2", "21:9 13 c ->2/2 2/2"}));
    EXPECT_EQ(highlightRow, 19);
    Show(u"Counter.vb", 1, 0, CurrentHypertextWords(), u"nowhere");
    EXPECT_EQ(highlightRow, -1);
}

// Every word of the classic module that the resolver answers links to its declaration.
TEST_F(HypertextPass, WordsOfAClassicModuleLinkToTheirDeclarations) {
    Analyze(kDir + "Classic/Hyper.vbp");
    TableWords words;
    Show(u"modHyper.bas", 1, 0, words);
    const int32_t total = ProcNamed(u"Total"), main = ProcNamed(u"Main");
    ASSERT_NE(total, 0);
    const std::string t = std::to_string(total), m = std::to_string(main);
    const Lines links = {
        "3:15 4 MAX_ITEMS ->1/1 1/1",
        "4:13 7 Item ->3/1 3/1",
        // Fields and enum members on their own declaration rows lead nowhere; "Name" is a field,
        // not the Name statement.
        "5:5 3 Name ->4/1 0/0",
        "6:5 3 Count ->4/2 0/0",
        "8:13 8 Colour ->3/2 3/2",
        "9:5 9 Red ->4/3 0/0",
        "10:5 9 Green ->4/4 0/0 dead",
        "12:9 3 mItems ->1/2 1/2",
        "12:16 4 MAX_ITEMS ->1/1 1/1",
        "12:30 7 Item ->3/1 3/1",
        "14:17 1 Total ->5/" + t + " 5/" + t,
        "14:29 17 Limit ->2/1 2/1",
        "16:9 17 i ->2/2 2/2",
        "17:9 17 sum ->2/3 2/3",
        "24:5 17 sum ->2/3 2/3",
        "26:9 17 i ->2/2 2/2",
        "26:18 17 Limit ->2/1 2/1",
        "27:9 17 sum ->2/3 2/3",
        "27:15 17 sum ->2/3 2/3",
        "27:21 3 mItems ->1/2 1/2",
        "27:28 17 i ->2/2 2/2",
        "27:31 3 Count ->4/2 4/2",
        "28:10 17 i ->2/2 2/2",
        "29:5 1 Total ->5/" + t + " 5/" + t,
        "29:13 17 sum ->2/3 2/3",
        "32:5 1 Main ->5/" + m + " 5/" + m,
        "33:9 17 c ->2/4 2/4",
        "33:14 8 Colour ->3/2 3/2",
        "34:5 3 mItems ->1/2 1/2",
        "34:15 3 Name ->4/1 4/1",
        "34:30 3 mItems ->1/2 1/2",
        "34:40 3 Count ->4/2 4/2",
        "34:48 1 Total ->5/" + t + " 5/" + t,
        "34:54 4 MAX_ITEMS ->1/1 1/1",
        // The continued line: the second physical line is the next row.
        "35:9 17 c ->2/4 2/4",
        "36:5 17 c ->2/4 2/4",
        "36:9 9 Red ->4/3 4/3",
    };
    EXPECT_EQ(recorder.words, links);
}

TEST_F(HypertextPass, DeclarationsLeadNowhereUnlessTheyAreLinks) {
    Analyze(kDir + "Classic/Hyper.vbp");
    TableWords words;
    const int32_t total = ProcNamed(u"Total");
    Show(u"modHyper.bas", 3, total, words, {}, false);
    // A classic procedure's lines run up to the next one, blank lines included.
    EXPECT_EQ(firstLine, 13);
    EXPECT_EQ(maxRows, 17);
    EXPECT_EQ(rows, 18);
    EXPECT_EQ(recorder.Matching("block"), Lines{"block 1"});
    // The procedure itself, its locals and the constant on its declaration line.
    const std::string t = std::to_string(total);
    const Lines first = {"1:17 1 Total ->5/" + t + " 0/0", "1:29 17 Limit ->2/1 0/0", "3:9 17 i ->2/2 0/0"};
    ASSERT_GE(recorder.words.size(), 3u);
    EXPECT_EQ(Lines(recorder.words.begin(), recorder.words.begin() + 3), first);
    EXPECT_EQ(recorder.words.back(), "16:13 17 sum ->2/3 0/0");

    recorder = Recorder();
    Show(u"modHyper.bas", 1, 0, words, {}, false);
    EXPECT_EQ(recorder.words.front(), "3:15 4 MAX_ITEMS ->1/1 0/0");
    EXPECT_EQ(recorder.words[9], "12:30 7 Item ->3/1 3/1");
    EXPECT_EQ(recorder.words[recorder.words.size() - 4], "34:54 4 MAX_ITEMS ->1/1 1/1");
}

TEST_F(HypertextPass, WordsOfAVBNetModuleLinkToTheirDeclarations) {
    Analyze(kDir + "Net/Hyper.vbproj");
    TableWords words;
    Show(u"Counter.vb", 1, 0, words);
    const int32_t constructor = ProcNamed(u"New"), increment = ProcNamed(u"Increment"),
                  main = ProcNamed(u"Main");
    ASSERT_NE(constructor, 0);
    const std::string n = std::to_string(constructor), i = std::to_string(increment),
                      m = std::to_string(main);
    const Lines links = {
        "4:14 5 Counter ->6/1 6/1",
        "5:19 4 Start ->1/1 1/1",
        "6:13 3 mValue ->1/2 1/2",
        "8:16 1 New ->5/" + n + " 5/" + n,
        "9:9 3 mValue ->1/2 1/2",
        "9:18 4 Start ->1/1 1/1",
        "12:21 1 Increment ->5/" + i + " 5/" + i,
        "12:37 17 amount ->2/1 2/1",
        "13:9 3 mValue ->1/2 1/2",
        "13:18 3 mValue ->1/2 1/2",
        "13:27 17 amount ->2/1 2/1",
        "14:16 3 mValue ->1/2 1/2",
        "18:8 5 Program ->6/2 6/2",
        "19:9 1 Main ->5/" + m + " 5/" + m,
        "20:13 17 c ->2/2 2/2",
        // A class after New leads to its constructor.
        "20:22 1 Counter ->5/" + n + " 5/" + n,
        "21:9 17 c ->2/2 2/2",
        "21:11 1 Increment ->5/" + i + " 5/" + i,
    };
    EXPECT_EQ(recorder.words, links);
    // The attribute block of the continued class line.
    EXPECT_EQ(recorder.Matching("3:"), Lines{"3:1 21 <Serializable()>"});
}

// XML literals show as XML literal pieces, one per row of a literal written over several lines;
// the calls in their embedded expressions link to the procedures, the element named like a
// procedure does not.
TEST_F(HypertextPass, XMLLiteralsArePiecesAndTheirExpressionsCode) {
    Analyze(CODROVAN_SOURCE_ROOT "/phase2/resolution/tests/fixtures/xml/Catalog.vbproj");
    Show(u"Catalog.vb", 1, 0, CurrentHypertextWords());
    Lines xml;
    for (const auto& e : recorder.events)
        if (e.find(" 22 ") != std::string::npos) xml.push_back(e);
    // Rows after the first begin at their column 1, indentation included.
    const Lines pieces = {
        "6:19 22 <root><item><%=",
        "6:47 22 %></item><name>text</name></root>",
        "7:22 22 <report version=\"2\">",
        "8:1 22                          <count><%=",
        "8:51 22 %></count>",
        "9:1 22                          <title>Stock</title>",
        "10:1 22                      </report>",
        "16:23 22 <item>",
        "17:26 22 @version",
    };
    EXPECT_EQ(xml, pieces);
    const std::string m = std::to_string(ProcNamed(u"MakeValue")),
                      c = std::to_string(ProcNamed(u"CountItems")), t = std::to_string(ProcNamed(u"Title"));
    Lines calls;
    for (const auto& w : recorder.words)
        if (w.find("MakeValue") != std::string::npos || w.find("CountItems") != std::string::npos ||
            w.find("Title") != std::string::npos)
            calls.push_back(w);
    EXPECT_EQ(calls,
              (Lines{"6:35 1 MakeValue ->5/" + m + " 5/" + m, "8:37 1 CountItems ->5/" + c + " 5/" + c,
                     "21:14 1 MakeValue ->5/" + m + " 5/" + m, "25:14 1 CountItems ->5/" + c + " 5/" + c,
                     "30:14 1 Title ->5/" + t + " 5/" + t}));
}

// The driver's step makes the pseudo-source of the library modules, in table order, through the
// code views' builder; phase 1 does not run it, whoever shows library text does, and a module
// built already is kept.
TEST_F(HypertextPass, LibraryModulesGetTheirPseudoSource) {
    for (const ModuleKind kind : {ModuleKind::COMTypeLibrary, ModuleKind::Class, ModuleKind::NetAssembly,
                                  ModuleKind::Dll, ModuleKind::COMTypeLibrary}) {
        VBModuleRecord module;
        module.Kind = kind;
        VBModules().Append(std::move(module));
    }
    std::vector<int32_t> built;
    SetLibraryHypertextBuilder([&](int32_t vbModuleNr) { built.push_back(vbModuleNr); });
    {
        // The step runs alone, unwatched.
        NoAnalysisProgress unwatched;
        ScopedRunProgress shown(unwatched);
        AnalysisAssembly::CreateLib2Hypertext();
    }
    EXPECT_EQ(built, (std::vector<int32_t>{1, 3, 5}));

    {
        // A builder that stores its text in the module, as the code views' builder does (the
        // text itself lives above the driver: a stand-in pointer, never read).
        static char text;
        SetLibraryHypertextBuilder([&](int32_t vbModuleNr) {
            built.push_back(vbModuleNr);
            VBModules()[vbModuleNr].LibHypertext = std::shared_ptr<Lib2Hypertext>(
                reinterpret_cast<Lib2Hypertext*>(&text), [](Lib2Hypertext*) {});
        });
        NoAnalysisProgress unwatched;
        ScopedRunProgress shown(unwatched);
        built.clear();
        AnalysisAssembly::CreateLib2Hypertext();
        AnalysisAssembly::CreateLib2Hypertext();
        EXPECT_EQ(built, (std::vector<int32_t>{1, 3, 5}));
        VBModules()[3].LibHypertext.reset();
        built.clear();
        AnalysisAssembly::CreateLib2Hypertext();
        EXPECT_EQ(built, std::vector<int32_t>{3});
        for (VBModuleRecord& module : VBModules()) module.LibHypertext.reset();
        SetLibraryHypertextBuilder([&](int32_t vbModuleNr) { built.push_back(vbModuleNr); });
    }

    // A stop requested while the window runs ends the loop after that module.
    built.clear();
    struct StopAtYield final : AnalysisProgress {
        void Yield() override { AnalysisState().StopRequested = true; }
        void ShowStatus(const std::u16string&) override {}
    } stop;
    ScopedRunProgress stopping(stop);
    AnalysisAssembly::CreateLib2Hypertext();
    EXPECT_EQ(built, std::vector<int32_t>{1});
    testing::KeepNoLibraryText();
}

// A library module met while the program chose no builder is the program's own fault, not a
// module that quietly keeps no pseudo-source.
TEST_F(HypertextPass, ALibraryModuleWithoutABuilderIsAnInternalFault) {
    VBModuleRecord module;
    module.Kind = ModuleKind::NetAssembly;
    VBModules().Append(std::move(module));
    SetLibraryHypertextBuilder({});
    NoAnalysisProgress unwatched;
    ScopedRunProgress shown(unwatched);
    EXPECT_THROW(AnalysisAssembly::CreateLib2Hypertext(), InternalFault);
    testing::KeepNoLibraryText();
}

}  // namespace
}  // namespace codrovan

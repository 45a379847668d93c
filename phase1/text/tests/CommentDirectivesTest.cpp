#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "phase1/text/CommentDirectives.h"
#include "tables/rules/RecordingProblemStore.h"

// Files are described with designated initializers that name only what a test needs.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace codrovan {
namespace {

// Analysis tables as the directives see them: files with a project, a text and a version.
class FakeTables : public CommentDirectiveTables {
  public:
    // The defaults give a parsed version 6 file of 100 lines in project 1, so AddFile({}) is
    // enough for most tests. Designated initializers must follow the order of declaration, so
    // moving a field can stop tests from compiling.
    struct File {
        int32_t projNr = 1;
        std::u16string contents;
        // A position in contents counted from 1: a header of n characters gives n + 1, and 1 means
        // there is no header.
        int32_t codeStart = 1;
        int32_t vbVersion = 6;
        bool parsed = true;
        int32_t lineCount = 100;
        int32_t generatedLines = 0;
    };

    // The number returned is the size after the insertion, so the first file is 1 and 0 is never a
    // file.
    int32_t AddFile(File file) {
        files.push_back(std::move(file));
        return static_cast<int32_t>(files.size());
    }
    // The reference holds only until the next AddFile, which may move the vector's elements.
    File& FileAt(int32_t fileNr) { return files.at(fileNr - 1); }

    int32_t FileCount() const override { return static_cast<int32_t>(files.size()); }
    // Unknown file numbers make at() throw here and in the other lookups, instead of giving a
    // false or an empty answer. Number 0 throws too, as its index wraps to a huge value.
    bool IsInSameDazavaz(int32_t fileNr, int32_t otherFileNr) const override {
        return files.at(fileNr - 1).projNr == files.at(otherFileNr - 1).projNr;
    }
    bool HoldsParsedSource(int32_t fileNr) const override { return files.at(fileNr - 1).parsed; }
    // The view points into the stored string, so adding a file or replacing the tables can leave
    // it dangling.
    std::u16string_view Contents(int32_t fileNr) const override { return files.at(fileNr - 1).contents; }
    int32_t CodeStart(int32_t fileNr) const override { return files.at(fileNr - 1).codeStart; }
    int32_t VBVersion(int32_t fileNr) const override { return files.at(fileNr - 1).vbVersion; }
    int32_t LineCount(int32_t fileNr) const override { return files.at(fileNr - 1).lineCount; }
    // Adds to the count, where SetGeneratedLines below replaces it. Tests start from a nonzero
    // count where the difference has to show.
    void AddGeneratedLines(int32_t fileNr, int32_t lines) override { FileAt(fileNr).generatedLines += lines; }
    void SetGeneratedLines(int32_t fileNr, int32_t lines) override { FileAt(fileNr).generatedLines = lines; }
    void AddTotalGeneratedLines(int32_t lines) override { totalGeneratedLines += lines; }
    int32_t MaxVBVersion() const override { return maxVBVersion; }
    std::vector<NetModule> NetLogModules() const override { return netModules; }
    // Uses find because the method is const and operator[] would insert; a module without an entry
    // has no procedures.
    std::vector<Procedure> ProceduresOf(int32_t logModuleNr) const override {
        auto it = procedures.find(logModuleNr);
        return it == procedures.end() ? std::vector<Procedure>{} : it->second;
    }
    void SetProcLiveness(int32_t procNr, int32_t state) override { liveness[procNr] = state; }
    // Counts the entries of vbaProjects, not the project numbers in use by files: a file with
    // projNr 3 does not raise it.
    int32_t DazavazCount() const override { return static_cast<int32_t>(vbaProjects.size()); }
    bool IsVBAHostDazavaz(int32_t projNr) const override { return vbaProjects.at(projNr - 1); }
    std::vector<int32_t> FilesOfDazavaz(int32_t projNr) const override {
        std::vector<int32_t> result;
        // The index counts from 0 and file numbers from 1, hence i + 1; the result is in ascending
        // order.
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].projNr == projNr) result.push_back(static_cast<int32_t>(i + 1));
        return result;
    }

    std::vector<File> files;
    int32_t totalGeneratedLines = 0;
    int32_t maxVBVersion = 6;
    std::vector<NetModule> netModules;
    std::map<int32_t, std::vector<Procedure>> procedures;
    std::map<int32_t, int32_t> liveness;
    // Entry projNr - 1 belongs to a project. A test with a third project that is asked about here
    // needs a longer vector, as at() throws past its end.
    std::vector<bool> vbaProjects{false, false};
};

// Rules as the rule table holds them (number, type, severity, keywords, aliases).
void FillRules(RecordingProblemStore& problems) {
    // The expectations below rest on these rows. Rules 1 and 2 share one keyword, so a single word
    // hides both; "dead" reaches the type 6 rows, and "all" leaves out the type 5 rows 216 and
    // 220, which "internal" names.
    problems.SetRule(1, 6, 1, "dead_proc");
    problems.SetRule(2, 6, 1, "dead_proc");
    problems.SetRule(5, 6, 1, "dead_var");
    problems.SetRule(16, 1, 0, "short_name");
    problems.SetRule(21, 1, 1, "excess_scope,scope");
    problems.SetRule(56, 1, 0, "namewarden");
    problems.SetRule(76, 4, 1, "");
    problems.SetRule(166, 1, 1, "generic", "as_object");
    problems.SetRule(216, 5, 3, "");
    problems.SetRule(220, 5, 3, "");
    problems.SetRule(246, 6, 1, "dead_param");
    problems.SetRule(247, 6, 1, "dead_param,param_not_read,not_read");
    problems.SetRule(278, 1, 0, "magic");
    // Shares "magic" with rule 278, so that word hides both, while "magicdec" belongs to this row
    // alone.
    problems.SetRule(279, 1, 0, "magic,magicdec");
    problems.SetRule(310, 1, 0, "compconst,undef_compconst");
    problems.SetRule(311, 6, 1, "compconst,dead_compconst");
}

// Members are destroyed in reverse order, so the directives object goes before the tables and the
// store it was built with; keep it declared last.
class CommentDirectivesTest : public ::testing::Test {
  protected:
    CommentDirectivesTest() { FillRules(problems); }

    // Each call replaces the object, which makes references from earlier calls dangle. With
    // enabled false, Parse adds nothing that hides, but the implicit directives still work.
    CommentDirectives& Directives(bool enabled = true) {
        directives = std::make_unique<CommentDirectives>(tables, problems, enabled);
        return *directives;
    }
    // Dereferences the pointer, so Directives() must have been called before.
    bool Hidden(int32_t kind, int32_t fileNr, int32_t lineNr) const {
        return directives->IsProblemHiddenByDirective(kind, fileNr, lineNr);
    }

    FakeTables tables;
    RecordingProblemStore problems;
    std::unique_ptr<CommentDirectives> directives;
};

TEST_F(CommentDirectivesTest, UsedCoversItsLineAndTheNextOnALineOfItsOwn) {
    int32_t file = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ used", file, 10, true);
    d.Parse(u"' $ used", file, 20, false);
    d.Prepare();
    for (int32_t kind : {1, 2, 5, 246, 311}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(Hidden(kind, file, 9));
        EXPECT_TRUE(Hidden(kind, file, 10));
        EXPECT_TRUE(Hidden(kind, file, 11));
        EXPECT_FALSE(Hidden(kind, file, 12));
        EXPECT_TRUE(Hidden(kind, file, 20));
        EXPECT_FALSE(Hidden(kind, file, 21));
    }
    // Rule 278 is of type 1, and "used" speaks for the type 6 rules about dead code.
    EXPECT_FALSE(Hidden(278, file, 10));
    EXPECT_TRUE(problems.records.empty());
}

// Which rules a directive names, on a line of its own at line 5 of one file.
struct RuleCase {
    const char16_t* comment;
    std::vector<int32_t> hidden;
    std::vector<int32_t> notHidden;
    std::vector<std::u16string> errors;  // texts of problem 220
};

TEST_F(CommentDirectivesTest, RuleWordsOfADirective) {
    // The rows fix how words combine. "except" works after "all" and only once: a second one
    // leaves magic hidden. An unknown word is reported and ends the list, so in "magic bogus
    // dead_var" rule 278 is hidden and 5 is not, while "used whatever" still acts as a plain
    // "used". One colon separates two directives, but after an empty part, as in "::", the rest is
    // ignored. Without the "$" there is no directive.
    const RuleCase cases[] = {
        {u"'$probhide all except dead_proc",
         {5, 16, 21, 56, 76, 166, 246, 278, 310, 311},
         {1, 2, 216, 220},
         {}},
        {u"' $ probhide all except dead_proc except magic", {5, 16, 278}, {1, 2, 216}, {}},
        {u"' $ probhide magic except dead_proc", {278}, {1, 5}, {}},
        {u"' $ PROBHIDE Magic", {278, 279}, {1, 5, 216}, {}},
        {u"' $ probhide internal", {216, 220}, {1, 278}, {}},
        {u"' $ probhide dead", {1, 2, 5, 246, 247, 311}, {278, 16}, {}},
        {u"' $ used param", {246, 247}, {1, 5}, {}},
        {u"' $ used proc", {1, 2}, {5, 246}, {}},
        {u"' $ used whatever", {1, 5, 246}, {278}, {u"whatever"}},
        {u"' $ probhide magic bogus dead_var", {278}, {5}, {u"bogus"}},
        {u"' $ probhide", {}, {1, 5, 16, 278, 216}, {}},
        {u"' $ probhide all where", {}, {1, 5, 16, 278}, {u"where missing parameter"}},
        {u"' $ probhide all where   ", {}, {1, 5, 16, 278}, {u"where missing parameter"}},
        {u"Rem $ used", {}, {1, 5}, {}},
        {u"' used", {}, {1, 5}, {}},
        {u"' $ hide magic", {}, {278}, {}},
        {u"'$ used : probhide magic", {1, 5, 278}, {16}, {}},
        {u"'$ probhide magic :: probhide dead", {278}, {1, 5}, {}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.comment, c.comment + std::char_traits<char16_t>::length(c.comment)));
        // Fresh tables make the file number 1 again in each case, and clearing the records keeps
        // errors of earlier cases out of the comparison. The rules stay in the store.
        tables = FakeTables();
        problems.records.clear();
        int32_t file = tables.AddFile({});
        CommentDirectives& d = Directives();
        d.Parse(c.comment, file, 5, true);
        d.Prepare();
        for (int32_t kind : c.hidden) EXPECT_TRUE(Hidden(kind, file, 5)) << kind;
        for (int32_t kind : c.hidden) EXPECT_TRUE(Hidden(kind, file, 6)) << kind;
        for (int32_t kind : c.hidden) EXPECT_FALSE(Hidden(kind, file, 7)) << kind;
        for (int32_t kind : c.notHidden) EXPECT_FALSE(Hidden(kind, file, 5)) << kind;
        std::vector<std::u16string> errors;
        for (const auto& record : problems.OfKind(220)) {
            errors.push_back(record.text);
            EXPECT_EQ(record.fileNr, file);
            EXPECT_EQ(record.lineNr, 5);
            EXPECT_EQ(record.procNr, 0);
        }
        // Compares the whole list, so cases without expected errors also fail on a stray report.
        EXPECT_EQ(errors, c.errors);
    }
}

// A directive without rule words is active but names no kinds, so it hides nothing. A "where"
// without its text is stored too, yet inactive.
TEST_F(CommentDirectivesTest, ADirectiveWithoutRuleWordsIsStillAdded) {
    int32_t file = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide", file, 3, false);
    // ASSERT rather than EXPECT, as the lines below index the list and must not run when it is
    // empty.
    ASSERT_EQ(d.Pending().size(), 1u);
    EXPECT_TRUE(d.Pending()[0].Active);
    EXPECT_EQ(d.Pending()[0].Scope, DirectiveScope::Trailing);
    EXPECT_EQ(d.Pending()[0].EndLine, 3);
    EXPECT_TRUE(d.Pending()[0].Kinds.none());

    d.Parse(u"' $ probhide all where", file, 4, false);
    ASSERT_EQ(d.Pending().size(), 2u);
    EXPECT_FALSE(d.Pending()[1].Active);
}

// Both directive lines belong to the block: 10 to 20 are hidden, 9 and 21 are not.
TEST_F(CommentDirectivesTest, BlockRunsToItsEndDirective) {
    int32_t file = tables.AddFile({});
    int32_t other = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide style begin", file, 10, true);
    d.Parse(u"' $ end", other, 12, true);  // another file's end closes nothing here
    d.Parse(u"' $ end", file, 20, true);
    d.Parse(u"' $ end", file, 30, true);                   // nothing open: nothing happens
    d.Parse(u"' $ probhide magic begin", file, 40, true);  // never closed: to the end of the file
    d.Prepare();
    EXPECT_FALSE(Hidden(16, file, 9));
    EXPECT_TRUE(Hidden(16, file, 10));
    EXPECT_TRUE(Hidden(16, file, 15));
    EXPECT_TRUE(Hidden(16, file, 20));
    EXPECT_FALSE(Hidden(16, file, 21));
    EXPECT_FALSE(Hidden(16, file, 31));
    EXPECT_FALSE(Hidden(278, file, 39));
    EXPECT_TRUE(Hidden(278, file, 40));
    // Far beyond the file's 100 lines: an open block has no upper limit taken from the line count.
    EXPECT_TRUE(Hidden(278, file, 100000));
    EXPECT_FALSE(Hidden(16, other, 15));
}

TEST_F(CommentDirectivesTest, UsedBeginMarksABlockAsUsed) {
    int32_t file = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ used proc begin", file, 5, true);
    // Written without the blank and in capitals, so the end word is matched regardless of case.
    d.Parse(u"'$ END", file, 9, true);
    d.Prepare();
    EXPECT_FALSE(Hidden(1, file, 4));
    EXPECT_TRUE(Hidden(1, file, 7));
    EXPECT_TRUE(Hidden(2, file, 9));
    EXPECT_FALSE(Hidden(1, file, 10));
    // "proc" narrows the block to rules 1 and 2, so the dead variable rule stays visible inside
    // it.
    EXPECT_FALSE(Hidden(5, file, 7));
}

TEST_F(CommentDirectivesTest, InThisFileCoversLinesAboveTheComment) {
    int32_t file = tables.AddFile({});
    int32_t other = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide all in_this_file", file, 50, true);
    d.Prepare();
    EXPECT_TRUE(Hidden(278, file, 0));
    EXPECT_TRUE(Hidden(278, file, 1));
    EXPECT_TRUE(Hidden(5, file, 49));
    EXPECT_TRUE(Hidden(5, file, 5000));
    EXPECT_FALSE(Hidden(216, file, 1));
    EXPECT_FALSE(Hidden(278, other, 1));
}

TEST_F(CommentDirectivesTest, ProjectDirectiveWithAShowInAnotherFile) {
    int32_t first = tables.AddFile({.projNr = 1});
    int32_t second = tables.AddFile({.projNr = 1});
    int32_t foreign = tables.AddFile({.projNr = 2});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide all in_this_dazavaz", first, 3, true);
    d.Parse(u"' $ probshow magic", second, 8, false);
    d.Prepare();
    EXPECT_FALSE(Hidden(278, second, 8));
    EXPECT_FALSE(Hidden(279, second, 8));
    EXPECT_TRUE(Hidden(5, second, 8));
    EXPECT_TRUE(Hidden(278, second, 9));
    EXPECT_TRUE(Hidden(278, first, 1));
    EXPECT_TRUE(Hidden(16, second, 1000));
    EXPECT_FALSE(Hidden(216, first, 3));
    EXPECT_FALSE(Hidden(278, foreign, 3));
}

TEST_F(CommentDirectivesTest, FileDirectiveBeatsProjectBeatsAnywhere) {
    int32_t a = tables.AddFile({.projNr = 1});
    int32_t b = tables.AddFile({.projNr = 1});
    int32_t c = tables.AddFile({.projNr = 2});
    CommentDirectives& d = Directives();
    // Written in the opposite order of their precedence.
    d.Parse(u"' $ probhide magic", b, 10, false);
    d.Parse(u"' $ probshow magic in_this_dazavaz", a, 1, true);
    d.Parse(u"' $ probhide magic anywhere", c, 1, true);
    d.Prepare();
    EXPECT_TRUE(Hidden(278, b, 10));   // the file's own directive
    EXPECT_FALSE(Hidden(278, b, 11));  // the project's
    EXPECT_FALSE(Hidden(278, a, 10));
    EXPECT_TRUE(Hidden(278, c, 10));  // anywhere
    ASSERT_EQ(d.FileDirectives(b).size(), 3u);
    EXPECT_EQ(d.FileDirectives(b)[0].Scope, DirectiveScope::Anywhere);
    EXPECT_EQ(d.FileDirectives(b)[1].Scope, DirectiveScope::Dazavaz);
    EXPECT_EQ(d.FileDirectives(b)[2].Scope, DirectiveScope::Trailing);
    EXPECT_TRUE(d.Pending().empty());
}

TEST_F(CommentDirectivesTest, WhereCoversEveryLogicalLineThatHoldsTheText) {
    // The header lines before the code start are not numbered.
    std::u16string header = u"VERSION 1.0 CLASS\r\nAttribute VB_Name = \"Tests\"\r\n";
    int32_t classic = tables.AddFile({.contents = header + u"Option Explicit\r\n"
                                                           u"Public SUB TEST1()\r\n"
                                                           u"End Sub\r\n"
                                                           u"Private Sub _\r\n"
                                                           u"Test2()\r\n"
                                                           u"End Sub\r\n",
                                      .codeStart = static_cast<int32_t>(header.size()) + 1});
    int32_t without = tables.AddFile({.contents = u"Sub Main()\r\nEnd Sub\r\n"});
    // Holds the text, but an unparsed file is not searched.
    int32_t binary = tables.AddFile({.contents = u"Sub Test()\r\n", .parsed = false});
    // In another project than the directive, which shows that "where" is not bound to the project
    // of its comment.
    int32_t net =
        tables.AddFile({.projNr = 2, .contents = u"' Sub Test _\r\nSub Tester()\r\n", .vbVersion = 10});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide dead where Sub Test", without, 1, true);
    d.Prepare();
    EXPECT_TRUE(Hidden(1, classic, 2));
    EXPECT_FALSE(Hidden(1, classic, 3));
    EXPECT_TRUE(Hidden(1, classic, 4));  // first physical line of the joined line
    EXPECT_FALSE(Hidden(1, classic, 5));
    EXPECT_FALSE(Hidden(278, classic, 2));
    EXPECT_FALSE(Hidden(1, without, 1));  // the directive itself is void after expansion
    EXPECT_FALSE(Hidden(1, without, 2));
    EXPECT_FALSE(Hidden(1, binary, 1));
    // A " _" at the end of a VB.NET comment continues nothing: both lines hold the text.
    EXPECT_TRUE(Hidden(1, net, 1));
    EXPECT_TRUE(Hidden(1, net, 2));
}

TEST_F(CommentDirectivesTest, NoCDirectivesKeepsTheImplicitDirectives) {
    int32_t file = tables.AddFile({.projNr = 1, .lineCount = 40});
    int32_t vba = tables.AddFile({.projNr = 2, .lineCount = 30});
    tables.vbaProjects = {false, true};
    tables.maxVBVersion = 10;
    tables.netModules = {{7, u"Global", u"System.Web.HttpApplication"}};
    tables.procedures[7] = {{101, u"Application_Start", file, 30, 35}, {102, u"Helper", file, 36, 38}};
    CommentDirectives& d = Directives(false);
    d.Parse(u"' $ probhide all in_this_file", file, 1, true);
    d.Parse(u"' $ used", file, 20, true);
    d.AddGeneratedRegionCommentDirective(file, 5, 9, true);
    d.AddGlobalAsaxCommentDirectives();
    d.AddVBACommentDirectives();
    d.Prepare();
    EXPECT_FALSE(Hidden(278, file, 1));
    EXPECT_FALSE(Hidden(1, file, 20));
    EXPECT_TRUE(Hidden(278, file, 5));
    EXPECT_TRUE(Hidden(246, file, 30));
    EXPECT_TRUE(Hidden(166, file, 35));
    EXPECT_FALSE(Hidden(246, file, 36));
    EXPECT_TRUE(Hidden(76, vba, 1));
    EXPECT_TRUE(Hidden(76, vba, 30));
    // The implicit directive of a VBA project ends at the file's line count, here 30.
    EXPECT_FALSE(Hidden(76, vba, 31));
    EXPECT_FALSE(Hidden(76, file, 1));
}

// The last argument is true for a region and false for a whole file, where the naming rules are
// hidden too. The exemption goes by rule, not by type or severity: 16 and 278 agree in both, yet
// only 278 is hidden in a region.
TEST_F(CommentDirectivesTest, GeneratedRegionHidesAllButLimitationsAndNamingRules) {
    int32_t file = tables.AddFile({.lineCount = 200});
    int32_t generated = tables.AddFile({.lineCount = 80});
    tables.FileAt(generated).generatedLines = 12;
    CommentDirectives& d = Directives();
    d.AddGeneratedRegionCommentDirective(file, 10, 19, true);
    d.AddGeneratedRegionCommentDirective(file, 40, 44, true);
    d.AddGeneratedRegionCommentDirective(generated, 0, 80, false);
    d.Prepare();
    for (int32_t kind : {1, 5, 76, 166, 278, 310}) {
        EXPECT_FALSE(Hidden(kind, file, 9)) << kind;
        EXPECT_TRUE(Hidden(kind, file, 10)) << kind;
        EXPECT_TRUE(Hidden(kind, file, 19)) << kind;
        EXPECT_FALSE(Hidden(kind, file, 20)) << kind;
    }
    for (int32_t kind : {16, 21, 56, 216, 220}) EXPECT_FALSE(Hidden(kind, file, 12)) << kind;
    for (int32_t kind : {16, 21, 56}) EXPECT_TRUE(Hidden(kind, generated, 1)) << kind;
    EXPECT_TRUE(Hidden(5, generated, 0));
    EXPECT_TRUE(Hidden(5, generated, 80));
    EXPECT_FALSE(Hidden(216, generated, 5));
    // Regions add up with both ends included: 10 to 19 gives 10 lines and 40 to 44 gives 5. The
    // whole-file call instead resets its file's count from 12 to 0 and puts 80 into the total.
    EXPECT_EQ(tables.FileAt(file).generatedLines, 15);
    EXPECT_EQ(tables.FileAt(generated).generatedLines, 0);
    EXPECT_EQ(tables.totalGeneratedLines, 80);
}

TEST_F(CommentDirectivesTest, GlobalAsaxHandlersOnlyInNetAnalyses) {
    int32_t file = tables.AddFile({.vbVersion = 10});
    tables.netModules = {{3, u"Global", u"System.Web.HttpApplication"},
                         {4, u"Other", u"System.Web.HttpApplication"},
                         {5, u"Global", u"System.Object"}};
    // Module 3 has both the name and the base class required. Its first two procedures are known
    // handlers, one in different case, and DoWork is not. Modules 4 and 5 each miss one condition,
    // so their handler names do not count.
    tables.procedures[3] = {{11, u"Session_Start", file, 10, 14},
                            {12, u"application_Error", file, 20, 24},
                            {13, u"DoWork", file, 30, 34}};
    tables.procedures[4] = {{14, u"Session_End", file, 40, 44}};
    tables.procedures[5] = {{15, u"Application_End", file, 50, 54}};

    tables.maxVBVersion = 6;
    Directives().AddGlobalAsaxCommentDirectives();
    directives->Prepare();
    EXPECT_FALSE(Hidden(246, file, 10));
    EXPECT_TRUE(tables.liveness.empty());

    // A new object is needed, as the first one has been prepared and takes no more directives.
    tables.maxVBVersion = 10;
    Directives().AddGlobalAsaxCommentDirectives();
    directives->Prepare();
    EXPECT_TRUE(Hidden(246, file, 10));
    EXPECT_TRUE(Hidden(166, file, 14));
    // The handlers are not covered for rule 1 by a directive; their liveness is set in the tables
    // instead.
    EXPECT_FALSE(Hidden(1, file, 12));
    EXPECT_TRUE(Hidden(246, file, 22));
    EXPECT_FALSE(Hidden(246, file, 32));
    EXPECT_FALSE(Hidden(246, file, 42));
    EXPECT_FALSE(Hidden(246, file, 52));
    // Comparing the whole map also catches a state set for a procedure that is no handler.
    EXPECT_EQ(tables.liveness, (std::map<int32_t, int32_t>{{11, 9}, {12, 9}}));
}

TEST_F(CommentDirectivesTest, RulesAboveTheTableAndUnknownFilesAreNeverHidden) {
    int32_t file = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Parse(u"' $ probhide all anywhere", file, 1, true);
    d.Prepare();
    EXPECT_TRUE(Hidden(321, file, 1));  // an unused slot: type 0, severity 0, named by "all"
    // 321 is the last rule number covered; numbers above it, 0 and negative ones must be answered
    // with false rather than looked up.
    EXPECT_FALSE(Hidden(322, file, 1));
    EXPECT_FALSE(Hidden(0, file, 1));
    EXPECT_FALSE(Hidden(-1, file, 1));
    // The fake tables throw for such file numbers, so the answer has to come without asking them.
    EXPECT_FALSE(Hidden(5, file + 1, 1));
    EXPECT_FALSE(Hidden(5, 0, 1));
}

// Prepare works on an empty list too, and a comment parsed after it is dropped rather than kept
// pending.
TEST_F(CommentDirectivesTest, NothingIsAddedAfterPrepare) {
    int32_t file = tables.AddFile({});
    CommentDirectives& d = Directives();
    d.Prepare();
    d.Parse(u"' $ probhide all", file, 1, true);
    EXPECT_TRUE(d.Pending().empty());
    EXPECT_FALSE(Hidden(5, file, 1));
}

}  // namespace
}  // namespace codrovan

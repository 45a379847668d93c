// The problem store: adding, growth, the visible-first order, the per-file search and the queries
// the views ask about lines and locations.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/InternalFault.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Drives a problem store through adding, marking, sorting and searching, and checks the record
// numbers and texts that come out. Records start hidden; a test sets Visible itself, in place of a
// filter, and then calls SortVisibleFirst, which moves the visible ones to the front and so can
// renumber the records. The searches by file and line are asked after that sort. Later tests turn
// from the fixture's own store to the live one that belongs to the analysis context, and a fake
// list stands for the view that shows the problems.
class ProblemsTest : public ::testing::Test {
  protected:
    // Adds a problem of the rule at a line of a file; the rest as given.
    int32_t Add(int32_t kind, int32_t fileNr, int32_t lineNr, ProblemRefType refType = ProblemRefType::None,
                std::u16string_view text = u"", int32_t procNr = 0, int32_t lastLineNr = 0,
                int32_t reference = 0) {
        problems.Add(kind, fileNr, procNr, lineNr, reference, refType, 0, text, 0, lastLineNr);
        // The count equals the new record's number until the store is sorted; afterwards that
        // number can belong to another problem.
        return problems.CountStored();
    }
    // Marks the records by hand, so the tests do not depend on what a filter would show. The sort
    // must follow the marking, since it orders by the marks.
    void ShowAll() {
        for (int32_t n = 1; n <= problems.CountStored(); ++n) problems.Record(n).Visible = true;
        problems.SortVisibleFirst();
    }
    // Lists the texts in record order, which makes the result of a sort readable as a plain list.
    // Each text is copied out of the store.
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> texts;
        for (int32_t n = 1; n <= problems.CountStored(); ++n) texts.emplace_back(problems.Record(n).Text);
        return texts;
    }

    ScriptedPrompts prompts;
    TableBuilder tables;
    Problems problems;
};

TEST_F(ProblemsTest, StoreGrowsInSteps) {
    struct Step {
        int32_t count;
        int32_t allocated;
    };
    EXPECT_EQ(problems.CountAllocated(), 0);
    // The counts must rise, as the loop below only adds. Space grows by 1000 records at a time up
    // to 10000, and the next step is 10000: record 9001 brings it to 10000, record 10001 to 20000.
    for (const Step& step : std::vector<Step>{{1, 1000},
                                              {1000, 1000},
                                              {1001, 2000},
                                              {9000, 9000},
                                              {9001, 10000},
                                              {10000, 10000},
                                              {10001, 20000}}) {
        while (problems.CountStored() < step.count) Add(5, 1, 1);
        EXPECT_EQ(problems.CountAllocated(), step.allocated) << step.count;
    }
}

TEST_F(ProblemsTest, AddFillsTheRecord) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, proj);
    const int32_t module = tables.Module(u"Main", file);
    // Makes P1 to P5, so that the procedure number 5 used below exists and leads back to the
    // module.
    for (int i = 1; i <= 5; ++i) tables.Proc(module, u"P" + std::u16string(1, char16_t(u'0' + i)));
    problems.phase(2);
    // First and last line are both 7: a problem on a single line is stored with LastLineNr 0 and
    // has an area of 0, not 1.
    problems.Add(1, file, 5, 7, 5, ProblemRefType::Procedure, 2, u"Text", 0, 7);
    problems.Add(1, file, 0, 8, 0, ProblemRefType::None, 0, u"", 0, 12);
    // Procedure 5 would lead to the module made above, but a module number passed in, here 3,
    // takes precedence.
    problems.Add(1, file, 5, 9, 0, ProblemRefType::None, 0, u"", 3, 0);
    // Rule numbers outside the table name no rule.
    problems.Add(0, file, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    // Add drops both without an error, so the count stays at 3.
    problems.Add(322, file, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    ASSERT_EQ(problems.CountStored(), 3);
    const ProblemRecord& first = problems.Record(1);
    EXPECT_EQ(first.VBModuleNr, module);  // taken from procedure 5
    EXPECT_EQ(first.LastLineNr, 0);
    EXPECT_EQ(problems.GetAreaLines(1), 0);
    EXPECT_EQ(first.Text, u"Text");
    EXPECT_EQ(first.Value, 2);
    EXPECT_EQ(first.Phase, 2);
    EXPECT_FALSE(first.Visible);
    EXPECT_EQ(problems.Record(2).VBModuleNr, 0);
    EXPECT_EQ(problems.GetAreaLines(2), 5);
    EXPECT_EQ(problems.Record(3).VBModuleNr, 3);
    // File and module numbers keep 32 bits: the module table has no 16-bit limit.
    problems.Add(1, 40000, 0, 1, 0, ProblemRefType::None, 0, u"", 70000, 0);
    // 40000 does not fit a signed 16-bit number and 70000 not even an unsigned one. Neither entry
    // exists in the tables; Add stores the numbers as given.
    EXPECT_EQ(problems.Record(4).FileNr, 40000);
    EXPECT_EQ(problems.Record(4).VBModuleNr, 70000);
    EXPECT_EQ(problems.Count(), 0);  // nothing is visible before filtering
    // Four records are stored, so 5 is the first number past the end and is answered with an
    // error, not an empty record.
    EXPECT_THROW(problems.Record(5), VBError);
}

// Records with the same text share the store's one copy of it, and a text stays readable while
// many more problems come and the store sorts them.
TEST_F(ProblemsTest, TextsAreKeptOnce) {
    const int32_t first = Add(5, 1, 1, ProblemRefType::None, u"Could be Private");
    const int32_t other = Add(5, 1, 2, ProblemRefType::None, u"Could move to Report and make Private");
    // Builds the text at run time in a buffer of its own, so the equal pointers checked below come
    // from the store and not from a shared literal.
    const std::u16string made(u"Could be ");
    const int32_t again = Add(5, 1, 3, ProblemRefType::None, made + u"Private");
    const int32_t none = Add(5, 1, 4);
    // Makes 5000 different texts: n = 4999 gives the letter h and 193 times x. The lines rise with
    // n, so the later sort leaves the record numbers as they are.
    for (int32_t n = 0; n < 5000; ++n)
        Add(6, 1, 10 + n, ProblemRefType::None,
            u"problem " + std::u16string(1, char16_t(u'a' + n % 26)) + std::u16string(n / 26 + 1, u'x'));
    // Compares addresses, not contents: both records must view the same characters.
    EXPECT_EQ(problems.Record(again).Text.data(), problems.Record(first).Text.data());
    EXPECT_TRUE(problems.Record(none).Text.empty());
    ShowAll();
    std::vector<std::u16string> texts = Texts();
    ASSERT_EQ(texts.size(), 5004u);
    EXPECT_EQ(texts[static_cast<size_t>(first) - 1], u"Could be Private");
    EXPECT_EQ(texts[static_cast<size_t>(other) - 1], u"Could move to Report and make Private");
    EXPECT_EQ(texts[static_cast<size_t>(again) - 1], u"Could be Private");
    EXPECT_EQ(texts.back(), u"problem " + std::u16string(1, char16_t(u'a' + 4999 % 26)) +
                                std::u16string(4999 / 26 + 1, u'x'));
}

TEST_F(ProblemsTest, VisibleFirstOrder) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t source = tables.File(u"/src/Form1.frm", FileKind::Form, proj);  // file 2
    const int32_t library = tables.File(u"/src/lib.dll", FileKind::UnanalyzedFile, proj);
    // Marks a file without parsed code. Its problem must still be sorted by file number, between
    // the other two files.
    Files()[library].CodeParsed = false;
    const int32_t last = tables.File(u"/src/Last.bas", FileKind::Module, proj);
    // The expected order rests on rising file numbers, so the test stops here if they come out
    // otherwise.
    ASSERT_LT(source, library);
    ASSERT_LT(library, last);

    Add(46, source, 5, ProblemRefType::None, u"line 5 warning");
    Add(17, last, 1, ProblemRefType::None, u"last file");
    // Same file and line as the rule 46 problem added before it, yet expected ahead of it: within
    // a line the adding order gives way to the rule.
    Add(47, source, 5, ProblemRefType::None, u"line 5 critical");
    Add(15, source, 1, ProblemRefType::None, u"line 1 rule 15");
    Add(13, source, 0, ProblemRefType::None, u"no line");  // counts as line 1
    Add(9, source, 3, ProblemRefType::File, u"file problem");
    // A procedure number this large must not carry the problem past the next file in the sort.
    Add(17, library, 0, ProblemRefType::None, u"library, procedure 1500000", 1500000);
    Add(5, source, 9, ProblemRefType::None, u"hidden 1");
    // Equal in file, line and rule to the next problem, so the adding order decides. b is added
    // before a to tell this from a sort by text.
    Add(17, source, 2, ProblemRefType::None, u"same key b");
    Add(17, source, 2, ProblemRefType::None, u"same key a");
    Add(5, source, 1, ProblemRefType::None, u"hidden 2");
    for (int32_t n = 1; n <= problems.CountStored(); ++n)
        problems.Record(n).Visible = !problems.Record(n).Text.starts_with(u"hidden");
    problems.SortVisibleFirst();

    EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"file problem", u"no line", u"line 1 rule 15",
                                                    u"same key b", u"same key a", u"line 5 critical",
                                                    u"line 5 warning", u"library, procedure 1500000",
                                                    u"last file", u"hidden 1", u"hidden 2"}));
    EXPECT_EQ(problems.VisibleCount(), 9);
    EXPECT_EQ(problems.Count(), 9);
    EXPECT_EQ(problems.CountKind(5, false), 2);
    EXPECT_EQ(problems.CountKind(5, true), 0);
    EXPECT_EQ(problems.CountKind(17, true), 4);
    EXPECT_EQ(problems.CountKindRef(9, ProblemRefType::File, true), 1);
    EXPECT_EQ(problems.CountKindRef(9, ProblemRefType::None, false), 0);
    // The index is the file number and only visible problems count: file 2 has 7 of its 9, as the
    // two hidden ones are left out.
    EXPECT_EQ(problems.CountByFile(), (std::vector<int32_t>{0, 0, 7, 1, 1}));
}

TEST_F(ProblemsTest, InternalProblemsAreCountedApart) {
    Add(216, 1, 0);
    Add(217, 1, 0);
    Add(5, 1, 0);
    // Rules 216 and 217 count as internal, rule 5 does not. None of the three records is visible,
    // so the count does not depend on filtering.
    EXPECT_EQ(problems.CountInternal(), 2);
}

TEST_F(ProblemsTest, FindFileStartSearchesTheVisibleRun) {
    EXPECT_EQ(problems.FindFileStart(1), -1);
    // An empty store is answered without reading a record.
    EXPECT_EQ(problems.FindFileStartReads(), 0);
    Add(5, 4, 1);
    ShowAll();
    for (const int32_t file : {3, 4, 5}) {
        // The counter runs on from search to search, so the cost of one is a difference. With one
        // visible record, a single read must settle a file below, at or above it.
        const int64_t before = problems.FindFileStartReads();
        EXPECT_EQ(problems.FindFileStart(file), file == 4 ? 1 : -1);
        EXPECT_EQ(problems.FindFileStartReads() - before, 1);
    }
}

// Every visible run of files, of every length up to 40: the search finds a record of each file
// that has records and -1 for every other file.
TEST_F(ProblemsTest, FindFileStartAgreesWithAScan) {
    // The constant seed makes a failure repeatable for the size and file printed in its message.
    std::mt19937 random(45);
    for (int32_t size = 1; size <= 40; ++size) {
        Problems store;
        for (int32_t n = 0; n < size; ++n)
            store.Add(5, static_cast<int32_t>(random() % 12) + 1, 1, 0, 0, ProblemRefType::None, 0, u"", 0,
                      0);
        for (int32_t n = 1; n <= size; ++n) store.Record(n).Visible = true;
        store.SortVisibleFirst();
        // Files 0 and 13 lie just outside the drawn range of 1 to 12, so the search is also tried
        // past both ends.
        for (int32_t file = 0; file <= 13; ++file) {
            bool present = false;
            for (int32_t n = 1; n <= size; ++n) present = present || store.Record(n).FileNr == file;
            const int32_t found = store.FindFileStart(file);
            if (present) {
                // A record from the middle of the file's run would pass too, since only its file
                // number is compared.
                ASSERT_GE(found, 1) << "size " << size << " file " << file;
                EXPECT_EQ(store.Record(found).FileNr, file);
            } else {
                EXPECT_EQ(found, -1) << "size " << size << " file " << file;
            }
            EXPECT_EQ(store.ExistForFile(file), present);
        }
    }
}

TEST_F(ProblemsTest, QuestionsAboutALine) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, proj);
    Add(17, file, 0, ProblemRefType::None, u"no line");
    Add(5, file, 4, ProblemRefType::Procedure, u"dead", 0, 0, 7);
    Add(17, file, 4, ProblemRefType::None, u"goto");
    // The reference is the number of the word Sub, which the title turns back into Exit Sub found.
    Add(19, file, 4, ProblemRefType::LanguageFeature, u"exit", 0, 0, problems.GetProblemRefTextNum(u"Sub"));
    Add(17, file, 4, ProblemRefType::None, u"goto again");
    Add(6, file, 4, ProblemRefType::Procedure, u"hidden", 0, 0, 8);
    Add(17, file + 1, 1, ProblemRefType::None, u"other file");
    for (int32_t n = 1; n <= problems.CountStored(); ++n)
        problems.Record(n).Visible = problems.Record(n).Text != u"hidden";
    problems.SortVisibleFirst();
    // ASSERT, because the checks below name records by number: dead is 2, the two gotos are 3 and
    // 4, exit is 5.
    ASSERT_EQ(Texts(), (std::vector<std::u16string>{u"no line", u"dead", u"goto", u"goto again", u"exit",
                                                    u"other file", u"hidden"}));

    // A line-less problem shows on line 1 only.
    EXPECT_TRUE(problems.IsOnLine(1, file, 1));
    EXPECT_FALSE(problems.IsOnLine(1, file, 0));
    EXPECT_FALSE(problems.IsOnLine(1, file, 2));
    EXPECT_FALSE(problems.IsOnLine(1, file + 1, 1));

    // Gives the first record on the line; 0 means none, since records are numbered from 1.
    EXPECT_EQ(problems.GetProblemOnLine(file, 4), 2);
    EXPECT_EQ(problems.GetProblemOnLine(file, 5), 0);
    // The rule 6 problem on the same line is hidden and stays out of the menu.
    EXPECT_EQ(problems.MakePopupMenu(file, 4), (std::vector<int32_t>{2, 3, 4, 5}));
    EXPECT_TRUE(problems.MakePopupMenu(file + 2, 1).empty());
    // The full texts, each with what its detector stored; the short form skips a repeated title.
    EXPECT_EQ(problems.ShowProblems(file, 4, u"|", false),
              u"Dead variable - dead|GoTo statement found - goto|GoTo statement found - goto again|Exit Sub "
              u"found - exit");
    // The two goto records share a title and differ only in the stored text, so the short form,
    // which drops the text, names them once.
    EXPECT_EQ(problems.ShowProblems(file, 4, u"|", true),
              u"Dead variable|GoTo statement found|Exit Sub found");

    // A reference number counts only together with its type: 7 as a Procedure is found, 7 as a
    // LocalIdent is not.
    EXPECT_TRUE(problems.IsProblemRaised(5, 7, ProblemRefType::Procedure, 0, file));
    EXPECT_FALSE(problems.IsProblemRaised(5, 7, ProblemRefType::LocalIdent, 0, file));
    EXPECT_FALSE(problems.IsProblemRaised(6, 8, ProblemRefType::Procedure, 0, file));  // hidden
    EXPECT_FALSE(problems.IsProblemRaised(5, 7, ProblemRefType::Procedure, 0, file + 2));
    EXPECT_TRUE(problems.ExistForFile(file));
    EXPECT_FALSE(problems.ExistForFile(file + 2));
}

// Stands in for the list view and records what SelectMatches does to it. shown keeps the order of
// the EnsureVisible calls, and current starts at -1, which is no item's index.
class FakeList : public ProblemListItems {
  public:
    // Items start selected, so a test can see the others being deselected. tags_ is declared
    // before selected and thus initialised first; with the members swapped, the size would be read
    // before tags_ is filled.
    explicit FakeList(std::vector<std::u16string> tags)
        : tags_(std::move(tags)), selected(tags_.size(), true) {}
    int32_t ItemCount() const override { return static_cast<int32_t>(tags_.size()); }
    std::u16string Tag(int32_t index) const override { return tags_[static_cast<size_t>(index)]; }
    void SetSelected(int32_t index, bool value) override { selected[static_cast<size_t>(index)] = value; }
    void EnsureVisible(int32_t index) override { shown.push_back(index); }
    void SetCurrent(int32_t index) override { current = index; }

    std::vector<std::u16string> tags_;
    std::vector<bool> selected;
    std::vector<int32_t> shown;
    int32_t current = -1;
};

TEST_F(ProblemsTest, SelectMatchesSelectsTheItemsOfALine) {
    Add(17, 1, 3);
    Add(19, 1, 4);
    Add(17, 1, 4);
    ShowAll();
    FakeList list({u"Heading", u"1", u"2", u"0", u"x3", u"3", u"99", u"-2"});
    problems.SelectMatches(1, 4, list);
    EXPECT_EQ(list.selected, (std::vector<bool>{false, false, true, false, false, true, false, false}));
    // The matches are handled from the end of the list, so the topmost one is brought into view
    // last and becomes the current item.
    EXPECT_EQ(list.shown, (std::vector<int32_t>{5, 2}));
    EXPECT_EQ(list.current, 2);

    prompts.Answer(MsgBoxResult::vbOK);
    problems.SelectMatches(1, 7, list);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"The problem is not listed. Possible reason: Too many problems to list. "
                         u"Right-click the icon for problem description.",
                         MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(list.selected, std::vector<bool>(8, false));
}

TEST_F(ProblemsTest, LocationOfAProblem) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, proj);
    const int32_t module = tables.Module(u"Main", file);
    VBModules()[module].FirstLine = 1;
    VBModules()[module].LastLine = 40;
    const int32_t declarations = tables.Declarations(module);
    Procs()[declarations].FirstLine = 1;
    Procs()[declarations].LastLine = 40;
    const int32_t first = tables.Proc(module, u"First", {.line = 5, .lastLine = 14});
    const int32_t second = tables.Proc(module, u"Second", {.line = 15, .lastLine = 30});

    struct Case {
        int32_t line, lastLine, procNr, vbModuleNr;
        ProblemRefType refType;
        ProblemLocationType type;
        int32_t number, localLine;
    };
    const std::vector<Case> cases = {
        {10, 20, 0, 0, ProblemRefType::None, ProblemLocationType::File, file, 9},  // over two procedures
        {6, 12, 0, 0, ProblemRefType::None, ProblemLocationType::Procedure, first, 1},
        {6, 0, 0, 0, ProblemRefType::File, ProblemLocationType::File, file, 5},
        {16, 0, 0, 0, ProblemRefType::Control, ProblemLocationType::File, file, 15},
        {16, 0, 0, 0, ProblemRefType::None, ProblemLocationType::Procedure, second, 1},
        {2, 0, 0, 0, ProblemRefType::None, ProblemLocationType::Procedure, declarations, 1},
        {50, 0, 0, 0, ProblemRefType::None, ProblemLocationType::File, file, 49},
        {0, 0, second, 0, ProblemRefType::None, ProblemLocationType::Procedure, second, -15},
        {0, 0, 0, module, ProblemRefType::None, ProblemLocationType::PhysicalModule, module, -1},
        {0, 0, 0, 0, ProblemRefType::None, ProblemLocationType::File, file, -1},
    };
    // The store is not sorted in this test, so case i stays record i + 1.
    for (const Case& c : cases)
        problems.Add(3, file, c.procNr, c.line, 0, c.refType, 0, u"", c.vbModuleNr, c.lastLine);
    for (size_t i = 0; i < cases.size(); ++i) {
        ProblemLocationType type{};
        int32_t number = 0;
        problems.GetProblemLocation(static_cast<int32_t>(i) + 1, type, number);
        EXPECT_EQ(type, cases[i].type) << i;
        EXPECT_EQ(number, cases[i].number) << i;
        EXPECT_EQ(problems.GetLocalLineNr(static_cast<int32_t>(i) + 1), cases[i].localLine) << i;
    }
}

TEST_F(ProblemsTest, ReferencesOfARecord) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, proj);
    const int32_t library = tables.File(u"/src/lib.dll", FileKind::UnanalyzedFile, proj);
    Files()[library].CodeParsed = false;
    const int32_t module = tables.Module(u"Main", file);
    const int32_t ident = tables.Ident(module, u"Total");
    const int32_t type = tables.Struct(u"Point", StructKind::Type, 2, file, module);
    problems.Add(5, file, 0, 3, ident, ProblemRefType::GlobalIdent, 0, u"", 0, 0);
    problems.Add(5, library, 0, 0, ident, ProblemRefType::GlobalIdent, 0, u"", 0, 0);
    problems.Add(49, file, 0, 0, 4, ProblemRefType::Control, 0, u"", 0, 0);
    problems.Add(8, file, 0, 3, type, ProblemRefType::Struct, 0, u"", 0, 0);
    // Records 1 and 2 refer to the same variable, but its number is given only for the second: a
    // problem without a line, in the file without parsed code.
    EXPECT_EQ(problems.GetIdentNr(1), 0);
    EXPECT_EQ(problems.GetIdentNr(2), ident);
    EXPECT_EQ(problems.GetCtrl(3), 4);
    // A reference of another type is not taken for a control: the answer is 0, not the variable's
    // number.
    EXPECT_EQ(problems.GetCtrl(1), 0);
    EXPECT_EQ(problems.GetSelectableText(1), u"Total");
    EXPECT_EQ(problems.GetSelectableText(4), u"Point");
    EXPECT_EQ(problems.GetSelectableText(3), u"");
}

// The checks spare the work of what Keeps says Add would drop: the two must agree everywhere.
TEST_F(ProblemsTest, KeepsAnswersWhatAddStores) {
    // These count phase 4 alone, as phase == 4 adds 1 or 0. Without them the loop would also pass
    // if Add kept everything or nothing.
    int32_t kept = 0, dropped = 0;
    for (const int32_t phase : {3, 4})
        for (int32_t kind = -1; kind <= 330; ++kind)
            for (const int32_t value : {0, 1, 2, 255}) {
                // Set before both Keeps and Add, so that the two answer for the same phase.
                problems.phase(phase);
                const bool keeps = problems.Keeps(kind, value);
                // The growth of the count shows whether Add kept the problem. The rules run from
                // -1 to 330, so numbers that name no rule must agree as well.
                const int32_t before = problems.CountStored();
                problems.Add(kind, 0, 0, 1, 0, ProblemRefType::None, value, u"", 0, 0);
                EXPECT_EQ(keeps, problems.CountStored() > before) << phase << " " << kind << " " << value;
                (keeps ? kept : dropped) += phase == 4;
            }
    // The check stage of the default filter keeps some rules and drops others.
    EXPECT_GT(kept, 0);
    EXPECT_GT(dropped, 0);
}

TEST_F(ProblemsTest, TheLiveStoreIsRenewed) {
    Problems::CreateNew();
    // Taken once and used again after the second CreateNew, where its Add must land in the new
    // store. A ProblemStore reference can therefore be held while the live store is replaced.
    ProblemStore& store = Problems::CurrentStore();
    store.Add(5, 1, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    EXPECT_EQ(Problems::Current().CountStored(), 1);
    store.phase(2);
    Problems::CreateNew();
    EXPECT_EQ(Problems::Current().CountStored(), 0);
    store.Add(5, 1, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    EXPECT_EQ(Problems::Current().Record(1).Phase, 1);  // a new store starts in phase 1
    EXPECT_TRUE(store.DirectiveApplies(u"dead", 5));
    EXPECT_EQ(store.GetProblemRefTextNum(u"Left"), 10);
}

// Each analysis context has a store of its own: a fresh context starts without one, what it
// adds stays in its own, and the earlier context's store is there again, untouched, afterwards.
TEST_F(ProblemsTest, EachContextHasItsOwnLiveStore) {
    Problems::CreateNew();
    // A plain reference, so the test relies on the outer store staying alive and in place while
    // the inner context is current.
    Problems& outer = Problems::Current();
    Problems::CurrentStore().Add(5, 1, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    {
        // Lasts until the closing brace of this block; then the earlier context is current again.
        FreshAnalysisContext fresh;
        EXPECT_FALSE(Problems::Exists());
        // Without a store Current must throw, so reaching the line after the call is the failure.
        // The fault also has to name its source.
        try {
            Problems::Current();
            ADD_FAILURE() << "a context without a store answered one";
        } catch (const InternalFault& e) {
            EXPECT_FALSE(e.Source().empty());
        }
        Problems::CreateNew();
        EXPECT_NE(&Problems::Current(), &outer);
        Problems::CurrentStore().Add(5, 1, 0, 2, 0, ProblemRefType::None, 0, u"", 0, 0);
        Problems::CurrentStore().Add(5, 1, 0, 3, 0, ProblemRefType::None, 0, u"", 0, 0);
        EXPECT_EQ(Problems::Current().CountStored(), 2);
        // The next analysis of the program (a renewed context) starts without the store of this one.
        AnalysisContext::Renew();
        EXPECT_FALSE(Problems::Exists());
    }
    // ASSERT, as Current would throw if the outer store were gone.
    ASSERT_TRUE(Problems::Exists());
    EXPECT_EQ(&Problems::Current(), &outer);
    EXPECT_EQ(outer.CountStored(), 1);
    EXPECT_EQ(outer.Record(1).LineNr, 1);
}

TEST_F(ProblemsTest, SelectedFilesTakeEveryFileOffered) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    tables.File(u"/src/Main.bas", FileKind::Module, proj);
    problems.SelectedFiles.Populate(true);
    EXPECT_EQ(problems.SelectedFiles.ListCount(), Files().Count());
    // Both names lead to one object, so filling the list through either is seen through the other.
    EXPECT_EQ(&problems.SelectedFiles, &problems.SelectedFilesInvisible);
}

}  // namespace
}  // namespace codrovan

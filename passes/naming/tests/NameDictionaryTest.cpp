// The "Dictionary" report over tables filled name by name, as the report facade hands it to a
// recording device: the name statistics, the groups of names and their order, and the scopes.
#include <gtest/gtest.h>

#include "passes/naming/Naming.h"
#include "passes/naming/tests/NamingTestSupport.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The calls from the first `from` on, up to and without the first `to` after it.
S Between(const S& calls, const std::string& from, const std::string& to) {
    // When `from` is absent, both iterators end up at calls.end() and the result is empty, so a
    // missing heading shows up as a failed comparison instead of a bad range. Whole strings are
    // compared, so "PrintLine()" does not match "PrintLine(01)".
    auto begin = std::find(calls.begin(), calls.end(), from);
    auto end = std::find(begin, calls.end(), to);
    return S(begin, end);
}

// Each test fills the tables through the inherited Add helpers, calls Report() and compares the
// recorded device calls as strings. The order matters: the tables and compCond have to be complete
// before Report() runs.
class NameDictionaryTest : public NamingTest {
  protected:
    // One classic module of names that exercise casing, underscores and digits.
    void AddWords() {
        // The project and the module count as names too: these two, the eight identifiers and
        // Total with its two locals give 14 entries. The expected numbers in both tests that use
        // this set depend on it, so a changed name here changes totals, averages, groups and
        // scopes there.
        const int32_t proj = AddProject(u"Words", VBVersionCode::VB6, u"/src/Words/Words.vbp");
        bas = AddSource(u"/src/Words/modWords.bas", FileKind::Module, proj, u"modWords");
        // COUNT, count and the later local Count differ only in case, so they are three names but
        // one unique name. The closing true makes the row a Const; without it the row reads Dim.
        AddIdent(bas, u"COUNT", 3, ScopeLevel::Public, true);
        AddIdent(bas, u"count", 4, ScopeLevel::Private);
        AddIdent(bas, u"_Init_", 5, ScopeLevel::Private);
        // Item0 and Item10 both end in the digit 0, yet only Item0 is expected under number0.
        // Item10 goes to "other number", which shows that the whole trailing number decides and
        // not its last digit.
        AddIdent(bas, u"Item0", 6, ScopeLevel::Private);
        AddIdent(bas, u"Item10", 7, ScopeLevel::Private);
        AddIdent(bas, u"MyVariable", 8, ScopeLevel::Public);
        AddIdent(bas, u"MAX_SIZE", 9, ScopeLevel::Private, true);
        AddIdent(bas, u"x1", 10, ScopeLevel::Private);
        AddIdent(bas, u"_", 11, ScopeLevel::Private);
        // The closing true gives this row the type Funct. The returned index ties the two locals
        // to the procedure, which is why their location reads modWords.Total.
        const int32_t total = AddProc(bas, u"Total", 12, ScopeLevel::Public, PropertyKind::None, true);
        // The last argument separates a parameter (true, type Param) from a local variable (false,
        // type Dim). Both get the scope Loc.
        AddLocal(total, u"myVariable", 12, true);
        AddLocal(total, u"Count", 13, false);
    }
    S Report() {
        // A new facade is built for each run, reading the compiler constants held in compCond. The
        // return value is a copy of the recorded calls, so clearing the member later leaves
        // earlier results intact.
        Naming naming(compCond);
        naming.ReportDictionary();
        return calls;
    }

    // Holds 0 until AddWords() sets it. Tests that build their own tables use a local of the same
    // name instead.
    int32_t bas = 0;
};

TEST_F(NameDictionaryTest, NameStatistics) {
    AddWords();
    const S calls = Report();
    // Lengths add up to 81, and 81 / 14 gives 5.8. Dropping the case variants (two of count, one
    // of MyVariable) leaves 11 names with 61 characters, and 61 / 11 gives 5.5. No name has length
    // 3, so that row is left out. In the underscore block a name is counted once: _Init_ is a
    // prefix case and not also a suffix case, so 2 + 0 + 1 + 11 makes 14. The letters-only row
    // leaves out names with an underscore, hence 8 + 3 is short of 14 by _, _Init_ and MAX_SIZE.
    EXPECT_EQ(Between(calls, "Heading(2|Name statistics)", "Ruler"),
              (S{"Heading(2|Name statistics)",
                 "TableStart(0|48L,8R)",
                 "Style(3)",
                 "TablePrint(1|Total counts)",
                 "TablePrint(0|Total name count|14)",
                 "TablePrint(0|Unique name count|11)",
                 "TablePrint(0|Total information (total number of characters)|81)",
                 "TablePrint(1|Name length averages)",
                 "TablePrint(0|Average name length|5.8)",
                 "TablePrint(0|Average unique name length|5.5)",
                 "TablePrint(1|Name length)",
                 "TablePrint(0|1|1)",
                 "TablePrint(0|2|1)",
                 "TablePrint(0|4\u20136|8)",
                 "TablePrint(0|7\u20139|2)",
                 "TablePrint(0|10\u201314|2)",
                 "TablePrint(0|Total names|14)",
                 "TablePrint(1|Casing)",
                 "TablePrint(0|UPPERCASE names|2)",
                 "TablePrint(0|lowercase names|2)",
                 "TablePrint(0|ProperCase names|5)",
                 "TablePrint(0|camelCase names|2)",
                 "TablePrint(0|MIXedcaSE names|2)",
                 "TablePrint(0|Names with no case|1)",
                 "TablePrint(0|Total names|14)",
                 "TablePrint(1|Underscore use)",
                 "TablePrint(0|Double__Underscore|0)",
                 "TablePrint(0|_Prefix|2)",
                 "TablePrint(0|Suffix_|0)",
                 "TablePrint(0|In_The_Middle|1)",
                 "TablePrint(0|No underscore|11)",
                 "TablePrint(0|Total names|14)",
                 "TablePrint(1|Numbers in names)",
                 "TablePrint(0|Names ending with number0|1)",
                 "TablePrint(0|Names ending with number1|1)",
                 "TablePrint(0|Names ending with number2|0)",
                 "TablePrint(0|Names ending with other number|1)",
                 "TablePrint(0|Total names ending with number|3)",
                 "TablePrint(0|Names with number in the middle|0)",
                 "TablePrint(0|Total names with numbers|3)",
                 "TablePrint(1|Numbers, letters and punctuation)",
                 "TablePrint(0|Names with letters [A-Z] only|8)",
                 "TablePrint(0|Names with numbers [0-9]|3)",
                 "TablePrint(0|Names with ASCII punctuation (not underscore)|0)",
                 "TablePrint(1|ASCII)",
                 "TablePrint(0|Pure ASCII names|14)",
                 "TablePrint(0|Names with non-ASCII characters|0)",
                 "TablePrint(0|Total names|14)",
                 "Style(0)",
                 "TableEnd",
                 "PrintLine()",
                 "Heading(3|Characters used in names)",
                 "Bold(1)",
                 "PrintLine(ASCII)",
                 "Bold(0)",
                 "PrintLine(01)",
                 "PrintLine(ACEIMNOSTUVWXZ_)",
                 "PrintLine(abcdeilmnorstuxy)",
                 "Bold(1)",
                 "PrintLine(Non-ASCII)",
                 "Bold(0)",
                 "PrintLine()"}));
}

TEST_F(NameDictionaryTest, GroupsInOrder) {
    AddWords();
    const S calls = Report();
    // The first empty PrintLine() comes right after the last group, so it bounds the dictionary
    // part. Groups ignore case, with the underscore group ahead of the letters, and letters
    // without names get no heading. Inside a group, spellings that differ only in case are ordered
    // capitals first: COUNT, Count, count. The project row has neither type nor scope and shows a
    // dash for its line.
    EXPECT_EQ(Between(calls, "Heading(2|Dictionary)", "PrintLine()"),
              (S{"Heading(2|Dictionary)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(1|Name|Type|Scope|Line|Location)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|Underscore)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|_|Dim|Pvt|11|modWords)",
                 "TablePrint(0|_Init_|Dim|Pvt|5|modWords)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|C)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|COUNT|Const|Pub|3|modWords)",
                 "TablePrint(0|Count|Dim|Loc|13|modWords.Total)",
                 "TablePrint(0|count|Dim|Pvt|4|modWords)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|I)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|Item0|Dim|Pvt|6|modWords)",
                 "TablePrint(0|Item10|Dim|Pvt|7|modWords)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|M)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|MAX_SIZE|Const|Pvt|9|modWords)",
                 "TablePrint(0|modWords|Module|Pub|1|modWords)",
                 "TablePrint(0|MyVariable|Dim|Pub|8|modWords)",
                 "TablePrint(0|myVariable|Param|Loc|12|modWords.Total)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|T)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|Total|Funct|Pub|12|modWords)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|W)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|Words|||-|Words.vbp)",
                 "Style(0)",
                 "TableEnd",
                 "Heading(2|X)",
                 "TableStart(0|33L,6L,3L,4R,34L)",
                 "Style(3)",
                 "TablePrint(0|x1|Dim|Pvt|10|modWords)",
                 "Style(0)",
                 "TableEnd"}));
    // The counts add up to 13 and not 14, because the project has no scope. Public covers COUNT,
    // modWords, MyVariable and Total. This range also pins the end of the report, with EndFile
    // coming before EndDoc.
    EXPECT_EQ(Between(calls, "Heading(2|Scopes)", "EndDoc"),
              (S{"Heading(2|Scopes)", "TableStart(0|3L,44L,8R)", "Style(3)", "TablePrint(0|Pub|Public|4)",
                 "TablePrint(0|Fri|Friend|0)", "TablePrint(0|Pvt|Private|7)",
                 "TablePrint(0|Loc|Local, available inside procedure only|2)", "Style(0)", "TableEnd",
                 "PrintLine()", "PrintLine()", "EndFile"}));
}

// Covers two layout rules: an empty row after every ten names within a group, and column widths
// that follow the longest line number.
TEST_F(NameDictionaryTest, BlocksOfTenAndAWideLineColumn) {
    const int32_t proj = AddProject(u"Big", VBVersionCode::VB6, u"/src/Big/Big.vbp");
    const int32_t bas = AddSource(u"/src/Big/modB.bas", FileKind::Module, proj, u"modB");
    for (int i = 1; i <= 25; ++i) {
        char name[8];
        // The two-digit padding keeps text order equal to numeric order; otherwise q10 would sort
        // before q2 and the expected list would not hold.
        std::snprintf(name, sizeof name, "q%02d", i);
        // Only the last name gets a five-digit line, enough to widen the Line column from 4 to 5.
        // The Name column gives up that one character, 33 to 32, so the widths still add up to 80.
        AddIdent(bas, FromUtf8(name), i == 25 ? 12345 : i, ScopeLevel::Private);
    }
    const S calls = Report();
    S rows;
    // The prefix "TablePrint(0|" is 13 characters long, so the three characters after it are the
    // name. An empty row, "TablePrint(0|)", has only the closing bracket left there.
    for (const auto& call : Between(calls, "Heading(2|Q)", "TableEnd"))
        if (call.rfind("TablePrint", 0) == 0) rows.push_back(call.substr(13, 3));
    S expected;
    for (int i = 1; i <= 25; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "q%02d", i);
        expected.push_back(name);
        // No empty row is expected after q25, since the last block is not full.
        if (i == 10 || i == 20) expected.push_back(")");  // the empty row
    }
    EXPECT_EQ(rows, expected);
    // The wider layout applies to all tables of the dictionary, including those of B and M, whose
    // own line numbers are short.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TableStart(0|32L,6L,3L,5R,34L)"),
              4);  // B, M, Q and the header
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|q25|Dim|Pvt|12345|modB)"), calls.end());
}

// Classic accessors stay separate rows with their own lines, while a linked pair of .NET accessors
// is reported as one property.
TEST_F(NameDictionaryTest, PropertiesOfBothLanguagesAndTheirScopes) {
    const int32_t classic = AddProject(u"Old", VBVersionCode::VB6, u"/src/Old/Old.vbp");
    const int32_t cls = AddSource(u"/src/Old/clsOld.cls", FileKind::Class, classic, u"clsOld");
    AddProc(cls, u"Size", 3, ScopeLevel::Public, PropertyKind::Get);
    AddProc(cls, u"Size", 7, ScopeLevel::Public, PropertyKind::Let);
    {
        const S calls = Report();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|Size|Get|Pub|3|clsOld.cls)"),
                  calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|Size|Let|Pub|7|clsOld.cls)"),
                  calls.end());
        // With only a classic project loaded, the Protected row is missing altogether, not printed
        // with a zero.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "TablePrint(0|Pro|Protected|0)"), 0);
    }
    // Between() and std::find take the first match, so calls left from the first report would be
    // checked in place of the second one's.
    this->calls.clear();
    const int32_t net = AddProject(u"New", VBVersionCode::VB2010, u"/src/New/New.vbproj");
    const int32_t vb = AddSource(u"/src/New/Shape.vb", FileKind::CodeFile, net, u"Shape");
    const int32_t get = AddProc(vb, u"Area", 4, ScopeLevel::Public, PropertyKind::NetProperty, true);
    const int32_t set = AddProc(vb, u"Area", 4, ScopeLevel::Public, PropertyKind::NetProperty, true);
    // The links go both ways, and they are what marks the two Area entries as halves of one
    // property. Both indexes must exist before either link is set.
    Procs()[get].PartnerNr = set;
    Procs()[set].PartnerNr = get;
    AddProc(vb, u"Grow", 9, ScopeLevel::ProtectedFriend);
    AddIdent(vb, u"mWidth", 2, ScopeLevel::Protected);
    const S calls = Report();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("TablePrint(0|Area|", 0) == 0; }),
              1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|Area|Proper|Pub|4|Shape)"), calls.end());
    // The classic project is still in the tables, so Public counts clsOld, both Size accessors,
    // Shape and Area, with the Area pair counted once: 5. The .NET project brings in the two
    // Protected rows, while scopes without names, such as Friend, still print 0.
    EXPECT_EQ(Between(calls, "Heading(2|Scopes)", "Style(0)"),
              (S{"Heading(2|Scopes)", "TableStart(0|3L,44L,8R)", "Style(3)", "TablePrint(0|Pub|Public|5)",
                 "TablePrint(0|Fri|Friend|0)", "TablePrint(0|PFr|Protected Friend|1)",
                 "TablePrint(0|Pro|Protected|1)", "TablePrint(0|Pvt|Private|0)",
                 "TablePrint(0|Loc|Local, available inside procedure only|0)"}));
}

// With empty tables the statistics, groups and scopes are all skipped, but the document is still
// opened with a title and closed in the usual order.
TEST_F(NameDictionaryTest, WithoutNamesOnlyTheTitle) {
    const S calls = Report();
    EXPECT_EQ(CallsFrom("Title("),
              (S{"Title(Dictionary|)", "PrintLine()", "PrintLine()", "EndFile", "EndDoc"}));
}

TEST_F(NameDictionaryTest, CompilerConstantsAndNonAsciiNames) {
    const int32_t proj = AddProject(u"Cc", VBVersionCode::VB6, u"/src/Cc/Cc.vbp");
    const int32_t bas = AddSource(u"/src/Cc/modCc.bas", FileKind::Module, proj, u"modCc");
    // A constant given at project level is listed with the scope Fri and the project file as its
    // location, while one from a #Const directive is Pvt and belongs to its module. Neither shows
    // a line number.
    compCond.AddDazavazConstants(u"TRACE = 1", static_cast<int16_t>(proj));
    // Comes before the directive so that LOCALFLAG is put down to this module, as the location
    // modCc in its row requires.
    compCond.InitFile(bas);
    compCond.HandleCompilerDirective(u"#Const LOCALFLAG = 1", 1, 2, false);
    AddIdent(bas, u"caf\u00e9", 3, ScopeLevel::Private);
    const S calls = Report();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|LOCALFLAG|#Const|Pvt|-|modCc)"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|TRACE|#Const|Fri|-|Cc.vbp)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|Names with non-ASCII characters|1)"),
              calls.end());
    // The é adds a line of its own under the Non-ASCII heading; in a report with pure ASCII names,
    // the closing empty line follows that heading directly.
    EXPECT_EQ(Between(calls, "PrintLine(Non-ASCII)", "Heading(2|Dictionary)"),
              (S{"PrintLine(Non-ASCII)", "Bold(0)", "PrintLine(\u00e9)", "PrintLine()", "Ruler"}));
}

}  // namespace
}  // namespace codrovan

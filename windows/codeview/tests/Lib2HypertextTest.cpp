// The library pseudo-code view on analysed fixtures: a type library, a declared DLL and a .NET
// assembly, with table values the readers leave empty (descriptions, scopes, odd enum values)
// set by the tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/codeview/Lib2Hypertext.h"

namespace codrovan {
namespace {

// The path starts from the compiled-in source root, so a fixture is found whatever the working
// directory of the test run is.
std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/" +
                    std::string(rel));
}

// Splits the view's text at CR LF and adds what follows the last break as a line too. Text that
// ends with a break therefore gives an empty last element, which is why the tests look for the
// closing line at lines.size() - 2. An empty text gives one empty line.
std::vector<std::u16string> Lines(const Lib2Hypertext& view) {
    std::vector<std::u16string> lines;
    const std::u16string& text = view.Text().Value();
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// 1-based row of the first line equal to the text; 0 when none.
int32_t Row(const std::vector<std::u16string>& lines, std::u16string_view text) {
    // The result counts from 1 but the vector from 0: with a row r, lines[r - 1] is the line found
    // and lines[r] the one below it. The whole line must match, indentation included, so
    // "Namespace A" does not find "Namespace A.B".
    for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n] == text) return static_cast<int32_t>(n + 1);
    return 0;
}

using Link = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;  // row, column, type, ref type, ref nr

// Collects the links of one row in the order of their link numbers. The tests index into the
// result and so rely on that order, which runs from left to right in the rows they check.
std::vector<Link> LinksOnRow(const Lib2Hypertext& view, int32_t row) {
    std::vector<Link> links;
    const HypertextFX& fx = view.HypertextFX();
    for (int32_t n = 0; n < fx.Hyperlinks; ++n) {
        if (fx.HyperlinkRow(n) != row) continue;
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        // The call hands out all the format values together; the type is kept, while colour,
        // underline and strike are dropped.
        fx.GetLinkFormatData(n, type, color, underline, strike);
        int32_t refType = 0, refNr = 0;
        fx.GetLinkRefData(n, refType, refNr);
        links.emplace_back(row, fx.HyperlinkCol(n), static_cast<int32_t>(type), refType, refNr);
    }
    return links;
}

// Each test analyses a fixture project, looks up table numbers by name, changes some records and
// then has a view write them. Numbers are looked up because the analysis assigns them; changes to
// records must come before Process or ProcessProc, which write the text from the tables.
class Lib2HypertextTest : public ::testing::Test {
  protected:
    // An ASSERT in a helper leaves the helper, not the test that called it. After a failed
    // analysis the test runs on, so the tests check the numbers they look up before using them as
    // an index.
    static void Analyze(const std::u16string& path) {
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(path, false, host), AnalysisStartResult::Completed);
    }
    // The kind is part of the match, so a module of another kind with the same name is passed
    // over. The tables count from 1, which leaves 0 free to mean not found.
    static int32_t Module(std::u16string_view name, ModuleKind kind) {
        for (int32_t m = 1; m <= VBModules().Count(); ++m)
            if (VBModules()[m].Name == name && VBModules()[m].Kind == kind) return m;
        return 0;
    }
    // Takes the first procedure of that name in the module; of several overloads that is the one
    // with the lowest number.
    static int32_t Proc(int32_t vbModuleNr, std::u16string_view name) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].VBModuleNr == vbModuleNr && Procs()[p].Name == name) return p;
        return 0;
    }
    // Searches the structures of all modules by name alone, so a fixture name used here has to be
    // unique.
    static int32_t Struct(std::u16string_view name) {
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            if (Structs()[s].Name == name) return s;
        return 0;
    }
    ScriptedPrompts prompts;
};

TEST_F(Lib2HypertextTest, TypeLibrary) {
    Analyze(Fixture("com/Workshop/Workshop.vbp"));
    const int32_t library = Module(u"PartsLib", ModuleKind::COMTypeLibrary);
    ASSERT_GT(library, 0);
    const int32_t colours = Struct(u"PartColour");
    ASSERT_GT(colours, 0);
    StructRecord& record = Structs()[colours];
    record.DeclaredScope = ScopeLevel::Private;
    // The list is cut to three entries so that the two pushed below get the indexes 3 and 4, which
    // the later checks count on.
    record.Entries.resize(3);
    // The values sit at the edges of the hex comment: 15 gets none, 16 gets &H10, 32768 gets a
    // closing & as well, -1 shows all 32 bits, and 2147483648, one above the largest Long, gets
    // none again.
    record.Entries[0].Text = u"15";
    record.Entries[1].Text = u"16";
    record.Entries[2].Text = u"32768";
    record.Entries.push_back({.Name = u"pcAll", .Text = u"-1"});
    record.Entries.push_back({.Name = u"pcHuge", .Text = u"2147483648"});

    Lib2Hypertext view;
    view.Process(library, true);
    const std::vector<std::u16string> lines = Lines(view);
    const int32_t header = Row(lines, u"Library PartsLib");
    ASSERT_GT(header, 0);
    // "Library " takes 8 characters, so the name and its link start at column 9. The link's target
    // number is the library's own module number.
    EXPECT_EQ(LinksOnRow(view, header), (std::vector<Link>{{header, 9, 5, 11, library}}));
    EXPECT_EQ(lines[header], u"   ' LIBID = {3C9A7E10-52B4-4F6D-8A21-7E5D0C4B9A01}");
    EXPECT_EQ(lines[header + 1], u"   ' v1.3");
    // The comparison stops after the 13 characters up to the 0, so what the row says beyond the
    // number is left open.
    EXPECT_EQ(lines[header + 2].substr(0, 13), u"   ' LCID = 0");
    const int32_t enumRow = Row(lines, u"   Private Enum PartColour");
    ASSERT_GT(enumRow, 0);
    // lines[enumRow] is the row directly below the Enum header and is skipped; the five entries
    // and End Enum follow it. That puts pcRed at row enumRow + 2, pcBlue at enumRow + 3 and pcAll
    // at enumRow + 5.
    const std::vector<std::u16string> members(lines.begin() + enumRow + 1, lines.begin() + enumRow + 7);
    // The padding is 41 less the length of the entry: "      pcBlue = 16" has 17 characters, so 24
    // spaces follow and the comment begins at column 42.
    EXPECT_EQ(members, (std::vector<std::u16string>{
                           u"      pcRed = 15",
                           u"      pcBlue = 16" + std::u16string(41 - 17, u' ') + u"' &H10",
                           u"      pcGreen = 32768" + std::u16string(41 - 21, u' ') + u"' &H8000&",
                           u"      pcAll = -1" + std::u16string(41 - 16, u' ') + u"' &HFFFFFFFF&",
                           u"      pcHuge = 2147483648",
                           u"   End Enum",
                       }));
    // Comments stand at the tab stops 42, 50, ...; entry links carry their global numbers.
    EXPECT_EQ(LinksOnRow(view, enumRow + 3).size(), 2u);
    // The row of pcBlue has two links, the entry name first and the hex comment second.
    EXPECT_EQ(std::get<1>(LinksOnRow(view, enumRow + 3)[1]), 42);
    EXPECT_EQ(std::get<2>(LinksOnRow(view, enumRow + 3)[0]), 9);
    // A class block at 3 with its members at 6; the library ends the text.
    const int32_t classRow = Row(lines, u"   Class Part");
    ASSERT_GT(classRow, 0);
    EXPECT_EQ(lines[static_cast<size_t>(classRow)].substr(0, 8), u"      ' ");
    EXPECT_GT(Row(lines, u"   End Class"), classRow);
    EXPECT_EQ(lines[lines.size() - 2], u"End Library");
    // Stored lines are the rows where the names stand.
    const int32_t part = Module(u"Part", ModuleKind::Class);
    // These numbers were put into the tables by the Process call above, whose second argument asks
    // for the lines to be stored.
    EXPECT_EQ(VBModules()[part].FirstLine, classRow);
    EXPECT_EQ(Structs()[colours].DeclarationLine, enumRow);
    EXPECT_EQ(Structs()[colours].Entries[3].LineNr, enumRow + 5);
    EXPECT_EQ(VBModules()[library].FirstLine, 1);
    // The last element of lines is the empty rest after the final break, so the row of End Library
    // is the size less one.
    EXPECT_EQ(VBModules()[library].LastLine, static_cast<int32_t>(lines.size()) - 1);

    // A type resolved after phase 1 is a link; written during phase 1 it stays plain.
    const int32_t shelf = Module(u"IShelf", ModuleKind::Interface);
    const int32_t store = Proc(shelf, u"Store");
    ASSERT_GT(store, 0);
    Lib2Hypertext after;
    // Writes a single procedure without its module around it, so the text starts with the
    // declaration at column 1 and has no indentation.
    after.ProcessProc(store);
    EXPECT_EQ(Lines(after).front(), u"Function Store(ByVal Item As IPart) As PartCount");
    const std::vector<Link> links = LinksOnRow(after, 1);
    // From left to right the links are the procedure name, the parameter name, the parameter type
    // and the return type.
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(std::get<2>(links[2]), 5);  // IPart: a class-like module
    EXPECT_EQ(std::get<2>(links[3]), 7);  // PartCount: a typedef
    const int32_t phase = AnalysisState().AnalysisPhase;
    // The phase is state shared by the whole program. It is changed just around the writing of
    // this one view and put back before the checks, so nothing later runs with the wrong phase.
    AnalysisState().AnalysisPhase = 0;
    Lib2Hypertext during;
    during.ProcessProc(store);
    AnalysisState().AnalysisPhase = phase;
    // The two type links are gone; the names of the procedure and its parameter remain.
    EXPECT_EQ(LinksOnRow(during, 1).size(), 2u);

    // A second module follows a separator.
    Lib2Hypertext two;
    // Two calls on the same view add to one text, which is what brings in the separator.
    two.Process(part, false);
    two.Process(shelf, false);
    const std::vector<std::u16string> both = Lines(two);
    const int32_t separator = Row(both, u"' " + std::u16string(70, u'='));
    // The next check reads the line two below this number as an index, so the separator has to be
    // at row 2 or later.
    ASSERT_GT(separator, 1);
    EXPECT_EQ(both[static_cast<size_t>(separator) - 2], u"");
    EXPECT_EQ(both[static_cast<size_t>(separator)], u"");
    EXPECT_EQ(both[static_cast<size_t>(separator) + 1],
              u"   Interface IShelf");  // a type of a library is indented
}

TEST_F(Lib2HypertextTest, DeclaredLibrary) {
    Analyze(Fixture("pe/Drawer.vbp"));
    const int32_t dll = Module(u"Shapes32", ModuleKind::Dll);
    ASSERT_GT(dll, 0);
    const int32_t labelA = Proc(dll, u"LabelA");
    ASSERT_GT(labelA, 0);
    // A six-digit ordinal makes the number wider than its usual column. It is set before Process
    // so that the procedure list is written with it.
    Procs()[labelA].SetOrdinal(100000);
    Lib2Hypertext view;
    view.Process(dll, true);
    const std::vector<std::u16string> lines = Lines(view);
    const int32_t list = Row(lines, u"' Library declaration list - known declarations for DLL");
    ASSERT_GT(list, 0);
    const int32_t declare = Row(lines, u"Private Declare Function Plain Lib \"Shapes32\" () As Long");
    ASSERT_GT(declare, list);
    // "Private Declare Function " has 25 characters, so Plain starts at 26. The library's link
    // starts at 37, behind the opening quote at 36, and covers the name without the quotes.
    EXPECT_EQ(LinksOnRow(view, declare),
              (std::vector<Link>{{declare, 26, 1, 5, Proc(dll, u"Plain")}, {declare, 37, 5, 11, dll}}));
    // Parameter names are links of their own, without target.
    const int32_t adds = declare + 2;
    EXPECT_EQ(lines[static_cast<size_t>(adds) - 1].substr(0, 42),
              u"Private Declare Function AddNumbers Lib \"S");
    // Type 3 picks the parameter names out of the other links of the two rows.
    std::vector<Link> params;
    for (const int32_t row : {adds, adds + 1})
        for (const Link& link : LinksOnRow(view, row))
            if (std::get<2>(link) == 3) params.push_back(link);
    EXPECT_EQ(params.size(), 2u);
    // An export nobody declares shows in the procedure list only, aligned at 10 (14 for a long ordinal).
    EXPECT_EQ(Row(lines, u"#100000:     LabelA"),
              Row(lines, u"' Library procedure list - procedures actually present in DLL") + 4);
    // "#5:" and six spaces fill 9 columns, so the name starts at 10. "#100000:" takes 8 and is
    // followed by five spaces, which moves the name to 14.
    EXPECT_GT(Row(lines, u"#5:      Plain"), 0);
    EXPECT_EQ(lines[lines.size() - 2], u"End Library");
    Procs()[labelA].SetOrdinal(4);
    Lib2Hypertext single;
    single.ProcessProc(labelA);
    // The whole text is compared, which also shows that a single procedure is written without a
    // line break at the end.
    EXPECT_EQ(single.Text().Value(), u"Procedure LabelA() ' #4 in Shapes32.dll");
    const std::vector<Link> links = LinksOnRow(single, 1);
    ASSERT_EQ(links.size(), 3u);
    // The comment is a link without a target and starts at column 20, behind "Procedure LabelA()
    // ". Within it the DLL name at column 28 is a link of its own, to the module.
    EXPECT_EQ(links[1], (Link{1, 20, 11, 0, 0}));
    EXPECT_EQ(links[2], (Link{1, 28, 5, 11, dll}));
}

TEST_F(Lib2HypertextTest, Assembly) {
    Analyze(Fixture("assemblies/OrchardApp/OrchardApp.vbproj"));
    const int32_t assembly = Module(u"Orchard", ModuleKind::NetAssembly);
    ASSERT_GT(assembly, 0);
    VBModules()[Module(u"Fruit", ModuleKind::Class)].DeclaredScope = ScopeLevel::Friend;
    const int32_t tree = Module(u"Tree", ModuleKind::Class);
    const int32_t grow = Proc(tree, u"Grow");
    ASSERT_GT(grow, 0);
    // One description string holds two elements; the view is expected to give each a row of its
    // own with the ''' mark.
    Procs()[grow].SetDescription(
        u"<summary>Grows the tree.</summary><param name=\"amount\">How much.</param>");
    // The values show up as markers before the parameter: 1 gives <In()> and 2 gives <Out()>.
    LocalIdents()[Procs()[grow].FirstParamNr].InOut = 1;
    const int32_t describe = Proc(tree, u"Describe");
    ASSERT_GT(describe, 0);
    LocalIdents()[Procs()[describe].FirstParamNr].InOut = 2;
    LocalIdents()[Procs()[describe].FirstParamNr + 1].InOut = 3;  // in and out: no marker
    Lib2Hypertext view;
    view.Process(assembly, true);
    const std::vector<std::u16string> lines = Lines(view);
    const int32_t fruit = Row(lines, u"   Friend Class Fruit");
    ASSERT_GT(fruit, 0);
    EXPECT_EQ(lines[static_cast<size_t>(fruit)].substr(0, 7), u"      P");
    const int32_t summary = Row(lines, u"      ''' <summary>Grows the tree.</summary>");
    ASSERT_GT(summary, 1);
    // Index summary - 2 is the row above the summary: a blank line sets the description off from
    // the member before it. The param row and then the declaration follow without a gap.
    EXPECT_EQ(lines[static_cast<size_t>(summary) - 2], u"");
    EXPECT_EQ(lines[static_cast<size_t>(summary)], u"      ''' <param name=\"amount\">How much.</param>");
    EXPECT_EQ(lines[static_cast<size_t>(summary) + 1],
              u"      Overloads Sub Grow(<In()> ByVal amount As Integer)");
    // Row compares complete lines, so this also fixes where the long declaration is broken and
    // that its continuation is indented by 8.
    EXPECT_GT(Row(lines, u"      Overridable Function Describe(<Out()> ByRef count As Integer, _"), 0);
    EXPECT_GT(Row(lines, u"        ByRef done As Boolean, Optional ByVal prefix As String = \"x\", _"), 0);
    const int32_t extension = Row(lines, u"      <Extension()> _");
    ASSERT_GT(extension, 0);
    // The attribute row carries one link without a target, starting at the opening bracket in
    // column 7.
    EXPECT_EQ(LinksOnRow(view, extension), (std::vector<Link>{{extension, 7, 21, 0, 0}}));
    // The dotted namespace A.B: written once, both parts links; A gets B's lines.
    const int32_t dotted = Row(lines, u"Namespace A.B");
    ASSERT_GT(dotted, 0);
    EXPECT_EQ(LinksOnRow(view, dotted).size(), 2u);
    const int32_t b = Module(u"B", ModuleKind::Namespace);
    // Each part of the dotted name is a module of its own. The chain leads from the last part to
    // the first, which gets the same rows although no header is written for it alone.
    const int32_t a = VBModules()[b].NameChainFirst;
    ASSERT_GT(a, 0);
    EXPECT_EQ(VBModules()[b].FirstLine, dotted);
    EXPECT_EQ(VBModules()[a].FirstLine, dotted);
    EXPECT_EQ(VBModules()[a].LastLine, VBModules()[b].LastLine);
    EXPECT_EQ(lines[lines.size() - 2], u"End Assembly");
}

// A module of a type library with a constant and a variable beside its function: both are
// written at 6 in the module block, and with line storing their identifiers get their rows.
TEST_F(Lib2HypertextTest, ModuleConstantsAndVariables) {
    Analyze(Fixture("tallies/Limits/Limits.vbp"));
    const int32_t library = Module(u"TallyLimitLib", ModuleKind::COMTypeLibrary);
    ASSERT_GT(library, 0);
    Lib2Hypertext view;
    view.Process(library, true);
    const std::vector<std::u16string> lines = Lines(view);
    const int32_t block = Row(lines, u"   Module TallyLimits");
    ASSERT_GT(block, 0);
    const int32_t constant = Row(lines, u"      Const MaxTallies As Long = 42");
    const int32_t variable = Row(lines, u"      Dim Tallied As Long");
    EXPECT_GT(constant, block);
    EXPECT_GT(variable, block);
    // A constant or variable that was not found has row 0 and already fails the two checks above;
    // here both have to stand before the end of the block.
    EXPECT_LT(std::max(constant, variable), Row(lines, u"   End Module"));
    int32_t found = 0;
    for (int32_t i = 1; i <= Idents().Count(); ++i) {
        if (Idents()[i].VBModuleNr != Module(u"TallyLimits", ModuleKind::Module)) continue;
        // Any name other than MaxTallies is taken for the variable, so a further identifier in the
        // module would fail on its row or raise the count.
        const int32_t row = Idents()[i].Name == u"MaxTallies" ? constant : variable;
        EXPECT_EQ(Idents()[i].LineNr, row) << ToUtf8(Idents()[i].Name);
        const std::vector<Link> links = LinksOnRow(view, row);  // the name only: Long is no link
        ASSERT_EQ(links.size(), 1u);
        // "      Const " has 12 characters and "      Dim " has 10, so the names start at 13 and
        // 11.
        EXPECT_EQ(std::get<1>(links[0]), row == constant ? 13 : 11);
        EXPECT_EQ(std::get<2>(links[0]), 4);
        EXPECT_EQ(std::get<4>(links[0]), i);
        ++found;
    }
    // Without this count the test would pass if the loop met no identifier of the module at all.
    EXPECT_EQ(found, 2);
}

// A namespace of three parts as the assembly reader enters it (one module per part, each holding
// the chain's first and last): no fixture assembly can be compiled here with one, so the tables
// are set up as the reader leaves them.
TEST(Lib2HypertextNamespaceTest, AThreePartNamespaceIsWrittenOnce) {
    // The namespace levels ask the namespace registry of an assembled analysis.
    InstallAnalysisServices();
    // The path need not exist: the view writes from the tables, so a file record that the modules
    // can refer to is enough.
    FileRecord file;
    file.Path = u"/nowhere/Orchard.Deep.dll";
    file.IsBinary = true;
    const int32_t fileNr = Files().Append(std::move(file));
    const auto add = [&](std::u16string_view name, int32_t parent, ModuleKind kind) {
        return modPhysModule::AddVBModule(name, fileNr, parent, kind, ScopeLevel::Public, ScopeLevel::Public,
                                          u"", u"");
    };
    const int32_t assembly = add(u"Deep", 0, ModuleKind::NetAssembly);
    const int32_t a = add(u"A", assembly, ModuleKind::Namespace);
    const int32_t b = add(u"B", a, ModuleKind::Namespace);
    const int32_t c = add(u"C", b, ModuleKind::Namespace);
    // All three parts get the same first and last number, including the end parts, which point to
    // themselves. This is how the view can tell one dotted name from three nested namespaces.
    for (const int32_t m : {a, b, c}) {
        VBModules()[m].NameChainFirst = a;
        VBModules()[m].NameChainLast = c;
    }
    const int32_t leaf = add(u"Leaf", c, ModuleKind::Class);
    Lib2Hypertext view;
    view.Process(assembly, true);
    const std::vector<std::u16string> lines = Lines(view);
    const int32_t dotted = Row(lines, u"Namespace A.B.C");
    ASSERT_GT(dotted, 0);
    // Row matches whole lines, so these two would find a header written for the first part or the
    // first two parts alone.
    EXPECT_EQ(Row(lines, u"Namespace A"), 0);
    EXPECT_EQ(Row(lines, u"Namespace A.B"), 0);
    const std::vector<Link> links = LinksOnRow(view, dotted);
    ASSERT_EQ(links.size(), 3u);
    // "Namespace " has 10 characters; each part is one letter followed by a dot, so the links
    // start at 11, 13 and 15.
    EXPECT_EQ(std::get<1>(links[0]), 11);
    EXPECT_EQ(std::get<1>(links[1]), 13);
    EXPECT_EQ(std::get<1>(links[2]), 15);
    EXPECT_EQ(std::get<4>(links[0]), a);
    EXPECT_EQ(std::get<4>(links[1]), b);
    EXPECT_EQ(std::get<4>(links[2]), c);
    // The class lies three modules deep but is indented once, because the chain is written as a
    // single block.
    EXPECT_EQ(VBModules()[leaf].FirstLine, Row(lines, u"   Class Leaf"));
    for (const int32_t m : {a, b, c}) {
        EXPECT_EQ(VBModules()[m].FirstLine, dotted);
        EXPECT_EQ(VBModules()[m].LastLine, VBModules()[c].LastLine);
    }
    EXPECT_GT(VBModules()[c].LastLine, dotted);
    // LastLine counts from 1, hence the -1; the row that all three parts share as their last is
    // the one closing the block.
    EXPECT_EQ(lines[static_cast<size_t>(VBModules()[c].LastLine) - 1], u"End Namespace");
}

// A generated type library of 5,000 members (1,000 classes, 4,000 enums with a member each) is
// written after one walk over its modules and records, never one walk per type.
TEST(Lib2HypertextLargeTest, ALargeLibraryIsWrittenInOnePass) {
    codrovan::testing::CaseContext caseContext;
    caseContext.Next();
    FileRecord file;
    file.Path = u"/nowhere/Big.tlb";
    file.IsBinary = true;
    const int32_t fileNr = Files().Append(std::move(file));
    VBModuleRecord library;
    library.Name = u"BigLib";
    library.File = fileNr;
    library.Kind = ModuleKind::COMTypeLibrary;
    // The classes are appended straight after the library, so class n has the number libraryNr +
    // n. The parent numbers of the enums and the check of C1000 depend on this.
    const int32_t libraryNr = VBModules().Append(std::move(library));
    constexpr int32_t kClasses = 1000, kEnums = 4000;
    for (int32_t n = 1; n <= kClasses; ++n) {
        VBModuleRecord type;
        type.Name = u"C" + FromUtf8(std::to_string(n));
        type.File = fileNr;
        type.Kind = ModuleKind::Class;
        type.Parent = libraryNr;
        VBModules().Append(std::move(type));
    }
    for (int32_t n = 1; n <= kEnums; ++n) {
        StructRecord record;
        record.Name = u"E" + FromUtf8(std::to_string(n));
        record.Kind = StructKind::Enum;
        record.FileNr = fileNr;
        // Odd enums belong to the library itself, even ones to a class: enum 2 goes to C3, enum
        // 998 to C999 and enum 1000 back to C1. The even ones thus share 500 classes, four each,
        // and C1000 has none.
        record.VBModuleNr = n % 2 ? libraryNr : libraryNr + n % kClasses + 1;
        record.Entries.push_back(
            {.Name = u"M" + FromUtf8(std::to_string(n)), .Text = FromUtf8(std::to_string(n))});
        const int32_t nr = Structs().Append(std::move(record));
        // The file record holds its structures as a range from first to last number, so the first
        // is set once and the last moves on with each record.
        if (n == 1) Files()[fileNr].FirstStructNr = nr;
        Files()[fileNr].LastStructNr = nr;
    }
    Lib2Hypertext view;
    view.Process(libraryNr, true);
    EXPECT_EQ(view.ModuleScans(), 1);
    // The limit is 5,000 steps for 5,000 types. A walk for each type would take millions and fail
    // here whatever the speed of the machine.
    EXPECT_LE(view.ModuleSteps(), kClasses + kEnums);
    const std::vector<std::u16string> lines = Lines(view);
    EXPECT_EQ(VBModules()[libraryNr + kClasses].FirstLine, Row(lines, u"   Class C1000"));
    // Enum 3999 is odd and so stands directly in the library, with its entry at 6. The entry has
    // 18 characters, so 23 spaces bring the comment to column 42; 3999 is F9F in hex.
    EXPECT_GT(Row(lines, u"      M3999 = 3999" + std::u16string(41 - 18, u' ') + u"' &HF9F"), 0);
    EXPECT_EQ(lines[lines.size() - 2], u"End Library");
    caseContext.Next();
}

}  // namespace
}  // namespace codrovan

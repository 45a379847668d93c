// What the views ask of the analysis once it is complete, through the real assembly: the names of
// the references' targets and referrers, logical lines, the objectness behind the ByRef advice,
// the problem query behind auto-fix, literal constants and their values, and the data sizes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/IdentInfo.h"
#include "tables/IdentInfos.h"
#include "tables/ParamInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/RecordingReportDevice.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

// CODROVAN_FIXTURES has to be a string literal, because it is joined to "/driver/" at compile
// time. The trailing slash lets Analyze append a project path such as "Views/Views.vbp" directly.
const std::u16string kDir = FromUtf8(CODROVAN_FIXTURES "/driver/");

// Each test analyses a fixture project, then finds its records by name with the static helpers
// below, so no test depends on the numbers that the tables hand out. The helpers return 1-based
// record numbers. A failed lookup records a test failure and returns 0.
class AnalysisViewServicesTest : public ReportTest {
  protected:
    // The saved filter is read before the strict one is selected, so that TearDown has the value
    // from before the test.
    void SetUp() override {
        ReportTest::SetUp();
        InstallAnalysisServices();
        // The analysis state is global to the process. A default record replaces it here so that
        // settings and queues from an earlier test do not reach this one.
        AnalysisState() = AnalysisStateRecord();
        ANALYSIS2::ClearMemory();
        // Every rule is detected, as under the strict filter; the stored choice is put back after.
        storedFilter_ = PROFILE32::ReadText(SettingsStore::Instance(), kProblems, kSelectedFilter);
        // A fatal failure here makes GoogleTest skip the test body, since the problem queries
        // below would mean little under another filter. TearDown still runs and puts the setting
        // back.
        ASSERT_NE(Problems::Current().SelectFilter(u"<Strict - Show all problems>"), 0);
    }
    // The filter is a stored setting that outlives the process, so it is put back first, and the
    // analysis state is cleared after it.
    void TearDown() override {
        // An empty optional means that no filter was stored, so the setting is deleted rather than
        // written as empty text. The check is an EXPECT, so a failed write still lets the rest of
        // the cleanup run.
        if (storedFilter_)
            EXPECT_TRUE(PROFILE32::WriteSetting(kProblems, kSelectedFilter, *storedFilter_));
        else
            PROFILE32::DeleteSetting(kProblems, kSelectedFilter);
        InstallAnalysisServices();
        ANALYSIS2::ClearMemory();
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }

    // ASSERT_EQ returns only from this helper, not from the calling test. After a failed analysis
    // the test goes on, and its lookups may then report further failures.
    void Analyze(const std::u16string& path) {
        ASSERT_EQ(Analysis1::StartAnalysis(kDir + path, false, analysisHost), AnalysisStartResult::Completed);
    }

    static int32_t FileNamed(std::u16string_view name) {
        const int32_t nr = FileModule::FindFileByName(name);
        EXPECT_NE(nr, 0) << ToUtf8(name);
        return nr;
    }
    // The procedure of that name and kind word in the file.
    static int32_t ProcNamed(std::u16string_view file, std::u16string_view name,
                             std::u16string_view kind = {}) {
        // The file number is looked up once, ahead of the loop. The first procedure in table order
        // wins, and an empty kind accepts every kind. Accessors of one property share a name, so a
        // caller has to pass "Property Get" or "Property Set" to choose between them.
        const int32_t fileNr = FileNamed(file);
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].FileNr == fileNr && Procs()[p].Name == name &&
                (kind.empty() || ProcModule::GetKindName(p, false) == kind))
                return p;
        // The fatal ASSERT macros work only in functions that return void, so the lookups that
        // return a number record a non-fatal failure and give back 0.
        ADD_FAILURE() << "no procedure " << ToUtf8(name);
        return 0;
    }
    // The file's IsBinary flag separates identifiers declared in the project's sources from those
    // of a referenced library, so a library constant such as PVDATA_OFFSET is found only with
    // inLibrary set to true.
    static int32_t IdentNamed(std::u16string_view name, bool inLibrary = false) {
        for (int32_t i = 1; i <= Idents().Count(); ++i)
            if (Idents()[i].Name == name && Files()[Idents()[i].FileNr].IsBinary == inLibrary) return i;
        ADD_FAILURE() << "no identifier " << ToUtf8(name);
        return 0;
    }
    // Local names repeat between procedures, so the owning procedure is part of the key.
    // Parameters are found here too: the ByRef test passes these numbers to ParamInfo.
    static int32_t LocalNamed(int32_t procNr, std::u16string_view name) {
        for (int32_t i = 1; i <= LocalIdents().Count(); ++i)
            if (LocalIdents()[i].ProcNr == procNr && LocalIdents()[i].Name == name) return i;
        ADD_FAILURE() << "no local " << ToUtf8(name);
        return 0;
    }
    // User-defined types and enumerations share this table, so both Customer and Lengths are found
    // this way.
    static int32_t StructNamed(std::u16string_view name) {
        for (int32_t s = 1; s <= Structs().Count(); ++s)
            if (Structs()[s].Name == name) return s;
        ADD_FAILURE() << "no record " << ToUtf8(name);
        return 0;
    }
    // Entries sit in a zero-based vector inside their record, while references name them by a
    // number that runs across records. The number is EntryBase plus the index plus one: with an
    // EntryBase of 5, the third entry (e = 2) is number 8.
    static int32_t EntryOf(int32_t structNr, std::u16string_view name) {
        const StructRecord& rec = Structs()[structNr];
        for (size_t e = 0; e < rec.Entries.size(); ++e)
            if (rec.Entries[e].Name == name) return rec.EntryBase + static_cast<int32_t>(e) + 1;
        ADD_FAILURE() << "no entry " << ToUtf8(name);
        return 0;
    }
    // The first reference to the target; with procNr above -1 the first from that procedure.
    static int32_t FirstReference(TargetKind kind, int32_t targetNr, int32_t procNr = -1) {
        // Zero is a meaningful procedure number, that of a reference made outside every procedure,
        // as the namespace test asks for. That is why the value for "from anywhere" is -1 and the
        // test below is procNr < 0.
        for (int32_t x = 1; x <= XRefs().Count(); ++x)
            if (XRefs()[x].TargetKind == static_cast<int32_t>(kind) && XRefs()[x].TargetNr == targetNr &&
                (procNr < 0 || XRefs()[x].ProcNr == procNr))
                return x;
        ADD_FAILURE() << "no reference to " << static_cast<int>(kind) << "/" << targetNr;
        return 0;
    }
    // References come back in stored order and duplicates are kept, so comparing the result with a
    // one-element vector also proves that the rule was reported just once.
    static std::vector<int32_t> ProblemsOf(int32_t rule) {
        std::vector<int32_t> references;
        const Problems& problems = Problems::Current();
        for (int32_t i = 1; i <= problems.CountStored(); ++i)
            if (problems.Record(i).Kind == rule) references.push_back(problems.Record(i).Reference);
        return references;
    }

    UnattendedAnalysisHost analysisHost;

  private:
    static constexpr std::u16string_view kProblems = u"Options\\Problems";
    static constexpr std::u16string_view kSelectedFilter = u"SelectedFilter";
    std::optional<std::u16string> storedFilter_;
};

TEST_F(AnalysisViewServicesTest, TargetsAndReferrersOfClassicReferencesHaveTheirNames) {
    Analyze(u"Views/Views.vbp");
    const int32_t work = ProcNamed(u"modData.bas", u"Work");
    const int32_t showTotal = ProcNamed(u"modData.bas", u"ShowTotal");
    const int32_t click = ProcNamed(u"frmMain.frm", u"cmdGo_Click");
    const int32_t customer = StructNamed(u"Customer");
    const int32_t lengths = StructNamed(u"Lengths");

    // The search is limited to Work because the referrer names and the relative line checked below
    // depend on which procedure the reference comes from.
    const int32_t toB = FirstReference(TargetKind::Ident, IdentNamed(u"B"), work);
    EXPECT_EQ(XRefModule::XRefTargetName(toB), u"Const B");
    EXPECT_EQ(XRefModule::XRefTargetFileNr(toB), FileNamed(u"modData.bas"));
    // The second argument selects the style: 0 gives module and procedure, 1 the procedure alone,
    // 2 the module alone. A style outside these, such as 3, gives an empty text.
    EXPECT_EQ(XRefModule::XRefReferrerName(toB, 0), u"modData.Work");
    EXPECT_EQ(XRefModule::XRefReferrerName(toB, 1), u"Work");
    EXPECT_EQ(XRefModule::XRefReferrerName(toB, 2), u"modData");
    EXPECT_EQ(XRefModule::XRefReferrerName(toB, 3), u"");
    EXPECT_EQ(XRefModule::XRefRelativeLine(toB), 2);

    EXPECT_EQ(XRefModule::XRefTargetName(FirstReference(TargetKind::Ident, IdentNamed(u"mName"))),
              u"Var mName");
    EXPECT_EQ(XRefModule::XRefTargetName(FirstReference(TargetKind::LocalIdent, LocalNamed(click, u"Count"))),
              u"Var Count");
    EXPECT_EQ(XRefModule::XRefTargetName(FirstReference(TargetKind::Struct, customer)), u"Type Customer");
    EXPECT_EQ(
        XRefModule::XRefTargetName(FirstReference(TargetKind::StructEntry, EntryOf(customer, u"Balance"))),
        u"Type field Customer.Balance");
    EXPECT_EQ(
        XRefModule::XRefTargetName(FirstReference(TargetKind::StructEntry, EntryOf(lengths, u"lenCode"))),
        u"Enum const Lengths.lenCode");
    EXPECT_EQ(XRefModule::XRefTargetName(FirstReference(TargetKind::Proc, work)), u"Sub modData.Work");
    // The kind word is needed to reach the Let accessor, whichever other accessors named Label the
    // class has.
    const int32_t toLabel =
        FirstReference(TargetKind::Proc, ProcNamed(u"clsItem.cls", u"Label", u"Property Let"));
    // The short display name keeps the accessor mark of a property procedure.
    EXPECT_EQ(XRefModule::XRefTargetName(toLabel), u"Property Let clsItem.Label [Let]");
    EXPECT_EQ(XRefModule::XRefTargetFileNr(toLabel), FileNamed(u"clsItem.cls"));
    // The number stays 0 if no control has this name. The loop does not stop at a match, so the
    // last control of that name would be taken.
    int32_t txtName = 0;
    for (int32_t c = 1; c <= Ctrls().Count(); ++c)
        if (Ctrls()[c].Name == u"txtName") txtName = c;
    const int32_t toControl = FirstReference(TargetKind::Ctrl, txtName);
    EXPECT_EQ(XRefModule::XRefTargetName(toControl), u"TextBox txtName");
    EXPECT_EQ(XRefModule::XRefTargetFileNr(toControl), FileNamed(u"frmMain.frm"));

    // The parameter's type on the procedure's first line is line 1 of it.
    const int32_t toCustomer =
        FirstReference(TargetKind::Struct, customer, ProcNamed(u"modData.bas", u"Keep"));
    EXPECT_EQ(XRefModule::XRefRelativeLine(toCustomer), 1);
    // The length of a fixed string names a library's constant in the declarations section.
    const int32_t toLibraryConstant = FirstReference(TargetKind::Ident, IdentNamed(u"PVDATA_OFFSET", true));
    EXPECT_EQ(XRefModule::XRefTargetName(toLibraryConstant), u"Const PVDATA_OFFSET");
    // In this classic module a reference from the declarations section still has a procedure
    // number, that of a record marked IsDeclarations. Its name appears as "(declarations)" in the
    // referrer.
    EXPECT_TRUE(Procs()[XRefs()[toLibraryConstant].ProcNr].IsDeclarations);
    EXPECT_EQ(XRefModule::XRefReferrerName(toLibraryConstant, 0), u"modData.(declarations)");
    EXPECT_EQ(XRefModule::XRefReferrerName(toLibraryConstant, 2), u"modData");
    EXPECT_EQ(XRefModule::XRefTargetFileNr(toLibraryConstant),
              Idents()[XRefs()[toLibraryConstant].TargetNr].FileNr);
    EXPECT_TRUE(Files()[XRefModule::XRefTargetFileNr(toLibraryConstant)].IsBinary);
    static_cast<void>(showTotal);
}

TEST_F(AnalysisViewServicesTest, NamespaceTargetsAndReferencesOutsideModules) {
    Analyze(u"ViewsNet/Billing.vbproj");
    const int32_t program = FileNamed(u"Program.vb");
    // "Imports Billing.Rates" uses both namespaces, outside every module: the file names the
    // referrer in every style.
    std::vector<int32_t> imports;
    for (int32_t x = 1; x <= XRefs().Count(); ++x)
        if (XRefs()[x].FileNr == program && XRefs()[x].LineNr == 1) imports.push_back(x);
    // The count is asserted fatally because the next lines index both elements. The order matters
    // as well: Billing is logged before Rates, as they stand in the statement.
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(XRefModule::XRefTargetName(imports[0]), u"Namespace Billing");
    EXPECT_EQ(XRefModule::XRefTargetName(imports[1]), u"Namespace Rates");
    for (const int32_t x : imports) {
        EXPECT_EQ(XRefs()[x].TargetKind, static_cast<int32_t>(TargetKind::Namespace));
        // A namespace belongs to no single file, so its target file number is 0.
        EXPECT_EQ(XRefModule::XRefTargetFileNr(x), 0);
        for (int32_t style = 0; style <= 2; ++style)
            EXPECT_EQ(XRefModule::XRefReferrerName(x, style), u"Program.vb") << style;
        EXPECT_EQ(XRefModule::XRefRelativeLine(x), 1);
    }
    // The initializer of a module-level field: the module refers, and above it only the file.
    const int32_t toBase = FirstReference(TargetKind::Ident, IdentNamed(u"Base"), 0);
    EXPECT_EQ(XRefs()[toBase].FileNr, program);
    EXPECT_EQ(XRefModule::XRefTargetName(toBase), u"Const Base");
    EXPECT_EQ(XRefModule::XRefTargetFileNr(toBase), FileNamed(u"Tariffs.vb"));
    EXPECT_EQ(XRefModule::XRefReferrerName(toBase, 0), u"Program");
    EXPECT_EQ(XRefModule::XRefReferrerName(toBase, 1), u"Program");
    EXPECT_EQ(XRefModule::XRefReferrerName(toBase, 2), u"Program.vb");
    EXPECT_EQ(XRefModule::XRefRelativeLine(toBase), 2);
    // Inside a class of a namespace block the block is the enclosing module.
    const int32_t price = ProcNamed(u"Tariffs.vb", u"Price");
    // The same constant is looked up again, now from within Price. Style 0 puts the namespace
    // block in front of the class, while style 2 names only the innermost module, Tariff.
    const int32_t inPrice = FirstReference(TargetKind::Ident, IdentNamed(u"Base"), price);
    EXPECT_EQ(XRefModule::XRefReferrerName(inPrice, 0), u"Rates.Tariff.Price");
    EXPECT_EQ(XRefModule::XRefReferrerName(inPrice, 1), u"Price");
    EXPECT_EQ(XRefModule::XRefReferrerName(inPrice, 2), u"Tariff");
    EXPECT_EQ(XRefModule::XRefTargetName(FirstReference(TargetKind::Proc, price)), u"Function Tariff.Price");
}

TEST_F(AnalysisViewServicesTest, LogicalLinesJoinTheirContinuationLines) {
    Analyze(u"Views/Views.vbp");
    const int32_t form = FileNamed(u"frmMain.frm");
    const int32_t first = Procs()[ProcNamed(u"frmMain.frm", u"cmdGo_Click")].DeclLine;
    // The call of ShowTotal takes lines 9 to 11 of the handler.
    for (int32_t line = first + 8; line <= first + 10; ++line)
        EXPECT_EQ(FileModule::GetLogicalLineAt(form, line), u"ShowTotal Count, Count + 1, Count + 2") << line;
    EXPECT_EQ(FileModule::GetLogicalLineAt(form, first), u"Private Sub cmdGo_Click()");
    // A line number past the end of the file gives an empty text.
    EXPECT_EQ(FileModule::GetLogicalLineAt(form, 100000), u"");
    EXPECT_EQ(ProcInfo(ProcNamed(u"modData.bas", u"ShowTotal")).DeclarationLine(),
              u"Public Sub ShowTotal(ByVal First As Long, ByVal Second As Long, ByVal Third As Long)");
}

TEST_F(AnalysisViewServicesTest, ReadOnlyByRefValuesAreAdvisedByVal) {
    Analyze(u"Views/Views.vbp");
    const int32_t work = ProcNamed(u"modData.bas", u"Work");
    // Only the Long that Work reads: the record must stay ByRef, Bump writes its Long.
    EXPECT_EQ(ProblemsOf(Rules::ByRefParameterReadOnly), std::vector<int32_t>{LocalNamed(work, u"n")});
    EXPECT_FALSE(ParamInfo(LocalNamed(work, u"n")).MustBeByRef());
    EXPECT_TRUE(ParamInfo(LocalNamed(ProcNamed(u"modData.bas", u"Keep"), u"c")).MustBeByRef());
}

TEST_F(AnalysisViewServicesTest, DeadProceduresAreRemovableWithTheirPartners) {
    Analyze(u"Views/Views.vbp");
    const int32_t unused = ProcNamed(u"modData.bas", u"Unused");
    ASSERT_TRUE(Problems::Current().HoldsProblem(Rules::DeadProcedure, unused, ProblemRefType::Procedure,
                                                 Procs()[unused].FileNr));
    EXPECT_TRUE(ProcInfo(unused).IsAutoRemovable());
    EXPECT_FALSE(ProcInfo(ProcNamed(u"modData.bas", u"Work")).IsAutoRemovable());

    // The accessors of a .NET property are partners: the dead Get goes only with its Set.
    Analyze(u"ViewsNet/Billing.vbproj");
    // Record numbers from the first project mean nothing after the second analysis, so everything
    // is looked up anew.
    const int32_t get = ProcNamed(u"Tariffs.vb", u"Units", u"Property Get");
    const int32_t set = ProcNamed(u"Tariffs.vb", u"Units", u"Property Set");
    ASSERT_EQ(Procs()[get].PartnerNr, set);
    ASSERT_TRUE(Problems::Current().HoldsProblem(Rules::DeadProcedure, get, ProblemRefType::Procedure,
                                                 Procs()[get].FileNr));
    // Only the Get is dead. Its partner is still in use, and that keeps the Get from being
    // removable on its own, although it is reported as dead just like Unused above.
    EXPECT_FALSE(Problems::Current().HoldsProblem(Rules::DeadProcedure, set, ProblemRefType::Procedure,
                                                  Procs()[set].FileNr));
    EXPECT_FALSE(ProcInfo(get).IsAutoRemovable());
}

TEST_F(AnalysisViewServicesTest, ConstantsShowTheirValues) {
    Analyze(u"Views/Views.vbp");
    ConstInfo a(IdentNamed(u"A"), false);
    ConstInfo b(IdentNamed(u"B"), false);
    EXPECT_TRUE(a.IsLiteral());
    // B is not a literal itself, yet its value can still be resolved to 10.
    EXPECT_FALSE(b.IsLiteral());
    EXPECT_EQ(b.ResolvedValue(), u"10");
    ConstInfos constants;
    // The constants are added in reverse, so the order checked below can only come from the sort.
    // Item counts from 1.
    constants.Add(b);
    constants.Add(a);
    constants.SortByValue();
    ASSERT_EQ(constants.Count(), 2);
    EXPECT_EQ(constants.Item(1).Name(), u"A");
    EXPECT_EQ(constants.Item(2).Name(), u"B");
}

TEST_F(AnalysisViewServicesTest, ModuleDataSizeReportListsEveryModule) {
    Analyze(u"Views/Views.vbp");
    // The length of mCode names a constant with an underscore; the declaration keeps all of it.
    EXPECT_EQ(Idents()[IdentNamed(u"mCode")].TypeName, u"String * PVDATA_OFFSET");
    // Recording has to start before the report runs, because the lines are read from the recorded
    // calls afterwards.
    Record(DeviceClass::XDisplay);
    TypeSize::ReportModuleDataSize();
    std::vector<std::string> lines;
    for (const std::string& call : calls)
        if (call.starts_with("PrintLine(")) lines.push_back(call);
    // The report's own end: two empty lines after the modules.
    ASSERT_EQ(static_cast<int32_t>(lines.size()), LogModules().Count() + 2);
    // The name is taken by value because it is padded in place to 59 characters. With the space
    // that follows, the value starts at the 61st character of the printed text.
    const auto line = [](std::string name, const std::string& value) {
        name.resize(59, ' ');
        return "PrintLine(" + name + " " + value + ")";
    };
    // In table order; both fixed strings count in full: 20 characters by the enum member, 12 by
    // the library's constant, and once more in the record with its Currency.
    const auto at = [&](const std::string& name) {
        // The space after the name keeps a module from matching another whose name merely begins
        // the same way. A missing module gives -1.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with("PrintLine(" + name + " ")) return static_cast<int32_t>(i);
        return -1;
    };
    const int32_t form = at("frmMain"), module = at("modData"), item = at("clsItem");
    // These fatal checks prove the table order and also rule out -1 for all three, since each
    // index must exceed the one before. Only then are they cast to size_t for indexing.
    ASSERT_GE(form, 0);
    ASSERT_GT(module, form);
    ASSERT_GT(item, module);
    EXPECT_EQ(lines[static_cast<size_t>(form)], line("frmMain", "0"));
    // The two fixed strings hold 20 + 12 = 32 characters, and 64 with the record's share. That is
    // 128 bytes in Unicode or 64 in Ansi, and the 8 bytes of the Currency bring the totals to 136
    // and 72.
    EXPECT_EQ(lines[static_cast<size_t>(module)], line("modData", "136 [Unicode], 72 [Ansi]"));
    EXPECT_EQ(lines[static_cast<size_t>(item)], line("clsItem", "0 (minimum)"));
}

}  // namespace
}  // namespace codrovan

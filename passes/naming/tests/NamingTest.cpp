// Name statistics over tables filled name by name: what each group counts, the naming metrics, the
// "Naming" section and the length distribution as the report facade hands them to a device.
#include <gtest/gtest.h>

#include "passes/naming/Naming.h"
#include "passes/naming/tests/NamingTestSupport.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// One classic project whose names exercise every rule of the collection.
class NamingMetricsTest : public NamingTest {
  protected:
    // Records are entered top down, since each helper needs the number an earlier one returned:
    // project, then source file, then procedure, then its locals. The tables are filled directly
    // and nothing is parsed, so flags such as IsEventHandler have to be set by hand.
    void SetUp() override {
        // Resets the namespaces and installs the recording device, so it has to run before the
        // first record is added.
        NamingTest::SetUp();
        const int32_t proj = AddProject(u"Shop", VBVersionCode::VB6, u"/src/Shop/Shop.vbp");
        compCond.AddDazavazConstants(u"DEBUGMODE = 1", static_cast<int16_t>(proj));

        const int32_t bas = AddSource(u"/src/Shop/modShop.bas", FileKind::Module, proj, u"modShop");
        AddIdent(bas, u"gTotal", 3, ScopeLevel::Public);            // module variable, 6
        AddIdent(bas, u"MAX_ITEMS", 4, ScopeLevel::Private, true);  // constant, 9
        const int32_t compute = AddProc(bas, u"Compute", 6, ScopeLevel::Public, PropertyKind::None, true);
        AddLocal(compute, u"Amount", 6, true);        // parameter, 6
        AddLocal(compute, u"gtotal", 7, false);       // local, 6; unique as gTotal
        AddLocal(compute, u"kRate", 8, false, true);  // constant, 5
        const int32_t removed = AddLocal(compute, u"Removed", 9, false);
        // The record stays in the table with only its flag set, so the count of one local variable
        // proves that removed entries are skipped.
        LocalIdents()[removed].IsRemoved = true;

        const int32_t frm = AddSource(u"/src/Shop/frmShop.frm", FileKind::Form, proj, u"frmShop");
        const int32_t load = AddProc(frm, u"Form_Load", 20, ScopeLevel::Private);
        Procs()[load].IsEventHandler = true;
        const int32_t unload = AddProc(frm, u"Form_Unload", 24, ScopeLevel::Private);
        Procs()[unload].IsEventHandler = true;
        // A parameter of an event handler is left out together with the handler's own name.
        AddLocal(unload, u"Cancel", 24, true);
        // Level 0 is the form itself. Its name already counts as a module name, so it must not
        // turn up among the controls as well.
        AddCtrl(frm, u"frmShop", 0);
        for (int i = 0; i < 5; ++i) AddCtrl(frm, u"cmdItem", 1);  // a control array
        AddCtrl(frm, u"txtName", 1);

        const int32_t cls = AddSource(u"/src/Shop/clsCart.cls", FileKind::Class, proj, u"clsCart");
        // Get and Let are two procedure records under one name and give a single entry of 5
        // characters in the procedures group.
        AddProc(cls, u"Items", 5, ScopeLevel::Public, PropertyKind::Get);
        AddProc(cls, u"Items", 9, ScopeLevel::Public, PropertyKind::Let);
        const int32_t run = AddProc(cls, u"IWork_Run", 13, ScopeLevel::Private);
        Procs()[run].IsImplementation = true;
        AddLocal(run, u"Times", 13, true);
        // The members of an enum have a group of their own, while those of a type, X and Y below,
        // go to the other names along with both type names.
        AddStruct(cls, u"Color", StructKind::Enum, 2, {u"Red", u"Green"});
        AddStruct(cls, u"Pt", StructKind::Type, 3, {u"X", u"Y"});

        const int32_t dlg = AddSource(u"/src/Shop/frmDlg.frm", FileKind::Form, proj, u"frmDlg");
        AddCtrl(dlg, u"txtName", 1);  // the namesake of another form counts again

        // A file that was not analysed gives nothing; its module has no source part either.
        const int32_t skipped = AddSource(u"/src/Shop/modOld.bas", FileKind::Module, proj, u"modOld", false);
        // Goes from file to module to logical module. AddSource sets the state to 2 even for a
        // file that is not parsed, so it is cleared here separately.
        LogModules()[VBModules()[ModuleOf(skipped)].LogModule].SourceState = 0;
        // Neither this name nor OldProc or modOld appears in the expected counts.
        AddIdent(skipped, u"oldValue", 2, ScopeLevel::Private);
        AddProc(skipped, u"OldProc", 4, ScopeLevel::Public);
    }
};

TEST_F(NamingMetricsTest, GroupsAndMetrics) {
    Naming naming(compCond);
    naming.CalculateMetrics();
    struct Expected {
        NameGroup group;
        int32_t count, length;
    };
    // Each row gives the number of names and the sum of their lengths, not an average. Constants,
    // for example, are MAX_ITEMS with 9 and kRate with 5, which makes 14.
    const Expected expected[] = {
        {NameGroup::ModuleVariables, 1, 6},  // gTotal
        {NameGroup::Constants, 2, 14},       // MAX_ITEMS, kRate
        {NameGroup::LocalVariables, 1, 6},   // gtotal (Removed is gone)
        {NameGroup::Parameters, 1, 6},       // Amount, not Cancel or Times
        {NameGroup::Procedures, 2, 12},      // Compute, Items once; no handlers or implementations
        {NameGroup::Controls, 3, 21},        // cmdItem once, txtName on both forms
        {NameGroup::EnumConstants, 2, 8},    // Red, Green
        // modShop frmShop clsCart frmDlg, Color Pt X Y, DEBUGMODE, Shop
        {NameGroup::OtherNames, 10, 7 + 7 + 7 + 6 + 5 + 2 + 1 + 1 + 9 + 4},
    };
    // The sums come to 22 names and 122 characters.
    int32_t total = 0, length = 0;
    for (const Expected& e : expected) {
        SCOPED_TRACE(static_cast<int>(e.group));
        EXPECT_EQ(naming.GroupCount(e.group), e.count);
        EXPECT_EQ(naming.GroupLength(e.group), e.length);
        total += e.count;
        length += e.length;
    }
    // Comparing the totals with the sums over the groups shows that no name is counted in two
    // groups or outside all of them.
    EXPECT_EQ(naming.TotalNames(), total);
    EXPECT_EQ(naming.TotalLength(), length);
    // gtotal repeats gTotal and txtName stands on two forms: two names fewer are unique.
    EXPECT_EQ(naming.UniqueNames(), total - 2);
    // LENP is 12 / 2. LENV pools module variables, locals and parameters: (6 + 6 + 6) / 3. LENC is
    // 14 / 2.
    EXPECT_DOUBLE_EQ(naming.LENP, 6.0);
    EXPECT_DOUBLE_EQ(naming.LENV, 6.0);
    EXPECT_DOUBLE_EQ(naming.LENC, 7.0);
    // LEN is 122 / 22 and Uniq is 20 / 22; the casts keep the division from being done in
    // integers.
    EXPECT_DOUBLE_EQ(naming.LEN_metric, static_cast<double>(length) / total);
    EXPECT_DOUBLE_EQ(naming.Uniq, static_cast<double>(total - 2) / total);
}

TEST_F(NamingMetricsTest, AnEmptyGroupLeavesItsMetricAtZero) {
    // Constants come from two tables, MAX_ITEMS from the module level and kRate from the locals,
    // so both have to be cleared to empty the group.
    for (auto& ident : Idents()) ident.IsConst = false;
    for (auto& local : LocalIdents()) local.IsConst = false;
    Naming naming(compCond);
    naming.CalculateMetrics();
    EXPECT_EQ(naming.GroupCount(NameGroup::Constants), 0);
    // A plain 0 / 0 would give NaN, which compares unequal to 0.0 and would fail here.
    EXPECT_EQ(naming.LENC, 0.0);
}

TEST_F(NamingTest, WithoutAnyNameEveryMetricIsZero) {
    Naming naming(compCond);
    naming.CalculateMetrics();
    EXPECT_EQ(naming.TotalNames(), 0);
    // One sum is enough: averages and ratios cannot be negative, so none can cancel another, and a
    // single NaN would make the whole sum NaN.
    EXPECT_EQ(naming.LEN_metric + naming.LENP + naming.LENV + naming.LENC + naming.Uniq, 0.0);
}

TEST_F(NamingTest, NamingSection) {
    const int32_t proj = AddProject(u"Calc", VBVersionCode::VB6, u"/src/Calc/Calc.vbp");          // 4
    const int32_t bas = AddSource(u"/src/Calc/modCalc.bas", FileKind::Module, proj, u"modCalc");  // 7
    AddIdent(bas, u"gSum", 2, ScopeLevel::Public);                                                // 4
    const int32_t add = AddProc(bas, u"AddUp", 4, ScopeLevel::Public);                            // 5
    AddLocal(add, u"Value", 4, true);                                                             // 5
    AddLocal(add, u"i", 5, false);                                                                // 1
    AddIdent(bas, u"ThisIsAVeryLongConstantName_X", 3, ScopeLevel::Private, true);                // 29
    StdOutModule::StartReport(0);
    Naming naming(compCond);
    // CalculateMetrics is not called first; the report fills the metrics itself, as the check of
    // LEN_metric at the end relies on.
    naming.ReportDesignQuality();
    // The comparison runs from the heading to the last recorded call, so any output after the
    // distribution table fails the test. The numbers come from seven names with 55 characters:
    // LENV is (4 + 1 + 5) / 3 = 3.3, other names (4 + 7) / 2 = 5.5, LEN 55 / 7 = 7.9. In the
    // distribution four of the seven names have 4 to 6 characters, which gives 57% and the full
    // bar of 20 stars; a single name gets a quarter of that, 5 stars. Lengths without names have
    // no row.
    EXPECT_EQ(CallsFrom("Heading(3|Naming)"),
              (S{"Heading(3|Naming)",
                 "TableStart(0|29L,7R,42L)",
                 "Style(3)",
                 "TablePrint(0|Total number of names|7)",
                 "TablePrint(0|Unique names|7)",
                 "TablePrint(0|Name uniqueness ratio UNIQ|100%)",
                 "Style(0)",
                 "TableEnd",
                 "PrintLine()",
                 "TableStart(0|29L,7R,42L)",
                 "Style(3)",
                 "TablePrint(1|Average name length|Chars|Details)",
                 "TablePrint(0|Procedure names (LENP)|5.0|excl. event handlers/implements procs)",
                 "TablePrint(0|Variables names (LENV)|3.3|variables and parameters)",
                 "TablePrint(0|\u2022 Global and module-level|4.0)",
                 "TablePrint(0|\u2022 Local variables|1.0)",
                 "TablePrint(0|\u2022 Parameters|5.0|excl. event handler/implements params)",
                 "TablePrint(0|Constant names (LENC)|29.0|excl. enum and compiler constants)",
                 "TablePrint(0|Other names|5.5)",
                 "TablePrint(0|All names (LEN)|7.9|Average length of names)",
                 "Style(0)",
                 "TableEnd",
                 "PrintLine()",
                 "TableStart(0|29L,7R,42L)",
                 "Style(3)",
                 "TablePrint(1|Name length|%|Distribution)",
                 "TablePrint(0|1|14%|*****)",
                 "TablePrint(0|4\u20136|57%|********************)",
                 "TablePrint(0|7\u20139|14%|*****)",
                 "TablePrint(0|25\u201329|14%|*****)",
                 "Style(0)",
                 "TableEnd"}));
    EXPECT_DOUBLE_EQ(naming.LEN_metric, 55.0 / 7);
}

TEST_F(NamingTest, UniquenessRatioPrintsAsAWholePercentage) {
    // 0.823 of 1000 names: 823 unique.
    const int32_t proj = AddProject(u"P", VBVersionCode::VB6, u"/src/P/P.vbp");
    const int32_t bas = AddSource(u"/src/P/m.bas", FileKind::Module, proj, u"m");
    // The remainder runs from 0 to 820, so the 998 identifiers have 821 different names; m and P
    // bring that to 823.
    for (int i = 0; i < 998; ++i)
        AddIdent(bas, u"v" + FromUtf8(std::to_string(i % 821)), i + 1, ScopeLevel::Private);
    StdOutModule::StartReport(0);
    Naming naming(compCond);
    naming.ReportDesignQuality();
    // Stops the test if the setup does not give the round total on which the ratio below depends.
    ASSERT_EQ(naming.TotalNames(), 1000);  // with m and P
    EXPECT_DOUBLE_EQ(naming.Uniq, 0.823);
    // Rows 0 and 1 hold the total and the unique names. 82.3% is printed without decimals.
    EXPECT_EQ(Rows()[2], "Name uniqueness ratio UNIQ|82%");
}

TEST_F(NamingTest, LengthDistribution) {
    // Names of 3, 3, 5 and 30 characters (the project and its module among them).
    const int32_t proj = AddProject(u"Abc", VBVersionCode::VB6, u"/src/Abc.vbp");
    const int32_t bas = AddSource(u"/src/m.bas", FileKind::Module, proj, u"Xyz");
    AddIdent(bas, u"Fifth", 1, ScopeLevel::Private);
    AddIdent(bas, std::u16string(30, u'w'), 2, ScopeLevel::Private);
    struct Case {
        int codePage;
        S rows;
    };
    // The two names of 3 characters make the longest bar, 20 stars, and the single names get half
    // of it. The last range ends at the longest name, 30 here and 29 in the section test. Code
    // page 437 has no en dash, so its ranges are written with a hyphen.
    for (const Case& c :
         {Case{1252, {"3|50%|********************", "4\u20136|25%|**********", "25\u201330|25%|**********"}},
          Case{437, {"3|50%|********************", "4-6|25%|**********", "25-30|25%|**********"}}}) {
        SCOPED_TRACE(c.codePage);
        Symbols::InitSymbols(c.codePage);
        // Both passes record into the same vector; without clearing it the rows of the first would
        // stay in front of those of the second.
        calls.clear();
        StdOutModule::StartReport(0);
        Naming naming(compCond);
        naming.ReportDesignQuality();
        const S rows = Rows();
        // Guards the iterator arithmetic below, which would be undefined with fewer than three
        // rows.
        ASSERT_GE(rows.size(), 3u);
        // The distribution is the last table of the section, so its three rows are the last ones
        // recorded.
        EXPECT_EQ(S(rows.end() - 3, rows.end()), c.rows);
    }
}

TEST_F(NamingTest, CasingClasses) {
    struct Case {
        const char16_t* name;
        Casing casing;
    };
    // Underscores and digits do not prevent a class: MAX_SIZE is uppercase and x1 lowercase, while
    // a name without letters has no case. A capital after a lowercase start makes camel case. The
    // accented names show that letters beyond ASCII are classified by case too.
    for (const Case& c :
         {Case{u"MyVariable", Casing::MixedCase}, Case{u"Total", Casing::ProperCase},
          Case{u"myVariable", Casing::CamelCase}, Case{u"MAX_SIZE", Casing::Uppercase},
          Case{u"x1", Casing::Lowercase}, Case{u"_", Casing::NoCase}, Case{u"_Init_", Casing::MixedCase},
          Case{u"\u00c9t\u00e9", Casing::ProperCase}, Case{u"\u00e9T\u00c9", Casing::CamelCase}}) {
        // The name is printed as UTF-8 on failure, because one loop runs through all the cases.
        EXPECT_EQ(Naming::CasingClass(c.name), c.casing) << ToUtf8(c.name);
    }
}

}  // namespace
}  // namespace codrovan

// The variable, parameter, constant, Type and Enum checks and the metric-limit and clearing checks
// over tables that the tests fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "passes/problems/Problems.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/ReadWriteInfo.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan {
namespace {

// Each test fills the shared tables by hand with a small VB program, calls into CheckPasses and
// compares what the problem store then holds with what the rule should give. A Found is one stored
// problem cut down to its reference, value and text, and its defaulted equality lets whole lists
// be compared, so an extra, a missing or a reordered problem fails a test as a wrong one does. The
// store, its filter and the tables are reached through global accessors, so a test sets the phase
// and rules before it runs a pass, and sets them again after it makes a new store.
struct Found {
    int32_t reference = 0, value = 0;
    std::u16string text;
    bool operator==(const Found&) const = default;
};

// GoogleTest prints a Found with this when a comparison fails. Each UTF-16 unit is narrowed to a
// char, which keeps ASCII texts such as those expected here readable but not others.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    return out << "{ref " << f.reference << ", value " << f.value << ", \""
               << std::string(f.text.begin(), f.text.end()) << "\"}";
}

class VariableChecksTest : public ::testing::Test {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    // Runs after the fixture's members are built, so the project is already in the tables. Phase 3
    // is the detection phase, in which the store keeps problems whatever the filter says; tests
    // about the filter move on to phase 4.
    void SetUp() override {
        Problems::CreateNew();
        Problems::Current().phase(3);
        XRefs().Reset();
    }
    // The reference table is not a member of the fixture, so records added by Ref would otherwise
    // stay for whatever runs next.
    void TearDown() override { XRefs().Reset(); }

    // Record numbers start at 1, and the result keeps the order of storage, which the expected
    // lists rely on. The texts are copied, so a result stays usable after Problems::CreateNew has
    // replaced the store.
    std::vector<Found> Of(int32_t kind) const {
        std::vector<Found> found;
        const Problems& problems = Problems::Current();
        for (int32_t n = 1; n <= problems.CountStored(); ++n) {
            const ProblemRecord& r = problems.Record(n);
            if (r.Kind == kind) found.push_back({r.Reference, r.Value, std::u16string(r.Text)});
        }
        return found;
    }
    // Gives write access to a rule of the filter in force, which the store hands out as const. The
    // rule number is the index. Call it after Problems::CreateNew, not before, as the setting
    // belongs to the store current at the time of the call.
    static ProblemFilterRule& Rule(int32_t kind) {
        Problems& problems = Problems::Current();
        return const_cast<ProblemFilter&>(problems.Filter(problems.CurFilter()))
            .Rules[static_cast<size_t>(kind)];
    }
    // Returns the number of the new entry, which is what a problem about the local carries as its
    // reference. The arguments not offered here are the same for each local, so a test states just
    // what its rule looks at.
    int32_t Local(int32_t procNr, std::u16string_view name, std::u16string_view type, PassingMode passing,
                  std::u16string_view letters = u"D", bool isOptional = false) {
        return LocalIdentMod::AddLocalIdent(procNr, letters, name, u"", u"", type, passing, 12, true,
                                            isOptional, false, u"", false);
    }
    // File and module are taken from the procedure's own record, so procNr must already be in the
    // table and the reference cannot disagree with its procedure about where it stands.
    void Ref(ReferenceKind kind, int32_t procNr, TargetKind targetKind, int32_t target) {
        XRefRecord rec;
        rec.Kind = static_cast<int32_t>(kind);
        rec.FileNr = Procs()[procNr].FileNr;
        rec.VBModuleNr = Procs()[procNr].VBModuleNr;
        rec.ProcNr = procNr;
        rec.TargetKind = static_cast<int32_t>(targetKind);
        rec.TargetNr = target;
        XRefs().Append(rec);
    }

    testing::TableBuilder tables;
    // Must stay below tables: members are initialised in the order of their declaration, and this
    // initialiser calls the builder.
    int32_t proj = tables.Project(u"App", u"/src/App.vbp");
};

TEST_F(VariableChecksTest, ModuleLevelDeclarationsAndLiveness) {
    const int32_t file = tables.File(u"/src/Class1.cls", FileKind::Class, proj);
    const int32_t mod = tables.Module(u"Class1", file);
    tables.Declarations(mod);
    // Dim a, b As Object: the type belongs to b only, the scope keyword is missing for both.
    const int32_t a = IdentMod::AddIdent(mod, u"D", u"a", u"", u"", u"", false, 3, true, u"");
    const int32_t b = IdentMod::AddIdent(mod, u"D", u"b", u"", u"", u"Object", false, 3, false, u"");
    const int32_t dead = tables.Ident(mod, u"mTotal", u"P", u"Long");
    // State 27 is the one shown as "Written only but exposed". With two writes and a read count
    // left alone, the expected text becomes "Exposed; 0 reads, 2 writes".
    Idents()[dead].LivenessState = 27;
    Idents()[dead].WriteCount = 2;
    CheckPasses::CheckVariables(nullptr);

    // One Dim statement gives one problem, reported at a. The entry for b lacks the keyword too,
    // but it was added with false where a has true, as a later name of the same statement.
    EXPECT_EQ(Of(Rules::ScopeDeclarationMissing), (std::vector<Found>{{a, 0, u"Default: Private"}}));
    EXPECT_EQ(Of(Rules::VariableMissingType), (std::vector<Found>{{a, 0, u""}}));
    EXPECT_EQ(Of(Rules::GenericVariableType), (std::vector<Found>{{b, 0, u"Object"}}));
    EXPECT_EQ(Of(Rules::VariableWrittenNotRead),
              (std::vector<Found>{{dead, 0, u"Exposed; 0 reads, 2 writes"}}));
}

// With a limit of 2, names of one or two letters are candidates, and the cases differ in what
// excuses them: a pair x and y As Single, an event argument e, an exception variable, or a For
// index once the rule's flag is set.
TEST_F(VariableChecksTest, ShortNamesOfLocals) {
    Rule(Rules::ShortName) = {true, 2, false};
    Problems::Current().phase(4);
    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t mod = tables.Module(u"Module1", bas);
    const int32_t draw =
        tables.Proc(mod, u"Draw", {.declText = u"(ByVal x As Single, ByVal y As Single)", .line = 5});
    const int32_t i = Local(draw, u"i", u"Long", PassingMode::None);
    LocalIdents()[i].IsForIndex = true;
    // Same name as Draw's first parameter, but an Integer with no y beside it, so the excuse for a
    // coordinate pair does not apply.
    const int32_t lone = Local(draw, u"x", u"Integer", PassingMode::None);
    const int32_t two = Local(draw, u"ab", u"Long", PassingMode::None);
    const int32_t vb = tables.File(u"/src/Form1.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t vbMod = tables.Module(u"Form1", vb, {.kind = ModuleKind::Class});
    const int32_t click = tables.Proc(
        vbMod, u"Run", {.declText = u"(ByVal sender As Object, ByVal e As EventArgs)", .line = 5});
    // Two letters long like ab, which is reported; only the type and the declaration letter set
    // the two apart.
    const int32_t ex = Local(click, u"ex", u"Exception", PassingMode::None, u"9");
    const int32_t e = Procs()[click].FirstParamNr + 1;

    auto shortNamed = [&](int32_t nr) { return CheckPasses::IsShortNamedLocalIdent(nr); };
    EXPECT_FALSE(shortNamed(Procs()[draw].FirstParamNr));
    EXPECT_FALSE(shortNamed(Procs()[draw].FirstParamNr + 1));
    EXPECT_TRUE(shortNamed(i));
    EXPECT_TRUE(shortNamed(lone));
    EXPECT_TRUE(shortNamed(two));
    EXPECT_FALSE(shortNamed(ex));
    EXPECT_FALSE(shortNamed(e));
    // The flag excuses For indexes: i counts as short while it is off and no longer once it is on.
    // It is turned off again because the run at the end expects i to be reported.
    Rule(Rules::ShortName).Flag = true;
    EXPECT_FALSE(shortNamed(i));
    Rule(Rules::ShortName).Flag = false;
    // The first and the last entry of the table have one neighbour only.
    EXPECT_EQ(Procs()[draw].FirstParamNr, 1);
    const int32_t last = Local(click, u"y", u"Double", PassingMode::None);
    EXPECT_EQ(last, LocalIdents().Count());
    EXPECT_TRUE(shortNamed(last));
    // One past the end of the table must answer false, not read a record that isn't there.
    EXPECT_FALSE(shortNamed(LocalIdents().Count() + 1));

    CheckPasses::CheckVariables(nullptr);
    const auto found = Of(Rules::ShortName);
    // Looks for one entry instead of comparing the list, since x, ab and y are short as well. The
    // value 1 agrees with the single letter of i, the text stays empty.
    EXPECT_NE(std::find(found.begin(), found.end(), Found{i, 1, u""}), found.end());
}

TEST_F(VariableChecksTest, ParameterRules) {
    // Long is a value type: a ByRef Long that is only read could be ByVal.
    struct ValueTypes : IViewServices {
        // The declarations say Long but the comparison is with "long", so the answer depends on
        // the caller passing the type name in lower case. Other types come back as Unknown.
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view type, VBVersionCode) override {
            return type == u"long" ? Objectness::Value : Objectness::Unknown;
        }
    } services;
    // The object lives on this test's stack while the registration is global, so the last
    // statement of the test has to put plainViews_ back before the object goes.
    ViewServices::Set(&services);
    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t mod = tables.Module(u"Module1", bas);
    // Neither parameter has a passing keyword, which in classic VB means ByRef. That makes both
    // candidates for the two ByRef rules, and the output states below decide between them: 2 is
    // expected to give a returned value, 0 a parameter that is only read.
    const int32_t sub = tables.Proc(mod, u"Fill", {.declText = u"(total As Long, count As Long)", .line = 5});
    const int32_t total = Procs()[sub].FirstParamNr, count = total + 1;
    LocalIdents()[total].OutputState = 2;
    LocalIdents()[count].OutputState = 0;
    const int32_t opt = tables.Proc(
        mod, u"Show", {.declText = u"(ByVal Optional n As Integer, ByVal Optional v As Variant)", .line = 9});
    const int32_t handler =
        tables.Proc(mod, u"Timer1_Timer", {.declText = u"(ByVal Index As Integer)", .line = 20});
    Procs()[handler].IsEventHandler = true;
    Procs()[handler].HandlerKind = 2;
    // State 42 stands for an unused event parameter. The event dictates the handler's parameter
    // list, so Index must not be reported as dead.
    LocalIdents()[Procs()[handler].FirstParamNr].LivenessState = 42;
    CheckPasses::CheckVariables(nullptr);

    EXPECT_EQ(Of(Rules::ByRefParameterReturnsValue), (std::vector<Found>{{total, 1, u""}}));
    EXPECT_EQ(Of(Rules::ByRefParameterReadOnly), (std::vector<Found>{{count, 0, u""}}));
    // Both optional parameters lack a default, but only the Integer has an implied one to show in
    // the text, 0; for the Variant the text is empty.
    EXPECT_EQ(Of(Rules::OptionalDefaultMissing),
              (std::vector<Found>{{Procs()[opt].FirstParamNr, 0, u"Default = 0"},
                                  {Procs()[opt].FirstParamNr + 1, 0, u""}}));
    EXPECT_TRUE(Of(Rules::DeadParameter).empty());
    ViewServices::Set(&plainViews_);
}

// The check stage spares the questions of the rules its filter drops: what the filter keeps is
// found as the unfiltered stage finds it.
TEST_F(VariableChecksTest, TheCheckStageFindsWhatItsFilterKeeps) {
    struct ValueTypes : IViewServices {
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view type, VBVersionCode) override {
            return type == u"long" ? Objectness::Value : Objectness::Unknown;
        }
    } services;
    ViewServices::Set(&services);
    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t mod = tables.Module(u"Module1", bas);
    tables.Declarations(mod);
    IdentMod::AddIdent(mod, u"D", u"mShape", u"", u"", u"Object", false, 3, true, u"");
    const int32_t sub =
        tables.Proc(mod, u"Fill", {.declText = u"(shape As Object, count As Long)", .line = 5});
    LocalIdents()[Procs()[sub].FirstParamNr + 1].OutputState = 0;
    Local(sub, u"n", u"Long", PassingMode::None);
    // The tables above hold at least one case for each of these: mShape, shape, count and n, in
    // this order.
    const int32_t kinds[] = {Rules::GenericVariableType, Rules::GenericParameterType,
                             Rules::ByRefParameterReadOnly, Rules::ShortName};
    auto setRules = [&](bool enabled) {
        for (const int32_t kind : kinds) Rule(kind) = {enabled, kind == Rules::ShortName ? 2 : 0, false};
    };
    // This first run is still in phase 3, where the store keeps everything, so its result can
    // serve as the yardstick for the filtered runs.
    setRules(true);
    CheckPasses::CheckVariables(nullptr);
    std::vector<std::vector<Found>> unfiltered;
    for (const int32_t kind : kinds) {
        unfiltered.push_back(Of(kind));
        // Without this a rule that found nothing at all would pass the comparisons below with
        // empty lists on both sides.
        EXPECT_FALSE(unfiltered.back().empty()) << kind;
    }
    for (const bool enabled : {true, false}) {
        // A new store per round keeps the problems of one run out of the next. Phase and rules
        // follow it, since they are set on the current store.
        Problems::CreateNew();
        Problems::Current().phase(4);
        setRules(enabled);
        CheckPasses::CheckVariables(nullptr);
        for (size_t k = 0; k < std::size(kinds); ++k) {
            std::vector<Found> kept;
            for (const Found& found : unfiltered[k])
                if (Problems::Current().Keeps(kinds[k], found.value)) kept.push_back(found);
            // Makes sure that both outcomes are really tested: something is kept with the rules
            // on, nothing with them off.
            EXPECT_EQ(kept.empty(), !enabled) << kinds[k];
            EXPECT_EQ(Of(kinds[k]), kept) << kinds[k];
        }
    }
    ViewServices::Set(&plainViews_);
}

// VB.NET forbids an initialiser on an instance field of a Structure, so asking for one at Left
// would be wrong. Count is Shared, may have one and is reported.
TEST_F(VariableChecksTest, StructureFieldsOfVBNetNeedNoInitializerUnlessShared) {
    const int32_t vb = tables.File(u"/src/Point.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t mod = tables.Module(u"Point", vb, {.kind = ModuleKind::Structure});
    tables.Declarations(mod);
    tables.Ident(mod, u"Left", u"B", u"Integer");
    const int32_t shared = tables.Ident(mod, u"Count", u"BH", u"Integer");
    CheckPasses::CheckVariables(nullptr);
    EXPECT_EQ(Of(Rules::VariableInitializerMissing), (std::vector<Found>{{shared, 0, u""}}));
}

// Both variables get the same single write, so only WithEvents tells them apart. VB.NET does not
// allow ReadOnly together with WithEvents, so button must not be reported.
TEST_F(VariableChecksTest, ReadOnlyExpectedOfAVariableWrittenOnlyByItsInitializerUnlessWithEvents) {
    const int32_t vb = tables.File(u"/src/Panel.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t mod = tables.Module(u"Panel", vb, {.kind = ModuleKind::Class});
    tables.Declarations(mod);
    const int32_t title = tables.Ident(mod, u"title", u"P", u"String");
    const int32_t button = tables.Ident(mod, u"button", u"PWN", u"Button");
    tables.BuildLogModules();
    for (const int32_t ident : {title, button}) {
        // Each identifier gets an object of its own; a shared one would collect the entries of
        // both.
        Idents()[ident].RWInfo = std::make_shared<ReadWriteInfo>();
        Idents()[ident].RWInfo->Add(0, false, true, true);
    }
    CheckPasses::CheckVariables(nullptr);
    EXPECT_EQ(Of(Rules::ReadOnlyExpected), (std::vector<Found>{{title, 0, u""}}));
}

TEST_F(VariableChecksTest, VBNetLocalsGivenAValueByTheirDeclarationNeedNoInitializer) {
    const int32_t vb = tables.File(u"/src/Report.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t mod = tables.Module(u"Report", vb, {.kind = ModuleKind::Class});
    const int32_t run = tables.Proc(mod, u"Run", {.declText = u"()", .line = 5});
    const int32_t plain = Local(run, u"total", u"Integer", PassingMode::None);
    // The type text carries the constructor arguments, as in Dim writer As New StreamWriter(path),
    // so the variable has its value from the start. The three below differ from total by their
    // letter, and total alone is expected.
    Local(run, u"writer", u"StreamWriter(path)", PassingMode::None, u"DN");
    Local(run, u"index", u"Integer", PassingMode::None, u"7");
    Local(run, u"line", u"String", PassingMode::None, u"8");
    Local(run, u"failure", u"Exception", PassingMode::None, u"9");
    CheckPasses::CheckVariables(nullptr);
    EXPECT_EQ(Of(Rules::LocalInitializerMissing), (std::vector<Found>{{plain, 0, u""}}));
}

TEST_F(VariableChecksTest, TypesAndEnums) {
    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t mod = tables.Module(u"Module1", bas);
    tables.Declarations(mod);
    // AddEntry is given no structure number, so the entries have to follow their own AddStruct
    // directly, before another structure is added.
    auto make = [&](std::u16string_view name, StructKind kind, std::vector<StructEntry> entries) {
        StructRecord rec;
        rec.Name = std::u16string(name);
        rec.Kind = kind;
        rec.FileNr = bas;
        rec.VBModuleNr = mod;
        rec.DeclaredScope = rec.Scope = ScopeLevel::Public;
        const int32_t nr = StructMod::AddStruct(std::move(rec));
        for (auto& entry : entries) StructMod::AddEntry(std::move(entry));
        return nr;
    };
    // State 14 means dead but exposed, hence the text "Exposed". Red is given 0 explicitly so that
    // this Enum stays out of the rules about implicit and missing zero values.
    const int32_t deadEnum = make(u"Colours", StructKind::Enum, {{.Name = u"Red", .Text = u"0"}});
    Structs()[deadEnum].LivenessState = 14;
    const int32_t deadType = make(u"Pair", StructKind::Type, {{.Name = u"Left", .Text = u"Long"}});
    Structs()[deadType].LivenessState = 26;
    // A has no value and so counts as 0, the default of a first member. B = 0 then repeats it,
    // which brings two problems: implicit values for the Enum and a duplicate at B.
    const int32_t implicitZero =
        make(u"Sizes", StructKind::Enum, {{.Name = u"A"}, {.Name = u"B", .Text = u"0"}});
    // X and Y are both 1: the second is the duplicate, and no member is 0. Both values are written
    // out, so the rule about implicit values stays quiet.
    const int32_t twice =
        make(u"Codes", StructKind::Enum, {{.Name = u"X", .Text = u"1"}, {.Name = u"Y", .Text = u"1"}});
    const int32_t rec = make(u"Record", StructKind::Type,
                             {{.Name = u"Name", .Text = u"String * 20"},
                              {.Name = u"Items", .Text = u"Long", .Bounds = u"(1 To 5)"},
                              {.Name = u"Used", .Text = u"Long"}});
    // Entries counts from 0 while StructMod::GetEntryNr counts from 1, so Entries[2] is the field
    // Used that is expected below as entry 3.
    Structs()[rec].Entries[2].LivenessState = 26;
    Structs()[rec].Entries[2].WriteCount = 3;
    CheckPasses::CheckStructs();

    EXPECT_EQ(Of(Rules::DeadEnum), (std::vector<Found>{{deadEnum, 0, u"Exposed"}}));
    EXPECT_EQ(Of(Rules::DeadStructure), (std::vector<Found>{{deadType, 2, u""}}));
    EXPECT_EQ(Of(Rules::EnumImplicitValues), (std::vector<Found>{{implicitZero, 0, u""}}));
    EXPECT_EQ(Of(Rules::EnumZeroMissing), (std::vector<Found>{{twice, 0, u""}}));
    EXPECT_EQ(Of(Rules::EnumDuplicateValue),
              (std::vector<Found>{{StructMod::GetEntryNr(implicitZero, 2), 0, u"B = 0"},
                                  {StructMod::GetEntryNr(twice, 2), 0, u"Y = 1"}}));
    EXPECT_EQ(Of(Rules::TypeFieldWrittenNotRead),
              (std::vector<Found>{{StructMod::GetEntryNr(rec, 3), 2, u"0 reads, 3 writes"}}));
    EXPECT_EQ(Of(Rules::TypeUnsupportedByVBNet),
              (std::vector<Found>{{StructMod::GetEntryNr(rec, 1), 0, u"Fixed-length string"}}));
    EXPECT_EQ(Of(Rules::InitializedArrayInType),
              (std::vector<Found>{{StructMod::GetEntryNr(rec, 2), 0, u""}}));
}

// A limit is exceeded only by a value above it: with the limit at 11, the procedure with 12 is
// reported and the one with exactly 11 is not.
TEST_F(VariableChecksTest, MetricLimits) {
    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t mod = tables.Module(u"Module1", bas);
    const int32_t complex = tables.Proc(mod, u"Complex", {.line = 5, .lastLine = 40});
    const int32_t plain = tables.Proc(mod, u"Plain", {.line = 50, .lastLine = 60});
    Procs()[complex].CC = 12;
    Procs()[plain].CC = 11;
    Problems::Current().phase(4);
    // Phase 4 makes the filter count, so with these rules off the first run must store nothing.
    // The second run adds to the same store, which that empty result allows.
    for (int32_t kind = 25; kind <= 36; ++kind) Rule(kind).Enabled = false;
    CheckPasses::CheckMetricLimits();
    EXPECT_EQ(Problems::Current().CountStored(), 0);
    Rule(Rules::CyclomaticComplexityExceedsLimit) = {true, 11, false};
    CheckPasses::CheckMetricLimits();
    EXPECT_EQ(Of(Rules::CyclomaticComplexityExceedsLimit), (std::vector<Found>{{complex, 12, u""}}));
}

// Three variables that are not cleared properly, each in its own way: mConn is instantiated in
// Class1 but cleared only from Class2, Buffer is allocated twice and cleared once, and the local
// rs is written and never cleared. The rows then vary the rule settings over the same tables.
TEST_F(VariableChecksTest, ClearingRequirements) {
    const int32_t cls = tables.File(u"/src/Class1.cls", FileKind::Class, proj);
    const int32_t clsMod = tables.Module(u"Class1", cls);
    tables.Declarations(clsMod);
    const int32_t init = tables.Proc(clsMod, u"Class_Initialize", {.line = 5, .lastLine = 8});
    const int32_t conn = tables.Ident(clsMod, u"mConn", u"P", u"Object");
    Idents()[conn].WriteCount = Idents()[conn].ReadCount = 1;
    const int32_t other = tables.File(u"/src/Class2.cls", FileKind::Class, proj);
    const int32_t otherMod = tables.Module(u"Class2", other);
    const int32_t close = tables.Proc(otherMod, u"CloseAll", {.line = 5, .lastLine = 8});
    Ref(ReferenceKind::Instantiate, init, TargetKind::Ident, conn);
    Ref(ReferenceKind::Clear, close, TargetKind::Ident, conn);

    const int32_t bas = tables.File(u"/src/Module1.bas", FileKind::Module, proj);
    const int32_t basMod = tables.Module(u"Module1", bas);
    tables.Declarations(basMod);
    tables.BuildLogModules();
    const int32_t load = tables.Proc(basMod, u"Load", {.line = 5, .lastLine = 12});
    const int32_t buffer =
        IdentMod::AddIdent(basMod, u"P", u"Buffer", u"", u"()", u"Long", false, 3, true, u"");
    Idents()[buffer].WriteCount = 3;
    Ref(ReferenceKind::Allocate, load, TargetKind::Ident, buffer);
    Ref(ReferenceKind::Allocate, load, TargetKind::Ident, buffer);
    Ref(ReferenceKind::Clear, load, TargetKind::Ident, buffer);
    const int32_t rs = Local(load, u"rs", u"Object", PassingMode::None);
    LocalIdents()[rs].WriteCount = 1;

    // The codes go to the four clearing rules in the order they are set below, and the lists are
    // what the first three must find. The fourth has no list because no procedure here has a
    // parameter, so it must stay empty in each row.
    struct Case {
        int32_t code124, code125, code126, code127;
        std::vector<Found> f124, f125, f126;
    };
    const Case cases[] = {
        {4 + 32,
         2 + 8,
         9,
         9,
         {{buffer, 255, u"Allocates > Clears"}},
         {{conn, 255, u"Not cleared in Class1"}},
         {{rs, 255, u""}}},
        {0, 0, 1, 1, {}, {}, {}},
        {0, 0, 2 + 8, 4 + 8, {}, {}, {}},
        {0, 0, 3 + 8, 3 + 8, {}, {}, {}},
        // One rule with a requirement is enough for the walk over the references.
        {0, 0, 9, 0, {}, {}, {{rs, 255, u""}}},
        {0, 2 + 8, 0, 0, {}, {{conn, 255, u"Not cleared in Class1"}}, {}},
    };
    Problems::Current().phase(4);
    for (const Case& c : cases) {
        Problems::CreateNew();
        Problems::Current().phase(4);
        // The number in the middle decides what the rule asks for. For rs, 9 gives a problem while
        // 1, 2 + 8 and 3 + 8 give none, although the rule is enabled in each row.
        Rule(Rules::VariableClearingViolation) = {true, c.code124, false};
        Rule(Rules::VariableNotCleared) = {true, c.code125, false};
        Rule(Rules::LocalVariableNotCleared) = {true, c.code126, false};
        Rule(Rules::ParameterNotCleared) = {true, c.code127, false};
        CheckPasses::CheckResourceRelease([](int32_t, int32_t) { return false; });
        EXPECT_EQ(Of(Rules::VariableClearingViolation), c.f124) << c.code124;
        EXPECT_EQ(Of(Rules::VariableNotCleared), c.f125) << c.code125;
        EXPECT_EQ(Of(Rules::LocalVariableNotCleared), c.f126) << c.code126;
        EXPECT_TRUE(Of(Rules::ParameterNotCleared).empty());
    }
}

// A missing scope declaration's text is made only when the store keeps the problem: while
// detection runs every problem is kept; in the checks the current filter decides, and a rule it
// leaves out adds nothing. Each row: the detection phase, whether the filter keeps the rule, the
// default scope and what the store holds after.
TEST_F(VariableChecksTest, ScopeDeclarationMissingOnlyWhereTheStoreKeepsIt) {
    struct Case {
        int32_t phase;
        bool enabled;
        ScopeLevel scope;
        std::u16string text;  // empty: no problem
    };
    const std::vector<Case> cases = {
        {3, false, ScopeLevel::Private, u"Default: Private"},
        {3, true, ScopeLevel::Public, u"Default: Public"},
        {4, true, ScopeLevel::Private, u"Default: Private"},
        {4, true, ScopeLevel::Friend, u"Default: Friend"},
        {4, false, ScopeLevel::Private, u""},
        {4, false, ScopeLevel::Public, u""},
    };
    for (const Case& c : cases) {
        Problems::CreateNew();
        Problems::Current().phase(c.phase);
        Rule(Rules::ScopeDeclarationMissing).Enabled = c.enabled;
        // Calls the function directly with a made-up place, so no identifier has to exist in the
        // tables. Of its numbers only 42, the reference, is looked at afterwards.
        CheckPasses::RaiseScopeDeclarationMissing({1, 0, 7, 42, ProblemRefType::GlobalIdent, 0}, c.scope);
        // An empty text in a row means that no record may be stored at all, which is stricter than
        // a record whose text is empty.
        const std::vector<Found> expected =
            c.text.empty() ? std::vector<Found>{} : std::vector<Found>{{42, 0, c.text}};
        EXPECT_EQ(Of(Rules::ScopeDeclarationMissing), expected)
            << "phase " << c.phase << ", enabled " << c.enabled;
    }
}

}  // namespace
}  // namespace codrovan

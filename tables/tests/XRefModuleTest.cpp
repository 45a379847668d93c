// Which reference kinds read and write their targets, strict and not.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// "R" read, "W" write, "X" real write, per kind; strict and lenient.
std::string Access(int32_t kind, bool strict) {
    // All three flags start as false, so a letter in the result comes from the call and not from a
    // leftover value.
    bool read = false, write = false, realWrite = false;
    XRefModule::ReferenceKindAccess(kind, read, write, strict, realWrite);
    return std::string(read ? "R" : "") + (write ? "W" : "") + (realWrite ? "X" : "");
}

// Strictness matters for kind 4, which gains a read when lenient (WX becomes RWX), and for the
// rows that are empty when strict and become R. Kinds 9 and 10 write without a real write, so W
// and X have to be told apart.
TEST(XRefModuleTest, ReferenceKindAccess) {
    const struct {
        int32_t kind;
        const char* strict;
        const char* lenient;
    } table[] = {
        {1, "WX", "WX"}, {2, "R", "R"},    {3, "R", "R"},      {4, "WX", "RWX"},   {5, "RWX", "RWX"},
        {6, "", "R"},    {7, "WX", "WX"},  {8, "", "R"},       {9, "W", "W"},      {10, "W", "W"},
        {11, "R", "R"},  {12, "R", "R"},   {13, "RWX", "RWX"}, {14, "RWX", "RWX"}, {15, "", "R"},
        {21, "", "R"},   {22, "R", "R"},   {23, "", "R"},      {24, "RWX", "RWX"}, {25, "", "R"},
        {29, "", "R"},   {30, "WX", "WX"}, {31, "R", "R"},     {0, "", "R"},       {32, "", "R"},
    };
    // The kind is streamed into both checks so that a failure names its row.
    for (const auto& row : table) {
        EXPECT_EQ(Access(row.kind, true), row.strict) << row.kind;
        EXPECT_EQ(Access(row.kind, false), row.lenient) << row.kind;
    }
}

// 0 and 32 lie just outside the named kinds 1 to 31 and give an empty name, not an error.
TEST(XRefModuleTest, KindNames) {
    EXPECT_EQ(XRefModule::ReferenceKindName(1), u"Write");
    EXPECT_EQ(XRefModule::ReferenceKindName(14), u"Pass ByRef (possible write)");
    EXPECT_EQ(XRefModule::ReferenceKindName(31), u"Release");
    EXPECT_EQ(XRefModule::ReferenceKindName(0), u"");
    EXPECT_EQ(XRefModule::ReferenceKindName(32), u"");
}

// A classic project with two standard modules A and B and a form, each with procedures.
class XRefProcessingTest : public ::testing::Test {
  protected:
    // Files come before modules because a module is made with the number of its file. One test
    // calls this again by hand to refill the members for a second project.
    void SetUp() override {
        proj = tb.Project(u"App", u"/src/App.vbp");
        fileA = tb.File(u"/src/A.bas", FileKind::Module, proj);
        fileB = tb.File(u"/src/B.bas", FileKind::Module, proj);
        modA = tb.Module(u"A", fileA);
        modB = tb.Module(u"B", fileB);
    }
    // Takes the file and module from the procedure's record, so the procedure must exist first;
    // references without a procedure are built by hand in the tests. Returns the number of the new
    // reference. For a ByRef pass, extra is the number of the receiving parameter in LocalIdents.
    int32_t Ref(ReferenceKind kind, int32_t procNr, TargetKind targetKind, int32_t targetNr,
                int32_t extra = 0) {
        XRefRecord rec;
        rec.Kind = static_cast<int32_t>(kind);
        rec.ProcNr = procNr;
        rec.FileNr = Procs()[procNr].FileNr;
        rec.VBModuleNr = Procs()[procNr].VBModuleNr;
        rec.TargetKind = static_cast<int32_t>(targetKind);
        rec.TargetNr = targetNr;
        rec.ExtraNr = extra;
        return XRefs().Append(rec);
    }
    testing::TableBuilder tb;
    int32_t proj = 0, fileA = 0, fileB = 0, modA = 0, modB = 0;
};

// The references are numbered from 1 in the order they are appended: P owns 1 and 2, Q owns 3, P
// owns 4 and 5, and the module-level call in B is 6. The expected ranges below are these numbers,
// so inserting or moving a reference shifts them.
TEST_F(XRefProcessingTest, RangesCallsAndRecursion) {
    const int32_t p = tb.Proc(modA, u"P");
    const int32_t q = tb.Proc(modA, u"Q");
    const int32_t r = tb.Proc(modB, u"R");
    tb.BuildLogModules();
    const int32_t decl = tb.Declarations(modB);
    Ref(ReferenceKind::Call, p, TargetKind::Proc, q);
    Ref(ReferenceKind::Call, p, TargetKind::Proc, p);  // recursion: no edge
    Ref(ReferenceKind::Call, q, TargetKind::Proc, r);
    Ref(ReferenceKind::Call, p, TargetKind::Proc, r);  // the later run of P
    Ref(ReferenceKind::Call, p, TargetKind::Proc, q);  // already an edge
    // ProcNr stays at its default, which is what makes this a call from module level. Ref cannot
    // build it, as it looks up a procedure.
    XRefRecord moduleLevel;
    moduleLevel.Kind = static_cast<int32_t>(ReferenceKind::Call);
    moduleLevel.FileNr = fileB;
    moduleLevel.TargetKind = static_cast<int32_t>(TargetKind::Proc);
    moduleLevel.TargetNr = r;
    XRefs().Append(moduleLevel);
    XRefModule::ProcessXRefs({});
    // P has two separate runs, 1 to 2 and 4 to 5. Its range holds the later run, not the span 1 to
    // 5, which would take in Q's reference 3.
    EXPECT_EQ(Procs()[p].FirstXRefNr, 4);
    EXPECT_EQ(Procs()[p].LastXRefNr, 5);
    EXPECT_EQ(Procs()[q].FirstXRefNr, 3);
    EXPECT_EQ(Files()[fileA].FirstXRefNr, 1);
    // A file's references are one run here: 1 to 5 belong to A, and B starts at 6.
    EXPECT_EQ(Files()[fileA].LastXRefNr, 5);
    EXPECT_EQ(Files()[fileB].FirstXRefNr, 6);
    // Callees stand in first-seen order: Q from reference 1, R from reference 4. The self-call 2
    // and the repeated call 5 add nothing.
    EXPECT_EQ(Procs()[p].Callees, (std::vector<int32_t>{q, r}));
    EXPECT_EQ(Procs()[q].Callees, std::vector<int32_t>{r});
    // A call without a procedure marks its target; it does not become a callee of the declarations
    // procedure of B.
    EXPECT_TRUE(Procs()[r].CalledAtModuleLevel);
    EXPECT_TRUE(Procs()[decl].Callees.empty());
    // The calls of P and Q to R cross from A to B. The module-level call stays inside B, so no
    // dependency runs the other way.
    EXPECT_TRUE(FileModule::DependsOn(fileA, fileB));
    EXPECT_FALSE(FileModule::DependsOn(fileB, fileA));
}

TEST_F(XRefProcessingTest, HandledEventsOutsideTheCodeStayCounted) {
    const int32_t clickA = tb.Proc(modA, u"Click", {.isEvent = true});
    const int32_t lib = tb.File(u"/lib/Outside.tlb", FileKind::LibraryReferenced, proj);
    // This puts the second Click outside the code, while the first one lies in a module of the
    // project.
    Files()[lib].HasCode = false;
    const int32_t clickB = tb.Proc(tb.Module(u"Outside", lib), u"Click", {.isEvent = true});
    const int32_t handler = tb.Proc(modB, u"OnClick");
    Procs()[handler].HandlesCount = 2;  // "Handles A.Click, B.Click"
    Ref(ReferenceKind::Handles, handler, TargetKind::Proc, clickA);
    Ref(ReferenceKind::Handles, handler, TargetKind::Proc, clickB);
    XRefModule::ProcessXRefs({});
    // The count starts at 2 and the event found in the code is taken off it, which leaves 1 for
    // the event in the library.
    EXPECT_EQ(Procs()[handler].HandlesCount, 1);
    // The edge runs against the reference: the handler refers to the event, but the event is
    // recorded as calling the handler. This holds for both events, with or without code.
    EXPECT_EQ(Procs()[clickA].Callees, std::vector<int32_t>{handler});
    EXPECT_EQ(Procs()[clickB].Callees, std::vector<int32_t>{handler});
}

TEST_F(XRefProcessingTest, ByRefPassesTakeTheDirectionOfTheParameter) {
    const int32_t setter = tb.Proc(modB, u"Fill", {.declText = u"(n As Long)"});
    const int32_t reader = tb.Proc(modB, u"Show", {.declText = u"(n As Long)"});
    const int32_t caller = tb.Proc(modA, u"Main");
    const int32_t written = tb.Ident(modA, u"Total");
    const int32_t onlyRead = tb.Ident(modA, u"Count");
    // Direction 2 turns a pass to this parameter into a write, and 0 leaves it a read, as the
    // checks on the two kinds show.
    LocalIdents()[Procs()[setter].FirstParamNr].Direction = 2;
    LocalIdents()[Procs()[reader].FirstParamNr].Direction = 0;
    // The directions are what the parameter analysis leaves; it runs inside the processing.
    bool directionsAsked = false;
    // Both passes are recorded as read-only at first. The last argument ties each to its
    // parameter, whose direction decides the final kind.
    const int32_t toSetter = Ref(ReferenceKind::PassByRefReadOnly, caller, TargetKind::Ident, written,
                                 Procs()[setter].FirstParamNr);
    const int32_t toReader = Ref(ReferenceKind::PassByRefReadOnly, caller, TargetKind::Ident, onlyRead,
                                 Procs()[reader].FirstParamNr);
    // The callback looks at the counts in the middle of the processing: the pass of Total must
    // already be counted as a read when the directions are asked for. The flag also stays false if
    // the callback is not run.
    XRefModule::ProcessXRefs([&] { directionsAsked = Idents()[written].ReadCount == 1; });
    EXPECT_TRUE(directionsAsked);
    // The kind is rewritten in the reference table itself, so later readers of the table see the
    // pass as a write.
    EXPECT_EQ(XRefs()[toSetter].Kind, static_cast<int32_t>(ReferenceKind::PassByRefWrittenTo));
    EXPECT_EQ(XRefs()[toReader].Kind, static_cast<int32_t>(ReferenceKind::PassByRefReadOnly));
    // Counts follow the corrected kind: Total gets one write that is also a real write, while
    // Count keeps its read and no write.
    EXPECT_EQ(Idents()[written].WriteCount, 1);
    EXPECT_EQ(Idents()[written].RealWriteCount, 1);
    EXPECT_EQ(Idents()[onlyRead].ReadCount, 1);
    EXPECT_EQ(Idents()[onlyRead].WriteCount, 0);
    EXPECT_TRUE(Idents()[onlyRead].PassedByRefReadOnly);
    // The writer on record is the procedure that passes the variable, not Fill, which receives it.
    EXPECT_TRUE(Idents()[written].RWInfo->Writers().Contains(caller));
}

TEST_F(XRefProcessingTest, CallsAndDataFlowBetweenModules) {
    const int32_t caller = tb.Proc(modA, u"Main");
    const int32_t local = tb.Proc(modA, u"Helper");
    const int32_t function =
        tb.Proc(modB, u"Sum", {.declText = u"(a As Long, b As Long) As Long", .isFunction = true});
    const int32_t shared = tb.Ident(modB, u"Shared", u"B");
    const int32_t limit = tb.Ident(modB, u"Limit", u"B", u"Long", true, u"10");
    tb.BuildLogModules();
    // Marks both parameters of Sum as read, so that the values passed to them count as data
    // flowing into B.
    for (int32_t n = Procs()[function].FirstParamNr; n <= Procs()[function].LastParamNr; ++n)
        LocalIdents()[n].ReadCount = 1;
    // The callees are set directly because CountModuleLinks is called here without ProcessXRefs,
    // which would derive them from call references.
    Procs()[caller].Callees = {local, function};
    Ref(ReferenceKind::Read, caller, TargetKind::Ident, shared);
    Ref(ReferenceKind::Read, caller, TargetKind::Ident, limit);  // a constant links nothing
    XRefModule::CountModuleLinks();
    const int32_t a = tb.LogOf(modA), b = tb.LogOf(modB);
    ModuleLinkRecord ab, ba;
    // A missing link stops the test here, before its counts are compared.
    ASSERT_TRUE(modLogModule::GetModuleLink(a, b, ab));
    ASSERT_TRUE(modLogModule::GetModuleLink(b, a, ba));
    EXPECT_EQ(ab.Calls, 1);
    // The two arguments of Sum flow from A to B. The read of Shared is an access by A to B, but
    // its data flows back, so it counts in the link from B to A.
    EXPECT_EQ(ab.DataFlow, 2);
    EXPECT_EQ(ab.VariableAccess, 1);
    EXPECT_EQ(ba.DataFlow, 2);  // the return value and the read variable
    EXPECT_EQ(ba.VariableDataFlow, 1);
    EXPECT_EQ(ba.Calls, 0);
    // The call to Helper stays within A and makes no link, which leaves the one to B.
    EXPECT_EQ(LogModules()[a].LinkCount(), 1);  // no link of A to itself
}

// Links made before the count keep their place and their counts; new links come in the order the
// references make them, the link read from before the link written to.
TEST_F(XRefProcessingTest, ModuleLinksKeepTheirOrderAndEarlierCounts) {
    const int32_t fileC = tb.File(u"/src/C.bas", FileKind::Module, proj);
    const int32_t modC = tb.Module(u"C", fileC);
    const int32_t main = tb.Proc(modA, u"Main");
    const int32_t inB = tb.Ident(modB, u"InB", u"B");
    const int32_t inC = tb.Ident(modC, u"InC", u"C");
    tb.BuildLogModules();
    const int32_t a = tb.LogOf(modA), b = tb.LogOf(modB), c = tb.LogOf(modC);
    // Seeds the link from A to C with 4 variable accesses before the count, which puts C ahead of
    // B in the list.
    XRefModule::AddModuleLink(a, c, 4, 3);
    Ref(ReferenceKind::Read, main, TargetKind::Ident, inB);
    Ref(ReferenceKind::Write, main, TargetKind::Ident, inC);
    Ref(ReferenceKind::Read, main, TargetKind::Ident, inB);
    XRefModule::CountModuleLinks();
    const std::vector<ModuleLinkRecord>& links = LogModules()[a].Links;
    ASSERT_EQ(links.size(), 2u);
    // C keeps the first place although the first reference is to B. Its accesses are the earlier 4
    // plus the one write, 5 in all, and that write is the one data flow from A to C.
    EXPECT_EQ(links[0].Other, c);
    EXPECT_EQ(links[0].VariableAccess, 5);
    EXPECT_EQ(links[0].DataFlow, 1);
    // Two reads make two accesses from A to B but no data flow in that direction; the same two
    // reads appear as data flow 2 on the link from B to A.
    EXPECT_EQ(links[1].Other, b);
    EXPECT_EQ(links[1].VariableAccess, 2);
    EXPECT_EQ(links[1].DataFlow, 0);
    ModuleLinkRecord ba;
    ASSERT_TRUE(modLogModule::GetModuleLink(b, a, ba));
    EXPECT_EQ(ba.DataFlow, 2);
    EXPECT_EQ(ba.VariableDataFlow, 2);
    // Writing to C makes no link that starts at C, since both the access and the data go from A to
    // C.
    EXPECT_EQ(LogModules()[c].LinkCount(), 0);
}

// The fields of many records, named in an order that sends numbers to the same remembered slot,
// each get their own reads and writes, and the file of the record becomes a dependency.
TEST_F(XRefProcessingTest, FieldReferencesReachTheirOwnFields) {
    const int32_t main = tb.Proc(modA, u"Main");
    constexpr int32_t kFields = 300;
    int32_t type = 0;
    // After the loop, type is the number of the second record, and type - 1 stands for the first.
    // This relies on the two records being added one right after the other.
    for (const int32_t record : {1, 2}) {
        StructRecord rec;
        rec.Name = record == 1 ? u"First" : u"Second";
        rec.Kind = StructKind::Type;
        rec.FileNr = fileB;
        rec.VBModuleNr = modB;
        type = StructMod::AddStruct(std::move(rec));
        for (int32_t n = 1; n <= kFields; ++n) {
            StructEntry field;
            // The last digit of n gives ten names, F0 to F9, each used 30 times per record, so
            // fields can be told apart by number but not by name.
            field.Name = u"F" + std::u16string(1, static_cast<char16_t>(u'0' + n % 10));
            // AddEntry takes no record number: the field goes to the record added last, so all
            // fields of one record must be added before the next AddStruct.
            StructMod::AddEntry(std::move(field));
        }
    }
    std::vector<int32_t> numbers;
    for (const int32_t structNr : {type - 1, type})
        for (int32_t n = 1; n <= kFields; ++n) numbers.push_back(StructMod::GetEntryNr(structNr, n));
    // Each field read once, then written once in an order 256 apart.
    for (const int32_t nr : numbers) Ref(ReferenceKind::Read, main, TargetKind::StructEntry, nr);
    // Takes the positions 0, 256, 512, then 1, 257, 513 and so on. Of the 600 fields, steps 0 to
    // 87 reach three and the other steps two, 264 + 336, so every field is written exactly once.
    for (size_t step = 0; step < 256; ++step)
        for (size_t i = step; i < numbers.size(); i += 256)
            Ref(ReferenceKind::Write, main, TargetKind::StructEntry, numbers[i]);
    XRefModule::ProcessXRefs({});
    for (const int32_t structNr : {type - 1, type}) {
        for (const StructEntry& field : Structs()[structNr].Entries) {
            // If two fields were mixed up, one would show a count of 2 and another 0, so checking
            // for exactly 1 on every field finds it.
            EXPECT_EQ(field.ReadCount, 1) << structNr;
            EXPECT_EQ(field.WriteCount, 1) << structNr;
            // Must hold before the next line dereferences it.
            ASSERT_TRUE(field.RWInfo);
            EXPECT_TRUE(field.RWInfo->Writers().Contains(main));
        }
    }
    // Main is in A and both records are in B, so the field references alone make the dependency.
    EXPECT_TRUE(FileModule::DependsOn(fileA, fileB));
}

// The calls run from cmdGo_Click to Relay to ShowIt, and the walk goes the opposite way, from the
// Show up through the callers to a procedure that lies in a form.
TEST_F(XRefProcessingTest, ShowWalksUpToTheFormThatStartsTheChain) {
    const int32_t form1File = tb.File(u"/src/Form1.frm", FileKind::Form, proj);
    const int32_t form3File = tb.File(u"/src/Form3.frm", FileKind::Form, proj);
    const int32_t form1 = tb.Module(u"Form1", form1File);
    const int32_t form3 = tb.Module(u"Form3", form3File);
    const int32_t shower = tb.Proc(modA, u"ShowIt");
    const int32_t relay = tb.Proc(modB, u"Relay");
    const int32_t go = tb.Proc(form3, u"cmdGo_Click");
    tb.BuildLogModules();
    Procs()[go].Callees = {relay};
    Procs()[relay].Callees = {shower};
    Procs()[shower].Callees = {relay};  // a cycle ends through the marks
    // Turns the callees set above into the caller lists that the walk climbs, so it must follow
    // those assignments and precede the count.
    ProcModule::BuildCallerLists();
    Ref(ReferenceKind::Show, shower, TargetKind::LogModule, tb.LogOf(form1));
    XRefModule::CountFormShowLinks();
    ModuleLinkRecord link;
    ASSERT_TRUE(modLogModule::GetModuleLink(tb.LogOf(form3), tb.LogOf(form1), link));
    // The cycle between Relay and ShowIt neither repeats the count nor keeps the walk from ending.
    EXPECT_EQ(link.FormShow, 1);
    // The Show stands in module A, but A is no form and gets no link; the credit goes to the form
    // that starts the chain.
    EXPECT_FALSE(modLogModule::GetModuleLink(tb.LogOf(modA), tb.LogOf(form1), link));
}

// A user control whose procedures all lead to a Show: the forms that hold it are searched for
// once however many of its procedures the walks meet, and each form is linked to the shown form.
TEST_F(XRefProcessingTest, ShowThroughAUserControlSearchesItsFormsOnce) {
    codrovan::testing::CaseContext caseContext;
    // Builds a whole project with the given number of control procedures and returns the steps the
    // search for containing forms took.
    auto steps = [this, &caseContext](int32_t procedures) {
        // SetUp has to follow the change of context, because the numbers kept in the fixture must
        // belong to the tables now in use.
        caseContext.Next();
        SetUp();
        const int32_t hostFile = tb.File(u"/src/Host.frm", FileKind::Form, proj);
        const int32_t shownFile = tb.File(u"/src/Shown.frm", FileKind::Form, proj);
        const int32_t controlFile = tb.File(u"/src/Knob.ctl", FileKind::UserControl, proj);
        const int32_t host = tb.Module(u"Host", hostFile);
        const int32_t shown = tb.Module(u"Shown", shownFile);
        const int32_t control = tb.Module(u"Knob", controlFile);
        const int32_t shower = tb.Proc(modA, u"ShowIt");
        std::vector<int32_t> parts;
        for (int32_t n = 0; n < procedures; ++n)
            parts.push_back(tb.Proc(control, u"Part" + std::u16string(1, static_cast<char16_t>(u'A' + n))));
        tb.BuildLogModules();
        // These controls are not of the user control's class; they give the form a longer list.
        // Names run from A to Z and then from A to N again.
        for (int32_t n = 0; n < 40; ++n)
            tb.Ctrl(hostFile, u"TextBox", u"Text" + std::u16string(1, static_cast<char16_t>(u'A' + n % 26)));
        // ClassModule ties Knob1 to the module of the user control, which makes Host a form that
        // holds it.
        Ctrls()[tb.Ctrl(hostFile, u"Knob", u"Knob1")].ClassModule = tb.LogOf(control);
        for (const int32_t part : parts) Procs()[part].Callees = {shower};
        ProcModule::BuildCallerLists();
        Ref(ReferenceKind::Show, shower, TargetKind::LogModule, tb.LogOf(shown));
        // The step counter keeps running, so the cost of this count is the difference.
        const int64_t before = modLogModule::ContainingFormSteps();
        XRefModule::CountFormShowLinks();
        ModuleLinkRecord link;
        EXPECT_TRUE(modLogModule::GetModuleLink(tb.LogOf(host), tb.LogOf(shown), link));
        // The search is shared but the count is not: 2 procedures give 2 shows, and 8 give 8.
        EXPECT_EQ(link.FormShow, procedures);
        return modLogModule::ContainingFormSteps() - before;
    };
    const int64_t few = steps(2);
    // Without this check, a counter that never moved would make the comparison below pass as 0
    // equal to 0.
    EXPECT_GT(few, 0);
    EXPECT_EQ(steps(8), few);
}

// The file dependencies of a walk over many references to a namespace-like module of hundreds of
// files, to other modules and to files, from many files in a mixed order: the walk keeps the
// pairs and the modules a file named lately, so that a repeat adds nothing. Each file's lists
// must be those of a plain walk that adds every pair of every reference, in first-seen order.
TEST_F(XRefProcessingTest, FileDependenciesEqualAPlainWalkOfEveryReference) {
    // The two lists run in parallel: modules[i] lies in files[i]. With A and B in front, index i
    // from 2 on is the file named F with the number i - 2, 402 in all.
    std::vector<int32_t> files{fileA, fileB}, modules{modA, modB};
    for (int i = 0; i < 400; ++i) {
        const int32_t f = tb.File(u"/src/F" + TextView::Number(i) + u".bas", FileKind::Module, proj);
        files.push_back(f);
        modules.push_back(tb.Module(u"F" + TextView::Number(i), f));
    }
    tb.BuildLogModules();
    // The namespace: the modules of 300 files; two more modules of their own.
    const int32_t ns = tb.LogOf(modules[0]);
    // Overwrites the assignment made by BuildLogModules, so it must come after that call. Indexes
    // 0 to 299 then share one logical module.
    for (size_t i = 0; i < 300; ++i) VBModules()[modules[i]].LogModule = ns;
    const int32_t single = tb.LogOf(modules[350]), pair = tb.LogOf(modules[360]);
    VBModules()[modules[361]].LogModule = pair;
    // The fixed seed gives the same sequence of references on each run, so a failure can be
    // repeated.
    std::mt19937 random(186);
    for (int n = 0; n < 30000; ++n) {
        XRefRecord rec;
        // The referring files are indexes 280 to 399. The first 20 belong to the namespace
        // themselves, which brings in the case of a file that refers to its own module.
        rec.FileNr = files[random() % 120 + 280];
        switch (random() % 4) {
            case 0:
            case 1:
                rec.TargetKind = static_cast<int32_t>(TargetKind::LogModule);
                // Single, pair and namespace get about a third each: one third first, then half of
                // the remaining two thirds.
                rec.TargetNr = random() % 3 == 0 ? single : (random() % 2 == 0 ? pair : ns);
                break;
            default:
                rec.TargetKind = static_cast<int32_t>(TargetKind::File);
                rec.TargetNr = files[random() % files.size()];
                break;
        }
        XRefs().Append(rec);
    }
    // Files are numbered from 1, so the lists have one more place and index 0 stays unused.
    std::vector<std::vector<int32_t>> needs(static_cast<size_t>(Files().Count()) + 1),
        requiredBy(needs.size());
    std::set<std::pair<int32_t, int32_t>> seen;
    auto add = [&](int32_t from, int32_t to) {
        // A file does not depend on itself, and insert reports false for a pair already seen, so
        // each pair enters both lists once, at its first appearance.
        if (from == to || !seen.insert({from, to}).second) return;
        needs[static_cast<size_t>(from)].push_back(to);
        requiredBy[static_cast<size_t>(to)].push_back(from);
    };
    XRefs().ForEach([&](int32_t, const XRefRecord& e) {
        if (e.TargetKind == static_cast<int32_t>(TargetKind::File)) {
            add(e.FileNr, e.TargetNr);
            return;
        }
        // Goes through the modules by ascending number, which fixes the expected order of the
        // files that one module reference adds.
        for (int32_t m = 1; m <= VBModules().Count(); ++m)
            if (VBModules()[m].LogModule == e.TargetNr) add(e.FileNr, VBModules()[m].File);
    });
    XRefModule::AddFileDependencies();
    size_t pairs = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        // Comparing the vectors checks the order as well as the contents, in both directions.
        EXPECT_EQ(Files()[f].Requires, needs[static_cast<size_t>(f)]) << f;
        EXPECT_EQ(Files()[f].RequiredBy, requiredBy[static_cast<size_t>(f)]) << f;
        pairs += needs[static_cast<size_t>(f)].size();
    }
    // Most of the namespace's files are reached from most referring files.
    EXPECT_GT(pairs, 30000u);
}

}  // namespace
}  // namespace codrovan

/*
 * Fills the numbered record tables of an analysis by hand and checks the tables themselves and the
 * procedure queries that read them. A fixture adds one file and one module; each test appends
 * further records, sets their flags directly and compares the answers. Records refer to one
 * another by number, counted from 1, with 0 for none. The tables are shared state reached through
 * calls such as Procs() and Files(), so order matters: records first, then BuildLogModules where
 * logical modules are needed, then the links that use their numbers, and last the marking passes
 * and queries.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "phase1/ANALYSIS2.h"
#include "platform/VBError.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "testsupport/TestHost.h"

using namespace codrovan;

namespace {

// Gives each test one parsed VB6 file with one module in it. The tests count on tables that hold
// nothing else: the first appended procedure must get number 1 and the fixture's module is read
// back as VBModules()[1].
class ProcTableTest : public ::testing::Test {
  protected:
    // The file comes first because the module record stores its number. CodeParsed matters to
    // later queries: HasBody answers false for a procedure whose file is not marked as parsed,
    // whatever the procedure's own record says.
    void SetUp() override {
        file_ = FileModule::AddFile(u"/p/Module1.bas", FileKind::Module);
        Files()[file_].VBVersion = VBVersionCode::VB6;
        Files()[file_].CodeParsed = true;
        module_ = modPhysModule::AddVBModule(u"Module1", file_, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                             ScopeLevel::Public, u"", u"");
    }

    int32_t file_ = 0, module_ = 0;
};

// The table starts with room for 1000 records, so 11000 appends force it to grow several times
// over. Numbers must stay consecutive through that growth, and Reset must give back the extra room
// as well as the records.
TEST_F(ProcTableTest, AppendNumbersFromOneAndResetReturnsToTheStartRoom) {
    // ASSERT stops at the first wrong number; with EXPECT one slip would be reported again for
    // thousands of later records.
    for (int32_t i = 1; i <= 11000; ++i) ASSERT_EQ(Procs().Append(), i);
    EXPECT_EQ(Procs().Count(), 11000);
    EXPECT_EQ(Procs()[11000].Name, u"");
    Procs().Reset();
    EXPECT_EQ(Procs().Capacity(), 1000);
    EXPECT_EQ(Procs().Count(), 0);
}

// SetUp already made module 1, so the loop adds numbers 2 to 256 and the module with distinctive
// values becomes 257. Reading back both module 1 and module 257 shows that growing the table loses
// neither old nor new fields.
TEST_F(ProcTableTest, AddVBModuleBeyondTheStartRoomKeepsEveryField) {
    for (int32_t i = 2; i <= 256; ++i)
        modPhysModule::AddVBModule(u"M", file_, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                   ScopeLevel::Public, u"", u"");
    EXPECT_EQ(VBModules().Count(), 256);
    int32_t nr = modPhysModule::AddVBModule(u"Last", file_, module_, ModuleKind::Class, ScopeLevel::Public,
                                            ScopeLevel::Friend, u"{G}", u"help");
    EXPECT_EQ(nr, 257);
    EXPECT_EQ(VBModules()[1].Name, u"Module1");
    EXPECT_EQ(VBModules()[257].Parent, module_);
    EXPECT_EQ(VBModules()[257].Guid, u"{G}");
    EXPECT_EQ(VBModules()[257].DefaultScope, ScopeLevel::Friend);
    // The per-file list is kept by AddVBModule itself. It counts 257 because the fixture's module,
    // the 255 from the loop and the last one all name the same file.
    EXPECT_EQ(VBModules().ModulesOfFile[file_].size(), 257u);
}

// Record numbers also come from files: a number outside 0 to Count() raises error 9 "Subscript
// out of range" in every build, never a read or write beyond the table. Entry 0 is the all-zero
// record and can always be read.
TEST_F(ProcTableTest, NumbersOutsideATableRaiseSubscriptOutOfRange) {
    // One procedure makes 0 and 1 the valid numbers of Procs(). Files and VBModules hold one
    // record each from SetUp, so 2 lies outside those tables too, and outside the ones still
    // without records.
    ANALYSIS2::AddProc();
    // Takes the access as a callable so that one check serves every table. The source text differs
    // per table and tells which one refused the number.
    auto expectError9 = [](auto access, const char* source) {
        try {
            access();
            ADD_FAILURE() << source << ": no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 9) << source;
            EXPECT_EQ(e.Description(), "Subscript out of range") << source;
            EXPECT_EQ(e.Source(), source);
        }
    };
    // The numbers 2 and 3 are within the 1000 records the procedure table has room for but beyond
    // its count of 1, so a check against capacity instead of Count() would let them through. The
    // two limits catch arithmetic that overflows before the comparison.
    for (const int32_t nr :
         {-1, 2, 3, 1000, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(nr);
        // A write, where the others only read: the index must raise the error before the
        // assignment can touch memory.
        expectError9([nr] { Procs()[nr].Name = u"x"; }, "Tables.Proc");
        const ProcTable& procs = Procs();
        // A const table can only be indexed through a const operator, so this covers the read-only
        // path apart from the one above.
        expectError9([&procs, nr] { (void)procs[nr].Name; }, "Tables.Proc");
        expectError9([nr] { (void)Files()[nr].Path; }, "Tables.File");
        expectError9([nr] { (void)VBModules()[nr].Name; }, "Tables.VBModule");
        expectError9([nr] { (void)LogModules()[nr].Name; }, "Tables.LogModule");
        expectError9([nr] { (void)Idents()[nr].Name; }, "Tables.Ident");
        expectError9([nr] { (void)LocalIdents()[nr].Name; }, "Tables.LocalIdent");
        expectError9([nr] { (void)Structs()[nr].Name; }, "Tables.Struct");
        expectError9([nr] { (void)Ctrls()[nr].Name; }, "Tables.Ctrl");
        expectError9([nr] { (void)FRXEntries()[nr].Name; }, "Tables.FRXEntry");
        expectError9([nr] { (void)Projs()[nr].Name; }, "Tables.Proj");
    }
    EXPECT_EQ(Procs()[0].Name, u"");
    EXPECT_EQ(Procs()[1].Name, u"");
    // No control was ever added, yet entry 0 must read as an empty record. Code that follows a
    // number of 0, meaning none, relies on this and needs no test of its own before reading.
    EXPECT_EQ(Ctrls()[0].Name, u"");
}

}  // namespace

namespace {

using ProcModuleTest = ProcTableTest;

// The kind and the names are not stored but worked out from the record's flags, so each procedure
// is added plainly and then given the flag that makes it a Let, a Declare, an operator and so on.
TEST_F(ProcModuleTest, KindsAndDisplayNames) {
    auto add = [&](const char16_t* decl, const char16_t* name, bool isFunction) {
        return ANALYSIS2::AddProcedure(decl, name, ScopeLevel::Public, isFunction, module_, u"B", 1, false,
                                       false, false);
    };
    // The declarations section has no declaration text to parse, so its record is appended bare.
    // Its module number must then be set by hand, or the name with module, "Module1.(decl)", could
    // not be formed.
    int32_t decl = Procs().Append();
    Procs()[decl].IsDeclarations = true;
    Procs()[decl].VBModuleNr = module_;
    int32_t sub = add(u"(a As Long)", u"Work", false);
    int32_t fn = add(u"() As Long", u"Total&", true);
    // HasNamesake makes the long display name add parameter types to tell equal names apart. For a
    // Let the last parameter is the assigned value and is left out: (i As Integer, v As Variant)
    // gives "Item(Integer) [Let]", while GetPropertyType takes Variant from that same last
    // parameter.
    int32_t let = add(u"(i As Integer, v As Variant)", u"Item", false);
    Procs()[let].PropertyKind = PropertyKind::Let;
    Procs()[let].HasNamesake = true;
    int32_t declare = add(u"(ByVal h As Long) As Long", u"CloseHandle", true);
    Procs()[declare].IsDeclare = true;
    int32_t raise = add(u"()", u"Changed", false);
    Procs()[raise].CustomEventPart = CustomEventPart::RaiseEvent;
    // An operator with a namesake shows its result type too, because conversions may differ in
    // that alone: "CType(Money) As Decimal". The short name drops both parts.
    int32_t op = add(u"(ByVal v As Money) As Decimal", u"CType", true);
    Procs()[op].IsOperator = true;
    Procs()[op].HasNamesake = true;
    // A shared constructor is still of kind Sub; its role shows only in the long display name,
    // "New(Shared)", which keeps it apart from an instance constructor.
    int32_t ctor = add(u"()", u"New", false);
    Procs()[ctor].Role = ProcRole::SharedConstructor;

    // One row holds the expected answers for one procedure. The short forms go with a true second
    // argument of GetKindName and GetDisplayName.
    struct Case {
        int32_t nr;
        ProcKind kind;
        const char16_t* kindName;
        const char16_t* shortKind;
        const char16_t* display;
        const char16_t* shortDisplay;
    };
    const Case cases[] = {
        {decl, ProcKind::Declarations, u"", u"", u"(declarations)", u"(decl)"},
        {sub, ProcKind::Sub, u"Sub", u"Sub", u"Work", u"Work"},
        {fn, ProcKind::Function, u"Function", u"Function", u"Total&", u"Total&"},
        {let, ProcKind::PropertyLet, u"Property Let", u"Property", u"Item(Integer) [Let]", u"Item [Let]"},
        {declare, ProcKind::Declare, u"Declare Function", u"Declare Function", u"CloseHandle",
         u"CloseHandle"},
        {raise, ProcKind::Event, u"RaiseEvent", u"RaiseEvent", u"Changed [RaiseEvent]",
         u"Changed [RaiseEvent]"},
        {op, ProcKind::Operator, u"Operator", u"Operator", u"CType(Money) As Decimal", u"CType"},
        {ctor, ProcKind::Sub, u"Sub", u"Sub", u"New(Shared)", u"New"},
    };
    for (const Case& c : cases) {
        // Adds the procedure number to each failure message, since the checks in the loop are the
        // same lines for each row.
        SCOPED_TRACE(c.nr);
        EXPECT_EQ(ProcModule::GetProcKind(c.nr), c.kind);
        EXPECT_EQ(ProcModule::GetKindName(c.nr, false), c.kindName);
        EXPECT_EQ(ProcModule::GetKindName(c.nr, true), c.shortKind);
        EXPECT_EQ(ProcModule::GetDisplayName(c.nr, false, false), c.display);
        EXPECT_EQ(ProcModule::GetDisplayName(c.nr, true, false), c.shortDisplay);
    }
    // The third argument puts the module name in front, and it combines with the short form of the
    // name.
    EXPECT_EQ(ProcModule::GetDisplayName(sub, true, true), u"Module1.Work");
    EXPECT_EQ(ProcModule::GetDisplayName(decl, true, true), u"Module1.(decl)");
    EXPECT_EQ(ProcModule::GetDeclarationKeywords(sub), u"Public Sub");
    // The description joins the short kind, "Property", with the module and the long display name,
    // so "Let" appears once, at the end, and not in the kind as well.
    EXPECT_EQ(ProcModule::GetDescription(let), u"Property Module1.Item(Integer) [Let]");
    EXPECT_EQ(ProcModule::GetTypeText(fn, 0), u"Long");
    EXPECT_EQ(ProcModule::GetTypeText(sub, 0), u"");
    EXPECT_EQ(ProcModule::GetTypeText(declare, 0), u"Long");
    EXPECT_EQ(ProcModule::GetPropertyType(let), u"Variant");
}

// Callee lists are the source of truth and caller lists are derived from them, either for one
// procedure on request or for the whole table by BuildCallerLists. Both ways must give the same
// list.
TEST_F(ProcModuleTest, CallersAreBuiltFromCalleeLists) {
    for (int i = 0; i < 4; ++i) Procs().Append();
    // The callees are deliberately not in number order. Callers come out ascending all the same:
    // 1, 4 and 2 itself name procedure 2, which gives {1, 2, 4}, a recursive procedure counting as
    // its own caller.
    Procs()[1].Callees = {3, 2};
    Procs()[4].Callees = {2};
    Procs()[2].Callees = {2};  // recursion
    std::vector<int32_t> callers;
    EXPECT_EQ(ProcModule::GetCallers(2, callers), 3);  // scanned on request, then cached
    EXPECT_EQ(callers, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(Procs()[2].CallersCached);
    // Procedure 2 already has a cached list at this point. Building all lists must replace it
    // rather than add to it, or its three callers would be listed twice.
    ProcModule::BuildCallerLists();
    EXPECT_EQ(Procs()[2].Callers, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(Procs()[3].CallerCount, 1);
    EXPECT_EQ(ProcModule::GetCallers(4, callers), 0);
    EXPECT_TRUE(ProcModule::Calls(1, 3));
    EXPECT_FALSE(ProcModule::Calls(3, 1));
}

// The plain GetPropertyAccessors is the reference here: no expected numbers are written down, and
// the faster ways (one walk per module, and the memo) must agree with it on awkward data.
TEST_F(ProcModuleTest, PropertyAccessorMemoAnswersAsTheWalk) {
    // Two modules of the same logical module, a module of a logical module of its own and one of
    // none; the names repeat in other letter case, as other kinds and twice of one kind.
    const int32_t second = modPhysModule::AddVBModule(u"Module2", file_, 0, ModuleKind::SourceFile,
                                                      ScopeLevel::None, ScopeLevel::Public, u"", u"");
    // File number 0 means this module belongs to no file, so its procedures can be grouped only by
    // what their own records say.
    const int32_t third = modPhysModule::AddVBModule(u"Module3", 0, 0, ModuleKind::SourceFile,
                                                     ScopeLevel::None, ScopeLevel::Public, u"", u"");
    // The logical modules are appended by hand instead of by BuildLogModules, so that rows can
    // combine a module with a logical module it would not normally have, such as "Value" Set in
    // the fixture's module but under another logical module.
    const int32_t shared = LogModules().Append();
    const int32_t own = LogModules().Append();
    // Two rows can compete for one place: "value" Let in Module2 and "VALUE" Let in Module1 share
    // a logical module. Which one wins is left to the reference walk; the memo has to pick the
    // same.
    const struct {
        const char16_t* name;
        PropertyKind kind;
        int32_t module, logModule;
        ScopeLevel scope;
    } rows[] = {
        {u"Value", PropertyKind::Get, module_, shared, ScopeLevel::Public},
        {u"value", PropertyKind::Let, second, shared, ScopeLevel::Private},
        {u"VALUE", PropertyKind::Let, module_, shared, ScopeLevel::Private},
        {u"Value", PropertyKind::Set, module_, own, ScopeLevel::Public},
        {u"Valve", PropertyKind::Get, module_, shared, ScopeLevel::Public},
        {u"Value", PropertyKind::None, module_, shared, ScopeLevel::Public},
        {u"Value", PropertyKind::Get, module_, shared, ScopeLevel::Friend},
        {u"Value", PropertyKind::Let, second, shared, ScopeLevel::Public},
        {u"Count", PropertyKind::Let, third, own, ScopeLevel::Public},
        {u"count", PropertyKind::Get, third, own, ScopeLevel::Private},
        {u"Count", PropertyKind::Set, third, 0, ScopeLevel::Public},
        {u"Count", PropertyKind::Get, third, 0, ScopeLevel::Friend},
        {u"Item", PropertyKind::NetProperty, module_, shared, ScopeLevel::Public},
        // Letters beyond ASCII in other case, and a name that only begins like another.
        {u"Gr\u00D6\u00DFe", PropertyKind::Get, module_, shared, ScopeLevel::Public},
        {u"gr\u00F6\u00DFE", PropertyKind::Let, module_, shared, ScopeLevel::Private},
        {u"Val", PropertyKind::Set, module_, shared, ScopeLevel::Public},
    };
    for (const auto& row : rows) {
        const int32_t nr = ANALYSIS2::AddProcedure(u"()", row.name, row.scope, false, row.module, u"", 1,
                                                   false, false, false);
        Procs()[nr].PropertyKind = row.kind;
        Procs()[nr].LogModuleNr = row.logModule;
        // The link is kept in both directions, number in the procedure and procedure in the list,
        // and both must be set. Logical module 0 means none; adding to its list would put
        // procedures into the entry that must stay all zero.
        if (row.logModule > 0) LogModules()[row.logModule].ProcList.push_back(nr);
    }
    // A module of many properties, each a Get and a Let in other letter case.
    const int32_t fourth = modPhysModule::AddVBModule(u"Module4", file_, 0, ModuleKind::SourceFile,
                                                      ScopeLevel::None, ScopeLevel::Public, u"", u"");
    // Makes 40 pairs with distinct names: i = 0 gives "Propa" and "PROPA", and from i = 26 on,
    // when the letters start again, an x is added, so i = 26 gives "Propax" and "PROPAX". Each
    // pair matches only when letter case is ignored.
    for (int i = 0; i < 40; ++i) {
        const char16_t letter = char16_t(u'a' + i % 26);
        for (const bool let : {false, true}) {
            const std::u16string name = (let ? u"PROP" : u"Prop") +
                                        std::u16string(1, let ? char16_t(letter - 32) : letter) +
                                        (i < 26 ? u""
                                         : let  ? u"X"
                                                : u"x");
            const int32_t nr = ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Public, false, fourth, u"", 1,
                                                       false, false, false);
            Procs()[nr].PropertyKind = let ? PropertyKind::Let : PropertyKind::Get;
        }
    }
    // Each accessor one walk of a module gives is answered as the walk of that accessor answers.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        ProcModule::ForEachModuleAccessors(
            nr, [&](int32_t accessor, const std::array<int32_t, 3>& accessors) {
                // Compares for the accessor the callback reports, not for nr, because a walk
                // started from one procedure also reports other accessors of its module.
                EXPECT_EQ(accessors, ProcModule::GetPropertyAccessors(accessor)) << nr << " " << accessor;
            });
    // Asked in table order and backwards, a memo answers as the walk of each procedure.
    for (const bool backwards : {false, true}) {
        // A new memo for each direction. Reusing the first would let the backward pass answer from
        // what the forward pass had stored and so test nothing new.
        ProcModule::PropertyAccessorMemo memo;
        for (int32_t i = 1; i <= Procs().Count(); ++i) {
            // Turns the order round while staying within 1 to Count(): with 96 procedures i = 1
            // asks for 96 and i = 96 asks for 1.
            const int32_t nr = backwards ? Procs().Count() + 1 - i : i;
            EXPECT_EQ(memo.Of(nr), ProcModule::GetPropertyAccessors(nr)) << nr << " " << backwards;
            EXPECT_EQ(ProcModule::IsFollowingAccessor(nr, &memo), ProcModule::IsFollowingAccessor(nr)) << nr;
            EXPECT_EQ(ProcModule::GetAccessorScopes(nr, &memo), ProcModule::GetAccessorScopes(nr)) << nr;
            // Both start at -1, which is no procedure number, so a result set by just one of the
            // two calls shows up as a difference.
            int32_t getWith = -1, getWithout = -1;
            EXPECT_EQ(
                ProcModule::GetPropertyScopeFlags(nr, ScopeLevel::Private, ScopeLevel::Friend, getWith,
                                                  &memo),
                ProcModule::GetPropertyScopeFlags(nr, ScopeLevel::Private, ScopeLevel::Friend, getWithout))
                << nr;
            EXPECT_EQ(getWith, getWithout) << nr;
        }
    }
}

// Accessors of a property and parts of a custom event are separate records tied together by name
// within a module. The tests fix which record is chosen, in which order the group is returned and
// which member counts as the first.
TEST_F(ProcModuleTest, PropertyAccessorsAndCustomEventParts) {
    auto add = [&](const char16_t* name, PropertyKind kind, CustomEventPart part = CustomEventPart::None) {
        int32_t nr = ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Public, false, module_, u"", 1, false,
                                             false, false);
        Procs()[nr].PropertyKind = kind;
        Procs()[nr].CustomEventPart = part;
        return nr;
    };
    int32_t get = add(u"Value", PropertyKind::Get);
    int32_t other = add(u"Other", PropertyKind::Get);
    int32_t set = add(u"value", PropertyKind::Set);
    // Gives the two accessors different scopes, which the scope flags below need to tell them
    // apart.
    Procs()[set].Scope = ScopeLevel::Private;
    // A name of the same length is another property, and a second Get of the name is not the one.
    add(u"Valve", PropertyKind::Let);
    // Procedure 5, a second Get under the same name. The earlier one, number 1, must remain the
    // answer.
    add(u"VALUE", PropertyKind::Get);
    int32_t custom = add(u"Changed", PropertyKind::None, CustomEventPart::CustomEvent);
    int32_t addH = add(u"Changed", PropertyKind::None, CustomEventPart::AddHandler);
    int32_t removeH = add(u"Changed", PropertyKind::None, CustomEventPart::RemoveHandler);
    int32_t raise = add(u"Changed", PropertyKind::None, CustomEventPart::RaiseEvent);
    // The numbers are Get 1 and Set 3, so the answer is {1, 3, 0}. It is the same group whichever
    // member is asked, and the last place stays 0 because the one Let belongs to "Valve".
    EXPECT_EQ(ProcModule::GetPropertyAccessors(set), (std::array<int32_t, 3>{get, set, 0}));
    EXPECT_EQ(ProcModule::GetPropertyAccessors(other), (std::array<int32_t, 3>{other, 0, 0}));
    // Asking for an accessor that does not exist gives back the procedure asked about, not 0. A
    // caller must compare the kind if it needs to know whether a Let was really found.
    EXPECT_EQ(ProcModule::GetPropertyAccessor(get, PropertyKind::Let, false), get);
    EXPECT_EQ(ProcModule::GetPropertyAccessor(get, PropertyKind::Set, false), set);
    int32_t getProc = -1;
    // The two scopes bound a range. Public to Public fits the Get alone and gives 1; Private to
    // Public takes in the Private Set as well and gives 3. The Get's number is returned through
    // the last argument in either case.
    EXPECT_EQ(ProcModule::GetPropertyScopeFlags(set, ScopeLevel::Public, ScopeLevel::Public, getProc), 1);
    EXPECT_EQ(getProc, get);
    EXPECT_EQ(ProcModule::GetPropertyScopeFlags(set, ScopeLevel::Private, ScopeLevel::Public, getProc), 3);
    // Following means that an earlier member of the same property comes before it in the table, so
    // a listing can show the group once, at its first member.
    EXPECT_TRUE(ProcModule::IsFollowingAccessor(set));
    EXPECT_FALSE(ProcModule::IsFollowingAccessor(get));
    // The parts come back as raise, add, remove, although they were added as add, remove, raise.
    // The CustomEvent record itself has no place in the array but leads to the same three parts.
    for (int32_t part : {custom, addH, raise})
        EXPECT_EQ(ProcModule::GetCustomEventParts(part), (std::array<int32_t, 3>{raise, addH, removeH}));
    EXPECT_EQ(ProcModule::GetCustomEventParts(get), (std::array<int32_t, 3>{0, 0, 0}));
    EXPECT_TRUE(ProcModule::IsFollowingAccessor(removeH));
    EXPECT_FALSE(ProcModule::IsFollowingAccessor(custom));
}

// Body queries depend on three things: the letters given to the procedure, its flags and the state
// of its file. A procedure without a body must count as having none even if its other fields look
// ordinary.
TEST_F(ProcModuleTest, BodiesAndTerminateHandlers) {
    int32_t cls = FileModule::AddFile(u"/p/Class1.cls", FileKind::Class);
    Files()[cls].VBVersion = VBVersionCode::VB6;
    Files()[cls].CodeParsed = true;
    int32_t m = modPhysModule::AddVBModule(u"Class1", cls, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                           ScopeLevel::Public, u"", u"");
    auto add = [&](const char16_t* name, const char16_t* letters) {
        return ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Public, false, m, letters, 1, false, false,
                                       false);
    };
    int32_t terminate = add(u"Class_Terminate", u"P");
    // The body is what lies between the declaration and the closing line: 14 - 10 - 1 = 3 lines. A
    // body of three lines can still be empty, as IsEmpty answers below, so the line count must not
    // be used for that question.
    Procs()[terminate].DeclLine = 10;
    Procs()[terminate].LastLine = 14;
    int32_t abstract = add(u"Area", u"M");
    // Ends in _Terminate like the class event, but the part before it is a control's name, so the
    // ending alone must not make it a terminate event.
    int32_t control = add(u"Text1_Terminate", u"P");
    int32_t declare = add(u"Sleep", u"P");
    Procs()[declare].IsDeclare = true;
    EXPECT_TRUE(ProcModule::HasBody(terminate));
    EXPECT_FALSE(ProcModule::HasBody(abstract));
    EXPECT_FALSE(ProcModule::HasBody(declare));
    EXPECT_EQ(ProcModule::CountBodyLines(terminate), 3);
    EXPECT_EQ(ProcModule::CountBodyLines(abstract), 0);
    EXPECT_TRUE(ProcModule::IsEmpty(terminate));
    EXPECT_TRUE(ProcModule::IsTerminateEvent(terminate, true));
    EXPECT_FALSE(ProcModule::IsTerminateEvent(control, false));
    // Nothing in the procedure changes here, yet HasBody turns false: an unparsed file gives no
    // ground for saying that a body exists.
    Files()[cls].CodeParsed = false;
    EXPECT_FALSE(ProcModule::HasBody(terminate));
}

// Classic Basic ties an implementing procedure to its interface by name only, Interface_Member.
// The answer is the member's procedure number, -2 for a member that is a variable, -1 for an
// interface that could not be resolved, and 0 for a procedure that implements nothing.
TEST_F(ProcModuleTest, ClassicImplementsMembers) {
    auto classFile = [&](const char16_t* path, const char16_t* name) {
        int32_t f = FileModule::AddFile(path, FileKind::Class);
        Files()[f].VBVersion = VBVersionCode::VB6;
        Files()[f].CodeParsed = true;
        return modPhysModule::AddVBModule(name, f, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                          ScopeLevel::Public, u"", u"");
    };
    int32_t iface = classFile(u"/p/IShape.cls", u"IShape");
    int32_t draw = ANALYSIS2::AddProcedure(u"()", u"Draw", ScopeLevel::Public, false, iface, u"B", 1, false,
                                           false, false);
    // A public variable of an interface class counts as a property to implement. It has no
    // procedure number to return, which is why IShape_Color is answered with -2.
    IdentRecord color;
    color.Name = u"Color";
    color.Scope = ScopeLevel::Public;
    color.VBModuleNr = iface;
    Idents().Append(color);
    int32_t circle = classFile(u"/p/Circle.cls", u"Circle");
    VBModules()[circle].ImplementsText = u"IShape, IMissing";
    auto add = [&](const char16_t* name) {
        return ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Private, false, circle, u"P", 1, false, false,
                                       false);
    };
    int32_t implDraw = add(u"IShape_Draw");
    int32_t implColor = add(u"IShape_Color");
    int32_t implMissing = add(u"IMissing_Run");
    int32_t plain = add(u"Helper");
    // Must come after all modules and procedures are added, since it assigns the logical module
    // numbers that the next lines read.
    modLogModule::BuildLogModules();
    int32_t circleLog = VBModules()[circle].LogModule;
    // The entries stand in the order of the names in ImplementsText: IShape has a logical module,
    // and 0 marks IMissing as named but not found. That 0 is what makes IMissing_Run -1 instead of
    // 0.
    LogModules()[circleLog].ImplementsModules = {VBModules()[iface].LogModule, 0};
    EXPECT_EQ(ProcModule::FindImplementedMember(implDraw), draw);
    EXPECT_EQ(ProcModule::FindImplementedMember(implColor), -2);
    EXPECT_EQ(ProcModule::FindImplementedMember(implMissing), -1);
    EXPECT_EQ(ProcModule::FindImplementedMember(plain), 0);
    ProcModule::SetImplementedMembers();
    EXPECT_TRUE(Procs()[implDraw].IsImplementation);
    EXPECT_FALSE(Procs()[plain].IsImplementation);
    // Works from the links set above and records on the interface's side that some class
    // implements it.
    modLogModule::MarkImplementedInterfaces();
    EXPECT_TRUE(modLogModule::IsInterfaceImplemented(VBModules()[iface].LogModule));
}

// A handler is recognised by the part of its name before the underscore: the form, one of its
// controls, or a variable whose class declares the event. All three sources have to be in the
// tables before DetectEventHandlers runs.
TEST_F(ProcModuleTest, EventHandlersOfFormsControlsAndWithEventsVariables) {
    int32_t form = FileModule::AddFile(u"/p/Form1.frm", FileKind::Form);
    Files()[form].VBVersion = VBVersionCode::VB6;
    Files()[form].CodeParsed = true;
    int32_t m = modPhysModule::AddVBModule(u"Form1", form, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                           ScopeLevel::Public, u"", u"");
    int32_t source = FileModule::AddFile(u"/p/Source.cls", FileKind::Class);
    Files()[source].VBVersion = VBVersionCode::VB6;
    int32_t sm = modPhysModule::AddVBModule(u"Source", source, 0, ModuleKind::SourceFile, ScopeLevel::None,
                                            ScopeLevel::Public, u"", u"");
    // The first of the three closing flags makes this an event of the class Source instead of an
    // ordinary procedure.
    int32_t event =
        ANALYSIS2::AddProcedure(u"()", u"Done", ScopeLevel::Public, false, sm, u"B", 1, true, false, false);
    CtrlMod::AddCtrl(form, u"VB.Form", u"Form1", u"");
    CtrlMod::AddCtrl(form, u"VB.CommandButton", u"cmdOK", u"");
    int32_t var = IdentMod::AddIdent(m, u"PW", u"mSource", u"", u"", u"Source", false, 1, true, u"");
    auto add = [&](const char16_t* name) {
        return ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Private, false, m, u"P", 1, false, false,
                                       false);
    };
    int32_t load = add(u"Form_Load");
    int32_t click = add(u"cmdOK_Click");
    int32_t done = add(u"mSource_Done");
    // Has an underscore, but "Do" is neither a control nor a variable, so the shape of the name is
    // not enough.
    int32_t plain = add(u"Do_Work");
    modLogModule::BuildLogModules();
    // Resolves the variable's type by hand to the logical module of Source. This has to follow
    // BuildLogModules, because the number stored here does not exist earlier.
    Idents()[var].TypeRefKind = 1;
    Idents()[var].TypeRefNr = VBModules()[sm].LogModule;
    ProcModule::DetectEventHandlers(form);
    EXPECT_EQ(Procs()[load].HandlerKind, 1);
    EXPECT_TRUE(Procs()[click].IsEventHandler);
    // Kind 2 is a handler for a variable's event, kind 1 one for the form itself. For kind 2 the
    // declared event is known too, so its procedure number is stored along with it.
    EXPECT_EQ(Procs()[done].HandlerKind, 2);
    EXPECT_EQ(Procs()[done].HandledEventNr, event);
    EXPECT_FALSE(Procs()[plain].IsEventHandler);
}

// An extension method applies to the type of its first parameter and also to types that widen to
// that type. Narrow widens to Target, so a method extending Target reaches both classes.
TEST_F(ProcModuleTest, ExtensionTargetsThroughWidening) {
    int32_t net = FileModule::AddFile(u"/app/A.vb", FileKind::CodeFile);
    Files()[net].VBVersion = VBVersionCode::VB2008;
    auto module = [&](const char16_t* name, ModuleKind kind) {
        return modPhysModule::AddVBModule(name, net, 0, kind, ScopeLevel::None, ScopeLevel::Public, u"", u"");
    };
    int32_t target = module(u"Target", ModuleKind::Class);
    int32_t widening = module(u"Narrow", ModuleKind::Class);
    int32_t helpers = module(u"Helpers", ModuleKind::Module);
    int32_t own = ANALYSIS2::AddProcedure(u"()", u"Shout", ScopeLevel::Public, false, target, u"B", 1, false,
                                          false, false);
    int32_t narrowOwn = ANALYSIS2::AddProcedure(u"()", u"shout", ScopeLevel::Public, false, widening, u"B", 1,
                                                false, false, false);
    int32_t ext = ANALYSIS2::AddProcedure(u"(ByVal t As Target)", u"Shout", ScopeLevel::Public, false,
                                          helpers, u"B", 1, false, false, false);
    Procs()[ext].IsExtensionMethod = true;
    modLogModule::BuildLogModules();
    int32_t targetLog = VBModules()[target].LogModule;
    // AddProcedure made a local identifier for the parameter t, but its type is still only text.
    // MarkExtensionTargets goes by the resolved reference, so it is set here to Target's logical
    // module.
    LocalIdents()[Procs()[ext].FirstParamNr].TypeRefKind = 1;
    LocalIdents()[Procs()[ext].FirstParamNr].TypeRefNr = targetLog;
    LogModules()[VBModules()[widening].LogModule].WidensTo.push_back(
        {u"Target", targetLog, TypeRefKind::LogModule});
    ProcModule::MarkExtensionTargets();
    EXPECT_TRUE(LogModules()[targetLog].HasExtensionMethods);
    EXPECT_TRUE(LogModules()[VBModules()[widening].LogModule].HasExtensionMethods);
    // Helpers contains the extension method but is not extended by it, so the mark belongs to the
    // extended types and not to the place of declaration.
    EXPECT_FALSE(LogModules()[VBModules()[helpers].LogModule].HasExtensionMethods);
    EXPECT_TRUE(Procs()[own].IsExtensionTarget);
    // "shout" is matched with "Shout" regardless of letter case, and through the widening. The
    // extension method itself is not its own target.
    EXPECT_TRUE(Procs()[narrowOwn].IsExtensionTarget);
    EXPECT_FALSE(Procs()[ext].IsExtensionTarget);
}

}  // namespace

namespace {

// The built-in table knows none of the exports.
class NoAPI : public IAPIDeclarations {
  public:
    // The empty text makes GetDeclareText fall back on the Declare statements found in the
    // project.
    std::u16string GetDeclaration(int32_t) override { return {}; }
};

// A built-in table that has a declaration for whatever export it is asked about, to show that its
// text takes precedence.
class FakeAPI : public IAPIDeclarations {
  public:
    std::u16string GetDeclaration(int32_t) override {
        return u"Declare Function Beep Lib \"kernel32\" () As Long";
    }
};

// An export of a library has no declaration of its own. Its text is put together from the built-in
// table, if that knows it, and from the Declares in the project that are linked to it.
TEST_F(ProcModuleTest, DeclareTextsOfAnExport) {
    int32_t dll = FileModule::AddFile(u"/p/kernel32.dll", FileKind::LibraryDeclared);
    Files()[dll].IsDeclaredLibrary = true;
    int32_t lib = modPhysModule::AddVBModule(u"kernel32", dll, 0, ModuleKind::Dll, ScopeLevel::None,
                                             ScopeLevel::Public, u"", u"");
    int32_t beep = Procs().Append();
    Procs()[beep].IsDllExport = true;
    Procs()[beep].VBModuleNr = lib;
    Procs()[beep].FileNr = dll;
    int32_t plain = ANALYSIS2::AddProcedure(u"()", u"Work", ScopeLevel::Public, false, module_, u"", 1, false,
                                            false, false);
    // The first two statements are identical and must appear once; the third names the library
    // differently and stays separate. The result is two lines, in table order, joined by a line
    // break.
    for (const char16_t* text : {u"Private Declare Function Beep Lib \"kernel32\" () As Long",
                                 u"Private Declare Function Beep Lib \"kernel32\" () As Long",
                                 u"Declare Function Beep Lib \"kernel32.dll\" () As Long"}) {
        int32_t d = ANALYSIS2::AddProcedure(u"() As Long", u"Beep", ScopeLevel::Public, true, module_, u"P",
                                            1, false, true, false);
        Procs()[d].SetDeclareText(text);
        Procs()[d].SetDllExportNr(beep);
    }
    {
        // Declared before the wiring object, so it is destroyed after it and the wiring never
        // outlives the object it refers to.
        NoAPI none;
        TestHost::Use<IAPIDeclarations> wired(DatabaseServices::Wiring().APIDeclarations, none);
        EXPECT_EQ(ProcModule::GetDeclareText(beep),
                  u"Private Declare Function Beep Lib \"kernel32\" () As Long\r\n"
                  u"Declare Function Beep Lib \"kernel32.dll\" () As Long");
    }
    {
        FakeAPI api;
        TestHost::Use<IAPIDeclarations> wired(DatabaseServices::Wiring().APIDeclarations, api);
        // The first 22 characters are enough to tell the source: the project's first statement
        // begins with "Private", so this start shows that the built-in text comes first.
        EXPECT_EQ(ProcModule::GetDeclareText(beep).substr(0, 22), u"Declare Function Beep ");
    }
    EXPECT_EQ(ProcModule::GetDeclareText(plain), u"");
    // A library's listing takes the Declare statements of every export from one walk: the same
    // texts, also for a second export and for a procedure of no export.
    int32_t tick = Procs().Append();
    Procs()[tick].IsDllExport = true;
    Procs()[tick].VBModuleNr = lib;
    Procs()[tick].FileNr = dll;
    int32_t d = ANALYSIS2::AddProcedure(u"() As Long", u"GetTickCount", ScopeLevel::Public, true, module_,
                                        u"P", 1, false, true, false);
    Procs()[d].SetDeclareText(u"Declare Function GetTickCount Lib \"kernel32\" () As Long");
    Procs()[d].SetDllExportNr(tick);
    NoAPI none;
    TestHost::Use<IAPIDeclarations> wired(DatabaseServices::Wiring().APIDeclarations, none);
    // Made after both exports and their Declares are linked, so that its one walk meets all of
    // them.
    const ProcModule::ExportDeclarers declarers;
    // Covers procedures that are not exports too, for which both forms must give the same empty
    // text.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
        EXPECT_EQ(ProcModule::GetDeclareText(nr, declarers), ProcModule::GetDeclareText(nr)) << nr;
    EXPECT_EQ(ProcModule::GetDeclareText(tick, declarers),
              u"Declare Function GetTickCount Lib \"kernel32\" () As Long");
}

// The letters decide the scope here: "P" makes the Let Private although ScopeLevel::Public is
// passed for each procedure. Scopes are spelled out only where the accessors differ; two equal
// ones give an empty text.
TEST_F(ProcModuleTest, AccessorScopesWhenTheyDiffer) {
    auto add = [&](const char16_t* name, PropertyKind kind, const char16_t* letters) {
        int32_t nr = ANALYSIS2::AddProcedure(u"()", name, ScopeLevel::Public, false, module_, letters, 1,
                                             false, false, false);
        Procs()[nr].PropertyKind = kind;
        return nr;
    };
    int32_t get = add(u"Value", PropertyKind::Get, u"B");
    add(u"Value", PropertyKind::Let, u"P");
    int32_t same = add(u"Name", PropertyKind::Get, u"B");
    add(u"Name", PropertyKind::Let, u"B");
    EXPECT_EQ(ProcModule::GetAccessorScopes(get), u"Get: Public, Let: Private");
    EXPECT_EQ(ProcModule::GetAccessorScopes(same), u"");
}

}  // namespace

namespace {

// The declaration is read from the file's text when its position is known, and otherwise taken
// from the stored declare text.
TEST_F(ProcModuleTest, DeclarationLineJoinsContinuedLines) {
    FileRecord& file = Files()[file_];
    file.Contents =
        u"Option Explicit\r\nPublic Function Sum(ByVal a As Long, _\r\n    ByVal b As Long) As Long\r\n"
        u"    Sum = a + b\r\nEnd Function\r\n";
    // Marks the text as present in memory, where the test has just put it.
    file.ContentsLoaded = true;
    int32_t nr = ANALYSIS2::AddProcedure(u"(ByVal a As Long, ByVal b As Long) As Long", u"Sum",
                                         ScopeLevel::Public, true, module_, u"B", 2, false, false, false);
    // Positions count from 1: "Option Explicit" and its line break take 15 + 2 = 17 characters, so
    // the function starts at 18. The underscore, the line break and the indent after it shrink to
    // a single space in the result.
    Procs()[nr].DeclPos = 18;
    EXPECT_EQ(ProcModule::GetDeclarationLine(nr),
              u"Public Function Sum(ByVal a As Long, ByVal b As Long) As Long");
    // 0 is no valid position in a text counted from 1, so it means unknown and selects the stored
    // text.
    Procs()[nr].DeclPos = 0;
    Procs()[nr].SetDeclareText(u"Function Sum(a, b)");
    EXPECT_EQ(ProcModule::GetDeclarationLine(nr), u"Function Sum(a, b)");
}

// Builds the chain Ring, Circle, Shape, with Other outside it, to check that overrides are
// followed down the chain, signatures are compared by parameter type, and constructors are found
// according to who asks.
TEST_F(ProcModuleTest, OverridesConstructorsAndSignatures) {
    int32_t net = FileModule::AddFile(u"/app/Shapes.vb", FileKind::CodeFile);
    Files()[net].VBVersion = VBVersionCode::VB2008;
    Files()[net].CodeParsed = true;
    auto module = [&](const char16_t* name) {
        return modPhysModule::AddVBModule(name, net, 0, ModuleKind::Class, ScopeLevel::None,
                                          ScopeLevel::Public, u"", u"");
    };
    auto proc = [&](int32_t m, const char16_t* decl, const char16_t* name, const char16_t* letters) {
        return ANALYSIS2::AddProcedure(decl, name, ScopeLevel::Public, false, m, letters, 1, false, false,
                                       false);
    };
    int32_t shape = module(u"Shape"), circle = module(u"Circle"), ring = module(u"Ring"),
            other = module(u"Other");
    int32_t area = proc(shape, u"(ByVal scale As Double)", u"Area", u"BO");
    int32_t circleArea = proc(circle, u"(ByVal factor As Double)", u"Area", u"BV");
    int32_t ringArea = proc(ring, u"(ByVal s As Double)", u"area", u"BV");
    // Same name and number of parameters as the override in Ring, but an Integer where that has a
    // Double. It must stay out of the answers about overriding.
    int32_t overload = proc(ring, u"(ByVal s As Integer)", u"Area", u"BL");
    Procs()[circleArea].SetImplementsList(u"IShape.Area, IMeasure.AreaOf");
    int32_t privateCtor = proc(shape, u"()", u"New", u"P");
    int32_t ctor = proc(shape, u"(ByVal name As String, Optional ByVal size As Integer = 1)", u"New", u"B");
    int32_t ringCtor = proc(ring, u"(ByVal ParamArray parts() As Integer)", u"New", u"X");
    for (int32_t nr : {privateCtor, ctor, ringCtor}) Procs()[nr].Role = ProcRole::Constructor;
    modLogModule::BuildLogModules();
    int32_t logShape = VBModules()[shape].LogModule, logCircle = VBModules()[circle].LogModule,
            logRing = VBModules()[ring].LogModule;
    // The base links hold logical module numbers and can therefore be set only after
    // BuildLogModules.
    LogModules()[logCircle].BaseModule = logShape;
    LogModules()[logRing].BaseModule = logCircle;

    EXPECT_EQ(ProcModule::FindOverridingProcs(logShape, u"AREA", 1, PropertyKind::None),
              (std::vector<int32_t>{circleArea, ringArea}));
    // The answer holds overriding procedures, not the input: circleArea leads to ringArea, and
    // area leads to circleArea and again to ringArea, which is listed once. The procedure area
    // overrides nothing and so is missing from the result.
    EXPECT_EQ(ProcModule::AddOverrides({circleArea, area}), (std::vector<int32_t>{ringArea, circleArea}));
    EXPECT_EQ(ProcModule::GetCallees(area, false, true), std::vector<int32_t>{});
    // The parameters are called scale and factor; only their types count.
    EXPECT_TRUE(ProcModule::HasSameSignature(area, circleArea, true));
    EXPECT_FALSE(ProcModule::HasSameSignature(area, overload, false));
    // Finds "area" although the overload is spelled exactly as asked, because the type of the
    // parameter decides and letter case does not.
    EXPECT_EQ(ProcModule::FindEqualSignature(area, logRing, u"Area"), ringArea);
    EXPECT_TRUE(ProcModule::IsOverrides(ringArea));
    EXPECT_TRUE(ProcModule::HandlesName(circleArea, u"Area"));
    EXPECT_FALSE(ProcModule::HandlesName(circleArea, u"IShape"));  // followed by "."
    EXPECT_TRUE(ProcModule::HandlesName(ringArea, u"AreaOf"));     // asked of the overridden procedure
    EXPECT_FALSE(ProcModule::HandlesName(ringArea, u"Are"));

    // The second argument is the number of arguments passed. With one required and one Optional
    // parameter, 1 and 2 fit and 3 gives 0. The third argument is the module that asks, which
    // decides whether Private and Protected constructors can be seen.
    EXPECT_EQ(ProcModule::FindConstructor(logShape, 1, other, false, false), ctor);
    EXPECT_EQ(ProcModule::FindConstructor(logShape, 2, other, false, false), ctor);
    EXPECT_EQ(ProcModule::FindConstructor(logShape, 3, other, false, false), 0);
    EXPECT_EQ(ProcModule::FindParameterlessConstructor(logShape, other, false),
              0);  // the one without is Private
    // Asked from inside Shape itself, the Private constructor is visible.
    EXPECT_EQ(ProcModule::FindParameterlessConstructor(logShape, shape, false), privateCtor);
    EXPECT_EQ(ProcModule::FindConstructor(logRing, 5, other, false, false), 0);  // Protected
    // A ParamArray takes any number of arguments, so 5 fits its single parameter once Ring itself
    // is asking.
    EXPECT_EQ(ProcModule::FindConstructor(logRing, 5, ring, false, false), ringCtor);
    // Circle declares no constructor; the last argument allows the search to go on to its base,
    // Shape.
    EXPECT_EQ(ProcModule::FindConstructor(logCircle, 1, other, false, true), ctor);  // from the base
    EXPECT_TRUE(modLogModule::HasInheritableConstructor(logShape));
    EXPECT_TRUE(modLogModule::HasInheritableConstructor(logCircle));  // none declared
    // With one constructor Private and the other now Friend, none is left that counts as
    // inheritable.
    Procs()[ctor].Scope = ScopeLevel::Friend;
    EXPECT_FALSE(modLogModule::HasInheritableConstructor(logShape));
}

}  // namespace

/*
 * These Google Test cases fill the program's global tables by hand and then check what the view
 * objects answer about single rows. A case adds modules, procedures and identifiers through a
 * TableBuilder, calls BuildLogModules, sets directly the fields that its question reads, and then
 * builds views from row numbers. The order matters because LogOf translates a module number into a
 * logical module number, and the cases ask it once BuildLogModules has run. Views ask a services
 * object for type, constant and access answers; a case that needs particular answers declares its
 * own subclass of FakeViewServices locally. Several cases build cyclic inheritance on purpose, so
 * returning at all is part of what they check. Others compare step counters to hold the growth of
 * the work down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Utf.h"
#include "tables/IdentInfo.h"
#include "tables/IdentInfos.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ParamInfo.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/TypeRefInfo.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modVBModule.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::FakeViewServices;
using codrovan::testing::ModuleSpec;
using codrovan::testing::ProcSpec;
using codrovan::testing::TableBuilder;

namespace {

// The language version given to .NET files and to most type references built here. Classic files
// are made without a version, and classic type references name VB6 explicitly.
constexpr auto kNet = VBVersionCode::VB2008;

// Flattens a view list into plain row numbers, so that one EXPECT_EQ checks membership, order and
// duplicates together and a failure prints both lists.
std::vector<int32_t> Numbers(const LogModInfos& infos) {
    std::vector<int32_t> out;
    for (const LogModInfo& info : infos) out.push_back(info.Nr());
    return out;
}

// The same flattening for procedure lists; overload resolution picks the right one, so test bodies
// read alike for both kinds.
std::vector<int32_t> Numbers(const ProcInfos& infos) {
    std::vector<int32_t> out;
    for (const ProcInfo& info : infos) out.push_back(info.Nr());
    return out;
}

// Type references may have no row behind them (kind ByName), so these lists are compared by name
// instead of by number.
std::vector<std::u16string> Names(const TypeRefInfos& infos) {
    std::vector<std::u16string> out;
    for (const TypeRefInfo& info : infos) out.push_back(info.Name());
    return out;
}

// The fixture gives each test one project holding a .NET file and a classic file. Choosing the
// file for a module chooses the language rules that its views apply. Google Test creates a new
// fixture object for each test, so the three numbers below are set afresh by SetUp.
class ViewsTwoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The project comes first because both files take its number.
        proj_ = tb_.Project(u"App", u"/src/App.vbproj", codrovan::testing::ProjSpec{.version = kNet});
        netFile_ = tb_.File(u"/src/Classes.vb", FileKind::CodeFile, proj_, kNet);
        classicFile_ = tb_.File(u"/src/Module1.bas", FileKind::Module, proj_);
    }

    // Returns the module number, not the logical module number; use tb_.LogOf after
    // BuildLogModules for the latter. The inherits text is only the name as written in the source:
    // the resolved link to a base is made separately with tb_.Inherit, which is why tests of
    // inheritance usually do both.
    int32_t NetClass(std::u16string_view name, std::u16string_view inherits = u"") {
        return tb_.Module(name, netFile_,
                          ModuleSpec{.kind = ModuleKind::Class, .inherits = std::u16string(inherits)});
    }

    // Declared ahead of the builder, so it is constructed before tb_ and destroyed after it. A
    // subclass declared inside a test is passed to no view either: constructing it is what puts
    // its answers in force.
    FakeViewServices services_;
    TableBuilder tb_;
    int32_t proj_ = 0, netFile_ = 0, classicFile_ = 0;
};

// ---- Read/write sets

TEST_F(ViewsTwoTest, DeadLevels) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t alive = tb_.Proc(mod, u"Alive", ProcSpec{.declText = u"()"});
    const int32_t dead = tb_.Proc(mod, u"Dead", ProcSpec{.declText = u"()"});
    const int32_t exposedUnused = tb_.Proc(mod, u"Exposed", ProcSpec{.declText = u"()"});
    Procs()[dead].Dead = 20;           // dead in every sense
    Procs()[exposedUnused].Dead = 25;  // dead only when exposed but unused members count as dead

    // The flags of Add can be read from the results in this test: after the procedure number come
    // reader, writer and real writer. Procedure 0 stands for module level, which counts as a
    // living user. So this set has a writer that is alive and no readers at all.
    ReadWriteInfo moduleLevel;
    moduleLevel.Add(0, false, true, true);
    EXPECT_EQ(moduleLevel.WritersDead(), ReadWriteDeadLevel::Alive);
    EXPECT_EQ(moduleLevel.ReadersDead(), ReadWriteDeadLevel::NoUsers);

    ReadWriteInfo mixed;
    // The order is deliberate: the less dead reader comes first and the fully dead one after it,
    // so a verdict that simply took the last reader would come out wrong.
    mixed.Add(exposedUnused, true, false, false);
    mixed.Add(dead, true, false, false);
    mixed.Add(dead, true, false, false);  // kept once
    EXPECT_EQ(mixed.Readers().Count(), 2);
    // The verdict for a set is that of its least dead member. Dead is 20 for one reader and 25 for
    // the other, and the 25 decides, since that reader is dead only under the wider definition.
    EXPECT_EQ(mixed.ReadersDead(), ReadWriteDeadLevel::DeadIfExposedUnused);
    EXPECT_EQ(mixed.WritersDead(), ReadWriteDeadLevel::NoUsers);

    ReadWriteInfo allDead;
    // Reads and writes, but not as a real writer. RealWritersDead must therefore report NoUsers,
    // which is a different answer from AllDead: an empty set is not a dead one.
    allDead.Add(dead, true, true, false);
    EXPECT_EQ(allDead.AllUsersDead(), ReadWriteDeadLevel::AllDead);
    EXPECT_EQ(allDead.RealWritersDead(), ReadWriteDeadLevel::NoUsers);
    // One living user is enough to turn the whole set from AllDead to Alive.
    allDead.Add(alive, false, true, true);
    EXPECT_EQ(allDead.AllUsersDead(), ReadWriteDeadLevel::Alive);
}

// A variable can be expected to be read-only when its writes come from its initializer or from a
// constructor of the matching kind. The second argument of ReadOnlyExpected selects that kind:
// false accepts instance constructors, true accepts shared ones.
TEST_F(ViewsTwoTest, ReadOnlyExpected) {
    const int32_t cls = NetClass(u"Settings");
    const int32_t ctor = tb_.Proc(cls, u"New", ProcSpec{.declText = u"()"});
    const int32_t shared = tb_.Proc(cls, u"New", ProcSpec{.modifiers = u"H", .declText = u"()"});
    const int32_t other = tb_.Proc(cls, u"Reset", ProcSpec{.declText = u"()"});
    tb_.BuildLogModules();
    // Both procedures are named New, so the name can't tell them apart; the Role field does, and
    // it is set by hand here.
    Procs()[ctor].Role = ProcRole::Constructor;
    Procs()[shared].Role = ProcRole::SharedConstructor;
    const int32_t log = tb_.LogOf(cls);

    ReadWriteInfo none;
    // Without writers the answer is false: a variable that nobody assigns is no candidate.
    EXPECT_FALSE(none.ReadOnlyExpected(log, false));
    ReadWriteInfo initializer;
    // Procedure 0 is the write made by the declaration's own initializer, which fits a read-only
    // variable.
    initializer.Add(0, false, true, true);
    EXPECT_TRUE(initializer.ReadOnlyExpected(log, false));
    initializer.Add(ctor, false, true, true);
    EXPECT_TRUE(initializer.ReadOnlyExpected(log, false));
    // The same set of writers fails when asked for a shared variable, because an instance
    // constructor may not assign a shared read-only one.
    EXPECT_FALSE(initializer.ReadOnlyExpected(log, true));
    ReadWriteInfo sharedOnly;
    sharedOnly.Add(shared, false, true, true);
    EXPECT_TRUE(sharedOnly.ReadOnlyExpected(log, true));
    // A single write from an ordinary procedure is enough to rule the variable out, even beside a
    // permitted one.
    sharedOnly.Add(other, false, true, true);
    EXPECT_FALSE(sharedOnly.ReadOnlyExpected(log, true));
}

// ---- Identifier and constant views

TEST_F(ViewsTwoTest, DatatypeTexts) {
    const int32_t cls = NetClass(u"Grid");
    // Datatype keeps the shape of the bounds and drops their values: "(2, 3)" is one pair of
    // parentheses with one comma and becomes "(,)", while "(2)(3)" is an array of arrays and
    // becomes "()()".
    const int32_t cells =
        IdentMod::AddIdent(cls, u"D", u"Cells", u"", u"(2, 3)", u"Integer", false, 0, true, u"");
    const int32_t jagged =
        IdentMod::AddIdent(cls, u"D", u"Rows", u"", u"(2)(3)", u"Integer", false, 0, true, u"");
    const int32_t count = IdentMod::AddIdent(cls, u"D", u"Count", u"", u"", u"Integer", false, 0, true, u"");
    // The nullable mark is kept in TypeChar, apart from the type name, and has to be put back on
    // when the text is built.
    Idents()[count].TypeChar = u"?";
    const int32_t limit = IdentMod::AddIdent(cls, u"C", u"Limit", u"", u"", u"Integer", true, 0, true, u"5");
    Idents()[limit].TypeChar = u"?";
    const int32_t flag = IdentMod::AddIdent(cls, u"D", u"Done", u"", u"", u"Boolean", false, 0, true, u"");
    const int32_t loopVar =
        IdentMod::AddIdent(cls, u"D7", u"Item", u"", u"", u"Integer", false, 0, true, u"");

    EXPECT_EQ(IdentInfo(cells, false).Datatype(), u"Integer(,)");
    EXPECT_EQ(IdentInfo(jagged, false).Datatype(), u"Integer()()");
    EXPECT_EQ(IdentInfo(count, false).Datatype(), u"Integer?");
    EXPECT_EQ(IdentInfo(limit, false).Datatype(), u"Integer");  // a constant shows no "?"
    // Three sources of an initial value are compared here: a Boolean without a written value shows
    // its default False, the loop variable shows nothing, and the constant shows its written 5.
    EXPECT_EQ(IdentInfo(flag, false).InitialValueVB(), u"False");
    EXPECT_EQ(IdentInfo(loopVar, false).InitialValueVB(), u"");
    EXPECT_EQ(IdentInfo(limit, false).InitialValueVB(), u"5");
    // A number one past the end of the table gives a view whose Nr is 0, so callers can test for
    // that instead of checking the range first.
    EXPECT_EQ(IdentInfo(Idents().Count() + 1, false).Nr(), 0);
}

// An inferred type already carries its own parentheses. The declaration has bounds "(3)" as well,
// so adding a suffix for them without looking would give "Long()()" instead of "Long()".
TEST_F(ViewsTwoTest, InferredArrayTypeKeepsItsParentheses) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t nr = IdentMod::AddIdent(mod, u"D", u"Values", u"", u"(3)", u"", false, 0, true, u"");
    // With neither a type name nor a type character the view has nothing of its own to show and
    // must ask the service for the type.
    Idents()[nr].TypeName.clear();
    Idents()[nr].TypeChar = std::u16string();
    struct Inferring : FakeViewServices {
        std::u16string GetIdentTypeName(int32_t, bool) override { return u"Long()"; }
    } inferring;
    EXPECT_EQ(IdentInfo(nr, false).Datatype(), u"Long()");
}

// A constant written as an expression is no literal, yet its kind can still be known from its
// resolved value. The two constants take the two different paths: Greeting through
// GetConstValueText, Pi through ParseLiteral.
TEST_F(ViewsTwoTest, ConstantTests) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t greeting =
        IdentMod::AddIdent(mod, u"C", u"Greeting", u"", u"", u"", true, 0, true, u"\"Hello \" & \"World\"");
    const int32_t pi = IdentMod::AddIdent(mod, u"C", u"Pi", u"", u"", u"Double", true, 0, true, u"3.14");
    struct Resolving : FakeViewServices {
        // Stands in for constant folding: the joined text is returned for Greeting only, and other
        // constants give back their value text as written.
        std::u16string GetConstValueText(int32_t identNr, bool) override {
            return Idents()[identNr].Name == u"Greeting" ? u"\"Hello World\"" : Idents()[identNr].ValueText;
        }
        // Accepts text that begins with a digit. "3.14" therefore parses as a numeric literal,
        // while the Greeting expression begins with a quotation mark and is refused, which makes
        // IsLiteral false.
        bool ParseLiteral(std::u16string_view text, VBVersionCode, std::u16string& value,
                          bool& isNumeric) override {
            if (text.empty() || !(text[0] >= u'0' && text[0] <= u'9')) return false;
            value = std::u16string(text);
            isNumeric = true;
            return true;
        }
    } resolving;
    ConstInfo greetingInfo(greeting, false);
    EXPECT_FALSE(greetingInfo.IsLiteral());
    EXPECT_TRUE(greetingInfo.IsString());  // through its resolved value
    EXPECT_EQ(greetingInfo.ResolvedValue(), u"\"Hello World\"");
    ConstInfo piInfo(pi, false);
    EXPECT_TRUE(piInfo.IsLiteral());
    EXPECT_TRUE(piInfo.IsNumeric());
    // The name and type text leaves out the value, although Pi has one.
    EXPECT_EQ(piInfo.NameType(), u"Pi As Double");
}

// ---- Type references and widening

TEST_F(ViewsTwoTest, EnumWidensToItsLanguageDefault) {
    // Two enums of the same shape differ only in the file that declares them. An enum widens to
    // the default integer type of its language: Integer in .NET, Long in classic code.
    const int32_t netEnum = tb_.Struct(u"Color", StructKind::Enum, 2, netFile_);
    const int32_t classicEnum = tb_.Struct(u"Shade", StructKind::Enum, 2, classicFile_);
    const int32_t udt = tb_.Struct(u"Point", StructKind::Type, 2, classicFile_);
    EXPECT_EQ(Names(TypeRefInfo(u"Color", TypeRefKind::Struct, netEnum, kNet).ListWidensTo_Work()),
              std::vector<std::u16string>{u"Integer"});
    EXPECT_EQ(
        Names(TypeRefInfo(u"Shade", TypeRefKind::Struct, classicEnum, VBVersionCode::VB6).ListWidensTo()),
        std::vector<std::u16string>{u"Long"});
    // Three kinds that widen to nothing: a record type, a name that resolves to nothing, and a
    // nullable type given by name.
    EXPECT_EQ(TypeRefInfo(u"Point", TypeRefKind::Struct, udt, VBVersionCode::VB6).ListWidensTo().Count(), 0);
    EXPECT_EQ(TypeRefInfo(u"Foo", TypeRefKind::ByName, 0, kNet).ListWidensTo().Count(), 0);
    EXPECT_EQ(TypeRefInfo(u"Integer?", TypeRefKind::ByName, 0, kNet).ListWidensTo().Count(), 0);
}

// A base that has no module in the tables must not vanish: it can't appear among the resolved base
// views, so it is reported as unknown and enters the widening list by its written name.
TEST_F(ViewsTwoTest, UnknownFrameworkBaseEntersByName) {
    const int32_t cls = NetClass(u"AppError", u"System.Exception");
    tb_.BuildLogModules();
    const LogModInfo info(tb_.LogOf(cls));
    // An empty optional here means that no resolved base exists, not that nothing is inherited.
    // InheritsSingleName and InheritsUnknownClass give the rest of the picture.
    EXPECT_FALSE(info.InheritsClassInfo().has_value());
    EXPECT_EQ(info.InheritsInfos().Count(), 0);
    EXPECT_EQ(info.InheritsSingleName(), u"System.Exception");
    EXPECT_TRUE(info.InheritsUnknownClass());
    const TypeRefInfos list = info.TypeRefInfo().ListWidensTo_Work();
    // An assertion and not an expectation, because Item(1) below needs an element to read.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(1).RefType(), TypeRefKind::ByName);
    // The qualified "System.Exception" of the declaration is equal to the bare "Exception" when
    // both are references by name.
    EXPECT_TRUE(list.Item(1).IsEqual(TypeRefInfo(u"Exception", TypeRefKind::ByName, 0, kNet)));
}

// Commas separate bases only outside parentheses. "Dictionary(Of String, Integer)" is therefore
// one name, while "IA, IB" is two and gives an empty text, since there is no single name to
// return.
TEST_F(ViewsTwoTest, InheritsSingleNameCountsGenericArgumentsAsOne) {
    const int32_t dict = NetClass(u"Lookup", u"Dictionary(Of String, Integer)");
    const int32_t several =
        tb_.Module(u"IBoth", netFile_, ModuleSpec{.kind = ModuleKind::Interface, .inherits = u"IA, IB"});
    tb_.BuildLogModules();
    EXPECT_EQ(LogModInfo(tb_.LogOf(dict)).InheritsSingleName(), u"Dictionary(Of String, Integer)");
    EXPECT_EQ(LogModInfo(tb_.LogOf(several)).InheritsSingleName(), u"");
}

// Inheritance data can form a loop, through interface lists as well as through base classes. Each
// walk has to stop when it meets a module again, and has to leave the tables as it found them.
TEST_F(ViewsTwoTest, WideningWalksEndOnCycles) {
    const int32_t a = NetClass(u"A");
    const int32_t b = NetClass(u"B");
    tb_.BuildLogModules();
    const int32_t la = tb_.LogOf(a), lb = tb_.LogOf(b);
    // A loop of two: each module inherits the other.
    LogModules()[la].InheritedInterfaces = {lb};
    LogModules()[lb].InheritedInterfaces = {la};

    // The start module is not entered at the outset, but the walk reaches it again through B, so A
    // stands in its own result, once and last.
    EXPECT_EQ(Numbers(LogModInfo(la).WidensToLogModInfos()), (std::vector<int32_t>{lb, la}));
    EXPECT_EQ(Names(LogModInfo(la).TypeRefInfo().ListWidensTo()), (std::vector<std::u16string>{u"B", u"A"}));
    const LogModInfos all = LogModInfo(la).InheritsInfos_All();
    EXPECT_EQ(Numbers(all), (std::vector<int32_t>{lb, la}));
    // Mark is shared state in the table. A flag left set by one walk would make the next one skip
    // that module, so after the walks above each row must have it cleared.
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) EXPECT_FALSE(LogModules()[nr].Mark);

    // A base chain that comes back on itself.
    LogModules()[la].InheritedInterfaces.clear();
    LogModules()[lb].InheritedInterfaces.clear();
    // Inherit takes the deriving module first and its base second. The pair closes the loop
    // through the base link, after the interface lists that made the earlier loop have been
    // emptied.
    tb_.Inherit(la, lb);
    tb_.Inherit(lb, la);
    EXPECT_FALSE(LogModInfo(la).InheritsUnknownClass());
    EXPECT_FALSE(LogModInfo(la).IsDataOnlyClass());
    // With true the start module leads the result. B derives from A and A from B, but A is not
    // listed a second time.
    EXPECT_EQ(Numbers(LogModInfo(la).GetDescendantInfos(true)), (std::vector<int32_t>{la, lb}));
}

// A list keeps each name once in its order of arrival, whether it is scanned (a few items) or
// indexed (many: a class of thousands of interfaces): added one by one, joined, asked.
TEST(TypeRefInfos, KeepsEachNameOnceAtEverySize) {
    // The neighbouring counts 32, 33 and 34 catch a list that would lose or repeat a name while it
    // grows from one way of searching to the next; 3 and 500 lie well away on either side.
    for (const int count : {3, 32, 33, 34, 500}) {
        TypeRefInfos list, other;
        for (int i = 0; i < count; ++i) {
            const std::u16string name = u"I" + FromUtf8(std::to_string(i));
            EXPECT_TRUE(list.Add(TypeRefInfo(name, TypeRefKind::ByName, 0, kNet)));
            EXPECT_FALSE(
                list.Add(TypeRefInfo(u"i" + FromUtf8(std::to_string(i)), TypeRefKind::ByName, 0, kNet)))
                << "names compare without case";
            // The other list holds even names only: with a count of 3 these are I0, I2 and I4.
            // About half of them are in the first list already, so the join has both names to skip
            // and names to add.
            other.Add(TypeRefInfo(u"I" + FromUtf8(std::to_string(2 * i)), TypeRefKind::ByName, 0, kNet));
        }
        // For a count of 3, I0 and I2 are skipped and I4 is added, giving 4 names. For 33, the 17
        // even names from I0 to I32 are there already and 16 are new, giving 49.
        list.Join(other);
        // The even names up to 2 count - 2, of which the first count are there already.
        ASSERT_EQ(list.Count(), count + (count - (count + 1) / 2)) << count;
        // Asks for each number below twice the count. Names below the count come from the first
        // loop, and from the count upwards only the even ones arrived through the join, so absent
        // names are checked as well as present ones.
        for (int i = 0; i < 2 * count; ++i)
            EXPECT_EQ(
                list.Contains(TypeRefInfo(u"I" + FromUtf8(std::to_string(i)), TypeRefKind::ByName, 0, kNet)),
                i < count || i % 2 == 0)
                << count << ": " << i;
        // The element at index count is the first one joined: the smallest even number not below
        // the count. For 3 that is I4 (3 + 1), for 32 it is I32 (32 + 0).
        EXPECT_EQ(Names(list)[static_cast<size_t>(count)], u"I" + FromUtf8(std::to_string(count + count % 2)))
            << "the join appends in the other list's order";
    }
}

// The stored list begins with the base class and goes on with the implemented interfaces in the
// order they were declared. Names that were not resolved are kept too.
TEST_F(ViewsTwoTest, StoreWidensToListsKeepsEachNameOnce) {
    const int32_t shape = tb_.Module(u"IShape", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t circle = NetClass(u"Circle", u"Base");
    tb_.BuildLogModules();
    const int32_t lshape = tb_.LogOf(shape), lcircle = tb_.LogOf(circle);
    // The two vectors are parallel: entry i of the modules is the resolution of name i, and 0
    // means that it wasn't resolved. Change them together or the names pair up with the wrong
    // modules.
    LogModules()[lcircle].ImplementsNames = {u"IShape", u"IMissing"};
    LogModules()[lcircle].ImplementsModules = {lshape, 0};
    modLogModule::StoreWidensToLists();
    std::vector<std::u16string> names;
    for (const WidensToEntry& entry : LogModules()[lcircle].WidensTo) names.push_back(entry.TypeName);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Base", u"IShape", u"IMissing"}));
    // A resolved interface is stored with its logical module number and not just its name, so
    // readers of the list need no second lookup.
    EXPECT_EQ(LogModules()[lcircle].WidensTo[1].RefKind, TypeRefKind::LogModule);
    EXPECT_EQ(LogModules()[lcircle].WidensTo[1].RefNr, lshape);
}

// The lists stored for many modules share the one-step lists of their common bases: each must
// be what its own walk gives, the cycle's too.
TEST_F(ViewsTwoTest, StoreWidensToListsEqualsEachModulesOwnWalk) {
    // The shape has a shared part and a loop: Left and Right both derive from Middle, which
    // derives from Root and implements IFace, while A and B inherit each other.
    const int32_t root = NetClass(u"Root");
    const int32_t middle = NetClass(u"Middle");
    const int32_t left = NetClass(u"Left");
    const int32_t right = NetClass(u"Right");
    const int32_t face = tb_.Module(u"IFace", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t a = NetClass(u"A");
    const int32_t b = NetClass(u"B");
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(middle), tb_.LogOf(root));
    tb_.Inherit(tb_.LogOf(left), tb_.LogOf(middle));
    tb_.Inherit(tb_.LogOf(right), tb_.LogOf(middle));
    LogModules()[tb_.LogOf(middle)].ImplementsNames = {u"IFace"};
    LogModules()[tb_.LogOf(middle)].ImplementsModules = {tb_.LogOf(face)};
    LogModules()[tb_.LogOf(a)].InheritedInterfaces = {tb_.LogOf(b)};
    LogModules()[tb_.LogOf(b)].InheritedInterfaces = {tb_.LogOf(a)};
    // The expected lists are taken from the separate walks before anything is stored, so the
    // stored lists can't influence the values they are compared with.
    std::vector<std::vector<std::u16string>> expected;
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
        expected.push_back(Names(LogModInfo(nr).TypeRefInfo().ListWidensTo()));
    modLogModule::StoreWidensToLists();
    for (int32_t nr = 1; nr <= LogModules().Count(); ++nr) {
        std::vector<std::u16string> names;
        for (const WidensToEntry& entry : LogModules()[nr].WidensTo) names.push_back(entry.TypeName);
        // Table rows are numbered from 1 and the vector from 0, hence the subtraction.
        EXPECT_EQ(names, expected[static_cast<size_t>(nr) - 1]) << nr;
    }
    EXPECT_EQ(LogModules()[tb_.LogOf(left)].WidensTo.size(), 3u);  // Middle, IFace, Root
}

// Inside a scope the implementors come from one walk over the modules, the same modules in the
// same order as the walk per question.
TEST_F(ViewsTwoTest, ImplementorsFromOneWalkInAScope) {
    std::vector<int32_t> vb;
    for (const char16_t* name : {u"IFirst", u"ISecond", u"Plain", u"One", u"Two", u"Three"})
        vb.push_back(NetClass(name));
    tb_.BuildLogModules();
    std::vector<int32_t> log;
    for (const int32_t v : vb) log.push_back(tb_.LogOf(v));
    const int32_t count = LogModules().Count();
    // Duplicates, an unresolved name and a number outside the table, as stored lists may hold.
    LogModules()[log[3]].ImplementsModules = {log[0], log[0], log[1]};
    // Neither 0 nor a number beyond the table names a module. Both must be passed over without
    // reading a row, and the valid log[1] between them must still count.
    LogModules()[log[4]].ImplementsModules = {0, log[1], count + 5};
    LogModules()[log[5]].ImplementsModules = {log[1], log[0]};
    // Only modules flagged as implemented are searched for. The other modules return an empty list
    // without a walk, which is what keeps the step count below at two walks.
    LogModules()[log[0]].IsImplemented = LogModules()[log[1]].IsImplemented = true;
    // Asks the question for each module in the table, so the comparison also covers modules that
    // have no implementors.
    const auto all = [&] {
        std::vector<std::vector<int32_t>> out;
        for (int32_t m = 1; m <= count; ++m) out.push_back(Numbers(LogModInfo(m).GetImplementorInfos()));
        return out;
    };
    // The counter runs on across calls, so only differences between two readings mean anything.
    const int64_t start = ImplementorSteps();
    const std::vector<std::vector<int32_t>> walked = all();
    // log[3] names this interface twice but is listed once. The implementors follow the order of
    // the module table.
    EXPECT_EQ(walked[static_cast<size_t>(log[0] - 1)], (std::vector<int32_t>{log[3], log[5]}));
    EXPECT_EQ(walked[static_cast<size_t>(log[1] - 1)], (std::vector<int32_t>{log[3], log[4], log[5]}));
    const int64_t walkSteps = ImplementorSteps();
    EXPECT_EQ(walkSteps - start, 2 * count);  // two implemented interfaces, a walk each
    {
        // Nested scopes share one index: the inner one neither builds another nor discards the
        // outer one. Otherwise the step count after the block would be higher.
        const ImplementorIndexScope outer;
        const ImplementorIndexScope inner;
        // Asked twice to show that a second round reads the index already built and adds no steps.
        EXPECT_EQ(all(), walked);
        EXPECT_EQ(all(), walked);
    }
    // The index counts and fills in two walks, for all four rounds: eight walks without it.
    EXPECT_EQ(ImplementorSteps() - walkSteps, 2 * count);
    // The index goes with the scope: a list changed afterwards is seen.
    LogModules()[log[4]].ImplementsModules = {log[0]};
    // A new scope after the first has ended builds its index from the lists as they stand now.
    // log[4] has just been changed to implement the first interface, so it must show up between
    // the other two.
    const ImplementorIndexScope again;
    EXPECT_EQ(Numbers(LogModInfo(log[0]).GetImplementorInfos()),
              (std::vector<int32_t>{log[3], log[4], log[5]}));
}

// A classic implementation is named "Interface_Member": each member's implementors are the
// procedures whose implemented member is that member, the same whether a procedure's name is
// tested first or not (names in another letter case, without the underscore, with more after
// the member's name, of another interface, and a member whose name ends another's).
TEST_F(ViewsTwoTest, ClassicImplementorsAreTheProceduresThatImplementTheMember) {
    // Classic classes are placed in .cls files of kind Class, because the matching by
    // "Interface_Member" name applies to classic code; the fixture's .bas file holds a plain
    // module.
    const int32_t shapeFile = tb_.File(u"/src/IShape.cls", FileKind::Class, proj_);
    const int32_t circleFile = tb_.File(u"/src/Circle.cls", FileKind::Class, proj_);
    const int32_t shape = tb_.Module(u"IShape", shapeFile, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t area = tb_.Proc(shape, u"Area", ProcSpec{.declText = u"() As Double", .isFunction = true});
    const int32_t fullArea =
        tb_.Proc(shape, u"FullArea", ProcSpec{.declText = u"() As Double", .isFunction = true});
    const int32_t scale = tb_.Proc(shape, u"Scale", ProcSpec{.declText = u"()"});
    const int32_t circle = tb_.Module(u"Circle", circleFile, ModuleSpec{.kind = ModuleKind::Class});
    std::vector<int32_t> procs;
    // Nine candidates: the first two name Area in different letter case, the third names FullArea,
    // the fourth Scale. The remaining five are near misses, such as a missing underscore, an extra
    // letter or nothing after the underscore.
    for (const char16_t* name : {u"IShape_Area", u"ishape_AREA", u"IShape_FullArea", u"IShape_Scale",
                                 u"IShapeArea", u"IShape_Areas", u"IOther_Area", u"Area", u"IShape_"})
        procs.push_back(
            tb_.Proc(circle, name, ProcSpec{.declText = u"()", .defaultScope = ScopeLevel::Private}));
    tb_.BuildLogModules();
    // Set by hand, together with the name and module lists below: the flag marks the interface as
    // implemented, and the lists say by whom.
    LogModules()[tb_.LogOf(shape)].IsImplemented = true;
    LogModules()[tb_.LogOf(circle)].ImplementsNames = {u"IShape"};
    LogModules()[tb_.LogOf(circle)].ImplementsModules = {tb_.LogOf(shape)};
    for (const int32_t member : {area, fullArea, scale}) {
        // The question is asked from both ends: FindImplementedMember goes from a procedure to its
        // member, FindImplementors from the member to its procedures. The two have to agree, in
        // the order in which the procedures were added.
        std::vector<int32_t> walked;
        for (const int32_t nr : procs)
            if (ProcModule::FindImplementedMember(nr) == member) walked.push_back(nr);
        EXPECT_EQ(ProcInfo(member).FindImplementors(false), walked) << ToUtf8(Procs()[member].Name);
    }
    EXPECT_EQ(ProcInfo(area).FindImplementors(false), (std::vector<int32_t>{procs[0], procs[1]}));
    // "IShape_FullArea" ends with "Area" but belongs to FullArea alone. A test of the ending
    // without the interface part would have put it in the list for Area too.
    EXPECT_EQ(ProcInfo(fullArea).FindImplementors(false), (std::vector<int32_t>{procs[2]}));
}

// Pins the order of the walks over a chain in which C derives from B and B from A. Callers that
// process descendants in sequence depend on it.
TEST_F(ViewsTwoTest, DescendantOrder) {
    const int32_t a = NetClass(u"A");
    const int32_t b = NetClass(u"B", u"A");
    const int32_t c = NetClass(u"C", u"B");
    tb_.BuildLogModules();
    const int32_t la = tb_.LogOf(a), lb = tb_.LogOf(b), lc = tb_.LogOf(c);
    tb_.Inherit(lb, la);
    tb_.Inherit(lc, lb);
    // C comes ahead of B: a child's own descendants are entered before the child itself. The
    // argument decides only whether the start module leads the list.
    EXPECT_EQ(Numbers(LogModInfo(la).GetDescendantInfos(true)), (std::vector<int32_t>{la, lc, lb}));
    EXPECT_EQ(Numbers(LogModInfo(la).GetDescendantInfos(false)), (std::vector<int32_t>{lc, lb}));
    // No children gives an empty optional, not an empty list, so test has_value before reading.
    EXPECT_FALSE(LogModInfo(lc).GetChildInfos().has_value());
    // Going upwards, the nearest base comes first.
    EXPECT_EQ(Numbers(LogModInfo(lc).InheritsInfos_All()), (std::vector<int32_t>{lb, la}));
    EXPECT_FALSE(LogModInfo(lc).InheritsUnknownClass());
}

// VB.NET implementations come from the Implements references that phase 2 recorded; an
// interface nobody implements has none.
TEST_F(ViewsTwoTest, FindImplementorsReadsImplementsReferences) {
    const int32_t shape = tb_.Module(u"IShape", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t area = tb_.Proc(shape, u"Area", ProcSpec{.declText = u"() As Double", .isFunction = true});
    const int32_t circle = NetClass(u"Circle");
    const int32_t circleArea =
        tb_.Proc(circle, u"Area", ProcSpec{.declText = u"() As Double", .isFunction = true, .line = 3});
    const int32_t other = tb_.Proc(circle, u"Scale", ProcSpec{.declText = u"()", .line = 6});
    tb_.BuildLogModules();
    // Asked while the interface is not flagged and no reference has been recorded, so the list is
    // empty.
    EXPECT_TRUE(ProcInfo(area).FindImplementors(true).empty());

    LogModules()[tb_.LogOf(shape)].IsImplemented = true;
    // Empties the reference table, so that the two records added below are the only ones the
    // search can find.
    XRefs().Reset();
    XRefs().Append(XRefRecord{25, 5, static_cast<int16_t>(netFile_), circle, circleArea, 3, area, 0});
    // A call is no implementation.
    XRefs().Append(XRefRecord{15, 5, static_cast<int16_t>(netFile_), circle, other, 6, area, 0});
    EXPECT_EQ(ProcInfo(area).FindImplementors(false), (std::vector<int32_t>{circleArea}));
    // The records are removed again at the end, so they can't be mistaken for data of the case
    // that follows.
    XRefs().Reset();
}

// ---- Procedure parameters and signatures

TEST_F(ViewsTwoTest, ArgumentCounts) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t both = tb_.Proc(mod, u"Log", ProcSpec{.declText = u"(a As Long, ParamArray b())"});
    const int32_t optional = tb_.Proc(mod, u"Show", ProcSpec{.declText = u"(Optional x As Long)"});
    const int32_t none = tb_.Proc(mod, u"Stop", ProcSpec{.declText = u"()"});
    // A Let property takes the assigned value as its last parameter, so the number of parameters
    // and the number of call arguments differ by one.
    const int32_t let =
        tb_.Proc(mod, u"Item", ProcSpec{.modifiers = u"B", .declText = u"(Index As Long, Value As String)"});
    // The builder isn't told the kind of property, so it is set on the row. Without it the last
    // parameter would be counted as an ordinary argument.
    Procs()[let].PropertyKind = PropertyKind::Let;

    const ProcInfo logProc(both);
    // The argument decides whether the ParamArray is counted: 2 with it, 1 without. It is not part
    // of CallParamsAllowed either, which stays at 1; HasParamArray is what lifts the upper limit,
    // so five arguments fit.
    EXPECT_EQ(logProc.CallParamsRequired(true), 2);
    EXPECT_EQ(logProc.CallParamsRequired(false), 1);
    EXPECT_EQ(logProc.CallParamsAllowed(), 1);
    EXPECT_TRUE(logProc.HasParamArray());
    EXPECT_TRUE(logProc.SignatureOK(5));
    // The ParamArray may be left empty but the parameter in front of it may not, so a call without
    // arguments is refused.
    EXPECT_FALSE(logProc.SignatureOK(0));
    EXPECT_TRUE(ProcInfo(optional).SignatureOK(0));
    EXPECT_FALSE(ProcInfo(optional).SignatureOK(2));
    EXPECT_TRUE(ProcInfo(none).SignatureOK(0));
    EXPECT_FALSE(ProcInfo(none).SignatureOK(1));

    const ProcInfo letProc(let);
    EXPECT_EQ(letProc.ParamCount(), 2);
    // Two parameters less the assigned value leave one argument for the call.
    EXPECT_EQ(letProc.CallParamCount(), 1);
    EXPECT_FALSE(letProc.HasParamArray());
    // The last parameter has no successor, and the chain ends with an empty optional.
    EXPECT_FALSE(letProc.LastParamInfo()->NextParamInfo().has_value());
    EXPECT_EQ(letProc.FirstParamInfo()->NextParamInfo()->Nr(), Procs()[let].LastParamNr);
    // Parameter names are looked up without regard to letter case.
    EXPECT_EQ(letProc.FindParameter(u"INDEX"), Procs()[let].FirstParamNr);
    EXPECT_TRUE(letProc.FitsUse(-1, 2));
    EXPECT_FALSE(letProc.FitsUse(1, 1));
}

// A name may be declared twice in one procedure. The lookup takes the last declaration that stands
// before the line of use, so the same name can give different rows at different lines.
TEST_F(ViewsTwoTest, FindLocalIdentTakesTheLatestDeclarationBeforeTheLine) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t proc = tb_.Proc(mod, u"Work", ProcSpec{.declText = u"()", .line = 5, .lastLine = 30});
    // The last argument is the source line of the declaration. The two lie at 10 and 20, inside a
    // procedure that runs from 5 to 30.
    LocalIdentMod::ParseLocalDeclaration(u"Dim n As Long", proc, 10);
    LocalIdentMod::ParseLocalDeclaration(u"Dim n As String", proc, 20);
    const int32_t first = Procs()[proc].FirstLocalNr, last = Procs()[proc].LastLocalNr;
    ASSERT_NE(first, last);
    const ProcInfo info(proc);
    EXPECT_EQ(info.FindLocalIdent(u"n", 25), last);
    EXPECT_EQ(info.FindLocalIdent(u"n", 15), first);
    EXPECT_EQ(info.FindLocalIdent(u"N", 0), last);
    EXPECT_EQ(info.FindLocalIdent(u"n", 5), 0);
}

TEST_F(ViewsTwoTest, DefaultMemberFitsEndsOnASelfTypedDefaultVariable) {
    // A class whose default member is a variable of its own type: calling a parameterless
    // function that returns it with an argument must not recurse forever.
    const int32_t node = NetClass(u"Node");
    const int32_t mod = tb_.Module(u"Helpers", netFile_, ModuleSpec{.kind = ModuleKind::Module});
    const int32_t next = IdentMod::AddIdent(node, u"B", u"Next", u"", u"", u"Node", false, 0, true, u"");
    const int32_t getNode =
        tb_.Proc(mod, u"GetNode", ProcSpec{.declText = u"() As Node", .isFunction = true});
    tb_.BuildLogModules();
    const int32_t lnode = tb_.LogOf(node);
    // The type of the variable is resolved by hand to the class that contains it. The field holds
    // a plain integer, hence the cast from the enum.
    Idents()[next].TypeRefKind = static_cast<int32_t>(TypeRefKind::LogModule);
    Idents()[next].TypeRefNr = lnode;
    LogModules()[lnode].DefaultMemberIdent = next;
    // The function's return type points at the same class, so looking for something that takes the
    // argument leads from GetNode to Node, then to Next, and from there back to Node.
    Procs()[getNode].ReturnRefKind = TypeRefKind::LogModule;
    Procs()[getNode].ReturnRefNr = lnode;
    struct Objects : FakeViewServices {
        // Answers that each type is an object reference, so the search has a reason to go on to
        // default members at each step.
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view, VBVersionCode) override {
            return Objectness::ObjectReference;
        }
    } objects;
    // GetNode takes no argument, so the one given must go to the default member. Next is a plain
    // variable of type Node and its default member is Next again, so nothing ever takes the
    // argument and the answer is no.
    EXPECT_FALSE(ProcInfo(getNode).SignatureOK_Extra(1));
    // A default member that is an array accepts the index.
    Idents()[next].IsArray = true;
    // An array uses up the argument as its index, which ends the search with yes at the first
    // step.
    EXPECT_TRUE(ProcInfo(getNode).SignatureOK_Extra(1));
}

// A late-bound call asks every candidate of the name: the answers for each shape of parameter
// list and return type, and for each count of arguments from none to three.
TEST_F(ViewsTwoTest, SignatureWithDefaultMembersByArgumentCount) {
    struct Types : FakeViewServices {
        std::u16string GetArraySuffix(std::u16string_view type, VBVersionCode) override {
            return type.ends_with(u"()") ? u"()" : u"";
        }
        // The type arrives in lower case, so the comparisons are written that way. A capital
        // letter in one of these literals would never match, and the type would fall through to
        // Value, changing for instance the answers for Object from TTTT to TFFF.
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view type, VBVersionCode) override {
            if (type == u"object") return Objectness::ObjectReference;
            if (type == u"variant") return Objectness::VariantOrLateBound;
            if (type == u"point") return Objectness::NetStructure;
            if (type == u"record") return Objectness::ClassicRecord;
            // An empty type name is Unknown and not Value; this is why the function without a
            // return type below accepts any number of arguments.
            return type.empty() ? Objectness::Unknown : Objectness::Value;
        }
    } types;
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    // One row describes a procedure and the answers expected for it. The fields that the builder
    // doesn't take are written to the table row in the loop.
    struct Row {
        const char16_t* declText;
        bool isFunction;
        const char16_t* returnType;
        TypeRefKind refKind;
        PropertyKind propertyKind;
        const char* answers;  // for 0, 1, 2 and 3 arguments
    };
    constexpr TypeRefKind kName = TypeRefKind::ByName, kClass = TypeRefKind::LogModule;
    constexpr PropertyKind kNone = PropertyKind::None, kGet = PropertyKind::Get, kLet = PropertyKind::Let;
    // Extra arguments can be handed on to the returned value only if the function can be called
    // without any. So "() As Object" accepts each count up to three, but "(x As Long) As Object"
    // accepts exactly one. A Long or a classic record takes no further arguments, whereas an
    // array, an object known only by name, a Variant or a .NET structure might.
    const Row rows[] = {
        {u"()", false, u"", kName, kNone, "TFFF"},
        {u"(a As Long)", false, u"", kName, kNone, "FTFF"},
        {u"(a As Long, Optional b As Long)", false, u"", kName, kNone, "FTTF"},
        {u"(a As Long, ParamArray b())", false, u"", kName, kNone, "FTTT"},
        {u"(ParamArray b())", false, u"", kName, kNone, "TTTT"},
        {u"(Index As Long, Value As String)", false, u"", kName, kLet, "FTTF"},
        {u"() As Long", true, u"Long", kName, kNone, "TFFF"},
        {u"() As Long()", true, u"Long()", kName, kNone, "TTTT"},
        {u"() As Object", true, u"Object", kName, kNone, "TTTT"},
        {u"() As Object", true, u"Object", kClass, kNone, "TFFF"},
        {u"() As Variant", true, u"Variant", kName, kGet, "TTTT"},
        {u"() As Point", true, u"Point", kName, kNone, "TTTT"},
        {u"() As Record", true, u"Record", kName, kNone, "TFFF"},
        {u"()", true, u"", kName, kNone, "TTTT"},
        {u"(Optional x As Long) As Object", true, u"Object", kName, kNone, "TTTT"},
        {u"(x As Long) As Object", true, u"Object", kName, kNone, "FTFF"},
        {u"(x As Long, ParamArray y()) As Object", true, u"Object", kName, kNone, "FTTT"},
        {u"(ParamArray y()) As Long", true, u"Long", kName, kNone, "TTTT"},
    };
    std::vector<std::string> answers, expected;
    for (const Row& row : rows) {
        const int32_t proc =
            tb_.Proc(mod, u"F", ProcSpec{.declText = row.declText, .isFunction = row.isFunction});
        Procs()[proc].ReturnType = row.returnType;
        Procs()[proc].ReturnRefKind = row.refKind;
        // A return type of kind LogModule needs a module number, and 999 belongs to no module that
        // this test adds. No default member can be found behind it, so the row accepts zero
        // arguments only, unlike the same declaration known by name.
        Procs()[proc].ReturnRefNr = row.refKind == kClass ? 999 : 0;
        Procs()[proc].PropertyKind = row.propertyKind;
        std::string got;
        // Builds a text such as "TFFF", with one letter for each count from 0 to 3.
        for (int32_t count = 0; count <= 3; ++count)
            got += ProcInfo(proc).SignatureOK_Extra(count) ? 'T' : 'F';
        // The declaration is put in front of the letters so that a mismatch shows which row it
        // belongs to.
        answers.push_back(ToUtf8(row.declText) + " " + got);
        expected.push_back(ToUtf8(row.declText) + " " + row.answers);
    }
    // Compared once after the loop, so a failure shows the wrong rows together instead of one at a
    // time.
    EXPECT_EQ(answers, expected);
}

// A Sub can become a Function when exactly one of its parameters hands a value back, since a
// function has a single result. Compute has one such parameter and Split has two.
TEST_F(ViewsTwoTest, CanRewriteSubAsFunction) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t one = tb_.Proc(mod, u"Compute", ProcSpec{.declText = u"(a As Long, b As Long)"});
    const int32_t two = tb_.Proc(mod, u"Split", ProcSpec{.declText = u"(a As Long, b As Long)"});
    LocalIdents()[Procs()[one].LastParamNr].Direction = 2;
    LocalIdents()[Procs()[two].FirstParamNr].Direction = 2;
    LocalIdents()[Procs()[two].LastParamNr].Direction = 2;
    struct Values : FakeViewServices {
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view, VBVersionCode) override {
            return Objectness::Value;
        }
    } values;
    // Starts at -1, a value the method is not expected to write, so the 0 checked after the
    // refusal proves that the output is reset and not merely left alone.
    int32_t out = -1;
    EXPECT_TRUE(ProcInfo(one).CanRewriteSubAsFunction(out));
    EXPECT_EQ(out, Procs()[one].LastParamNr);
    EXPECT_FALSE(ProcInfo(two).CanRewriteSubAsFunction(out));
    EXPECT_EQ(out, 0);
}

// ---- Overrides

TEST_F(ViewsTwoTest, FindOverridesStopsBelowShadowsNotBelowPrivate) {
    // Shape has two branches. Square declares a Draw of its own that hides the inherited one, with
    // SmallSquare below it. Circle has a private Draw that hides nothing from Ring, the class
    // below it.
    const int32_t base = NetClass(u"Shape");
    const int32_t shadowing = NetClass(u"Square", u"Shape");
    const int32_t below = NetClass(u"SmallSquare", u"Square");
    const int32_t privateOne = NetClass(u"Circle", u"Shape");
    const int32_t belowPrivate = NetClass(u"Ring", u"Circle");
    const int32_t draw = tb_.Proc(base, u"Draw", ProcSpec{.modifiers = u"BO", .declText = u"()"});
    tb_.Proc(shadowing, u"Draw", ProcSpec{.modifiers = u"BA", .declText = u"()"});
    tb_.Proc(below, u"Draw", ProcSpec{.modifiers = u"BV", .declText = u"()"});
    // Its parameter list differs from the base's "()" as well, so this procedure is itself no
    // override.
    tb_.Proc(privateOne, u"Draw", ProcSpec{.modifiers = u"P", .declText = u"(n As Long)"});
    const int32_t ringDraw = tb_.Proc(belowPrivate, u"Draw", ProcSpec{.modifiers = u"BV", .declText = u"()"});
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(shadowing), tb_.LogOf(base));
    tb_.Inherit(tb_.LogOf(below), tb_.LogOf(shadowing));
    tb_.Inherit(tb_.LogOf(privateOne), tb_.LogOf(base));
    tb_.Inherit(tb_.LogOf(belowPrivate), tb_.LogOf(privateOne));
    EXPECT_TRUE(ProcInfo(draw).FindOverrides(0).Empty());  // no derived classes recorded
    // The flag gates the search: the classes are linked already, yet until it is set the method
    // returns an empty list.
    Procs()[draw].HasDerivedClasses = true;
    // SmallSquare overrides the Draw that Square introduced, so it is not an override of Shape's.
    // Only Ring's remains, reached by walking on past the private one.
    EXPECT_EQ(Numbers(ProcInfo(draw).FindOverrides(0)), std::vector<int32_t>{ringDraw});
}

// Looks for the overridden procedure upwards. The Run of Middle can't be overridden, so the climb
// has to pass it and go on to Top instead of stopping at the first procedure of that name.
TEST_F(ViewsTwoTest, FindOverridesBaseClimbsPastNonOverridable) {
    const int32_t top = NetClass(u"Top");
    const int32_t middle = NetClass(u"Middle", u"Top");
    const int32_t leaf = NetClass(u"Leaf", u"Middle");
    const int32_t topRun = tb_.Proc(top, u"Run", ProcSpec{.modifiers = u"BO", .declText = u"()"});
    tb_.Proc(middle, u"Run", ProcSpec{.modifiers = u"B", .declText = u"()"});
    const int32_t leafRun = tb_.Proc(leaf, u"Run", ProcSpec{.modifiers = u"BV", .declText = u"()"});
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(middle), tb_.LogOf(top));
    tb_.Inherit(tb_.LogOf(leaf), tb_.LogOf(middle));
    Procs()[topRun].HasDerivedClasses = true;
    struct Accessible : FakeViewServices {
        // Access is always granted here, so that the result depends on the modifiers and the
        // inheritance chain alone.
        bool IsAccessibleFrom(int32_t, int32_t, ScopeLevel, bool, int32_t, int32_t) override { return true; }
    } accessible;
    EXPECT_EQ(ProcInfo(leafRun).FindOverridesBase(0), topRun);
    EXPECT_EQ(ProcInfo(topRun).FindOverridesBase(0), 0);  // not an Overrides member
}

// ---- Bang default procedure

TEST_F(ViewsTwoTest, FindBangDefaultProcedurePrefersAStringParameter) {
    // Three default properties of one name differ in parameter type. The one taking a String is
    // declared last, so returning it shows that it was chosen by type and not by position.
    const int32_t cls = NetClass(u"Table");
    const int32_t byObject =
        tb_.Proc(cls, u"Item", ProcSpec{.modifiers = u"B1", .declText = u"(key As Object) As Row"});
    const int32_t byIndex =
        tb_.Proc(cls, u"Item", ProcSpec{.modifiers = u"B1", .declText = u"(i As Integer) As Row"});
    const int32_t byName =
        tb_.Proc(cls, u"Item", ProcSpec{.modifiers = u"B1", .declText = u"(name As String) As Row"});
    // Set by hand, because the builder creates plain procedures and the search is for properties.
    for (int32_t nr : {byObject, byIndex, byName}) Procs()[nr].PropertyKind = PropertyKind::NetProperty;
    tb_.BuildLogModules();
    const int32_t log = tb_.LogOf(cls);
    EXPECT_EQ(modLogModule::FindBangDefaultProcedure(log), byName);
    // Dropping the "1" from the modifiers takes the String version out of the running as a default
    // property. The first of the remaining two, the one taking an Object, is then returned.
    Procs()[byName].Modifiers = u"B";
    EXPECT_EQ(modLogModule::FindBangDefaultProcedure(log), byObject);  // the fallback
    const int32_t classic = tb_.Module(u"Module1", classicFile_);
    // This module has no procedures, and the answer is 0.
    EXPECT_EQ(modLogModule::FindBangDefaultProcedure(VBModules()[classic].LogModule), 0);
}

// ---- Member lookup and design tests

TEST_F(ViewsTwoTest, MemberLookupAndDataOnlyClass) {
    const int32_t base = NetClass(u"Record");
    const int32_t derived = NetClass(u"Person", u"Record");
    tb_.Declarations(base);
    const int32_t save = tb_.Proc(base, u"Save", ProcSpec{.modifiers = u"B", .declText = u"()"});
    tb_.BuildLogModules();
    const int32_t lbase = tb_.LogOf(base), lderived = tb_.LogOf(derived);
    tb_.Inherit(lderived, lbase);
    // The class needs data to count as data-only. The builder added no variables, so the count is
    // written directly.
    LogModules()[lderived].VariableCount = 2;
    // The first argument says whether inherited members are searched as well. Save belongs to the
    // base, so it is found with true and missed with false; the name is matched without regard to
    // case.
    EXPECT_EQ(Numbers(LogModInfo(lderived).GetProcInfos(true, u"save")), std::vector<int32_t>{save});
    EXPECT_TRUE(LogModInfo(lderived).GetProcInfos(false, u"save").Empty());
    EXPECT_EQ(LogModInfo(lbase).FindProcedureByName(u"SAVE")->Nr(), save);
    EXPECT_FALSE(LogModInfo(lderived).IsDataOnlyClass());  // inherits a procedure
    Procs()[save].Role = ProcRole::Constructor;            // constructors are not inherited
    // The class still inherits from the same base, but a constructor is not handed down, so
    // nothing but data is left.
    EXPECT_TRUE(LogModInfo(lderived).IsDataOnlyClass());
}

// A class with a procedure of its own is no data-only class whatever it inherits: nothing it
// inherits is asked about. Without one, each inherited procedure that would count is.
TEST_F(ViewsTwoTest, DataOnlyClassAsksAboutInheritedProceduresOnlyWithoutItsOwn) {
    // Counts the questions and then passes each one on to the base class, so the answers stay the
    // usual ones and only the amount of asking is measured.
    struct Counting : FakeViewServices {
        int asked = 0;
        bool IsInheritedMember(int32_t logModuleNr, int32_t procNr) override {
            ++asked;
            return FakeViewServices::IsInheritedMember(logModuleNr, procNr);
        }
    } counting;
    const int32_t base = NetClass(u"Control");
    const int32_t derived = NetClass(u"Panel", u"Control");
    tb_.Declarations(base);
    std::vector<int32_t> inherited;
    // Creates MemberA to MemberT, twenty procedures with distinct names, so that none can hide
    // another.
    for (int i = 0; i < 20; ++i)
        inherited.push_back(tb_.Proc(base, u"Member" + std::u16string(1, static_cast<char16_t>(u'A' + i)),
                                     ProcSpec{.modifiers = u"B", .declText = u"()"}));
    tb_.Declarations(derived);
    tb_.BuildLogModules();
    const int32_t lderived = tb_.LogOf(derived);
    tb_.Inherit(lderived, tb_.LogOf(base));
    LogModules()[lderived].VariableCount = 2;
    // Constructors are not inherited: only the last procedure makes the class more than data.
    for (size_t i = 0; i + 1 < inherited.size(); ++i) Procs()[inherited[i]].Role = ProcRole::Constructor;
    EXPECT_FALSE(LogModInfo(lderived).IsDataOnlyClass_Problem());
    // The one procedure that counts is the last of the twenty, so all of them have to be asked
    // about before the answer is known.
    EXPECT_EQ(counting.asked, 20);
    Procs()[inherited.back()].Role = ProcRole::Constructor;
    // Reset before each call, so that each figure belongs to one call only.
    counting.asked = 0;
    EXPECT_TRUE(LogModInfo(lderived).IsDataOnlyClass_Problem());
    EXPECT_EQ(counting.asked, 20);
    // The logical modules have been built already, so the new procedure has to be entered in the
    // class's list by hand.
    LogModules()[lderived].ProcList.push_back(
        tb_.Proc(derived, u"Run", ProcSpec{.modifiers = u"B", .declText = u"()"}));
    counting.asked = 0;
    EXPECT_FALSE(LogModInfo(lderived).IsDataOnlyClass_Problem());
    // Zero questions: the class's own procedure settles the matter before the inherited ones are
    // looked at.
    EXPECT_EQ(counting.asked, 0);
}

// Five classes cover the cases: abstract members only (Shape), no members at all (Plain), a
// concrete base (Widget), the base Object (Thing), and the two bases themselves as ordinary
// classes.
TEST_F(ViewsTwoTest, MustInheritTests) {
    const int32_t shape =
        tb_.Module(u"Shape", netFile_, ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU"});
    const int32_t area =
        tb_.Proc(shape, u"Area",
                 ProcSpec{.modifiers = u"BM", .declText = u"() As Double", .isFunction = true, .line = 3});
    tb_.Proc(shape, u"Perimeter",
             ProcSpec{.modifiers = u"BM", .declText = u"() As Double", .isFunction = true, .line = 4});
    const int32_t plain =
        tb_.Module(u"Plain", netFile_, ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU"});
    const int32_t control = NetClass(u"Control");
    const int32_t onControl =
        tb_.Module(u"Widget", netFile_,
                   ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU", .inherits = u"Control"});
    const int32_t onObject = tb_.Module(
        u"Thing", netFile_, ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU", .inherits = u"Object"});
    // Object is entered as an ordinary class so that the link can be resolved. Although it is
    // concrete, inheriting from it must not be reported, as each .NET class does so anyway.
    const int32_t object = NetClass(u"Object");
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(onControl), tb_.LogOf(control));
    tb_.Inherit(tb_.LogOf(onObject), tb_.LogOf(object));

    const LogModInfo shapeInfo(tb_.LogOf(shape));
    EXPECT_TRUE(shapeInfo.IsAbstractClass());
    EXPECT_TRUE(shapeInfo.IsClassLikeInterface(false));
    // Shape has members that must be overridden, so nothing is missing. Plain and Widget are
    // marked in the same way but have no procedures, and both are reported.
    EXPECT_FALSE(shapeInfo.IsMustInheritMissingMustOverride());
    EXPECT_TRUE(LogModInfo(tb_.LogOf(plain)).IsMustInheritMissingMustOverride());
    EXPECT_TRUE(LogModInfo(tb_.LogOf(onControl)).IsMustInheritInheritsConcreteClass());
    EXPECT_TRUE(LogModInfo(tb_.LogOf(onControl)).IsMustInheritMissingMustOverride());
    EXPECT_FALSE(LogModInfo(tb_.LogOf(onObject)).IsMustInheritInheritsConcreteClass());
    EXPECT_FALSE(shapeInfo.CanInstantiate());
    // An interface has no private members, so making one procedure private is enough to end the
    // likeness.
    Procs()[area].Scope = ScopeLevel::Private;
    EXPECT_FALSE(shapeInfo.IsClassLikeInterface(false));
}

TEST_F(ViewsTwoTest, DesignWalksEndOnCyclicBases) {
    // Both classes name each other as base, in the text as well as in the links set below.
    const int32_t a = tb_.Module(u"A", netFile_,
                                 ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU", .inherits = u"B"});
    const int32_t b = tb_.Module(u"B", netFile_,
                                 ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"BU", .inherits = u"A"});
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(a), tb_.LogOf(b));
    tb_.Inherit(tb_.LogOf(b), tb_.LogOf(a));
    const LogModInfo info(tb_.LogOf(a));
    // Each of these methods follows the base links in some way. With a loop they have to give up
    // and return the negative or empty answer.
    EXPECT_FALSE(info.IsClassLikeInterface(true));
    EXPECT_FALSE(info.IsMustInheritMissingMustOverride());
    EXPECT_FALSE(info.FindProcedureThatImplements(u"Dispose").has_value());
    EXPECT_FALSE(info.HasState());
    EXPECT_EQ(info.GetInterfaceDuplicated(), u"");
}

TEST_F(ViewsTwoTest, InterfaceAmbiguityAndDuplicates) {
    const int32_t ia = tb_.Module(u"IA", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t ib = tb_.Module(u"IB", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t both = tb_.Module(u"IBoth", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    tb_.Proc(ia, u"Reset", ProcSpec{.declText = u"()"});
    tb_.Proc(ib, u"Reset", ProcSpec{.declText = u"()"});
    tb_.Proc(ib, u"Close", ProcSpec{.declText = u"()"});
    const int32_t cls = NetClass(u"Impl");
    tb_.BuildLogModules();
    const int32_t la = tb_.LogOf(ia), lb = tb_.LogOf(ib);
    // The combined interface receives Reset from two sides and Close from one, so only Reset is
    // ambiguous.
    LogModules()[tb_.LogOf(both)].InheritedInterfaces = {la, lb};
    EXPECT_EQ(LogModInfo(tb_.LogOf(both)).GetInterfaceAmbiguous(), u"Reset");
    // IA has a single Reset and inherits nothing, so there is nothing to confuse.
    EXPECT_EQ(LogModInfo(la).GetInterfaceAmbiguous(), u"");

    // Now IB includes IA. A class that lists both names IA needlessly, since it would come with IB
    // anyway.
    LogModules()[lb].InheritedInterfaces = {la};
    LogModules()[tb_.LogOf(cls)].ImplementsNames = {u"IA", u"IB"};
    LogModules()[tb_.LogOf(cls)].ImplementsModules = {la, lb};
    EXPECT_EQ(LogModInfo(tb_.LogOf(cls)).GetInterfaceDuplicated(), LogModInfo(la).QualifiedName());
}

// An assembly's interface lists every interface it requires: IList names ICollection and
// IEnumerable, which ICollection inherits. Only what a declaration of the code repeats is a
// duplicate, through such an interface as through one of source.
TEST_F(ViewsTwoTest, InterfacesDuplicatedOnlyAsDeclared) {
    const int32_t lib = tb_.File(u"/lib/mscorlib.dll", FileKind::LibraryReferenced, 0, VBVersionCode::None);
    Files()[lib].IsAssembly = Files()[lib].IsBinary = true;
    // Interfaces of the referenced library lie in the assembly file and therefore count as foreign
    // declarations.
    const auto libInterface = [&](std::u16string_view name) {
        return tb_.Module(name, lib, ModuleSpec{.kind = ModuleKind::Interface});
    };
    const int32_t enumerable = libInterface(u"IEnumerable"), collection = libInterface(u"ICollection");
    const int32_t list = libInterface(u"IList"), disposable = libInterface(u"IDisposable");
    const int32_t roster = tb_.Module(u"IRoster", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t doubled = tb_.Module(u"IDoubled", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    const int32_t rows = NetClass(u"Rows"), pairs = NetClass(u"Pairs");
    // Two interfaces of a damaged assembly that inherit each other.
    const int32_t loopA = libInterface(u"ILoopA"), loopB = libInterface(u"ILoopB");
    const int32_t loops = tb_.Module(u"ILoops", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    tb_.BuildLogModules();
    const auto log = [&](int32_t module) { return tb_.LogOf(module); };
    // The cases below rest on the library's modules having source state 0, so the test stops here
    // if they don't.
    ASSERT_EQ(LogModules()[log(list)].SourceState, 0);
    LogModules()[log(collection)].InheritedInterfaces = {log(enumerable)};
    // IEnumerable is listed directly although ICollection brings it as well, just as an assembly
    // records it.
    LogModules()[log(list)].InheritedInterfaces = {log(collection), log(enumerable)};
    // This declaration names IList only, so it repeats nothing. The repetition lies within the
    // library, where the complete walk still sees it: its count of 4 covers three distinct
    // interfaces, one of them twice.
    LogModules()[log(roster)].InheritedInterfaces = {log(list)};
    // Here the source itself names IEnumerable next to IList, which includes it, and that is a
    // true duplicate.
    LogModules()[log(doubled)].InheritedInterfaces = {log(list), log(enumerable)};
    // Fills the names and the modules side by side, so the two lists keep the same length and
    // order.
    const auto implementing = [&](int32_t cls, std::vector<int32_t> interfaces) {
        LogModuleRecord& rec = LogModules()[log(cls)];
        for (const int32_t i : interfaces) {
            rec.ImplementsNames.push_back(LogModules()[i].Name);
            rec.ImplementsModules.push_back(i);
        }
    };
    implementing(rows, {log(list), log(disposable)});
    implementing(pairs, {log(list), log(collection)});
    // From ILoops the walk goes to ILoopA, on to ILoopB and back to ILoopA. There it has to stop,
    // and it reports ILoopA as the interface met twice.
    LogModules()[log(loopA)].InheritedInterfaces = {log(loopB), log(enumerable)};
    LogModules()[log(loopB)].InheritedInterfaces = {log(loopA), log(enumerable)};
    LogModules()[log(loops)].InheritedInterfaces = {log(loopA)};

    const std::u16string iEnumerable = LogModInfo(log(enumerable)).QualifiedName();
    const std::u16string iCollection = LogModInfo(log(collection)).QualifiedName();
    EXPECT_EQ(LogModInfo(log(roster)).GetInterfaceDuplicated(), u"");
    EXPECT_EQ(LogModInfo(log(rows)).GetInterfaceDuplicated(), u"");
    EXPECT_EQ(LogModInfo(log(doubled)).GetInterfaceDuplicated(), iEnumerable);
    // ICollection is named by the class and also comes with IList; IEnumerable comes through both
    // of them. Both are reported, in that order, joined by a comma.
    EXPECT_EQ(LogModInfo(log(pairs)).GetInterfaceDuplicated(), iCollection + u", " + iEnumerable);
    // The walks through the loop end, meeting the loop's first interface again.
    EXPECT_EQ(LogModInfo(log(loops)).GetInterfaceDuplicated(), LogModInfo(log(loopA)).QualifiedName());
    // The lists as the assembly holds them stay what the other walks read.
    EXPECT_EQ(LogModInfo(log(roster)).InheritsInfos_All().Count(), 4);
}

TEST_F(ViewsTwoTest, WithEventsOfADerivedType) {
    const int32_t base = NetClass(u"Base");
    const int32_t derived = NetClass(u"Derived", u"Base");
    const int32_t other = NetClass(u"Other");
    const int32_t form = NetClass(u"MainForm");
    // The variable is declared with the derived type; the base class is mentioned nowhere in the
    // declaration.
    const int32_t var = IdentMod::AddIdent(form, u"W", u"Source", u"", u"", u"Derived", false, 0, true, u"");
    tb_.BuildLogModules();
    tb_.Inherit(tb_.LogOf(derived), tb_.LogOf(base));
    // The type is resolved by hand, since the written name "Derived" alone doesn't link the
    // variable to the class.
    Idents()[var].TypeRefKind = static_cast<int32_t>(TypeRefKind::LogModule);
    Idents()[var].TypeRefNr = tb_.LogOf(derived);
    // Events of a base class reach a variable of a derived type, so the base counts as used too.
    // The class Other has no link with the variable and doesn't.
    EXPECT_TRUE(LogModInfo(tb_.LogOf(base)).IsUsedInWithEvents());
    EXPECT_TRUE(LogModInfo(tb_.LogOf(derived)).IsUsedInWithEvents());
    EXPECT_FALSE(LogModInfo(tb_.LogOf(other)).IsUsedInWithEvents());
}

// Interfaces of one member, each implemented by a class of its own that has a constructor after
// a few other procedures; the implementations are the Implements references phase 2 records.
struct ImplementedShapes {
    // Three parallel lists: at index i stand the interface member, the procedure implementing it
    // and the class of that procedure.
    std::vector<int32_t> members, implementors, classes;
};

// Works on the builder it is given, outside the fixture, so that a test can repeat it with
// different sizes. It adds its own project and file. The class numbers returned are module
// numbers, while the other two lists hold procedure numbers.
ImplementedShapes BuildImplementedShapes(TableBuilder& tb, int count) {
    const int32_t proj = tb.Project(u"App", u"/src/App.vbproj", codrovan::testing::ProjSpec{.version = kNet});
    const int32_t file = tb.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, kNet);
    ImplementedShapes shapes;
    std::vector<int32_t> ctors;
    for (int i = 0; i < count; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        const int32_t iface = tb.Module(u"IShape" + n, file, ModuleSpec{.kind = ModuleKind::Interface});
        shapes.members.push_back(
            tb.Proc(iface, u"Area", ProcSpec{.declText = u"() As Double", .isFunction = true}));
        const int32_t cls = tb.Module(u"Shape" + n, file, ModuleSpec{.kind = ModuleKind::Class});
        shapes.classes.push_back(cls);
        shapes.implementors.push_back(
            tb.Proc(cls, u"Area", ProcSpec{.declText = u"() As Double", .isFunction = true}));
        // Scale and the constructor follow Area, so a search for the constructor has to pass two
        // other procedures first.
        tb.Proc(cls, u"Scale", ProcSpec{.declText = u"()"});
        ctors.push_back(tb.Proc(cls, u"New", ProcSpec{.declText = u"()"}));
    }
    tb.BuildLogModules();
    for (int i = 0; i < count; ++i) {
        Procs()[ctors[static_cast<size_t>(i)]].Role = ProcRole::Constructor;
        // Needs the logical modules built, because it reaches the interface through its member's
        // LogModuleNr.
        LogModules()[Procs()[shapes.members[static_cast<size_t>(i)]].LogModuleNr].IsImplemented = true;
        const int32_t impl = shapes.implementors[static_cast<size_t>(i)];
        // Each pair gets two references to the same member: this one is the implementation, and
        // the one after it is of another kind and must not be counted as one.
        XRefs().Append(XRefRecord{25, 5, static_cast<int16_t>(file), Procs()[impl].VBModuleNr, impl, 1,
                                  shapes.members[static_cast<size_t>(i)], 0});
        XRefs().Append(XRefRecord{15, 5, static_cast<int16_t>(file), Procs()[impl].VBModuleNr, impl, 2,
                                  shapes.members[static_cast<size_t>(i)], 0});
    }
    return shapes;
}

// The implementors of every interface member come from the index of the Implements references
// once it is built, the same as the pass over every reference gives: four times the members take
// about four times the references looked at (the pass per member took sixteen).
TEST(ImplementorsIndexTest, EveryMemberAskedGrowsWithTheReferences) {
    auto stepsFor = [](int count, bool indexed) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        TableBuilder tb;
        const ImplementedShapes shapes = BuildImplementedShapes(tb, count);
        // These answers are taken before the index exists, so they come from passing over the
        // references and serve as the yardstick for the indexed ones.
        std::vector<std::vector<int32_t>> scanned;
        for (const int32_t member : shapes.members)
            scanned.push_back(ProcInfo(member).FindImplementors(false));
        // The index's own pass over the references counts too.
        const int64_t before = XRefModule::ImplementsSteps();
        // Without this call the same loop measures the cost of asking without an index.
        if (indexed) XRefModule::IndexImplementsReferences();
        for (size_t i = 0; i < shapes.members.size(); ++i) {
            const std::vector<int32_t> found = ProcInfo(shapes.members[i]).FindImplementors(false);
            EXPECT_EQ(found, std::vector<int32_t>{shapes.implementors[i]});
            EXPECT_EQ(found, scanned[i]);
        }
        return XRefModule::ImplementsSteps() - before;
    };
    // With the index, four times the members should cost about four times the steps; the factor 5
    // leaves a little room.
    const int64_t small = stepsFor(100, true), large = stepsFor(400, true);
    EXPECT_LE(large, 5 * small);
    // Without it, each member passes over all the references: four times the members times four
    // times the references makes sixteen, and at least 10 is demanded. This shows that the counter
    // does tell the two ways apart.
    EXPECT_GE(stepsFor(400, false), 10 * stepsFor(100, false));
    // A reference added after the index was built is not missed: the table is passed over again.
    TableBuilder tb;
    const ImplementedShapes shapes = BuildImplementedShapes(tb, 2);
    XRefModule::IndexImplementsReferences();
    // Makes the first class's procedure implement the second member as well, in a record that the
    // index can't contain.
    XRefs().Append(XRefRecord{25, 5, 1, 0, shapes.implementors[0], 3, shapes.members[1], 0});
    // The results follow the order of the reference table, so the late record comes last.
    EXPECT_EQ(ProcInfo(shapes.members[1]).FindImplementors(false),
              (std::vector<int32_t>{shapes.implementors[1], shapes.implementors[0]}));
}

// Whether each class has an instance constructor is asked of its own procedures: four times the
// classes, four times the procedures looked at.
TEST(ImplementorsIndexTest, InstanceConstructorsOfEveryClassGrowWithTheProcedures) {
    auto stepsFor = [](int count) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        TableBuilder tb;
        const ImplementedShapes shapes = BuildImplementedShapes(tb, count);
        // A running total for the whole class, so it is read before and after.
        const int64_t before = LogModInfo::InstanceConstructorSteps();
        for (const int32_t cls : shapes.classes)
            EXPECT_TRUE(LogModInfo(tb.LogOf(cls)).HasInstanceConstructor());
        // Interfaces have no constructors, which covers the negative answer, where the whole
        // procedure list has to be gone through.
        for (const int32_t member : shapes.members)
            EXPECT_FALSE(LogModInfo(Procs()[member].LogModuleNr).HasInstanceConstructor());
        return LogModInfo::InstanceConstructorSteps() - before;
    };
    const int64_t small = stepsFor(100), large = stepsFor(400);
    // Without this check a counter that never moved would meet the limit below, as 0 is not more
    // than 5 times 0.
    EXPECT_GT(small, 0);
    EXPECT_LE(large, 5 * small);
}

TEST_F(ViewsTwoTest, PrivateConstructorsAndNestedTypes) {
    const int32_t factory = NetClass(u"Factory");
    const int32_t ctor = tb_.Proc(factory, u"New", ProcSpec{.modifiers = u"P", .declText = u"()"});
    tb_.BuildLogModules();
    Procs()[ctor].Role = ProcRole::Constructor;
    const LogModInfo info(tb_.LogOf(factory));
    EXPECT_TRUE(info.HasInstanceConstructor());
    EXPECT_TRUE(info.HasOnlyPrivateConstructors());
    // Nobody outside can call a private constructor, and so far the class contains no nested type
    // that could.
    EXPECT_FALSE(info.CanInstantiate());
    // The constructor takes no arguments: it is returned when 0 is asked for and left out when 1
    // is.
    EXPECT_EQ(info.ConstructorInfos(0, 0, false).Count(), 1);
    EXPECT_EQ(info.ConstructorInfos(1, 0, false).Count(), 0);
    tb_.Module(u"Builder", netFile_, ModuleSpec{.kind = ModuleKind::Structure, .parent = factory});
    // Rebuilt so that the new nested type is known, after which the logical module is looked up
    // again instead of using the view made earlier.
    tb_.BuildLogModules();
    // Code in a nested type may use the private members of the class around it, so the constructor
    // can now be reached.
    EXPECT_TRUE(LogModInfo(tb_.LogOf(factory)).CanInstantiate());
}

TEST_F(ViewsTwoTest, ExecutesAtDestructionWithinTheClassOnly) {
    const int32_t classicClass = tb_.File(u"/src/Holder.cls", FileKind::Class, proj_);
    const int32_t holder = tb_.Module(u"Holder", classicClass);
    const int32_t otherFile = tb_.File(u"/src/Other.cls", FileKind::Class, proj_);
    const int32_t other = tb_.Module(u"Other", otherFile);
    const int32_t terminate =
        tb_.Proc(holder, u"Class_Terminate", ProcSpec{.modifiers = u"P", .declText = u"()"});
    const int32_t cleanup = tb_.Proc(holder, u"Cleanup", ProcSpec{.modifiers = u"P", .declText = u"()"});
    const int32_t release = tb_.Proc(holder, u"Release", ProcSpec{.modifiers = u"P", .declText = u"()"});
    const int32_t viaOther = tb_.Proc(holder, u"Later", ProcSpec{.modifiers = u"P", .declText = u"()"});
    const int32_t bridge = tb_.Proc(other, u"Bridge", ProcSpec{.modifiers = u"B", .declText = u"()"});
    tb_.BuildLogModules();
    // The call graph: Class_Terminate calls Cleanup and Bridge, Cleanup calls Release and itself,
    // and Bridge calls Later. The self call makes a small loop that the search has to survive.
    Procs()[terminate].Callees = {cleanup, bridge};
    Procs()[cleanup].Callees = {release, cleanup};
    Procs()[bridge].Callees = {viaOther};
    EXPECT_TRUE(ProcInfo(terminate).ExecutesAtDestruction());
    // Release is reached in two steps, by way of Cleanup, so indirect calls count.
    EXPECT_TRUE(ProcInfo(release).ExecutesAtDestruction());
    // Later belongs to the same class but is called only from Bridge in the other class. The
    // search doesn't follow calls out of the class, so it never gets there.
    EXPECT_FALSE(ProcInfo(viaOther).ExecutesAtDestruction());
}

TEST_F(ViewsTwoTest, AcceptableSubMain) {
    const int32_t mod = tb_.Module(u"Program", netFile_, ModuleSpec{.kind = ModuleKind::Module});
    const int32_t cls = NetClass(u"App");
    // Nested and private: its Main has the same modifiers as the acceptable one in App, so what
    // rules it out is the class and not the procedure.
    const int32_t hidden = tb_.Module(u"Hidden", netFile_,
                                      ModuleSpec{.kind = ModuleKind::Class,
                                                 .parent = cls,
                                                 .declaredScope = ScopeLevel::Private,
                                                 .modifiers = u"P"});
    const int32_t inModule = tb_.Proc(mod, u"Main", ProcSpec{.modifiers = u"B", .declText = u"()"});
    const int32_t sharedMain = tb_.Proc(cls, u"Main", ProcSpec{.modifiers = u"BH", .declText = u"()"});
    const int32_t instanceMain =
        tb_.Proc(cls, u"main", ProcSpec{.modifiers = u"B", .declText = u"(args() As String)"});
    const int32_t nestedMain = tb_.Proc(hidden, u"Main", ProcSpec{.modifiers = u"BH", .declText = u"()"});
    tb_.BuildLogModules();
    EXPECT_TRUE(ProcInfo(inModule).IsAcceptableSubMain());
    EXPECT_TRUE(ProcInfo(sharedMain).IsAcceptableSubMain());
    // A Main in a class must be shared, as no object exists when the program starts. In a module
    // this isn't needed, which is why the first one passes with plain modifiers.
    EXPECT_FALSE(ProcInfo(instanceMain).IsAcceptableSubMain());
    EXPECT_FALSE(ProcInfo(nestedMain).IsAcceptableSubMain());
    // Read from a project file: only the resolved start-up procedure starts the program.
    EXPECT_FALSE(ProcInfo(inModule).IsStartUpProc());
    // Once the project names its start-up procedure, that one alone qualifies; the other
    // acceptable Main does not.
    Projs()[proj_].StartUpProcNr = inModule;
    EXPECT_TRUE(ProcInfo(inModule).IsStartUpProc());
    EXPECT_FALSE(ProcInfo(sharedMain).IsStartUpProc());
    Projs()[proj_].ProjFileNr = 0;  // a folder opened for analysis
    // With no project file there is no resolved start-up procedure to go by, so any acceptable
    // Main is taken as a possible start.
    EXPECT_TRUE(ProcInfo(sharedMain).IsStartUpProc());
}

TEST_F(ViewsTwoTest, AutoRemovableNeedsADeadPartner) {
    const int32_t cls = NetClass(u"Store");
    const int32_t getter = tb_.Proc(cls, u"Value", ProcSpec{.modifiers = u"B", .declText = u"() As Long"});
    const int32_t setter = tb_.Proc(cls, u"Value", ProcSpec{.modifiers = u"B", .declText = u"(v As Long)"});
    tb_.BuildLogModules();
    // Links the getter to its setter. Only this direction is set, as the questions below are asked
    // about the getter.
    Procs()[getter].PartnerNr = setter;
    struct Problems : FakeViewServices {
        std::vector<int32_t> dead;
        // Reports a problem only for the procedures in the list, and only for rule 1 with
        // reference type 3, so questions about other rules don't disturb the result.
        bool HasProblem(int32_t rule, int32_t refType, int32_t refNr, int32_t) override {
            return rule == 1 && refType == 3 && std::find(dead.begin(), dead.end(), refNr) != dead.end();
        }
    } problems;
    problems.dead = {getter};
    // Getter and setter form one property, so the getter can't be removed while its partner is
    // still in use.
    EXPECT_FALSE(ProcInfo(getter).IsAutoRemovable());
    problems.dead = {getter, setter};
    EXPECT_TRUE(ProcInfo(getter).IsAutoRemovable());
    // A Dead value of 25 means dead only if unused exposed members count as dead. That is too weak
    // for an automatic removal, even with both problems still reported.
    Procs()[getter].Dead = 25;
    EXPECT_FALSE(ProcInfo(getter).IsAutoRemovable());
}

TEST_F(ViewsTwoTest, ParamListTexts) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t let =
        tb_.Proc(mod, u"Item", ProcSpec{.modifiers = u"B", .declText = u"(Index As Long, Value As String)"});
    Procs()[let].PropertyKind = PropertyKind::Let;
    const int32_t mixed = tb_.Proc(
        mod, u"Fill",
        ProcSpec{.modifiers = u"B",
                 .declText = u"(grid() As Integer, Optional n As Long, ParamArray rest() As Variant)"});
    const int32_t none = tb_.Proc(mod, u"Stop", ProcSpec{.declText = u"()"});
    // The parameter receiving the assigned value is left out, as it is no argument of the call.
    EXPECT_EQ(ProcInfo(let).ParamList(), u"(Long)");
    // Optional parameters stand in square brackets. The ParamArray does too, with dots added to
    // show that more may follow, and arrays keep their parentheses.
    EXPECT_EQ(ProcInfo(mixed).ParamList(), u"(Integer(), [Long], [Variant(), ...])");
    // A procedure without parameters still shows an empty pair of parentheses.
    EXPECT_EQ(ProcInfo(none).ParamList(), u"()");
    EXPECT_EQ(ProcInfo(none).NameParamsTypename(), u"Stop()");
}

TEST_F(ViewsTwoTest, MustBeByRefOnlyInClassicCode) {
    const int32_t classic = tb_.Module(u"Module1", classicFile_);
    const int32_t net = tb_.Module(u"Helpers", netFile_, ModuleSpec{.kind = ModuleKind::Module});
    const int32_t classicProc =
        tb_.Proc(classic, u"Sort", ProcSpec{.declText = u"(items() As Long, ByVal n As Long)"});
    const int32_t netProc = tb_.Proc(net, u"Sort", ProcSpec{.declText = u"(items() As Integer)"});
    // Answers Value for each type, so that the results depend on the array parentheses and the
    // language and not on the kind of type.
    struct Values : FakeViewServices {
        Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view, VBVersionCode) override {
            return Objectness::Value;
        }
    } values;
    // Classic VB can't pass an array by value, so its parameter has no choice. The second
    // parameter is a single ByVal number and is free, and .NET lets arrays be passed by value.
    EXPECT_TRUE(ProcInfo(classicProc).FirstParamInfo()->MustBeByRef());
    EXPECT_FALSE(ProcInfo(classicProc).LastParamInfo()->MustBeByRef());
    EXPECT_FALSE(ProcInfo(netProc).FirstParamInfo()->MustBeByRef());
    EXPECT_EQ(ProcInfo(classicProc).LastParamInfo()->ParamType(), PassingMode::ByVal);
    // The way back: a parameter view leads to the procedure that owns it.
    EXPECT_EQ(ProcInfo(classicProc).FirstParamInfo()->ProcInfo().Nr(), classicProc);
}

TEST_F(ViewsTwoTest, ExposingDazavazAndEntryNumbers) {
    const int32_t dll =
        tb_.Project(u"Lib", u"/src/Lib.vbp", codrovan::testing::ProjSpec{.type = DazavazType::ActiveXDll});
    const int32_t oldExe = tb_.Project(
        u"Old", u"/src/Old.vbproj",
        codrovan::testing::ProjSpec{.type = DazavazType::WindowsExe, .version = VBVersionCode::VB2003});
    EXPECT_TRUE(ProjModule::IsExposingDazavaz(dll));
    EXPECT_TRUE(ProjModule::IsExposingDazavaz(proj_));  // a VB2008 Windows EXE
    // The version makes the difference between the two Windows programs: VB2008 counts as
    // exposing, VB2003 does not.
    EXPECT_FALSE(ProjModule::IsExposingDazavaz(oldExe));
    // Project number 0 stands for no project and gives false.
    EXPECT_FALSE(ProjModule::IsExposingDazavaz(0));

    tb_.Struct(u"Point", StructKind::Type, 2, classicFile_);
    const int32_t second = tb_.Struct(u"Color", StructKind::Enum, 3, classicFile_);
    // Both outputs start at -1, so the zeros expected after the failed call must have been written
    // by it.
    int32_t structNr = -1, entryNr = -1;
    // Entries are numbered on through all structures: Point has two, numbers 1 and 2, and Color
    // has three, numbers 3 to 5. Number 4 is therefore the second entry of Color.
    EXPECT_TRUE(StructMod::DecodeEntryNr(4, structNr, entryNr));
    EXPECT_EQ(structNr, second);
    EXPECT_EQ(entryNr, 2);
    EXPECT_FALSE(StructMod::DecodeEntryNr(99, structNr, entryNr));
    EXPECT_EQ(structNr, 0);
    EXPECT_EQ(entryNr, 0);
}

TEST_F(ViewsTwoTest, LogModuleDeclarationText) {
    const int32_t outer =
        tb_.Module(u"Outer", netFile_, ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"B"});
    tb_.Module(
        u"Inner", netFile_,
        ModuleSpec{.kind = ModuleKind::Class, .parent = outer, .modifiers = u"B", .typeParams = u"(Of T)"});
    tb_.BuildLogModules();
    // The builder's return value for Inner was not kept; it is taken to be the number after
    // Outer's. Adding a module between the two would break this.
    const int32_t inner = tb_.LogOf(outer + 1);
    EXPECT_EQ(modLogModule::LogModuleDeclaration(inner, false), u"Public Class Inner(Of T)");
    // The type parameters come after the qualified name, so they are written once at the end and
    // are not part of the name itself.
    EXPECT_EQ(modLogModule::LogModuleDeclaration(inner, true),
              u"Public Class " + modVBModule::LogModuleQualifiedName(inner) + u"(Of T)");
    // Searched for as a part of the text, so the test doesn't depend on what may stand in front of
    // the outer class.
    EXPECT_NE(modVBModule::LogModuleQualifiedName(inner).find(u"Outer.Inner"), std::u16string::npos);
}

TEST_F(ViewsTwoTest, FindFunctionAndEnumerator) {
    const int32_t cls = NetClass(u"Bag");
    const int32_t generic =
        tb_.Proc(cls, u"GetEnumerator",
                 ProcSpec{.modifiers = u"B", .declText = u"() As IEnumerator(Of T)", .isFunction = true});
    const int32_t impl = tb_.Proc(
        cls, u"GetItems",
        ProcSpec{.modifiers = u"B", .declText = u"() As System.Collections.IEnumerator", .isFunction = true});
    // Under another name the function still counts as the enumerator, because it implements
    // IEnumerable.GetEnumerator.
    Procs()[impl].SetImplementsList(u"IEnumerable.GetEnumerator");
    const int32_t untyped =
        tb_.Proc(cls, u"Item", ProcSpec{.modifiers = u"B", .declText = u"(i)", .isFunction = true});
    tb_.Proc(cls, u"Item",
             ProcSpec{.modifiers = u"B", .declText = u"(s As String) As Object", .isFunction = true});
    tb_.BuildLogModules();
    Procs()[impl].IsImplementation = true;
    const LogModInfo info(tb_.LogOf(cls));
    // The return type has to end with the name asked for. "System.Collections.IEnumerator" does;
    // "IEnumerator(Of T)" ends with its type argument and is refused, although the function's name
    // fits exactly.
    EXPECT_FALSE(info.FindFunction(u"GetEnumerator", 0, u"IEnumerator", 0, false).has_value());
    EXPECT_EQ(info.FindFunction(u"GetItems", 0, u"IEnumerator", 0, false)->Nr(), impl);
    // Both Item functions take one argument. An empty type name selects the one declared without a
    // return type.
    EXPECT_EQ(info.FindFunction(u"Item", 1, u"", 0, false)->Nr(), untyped);
    const std::optional<ProcInfo> enumerator = info.GetEnumerator(0);
    // The enumerator is read right after this, so the test must stop here if there is none.
    ASSERT_TRUE(enumerator.has_value());
    EXPECT_EQ(enumerator->Nr(), impl);  // the generic GetEnumerator does not end with IEnumerator
    EXPECT_NE(enumerator->Nr(), generic);
}

TEST_F(ViewsTwoTest, IdentifierSelections) {
    const int32_t mod = tb_.Module(u"Module1", classicFile_);
    const int32_t var = tb_.Ident(mod, u"Total");
    const int32_t constant = tb_.Ident(mod, u"Limit", u"C", u"Long", true, u"10");
    const int32_t proc = tb_.Proc(mod, u"Work", ProcSpec{.declText = u"(n As Long)"});
    LocalIdentMod::ParseLocalDeclaration(u"Dim i As Long", proc, 3);
    tb_.BuildLogModules();
    const LogModInfo info(tb_.LogOf(mod));
    // The four flags are, in order, module level, local, variables and constants. The calls in
    // this test vary them to pick out Total alone, Limit alone, and then the two identifiers of
    // the procedure.
    const IdentInfos vars = info.GetIdentInfos(true, false, true, false);
    ASSERT_EQ(vars.Count(), 1);
    EXPECT_EQ(vars.Item(1).Nr(), var);
    EXPECT_EQ(info.GetIdentInfos(true, false, false, true).Item(1).Nr(), constant);
    const IdentInfos locals = info.GetIdentInfos(false, true, true, true);
    EXPECT_EQ(locals.Count(), 2);  // the parameter and the local
    EXPECT_TRUE(locals.Item(1).IsLocal());
}

}  // namespace

/*
 * Checks the type names that TypeInference gives to variables declared without a type, judged from
 * the text of their initializer or loop range. The fixture puts a project, a file, a module and a
 * procedure into the tables; a test adds variables to them, tells names_ what an expression text
 * resolves to, and then asks for the type. An empty result means that no type was found. Options
 * and links between modules are written straight into the records, so they must be set after the
 * records exist and before the question is asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase2/semantics/TentativeLocals.h"
#include "phase2/semantics/TypeInference.h"
#include "phase2/semantics/tests/FakeNameResolution.h"
#include "platform/Utf.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::FakeNameResolution;
using codrovan::testing::TableBuilder;

namespace {

class TypeInferenceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order is fixed, since the later calls take the numbers that the earlier ones return.
        proj_ = tb_.Project(u"Shop", u"/src/Shop.vbproj", {.version = VBVersionCode::VB2010});
        file_ = tb_.File(u"/src/Shop.vb", FileKind::CodeFile, proj_, VBVersionCode::VB2010);
        module_ = tb_.Module(u"Shop", file_);
        // The parameter p has no type on purpose: the first test reads it through FirstParamNr and
        // expects Object.
        proc_ = tb_.Proc(module_, u"Run", {.declText = u"(ByVal p)", .line = 1, .lastLine = 30});
        // 1 switches inference on; tests that need it off overwrite the value with 2.
        Projs()[proj_].OptionInfer = 1;
    }

    // A local of Run: Dim name = value, or with letters "7"/"78" a For / For Each variable over range.
    int32_t Local(std::u16string_view name, std::u16string_view value, std::u16string_view letters = u"D",
                  std::u16string_view type = u"") {
        const bool loop = ModifierLetters::Has(letters, ModifierLetters::For);
        const int32_t nr =
            LocalIdentMod::AddLocalIdent(proc_, letters, name, u"", u"", type, PassingMode::None, 4, true,
                                         false, false, loop ? u"" : value, false);
        // A loop variable has no initializer, so its range or collection goes into InferSource and
        // the value argument above stays empty.
        if (loop) LocalIdents()[nr].InferSource = std::u16string(value);
        return nr;
    }
    // Locals and module variables are numbered in separate tables, so isLocal must match the table
    // that nr comes from.
    std::u16string TypeOf(int32_t nr, bool isLocal = true) {
        return TypeInference::GetIdentTypeName(nr, isLocal);
    }
    // The third field is the text left over after the target. It is empty here because the
    // variable is the whole expression; for Colors.Red the struct target carries .Red.
    FakeNameResolution::Target LocalTarget(int32_t nr) { return {ResolvedKind::LocalIdent, nr, u""}; }

    codrovan::testing::TypeRulesViewServices views_;
    FakeNameResolution names_;
    TableBuilder tb_;
    int32_t proj_ = 0, file_ = 0, module_ = 0, proc_ = 0;
};

// Asks for the same eight variables under 15 combinations of options, five for Option Infer times
// three for Option Strict. A type remembered from an earlier combination would show up as a wrong
// answer in a later one.
TEST_F(TypeInferenceTest, LiteralInitializersUnderOptionInfer) {
    const int32_t x = Local(u"x", u"5");
    const int32_t s = Local(u"s", u"\"five\"");
    const int32_t d = Local(u"d", u"1.5");
    const int32_t a = Local(u"a", u"New Integer(9) {}");
    // The elements are an Integer and a Double, and the wider type wins, so the literal is a
    // Double().
    const int32_t values = Local(u"values", u"{1, 2.5}");
    const int32_t c = LocalIdentMod::AddLocalIdent(proc_, u"C", u"c", u"", u"", u"", PassingMode::None, 4,
                                                   true, false, false, u"10", false);
    // A constant gets its type from its value even without Option Infer, so it is Integer in both
    // lists of expected types.
    LocalIdents()[c].IsConst = true;
    const int32_t p = Procs()[proc_].FirstParamNr;
    // A module variable isn't inferred: its value 5 leaves it Object under every setting.
    const int32_t field = IdentMod::AddIdent(module_, u"P", u"count", u"", u"", u"", false, 2, true, u"5");

    struct Setting {
        int32_t project, file;
        std::vector<std::u16string> types;  // x, s, d, a, values, c, p, field
    };
    const std::vector<std::u16string> inferred = {u"Integer",  u"String",  u"Double", u"Integer()",
                                                  u"Double()", u"Integer", u"Object", u"Object"};
    const std::vector<std::u16string> notInferred = {u"Object", u"Object",  u"Object", u"Object",
                                                     u"Object", u"Integer", u"Object", u"Object"};
    // The file's value decides unless it is 0, and then the project's counts: {2, 1} infers though
    // the project says no, {1, 2} doesn't though the project says yes. With 0 in both places
    // nothing is inferred.
    const std::vector<Setting> settings = {
        {1, 0, inferred}, {2, 1, inferred}, {1, 2, notInferred}, {2, 0, notInferred}, {0, 0, notInferred},
    };
    for (const Setting& setting : settings) {
        for (int32_t strict : {0, 1, 2}) {  // Option Strict plays no part in inference
            Projs()[proj_].OptionInfer = setting.project;
            Files()[file_].OptionInfer = setting.file;
            Projs()[proj_].OptionStrict = Files()[file_].OptionStrict = strict;
            const std::vector<std::u16string> types = {TypeOf(x), TypeOf(s),           TypeOf(d),
                                                       TypeOf(a), TypeOf(values),      TypeOf(c),
                                                       TypeOf(p), TypeOf(field, false)};
            EXPECT_EQ(types, setting.types)
                << "project " << setting.project << ", file " << setting.file << ", strict " << strict;
        }
    }
}

TEST_F(TypeInferenceTest, ForLoops) {
    // n is declared As Long, so that a range can mix it with Integer literals.
    const int32_t n = Local(u"n", u"", u"D", u"Long");
    names_.Answer(u"n", {LocalTarget(n)});
    struct Case {
        std::u16string range, type;
    };
    // A type comes out only where the bounds agree. In 1 To n an Integer meets a Long, and in 1 To
    // 10.5 an Integer meets a Double, so both give nothing; 1L To n has Long on both sides. To and
    // step are accepted in lower case, and Until makes no range.
    const std::vector<Case> cases = {
        {u"1 To 10", u"Integer"}, {u"1 to 10 step 2", u"Integer"}, {u"1 To 10.5", u""},
        {u"1 To n Step 2", u""},  {u"1L To n", u"Long"},           {u"1 Until 10", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(TypeOf(Local(u"i", c.range, u"7")), c.type) << ToUtf8(c.range);
    // Without Option Infer a loop variable has no type of its own.
    Projs()[proj_].OptionInfer = 2;
    // The result is empty and not Object, unlike a Dim under the same setting.
    EXPECT_EQ(TypeOf(Local(u"i", u"1 To 10", u"7")), u"");
}

// The operators at the top of an expression give its type, whatever its operands: & a String, a
// comparison or a short-circuit a Boolean. The resolver answers each text by its last target, an
// Integer; the bitwise operators leave the type to it, and a query's comparison is its own.
TEST_F(TypeInferenceTest, OperatorsAtTheTopGiveTheirTypes) {
    const int32_t n = Local(u"n", u"", u"D", u"Integer");
    struct Case {
        std::u16string value, type;
    };
    // The operator that binds last decides. In "a" & n = "b" the & is done first and the
    // comparison stays on top, so the result is Boolean and not String. Parentheses around the
    // whole expression don't hide the operator inside.
    const std::vector<Case> cases = {
        {u"\"Count: \" & n", u"String"},
        {u"n & \"\"", u"String"},
        {u"(n & \"x\")", u"String"},
        {u"n > 2", u"Boolean"},
        {u"\"a\" & n = \"b\"", u"Boolean"},
        {u"n = 2 AndAlso n < 5", u"Boolean"},
        {u"n Is Nothing", u"Boolean"},
        {u"TypeOf n Is Integer", u"Boolean"},
        {u"n And 3", u"Integer"},
        {u"n", u"Integer"},
        {u"From v In n Where v > 1", u"Integer"},
    };
    for (const Case& c : cases) {
        // The answer is an Integer variable for each text, so a String or Boolean result can only
        // come from the operator.
        names_.Answer(c.value, {LocalTarget(n)});
        EXPECT_EQ(TypeOf(Local(u"x", c.value)), c.type) << ToUtf8(c.value);
    }
}

TEST_F(TypeInferenceTest, ForEachElementTypes) {
    const int32_t orders = tb_.Module(u"OrderList", file_, {.kind = ModuleKind::Class});
    const int32_t bag = tb_.Module(u"Bag", file_, {.kind = ModuleKind::Class});
    // Logical modules have to exist before LogOf is used to write into them.
    tb_.BuildLogModules();
    // The enumerable interface stands second, so the search has to go past IDisposable to find
    // Order.
    LogModules()[tb_.LogOf(orders)].ImplementsNames = {u"IDisposable",
                                                       u"System.Collections.Generic.IEnumerable(Of Order)"};
    // Without a type argument the interface says nothing about its elements, which makes them
    // Object.
    LogModules()[tb_.LogOf(bag)].ImplementsNames = {u"IEnumerable"};

    const std::vector<std::pair<std::u16string, std::u16string>> collections = {
        {u"names", u"String()"},
        {u"grid", u"Integer(,)"},
        {u"jagged", u"Integer()()"},
        {u"customers", u"List(Of Customer)"},
        {u"stock", u"System.Collections.Generic.Dictionary(Of String, Integer)"},
        {u"prices", u"Dictionary(Of String, Decimal)"},
        {u"waiting", u"Queue(Of Order)"},
        {u"word", u"String"},
    };
    // Each collection becomes a typed local that the resolver returns for its name, so the loop
    // finds the type through the variable.
    for (const auto& [name, type] : collections)
        names_.Answer(name, {LocalTarget(Local(name, u"", u"D", type))});
    // The leftover () is the constructor's argument list; it must not be taken for an array or an
    // index.
    names_.Answer(u"New OrderList()", {{ResolvedKind::LogModule, tb_.LogOf(orders), u"()"}});
    names_.Answer(u"New Bag", {{ResolvedKind::LogModule, tb_.LogOf(bag), u""}});

    struct Case {
        std::u16string collection, element;
    };
    // One array level is taken off: Integer(,) gives Integer, while Integer()() gives Integer(). A
    // dictionary yields pairs under the full name of KeyValuePair, even where its own type is
    // written short. A String has no entry among the collection rules here, and unknown has no
    // answer from the resolver, so both stay without a type.
    const std::vector<Case> cases = {
        {u"names", u"String"},
        {u"grid", u"Integer"},
        {u"jagged", u"Integer()"},
        {u"{1, 2, 3}", u"Integer"},
        {u"customers", u"Customer"},
        {u"stock", u"System.Collections.Generic.KeyValuePair(Of String, Integer)"},
        {u"prices", u"System.Collections.Generic.KeyValuePair(Of String, Decimal)"},
        {u"waiting", u"Order"},
        {u"New OrderList()", u"Order"},
        {u"New Bag", u"Object"},
        {u"word", u""},
        {u"unknown", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeOf(Local(u"item", c.collection, u"78")), c.element) << ToUtf8(c.collection);
}

// A member that a generic base declares takes the arguments each class on the way gives the next:
// those its Inherits clause writes, or the receiver's own in the places of its type parameters.
TEST_F(TypeInferenceTest, BaseTypeArgumentsFollowTheInheritsClauses) {
    // Empty params make a plain class, which can still pass on arguments through its Inherits
    // clause.
    const auto generic = [&](std::u16string_view name, std::u16string_view params) {
        return tb_.Module(name, file_, {.kind = ModuleKind::Class, .typeParams = std::u16string(params)});
    };
    const int32_t list = generic(u"List", u"(Of T)");
    const int32_t rack = generic(u"Rack", u"");
    const int32_t pen = generic(u"Pen", u"");
    const int32_t stand = generic(u"Stand", u"(Of X)");
    const int32_t pair = generic(u"Pair", u"(Of K, V)");
    const int32_t crate = generic(u"Crate", u"(Of E)");
    // Must run before inherits is called, because that writes to the logical modules.
    tb_.BuildLogModules();
    const auto inherits = [&](int32_t derived, int32_t base, std::u16string_view text) {
        // The link alone leads to the base; the type arguments are found only in the text set next
        // to it.
        LogModules()[tb_.LogOf(derived)].BaseModule = tb_.LogOf(base);
        LogModules()[tb_.LogOf(derived)].InheritsText = std::u16string(text);
    };
    inherits(rack, list, u"System.Collections.Generic.List(Of Shelf)");
    inherits(pen, rack, u"Rack");
    inherits(stand, list, u"List(Of X)");
    inherits(crate, pair, u"Pair(Of String, List(Of E))");

    struct Case {
        int32_t cls;
        std::u16string given;
        int32_t base;
        std::u16string text;
        // The class whose Inherits clause spells out the arguments, or 0 when they were built with
        // the receiver's own arguments or none were found.
        int32_t writtenBy;
    };
    // Pen passes through Rack, whose clause says List(Of Shelf), so Shelf is credited to Rack and
    // not to Pen. Crate(Of Book) sets E to Book, and Pair(Of String, List(Of E)) becomes String,
    // List(Of Book); as the receiver's argument went into it, writtenBy is 0.
    const std::vector<Case> cases = {
        {rack, u"", list, u"Shelf", rack},  {pen, u"", list, u"Shelf", rack},
        {stand, u"Book", list, u"Book", 0}, {crate, u"Book", pair, u"String, List(Of Book)", 0},
        {stand, u"", list, u"", 0},  // no argument for X
        {rack, u"", rack, u"", 0},   // the class itself
        {rack, u"", stand, u"", 0},  // no base of it
        {pen, u"", rack, u"", 0},    // a base without type parameters
    };
    for (const Case& c : cases) {
        const TypeInference::BaseArguments found =
            TypeInference::BaseTypeArguments(tb_.LogOf(c.cls), c.given, tb_.LogOf(c.base));
        EXPECT_EQ(found.text, c.text) << ToUtf8(LogModules()[tb_.LogOf(c.cls)].Name);
        // 0 means no class and is compared as it is; only real module numbers go through LogOf.
        EXPECT_EQ(found.writtenBy, c.writtenBy == 0 ? 0 : tb_.LogOf(c.writtenBy))
            << ToUtf8(LogModules()[tb_.LogOf(c.cls)].Name);
    }
}

// A class nested in a generic one without parameters of its own, as a library's is, has its
// container's: the arguments written with the container are its own.
TEST_F(TypeInferenceTest, ANestedClassHasItsContainersArguments) {
    const auto cls = [&](std::u16string_view name, std::u16string_view params, int32_t parent) {
        return tb_.Module(
            name, file_, {.kind = ModuleKind::Class, .parent = parent, .typeParams = std::u16string(params)});
    };
    const int32_t dictionary = cls(u"Dictionary", u"(Of TKey, TValue)", 0);
    const int32_t values = cls(u"ValueCollection", u"", dictionary);
    const int32_t list = cls(u"List", u"(Of T)", 0);
    const int32_t enumerator = cls(u"Enumerator", u"", list);
    // Pager sits in List like Enumerator but declares P itself, so the container's Shelf is not
    // its argument.
    const int32_t own = cls(u"Pager", u"(Of P)", list);
    tb_.BuildLogModules();

    struct Case {
        std::u16string type;
        int32_t cls;
        std::u16string arguments;
    };
    // The arguments are taken from the text before the last name and must match the container's
    // parameters in number: String, Shelf fits TKey, TValue, but Shelf, Book is one too many for
    // T. A name written without its container, or the container itself, gives nothing.
    const std::vector<Case> cases = {
        {u"System.Collections.Generic.Dictionary(Of String, Shelf).ValueCollection", values,
         u"String, Shelf"},
        {u"List(Of Shelf).Enumerator", enumerator, u"Shelf"},
        {u"List(Of Shelf, Book).Enumerator", enumerator, u""},  // not as many as the container's
        {u"List(Of Shelf).Enumerator()", enumerator, u""},      // an array of them
        {u"List(Of Shelf).Pager", own, u""},                    // parameters of its own
        {u"Enumerator", enumerator, u""},
        {u"List(Of Shelf)", list, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeInference::ContainerTypeArguments(c.type, tb_.LogOf(c.cls)), c.arguments)
            << ToUtf8(c.type);
}

// The element of an array variable of one dimension, declared with its bounds after the name or
// with an array type; a class that New makes with arguments is no array.
TEST(ArrayElementType, OneDimensionAsDeclared) {
    struct Case {
        std::u16string type, bounds, letters, element;
    };
    // Exactly one dimension is removed. Integer with ()() leaves Integer(), while (3, 4) and (,)
    // have two dimensions in one pair and give nothing. The parentheses in List(Of Shelf) hold a
    // type argument, and those of the FileStream case are constructor arguments, marked by the N
    // in its letters.
    const std::vector<Case> cases = {
        {u"Shelf", u"()", u"D", u"Shelf"},
        {u"Shelf", u"(9)", u"D", u"Shelf"},
        {u"Shelf()", u"", u"D", u"Shelf"},
        {u"Integer", u"()()", u"D", u"Integer()"},
        {u"Integer()()", u"", u"D", u"Integer()"},
        {u"List(Of Shelf)()", u"", u"D", u"List(Of Shelf)"},
        {u"Integer(,)", u"", u"D", u""},
        {u"Integer", u"(3, 4)", u"D", u""},
        {u"List(Of Shelf)", u"", u"D", u""},
        {u"FileStream(path, FileMode.Open)", u"", u"DN", u""},
        {u"", u"(5)", u"D", u""},
    };
    for (const Case& c : cases) {
        // The record isn't put into a table, so this test needs neither the fixture nor a
        // resolver.
        IdentRecord ident;
        ident.TypeName = c.type;
        ident.Bounds = c.bounds;
        // Set from the bounds only: for Shelf() the flag stays false and the array has to be
        // recognized from the type text.
        ident.IsArray = !c.bounds.empty();
        ident.ModifierLetters = c.letters;
        EXPECT_EQ(TypeInference::ArrayElementType(ident, static_cast<int32_t>(VBVersionCode::VB2010)),
                  c.element)
            << ToUtf8(c.type + c.bounds);
    }
}

TEST_F(TypeInferenceTest, CreationsEnumsAndSelfReference) {
    const int32_t color = tb_.Struct(u"Colors", StructKind::Enum, 2, file_, module_);
    const int32_t basket = tb_.Module(u"Basket", file_, {.kind = ModuleKind::Class});
    tb_.BuildLogModules();
    names_.Answer(u"New Basket", {{ResolvedKind::LogModule, tb_.LogOf(basket), u""}});
    // An enum member resolves in two steps, first the enum with .Red left over, then the entry.
    // Entries are numbered from EntryBase + 1, so this is the first one.
    names_.Answer(u"Colors.Red", {{ResolvedKind::Struct, color, u".Red"},
                                  {ResolvedKind::StructEntry, Structs()[color].EntryBase + 1, u""}});
    // x is used in its own initializer, so finding its type leads back to x.
    const int32_t x = Local(u"x", u"x + 1");
    names_.Answer(u"x + 1", {LocalTarget(x)});

    const int32_t k = Local(u"k", u"Colors.Red");
    // As a constant, k takes the underlying Integer; the variable v below has the same initializer
    // and gets the enum type, qualified by its module.
    LocalIdents()[k].IsConst = true;
    EXPECT_EQ(TypeOf(k), u"Integer");
    EXPECT_EQ(TypeOf(Local(u"v", u"Colors.Red")), u"Shop.Colors");
    EXPECT_EQ(TypeOf(Local(u"b", u"New Basket")), u"Basket");
    // Only New Basket has an answer, so the With part must be cut off before the type is looked
    // up.
    EXPECT_EQ(TypeOf(Local(u"full", u"New Basket With {.Size = 3}")), u"Basket");
    EXPECT_EQ(TypeOf(Local(u"words", u"New String() {\"a\", \"b\"}")), u"String()");
    EXPECT_EQ(TypeOf(x), u"");
    // The mark that stops the recursion has to be cleared again, or a later question about x would
    // look like another loop.
    EXPECT_FALSE(LocalIdents()[x].InferenceInProgress);
    // Case and namespace don't matter for the match, but the argument comes back as it is written.
    EXPECT_EQ(TypeInference::MatchGenericCollection(u"SYSTEM.COLLECTIONS.GENERIC.LIST(OF Integer)", u"list"),
              u"Integer");
    // The whole name has to match: ending in List is not enough.
    EXPECT_FALSE(TypeInference::MatchGenericCollection(u"MyList(Of Integer)", u"list"));
    // What a collection's parenthesis gives: a list's element, a dictionary's value.
    for (const auto& [type, element] :
         std::initializer_list<std::pair<std::u16string_view, std::u16string_view>>{
             {u"List(Of Order)", u"Order"},
             {u"System.Collections.Generic.Dictionary(Of String, List(Of Order))", u"List(Of Order)"},
             {u"SortedList(Of Integer, Order)", u"Order"},
             {u"HashSet(Of Order)", u""},
             {u"Order", u""}})
        EXPECT_EQ(TypeInference::IndexedElementType(type), element) << ToUtf8(type);
    // The arguments written with a generic type; none for an array of one or a plain type.
    EXPECT_EQ(TypeInference::WrittenTypeArguments(u"Dictionary(Of String, List(Of Order))"),
              u"String, List(Of Order)");
    EXPECT_EQ(TypeInference::WrittenTypeArguments(u"List(Of Order)()"), u"");
    // Parentheses without Of hold no type arguments.
    EXPECT_EQ(TypeInference::WrittenTypeArguments(u"Order(3)"), u"");
    EXPECT_FALSE(TypeInference::HasConstantInitializer(k, true));  // Colors.Red needs a name resolution
    EXPECT_TRUE(TypeInference::HasConstantInitializer(Local(u"y", u"3 * 4"), true));
}

// Dim x = New T(...) types x as "Dim x As New T(...)" declares it: T as written with its type
// arguments, without constructor arguments, whether or not a module stands for T.
TEST_F(TypeInferenceTest, NewKeepsTheCreatedTypeAsWritten) {
    // No resolver answers are set for these texts, so the type comes from the text alone. In
    // List(Of Order)(10) the first pair belongs to the type and the second is dropped; in
    // Point2(3, "(") the parenthesis inside the string must not upset the count.
    const std::vector<std::pair<std::u16string, std::u16string>> cases = {
        {u"New List(Of Order)", u"List(Of Order)"},
        {u"New Dictionary(Of String, Order)", u"Dictionary(Of String, Order)"},
        {u"New List(Of Order)(10)", u"List(Of Order)"},
        {u"New System.Collections.Generic.Queue(Of Order)()", u"System.Collections.Generic.Queue(Of Order)"},
        {u"New Point2(3, \"(\")", u"Point2"},
        {u"New Point2 With {.X = 1}", u"Point2"},
        {u"New List(Of Integer) From {1, 2}", u"List(Of Integer)"},
        {u"New Box(Of List(Of Order))", u"Box(Of List(Of Order))"},
    };
    for (const auto& [value, type] : cases) EXPECT_EQ(TypeOf(Local(u"x", value)), type) << ToUtf8(value);
    // A loop over such a local types its elements by the collection rules.
    const int32_t b = Local(u"b", u"New List(Of Order)");
    names_.Answer(u"b", {LocalTarget(b)});
    // The element is found in steps: p loops over b, b gets List(Of Order) from its initializer,
    // and the list gives Order.
    EXPECT_EQ(TypeOf(Local(u"p", u"b", u"78")), u"Order");
    const int32_t d = Local(u"d", u"New Dictionary(Of String, Order)");
    names_.Answer(u"d", {LocalTarget(d)});
    EXPECT_EQ(TypeOf(Local(u"pair", u"d", u"78")),
              u"System.Collections.Generic.KeyValuePair(Of String, Order)");
}

TEST_F(TypeInferenceTest, TentativeLoopLocalsThatNameModuleVariablesGo) {
    const int32_t total =
        IdentMod::AddIdent(module_, u"P", u"total", u"", u"", u"Integer", false, 2, true, u"");
    const int32_t limit = IdentMod::AddIdent(module_, u"C", u"limit", u"", u"", u"", true, 2, true, u"10");
    Idents()[limit].IsConst = true;
    const int32_t totalLoop = Local(u"total", u"1 To 10", u"7");
    const int32_t limitLoop = Local(u"limit", u"1 To 10", u"7");
    const int32_t item = Local(u"item", u"{1, 2}", u"78");
    // A tentative local stands for a loop variable without a declaration; it is kept only if the
    // name turns out not to be an outer variable.
    for (int32_t nr : {totalLoop, limitLoop, item}) LocalIdents()[nr].Tentative = true;
    names_.Answer(u"total", {{ResolvedKind::GlobalIdent, total, u""}});
    names_.Answer(u"limit", {{ResolvedKind::GlobalIdent, limit, u""}});

    LocalIdentMod::ResolveTentativeLocals();
    EXPECT_TRUE(LocalIdents()[totalLoop].IsRemoved);
    // The record stays in its table under another name, so the numbers of the other locals don't
    // shift.
    EXPECT_EQ(LocalIdents()[totalLoop].Name, u"<internal error>");
    EXPECT_FALSE(LocalIdents()[limitLoop].IsRemoved);  // a constant is no variable to loop with
    EXPECT_FALSE(LocalIdents()[item].IsRemoved);
    // The names are looked up at module level, outside Run; from inside the procedure the
    // tentative local could be found as its own answer.
    for (const auto& call : names_.calls) EXPECT_EQ(call.kind, LocationKind::VBModule) << ToUtf8(call.code);
    // item had no answer, so it stays a local and still takes its type from {1, 2}.
    EXPECT_EQ(TypeOf(item), u"Integer");
}

}  // namespace

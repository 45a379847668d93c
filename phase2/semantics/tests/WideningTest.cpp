/*
 * Checks which types widen to which, which of several types dominates and which constants fit a
 * parameter, mostly through tables of expected answers. The comparison by name is checked
 * differently: a slow recursive model of it, kept here, runs beside the tested function on the
 * same pairs. The fixture builds a project, file, module and procedure anew for each test, and
 * some tests add their own enum or classes to these.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "phase2/semantics/Widening.h"
#include "phase2/semantics/tests/FakeNameResolution.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "tables/Types.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::TableBuilder;

namespace {

constexpr auto kNet = VBVersionCode::VB2010;

// The entry has only a name and its other members keep their defaults; a test that needs an enum
// or class writes out the index and kind itself.
WidensToEntry Named(std::u16string name) {
    return WidensToEntry{std::move(name)};
}

class WideningTest : public ::testing::Test {
  protected:
    // The order matters, as each call after the first takes an index returned by an earlier one.
    void SetUp() override {
        proj_ = tb_.Project(u"Shapes", u"/src/Shapes.vbproj", {.version = kNet});
        file_ = tb_.File(u"/src/Shapes.vb", FileKind::CodeFile, proj_, kNet);
        module_ = tb_.Module(u"Shapes", file_);
        proc_ = tb_.Proc(module_, u"Draw", {.declText = u"()", .line = 3, .lastLine = 9});
    }

    int32_t IntegerEnum(std::u16string_view name) {
        return tb_.Struct(name, StructKind::Enum, 2, file_, module_);
    }

    codrovan::testing::TypeRulesViewServices views_;
    codrovan::testing::FakeNameResolution names_;
    TableBuilder tb_;
    int32_t proj_ = 0, file_ = 0, module_ = 0, proc_ = 0;
};

// The comparison by name as it was written before its names went to reused buffers: every step
// of the chain lowers and normalises both names again.
bool WidensByNameAsBefore(std::u16string_view from, std::u16string_view to, VBVersionCode version) {
    // Equal spellings widen before anything is normalised, so even an empty name widens to itself.
    if (from == to) return true;
    const std::u16string f = CaseFold::LowerText(Types::NormalizeNetTypeName(from));
    const std::u16string g = CaseFold::LowerText(Types::NormalizeNetTypeName(to));
    if (f == g) return true;
    // A target such as integer? takes integer once its mark is removed. Nothing is only looked at
    // when the target is not nullable, so nothing to integer? goes on to object below and ends in
    // false.
    if (Types::IsNullableType(g, version)) {
        if (f == Types::RemoveNullableMark(g, version)) return true;
    } else if (f == u"nothing") {
        return true;
    }
    // Direct steps only; the recursion joins them. From byte to double the path found is short,
    // integer, long, decimal, single, double. The steps form no cycle, so a chain through them
    // ends.
    static const std::vector<std::pair<std::u16string_view, std::vector<std::u16string_view>>> steps = {
        {u"byte", {u"short", u"ushort"}},
        {u"ushort", {u"integer", u"uinteger"}},
        {u"uinteger", {u"long", u"ulong"}},
        {u"sbyte", {u"short"}},
        {u"short", {u"integer"}},
        {u"integer", {u"long"}},
        {u"long", {u"decimal"}},
        {u"ulong", {u"decimal"}},
        {u"decimal", {u"single"}},
        {u"single", {u"double"}},
        {u"char", {u"string"}},
        {u"char()", {u"string"}}};
    // A name without a row, such as double, string or a class, can only go on to object.
    std::vector<std::u16string_view> next = {u"object"};
    for (const auto& [name, to2] : steps)
        if (name == f) next = to2;
    // object would be followed by itself without end if the list were not cleared. An empty name
    // gets no step to object either.
    if (f == u"object" || f.empty()) next.clear();
    for (std::u16string_view n : next)
        if (WidensByNameAsBefore(n, g, version)) return true;
    return false;
}

TEST_F(WideningTest, ByNameAnswersAsBefore) {
    // The spellings mix letter case, repeated System prefixes, .NET names and doubled nullable
    // marks, because both sides must normalise them alike.
    const std::u16string_view names[] = {u"Byte",
                                         u"System.Int16",
                                         u"int16?",
                                         u"Integer?",
                                         u"System.System.Int32",
                                         u"System.Int32??",
                                         u"Long",
                                         u"ULong",
                                         u"Decimal",
                                         u"Double",
                                         u"Object",
                                         u"Nothing",
                                         u"Char",
                                         u"Char()",
                                         u"String",
                                         u"",
                                         u"System.System.Int64?",
                                         u"Shape",
                                         u"System.UInt32",
                                         u"SByte",
                                         u"single?",
                                         u"Int32??",
                                         u"UShort",
                                         u"System.UInt16?",
                                         u"UInteger?",
                                         u"ulong?",
                                         u"Char?"};
    // Each ordered pair is tried, a name with itself included: 27 names give 729 pairs, or 2187
    // checks over the three versions.
    for (const VBVersionCode version : {VBVersionCode::VB2005, VBVersionCode::VB2008, kNet})
        for (const std::u16string_view from : names)
            for (const std::u16string_view to : names)
                EXPECT_EQ(Widening::WidensByName(from, to, version), WidensByNameAsBefore(from, to, version))
                    << ToUtf8(from) << " -> " << ToUtf8(to) << " in " << static_cast<int>(version);
}

TEST_F(WideningTest, IntrinsicNullableAndArrayTypes) {
    const int32_t color = IntegerEnum(u"Color");
    // The brackets are in the name, while the index is that of the enum, the element type.
    const WidensToEntry colors{u"Color()", color, TypeRefKind::Struct};
    struct Case {
        WidensToEntry from, to;
        bool widens;
    };
    // Arrays do not simply follow their elements: String() goes to Object(), but Integer() does
    // not go to Long() although Integer goes to Long. The enum array goes to Integer(), yet not to
    // Integer(,), whose rank differs.
    const std::vector<Case> cases = {
        {Named(u"Byte"), Named(u"Double"), true},
        {Named(u"Byte"), Named(u"Object"), true},
        {Named(u"ULong"), Named(u"Decimal"), true},
        {Named(u"ULong"), Named(u"Long"), false},
        {Named(u"Integer"), Named(u"UInteger"), false},
        {Named(u"System.Int32"), Named(u"long"), true},
        {Named(u"Object"), Named(u"Integer"), false},
        {Named(u"Char()"), Named(u"String"), true},
        {Named(u"Integer"), Named(u"Integer?"), true},
        {Named(u"Integer?"), Named(u"Long?"), true},
        {Named(u"Integer?"), Named(u"Integer"), false},
        {Named(u"NOTHING"), Named(u"String"), true},
        {Named(u"Nothing"), Named(u"Integer?"), false},
        {Named(u"String()"), Named(u"Object()"), true},
        {Named(u"String()"), Named(u"Object"), true},
        {Named(u"Integer()"), Named(u"Long()"), false},
        {colors, Named(u"Integer()"), true},
        {colors, Named(u"Integer(,)"), false},
        {WidensToEntry{u"Color", color, TypeRefKind::Struct}, Named(u"Long"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Widening::WidensTo(c.from, c.to, kNet, false), c.widens)
            << ToUtf8(c.from.TypeName) << " -> " << ToUtf8(c.to.TypeName);
}

TEST_F(WideningTest, ClassesWidenToTheirListsWhichAreReadOnce) {
    const int32_t circle = tb_.Module(u"Circle", file_, {.kind = ModuleKind::Class});
    const int32_t shape = tb_.Module(u"Shape", file_, {.kind = ModuleKind::Class});
    tb_.BuildLogModules();
    const int32_t circleLog = tb_.LogOf(circle), shapeLog = tb_.LogOf(shape);
    LogModules()[circleLog].WidensTo = {WidensToEntry{u"Shape", shapeLog, TypeRefKind::LogModule}};
    LogModules()[shapeLog].WidensTo = {Named(u"IDrawable")};
    const WidensToEntry circleType{u"Circle", circleLog, TypeRefKind::LogModule};

    EXPECT_TRUE(Widening::WidensTo(circleType, WidensToEntry{u"Shape", shapeLog, TypeRefKind::LogModule},
                                   kNet, false));
    // The matching spelling alone is not enough: this entry lacks the index and kind that Circle's
    // list holds for Shape.
    EXPECT_FALSE(Widening::WidensTo(circleType, Named(u"Shape"), kNet, true));
    // The lists are transitive already: Shape's own list is not read again from Circle's.
    EXPECT_FALSE(Widening::WidensTo(circleType, Named(u"IDrawable"), kNet, false));
    // Asked from Shape itself the answer is yes, so the refusal above comes from not following the
    // list and not from a missing entry.
    EXPECT_TRUE(Widening::WidensTo(WidensToEntry{u"Shape", shapeLog, TypeRefKind::LogModule},
                                   Named(u"IDrawable"), kNet, false));
}

TEST_F(WideningTest, ChainsLongerThanTheNestingLimitDoNotWiden) {
    // Each nullable mark costs one nested call (T? to U? asks T to U).
    auto marked = [](std::u16string name, int marks) { return Named(name + std::u16string(marks, u'?')); };
    // Nine marks take the outer call and nine nested ones, ten levels, the last asking Integer to
    // Long. A tenth mark would need an eleventh level, and the answer is then false although the
    // unmarked types widen.
    EXPECT_TRUE(Widening::WidensTo(marked(u"Integer", 9), marked(u"Long", 9), kNet, false));
    EXPECT_FALSE(Widening::WidensTo(marked(u"Integer", 10), marked(u"Long", 10), kNet, false));
    // A refused call leaves the depth where it was.
    EXPECT_TRUE(Widening::WidensTo(marked(u"Integer", 9), marked(u"Long", 9), kNet, false));
}

TEST_F(WideningTest, DominantTypes) {
    const auto dominant = [](std::vector<std::u16string> names) {
        std::vector<WidensToEntry> types;
        for (auto& name : names) types.push_back(Named(name));
        const auto found = Widening::DominantType(types, kNet);
        return found ? found->TypeName : u"(none)";
    };
    // The dominant type is the one in the list that the others widen to; neither its place nor a
    // repeated type matters. Between String and Integer neither widens to the other, which leaves
    // none, as does an empty list.
    EXPECT_EQ(dominant({u"Integer", u"Long", u"Double"}), u"Double");
    EXPECT_EQ(dominant({u"Double", u"Integer", u"Integer"}), u"Double");
    EXPECT_EQ(dominant({u"String", u"Integer"}), u"(none)");
    EXPECT_EQ(dominant({u"String"}), u"String");
    EXPECT_EQ(dominant({}), u"(none)");

    // 1 means that the first type is the wider, 2 the second, and 0 that neither widens to the
    // other.
    EXPECT_EQ(Widening::CompareWidening(Named(u"Long"), Named(u"Integer"), kNet), 1);
    EXPECT_EQ(Widening::CompareWidening(Named(u"Integer"), Named(u"Long"), kNet), 2);
    EXPECT_EQ(Widening::CompareWidening(Named(u"String"), Named(u"Integer"), kNet), 0);
    // Both names mean one type, and the first argument's spelling comes back.
    EXPECT_EQ(Widening::DominantOfTwo(Named(u"Int32"), Named(u"Integer"), kNet)->TypeName, u"Int32");
    EXPECT_FALSE(Widening::DominantOfTwo(Named(u"String"), Named(u"Date"), kNet));
}

TEST_F(WideningTest, ConstantsThatFitTheParameterType) {
    const int32_t color = IntegerEnum(u"Color");
    const WidensToEntry colorType{u"Color", color, TypeRefKind::Struct};
    struct Case {
        std::u16string argumentType, argumentText;
        WidensToEntry parameter;
        bool fits;
    };
    // Limits are tried on both sides: 255 fits Byte and 256 does not, and 2147483648 is one above
    // the largest Integer. Zero fits String and the enum where 1 does not. The argument's type
    // counts too, as 1 typed Single is refused for Byte. An expression is judged by its result, so
    // 12 * 20 fits Byte as 240.
    const std::vector<Case> cases = {
        {u"Integer", u"255", Named(u"Byte"), true},
        {u"Integer", u"256", Named(u"Byte"), false},
        {u"Integer", u"-1", Named(u"UInteger"), false},
        {u"Integer", u"-128", Named(u"SByte?"), true},
        {u"Integer", u"0", Named(u"String"), true},
        {u"Integer", u"1", Named(u"String"), false},
        {u"Object", u" nothing ", Named(u"Byte"), true},
        {u"Integer", u"0", colorType, true},
        {u"Integer", u"1", colorType, false},
        {u"Single", u"1", Named(u"Byte"), false},
        {u"Long", u"2147483648", Named(u"Integer"), false},
        {u"Long", u"2147483648", Named(u"System.Int64"), true},
        {u"Integer", u"12 * 20", Named(u"Byte"), true},
        {u"Integer", u"Limit", Named(u"Byte"), false},  // a name that does not resolve
    };
    for (const Case& c : cases)
        EXPECT_EQ(Widening::ConstantFitsType(c.argumentType, c.argumentText, LocationKind::Procedure, proc_,
                                             c.parameter),
                  c.fits)
            << ToUtf8(c.argumentText) << " as " << ToUtf8(c.parameter.TypeName);
}

}  // namespace

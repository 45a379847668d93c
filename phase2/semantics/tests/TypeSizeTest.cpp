// Data sizes of user-defined types and modules.
#include <gtest/gtest.h>

#include <memory>

#include "phase2/semantics/TypeSize.h"
#include "phase2/semantics/tests/TableBuilder.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/IConstant.h"
#include "tables/language/ParseNum.h"
#include "vbruntime/TextView.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

// Stands in for the analysis's name resolution at a physical module: the constants of the
// module's own logical module first, then any constant of that name. Each value is evaluated
// where its constant is declared.
class ModuleConstants final : public IConstant {
  public:
    explicit ModuleConstants(int32_t vbModuleNr) : vbModuleNr_(vbModuleNr) {}

    Variant ResolveValue(std::u16string_view constantName) override {
        const int32_t identNr = Find(constantName);
        // An unknown name gives an error value and not 0, so a length that can't be worked out
        // differs from a length of zero.
        if (identNr == 0) return Variant::FromError(20002);
        // Names inside the value are looked up from the module that declares the constant, not
        // from the one that asks. LEN_NAME is 2 * HALF in modData; HALF is found in modConst as 5,
        // which gives 10.
        ModuleConstants there(Idents()[identNr].VBModuleNr);
        return ParseNum::EvaluateValue(Idents()[identNr].ValueText, static_cast<int32_t>(VBVersionCode::VB6),
                                       &there);
    }

  private:
    // One pass serves both rules: a constant of the own module returns at once, while the first
    // one found elsewhere is kept in case none follows. Numbers start at 1, so 0 means not found.
    int32_t Find(std::u16string_view name) const {
        const int32_t logModuleNr = VBModules()[vbModuleNr_].LogModule;
        int32_t any = 0;
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr) {
            const IdentRecord& ident = Idents()[nr];
            if (!ident.IsConst || !TextView::EqualsNoCase(ident.Name, name)) continue;
            // Logical modules are compared, so a constant in another physical part of the same
            // module counts as its own.
            if (VBModules()[ident.VBModuleNr].LogModule == logModuleNr) return nr;
            if (any == 0) any = nr;
        }
        return any;
    }

    int32_t vbModuleNr_;
};

class TypeSizeTest : public ::testing::Test {
  protected:
    TypeSizeTest() { ResolveModuleConstants(); }
    // The constants of the current analysis context are resolved from their module's table.
    static void ResolveModuleConstants() {
        // Only the module number is used; the other arguments don't affect the lookup in these
        // tests.
        EvalWithPhase2::SetResolverFactory([](int32_t, int32_t vbModuleNr, int32_t, bool) {
            return std::unique_ptr<IConstant>(std::make_unique<ModuleConstants>(vbModuleNr));
        });
    }
    // Takes the factory out again so that it doesn't outlast the test.
    ~TypeSizeTest() override { EvalWithPhase2::SetResolverFactory(nullptr); }
};

std::u16string SizeOfType(int32_t structNr) {
    // The size is written into the struct's record, so it has to be calculated before it is read.
    TypeSize::CalcStructSize(structNr);
    return TypeSize::FormatTypeSize(Structs()[structNr].DataSize, VBVersionCode::VB6);
}

std::u16string SizeOfModule(int32_t vb) {
    // Takes no module number, so add members first; the result for vb is then read from its
    // logical module.
    TypeSize::CalcTypeSizes();
    return TypeSize::FormatTypeSize(LogModules()[T::Log(vb)].DataSize, VBVersionCode::VB6);
}

int32_t ClassicModule(VBVersionCode version, std::u16string_view name = u"modData") {
    // A second call joins project 1, and then version has no effect, because only the first call
    // creates the project.
    const int32_t p = Projs().Count() > 0 ? 1 : T::Project(u"App", version);
    const int32_t file = T::File(std::u16string(name) + u".bas", FileKind::Module, {p});
    return T::Module(name, file, ModuleKind::SourceFile, ScopeLevel::Public);
}

TEST_F(TypeSizeTest, FixedLengthStringsCountTwiceInMemoryExceptInVB3) {
    for (const auto& [version, expected] :
         {std::pair{VBVersionCode::VB6, u"22 [Unicode], 12 [Ansi]"}, std::pair{VBVersionCode::VB3, u"12"}}) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        // The factory set by the fixture belongs to the earlier context, so the new one needs it
        // again.
        ResolveModuleConstants();
        TableBuilder tables;
        const int32_t module = ClassicModule(version);
        const int32_t type = T::Struct(u"Rec", module, StructKind::Type, ScopeLevel::Public,
                                       {{u"Code", u"String * 10"}, {u"Count", u"Integer"}});
        // In VB6 the 10 characters take 20 bytes in memory and 10 as Ansi; with 2 for the Integer
        // this makes 22 and 12. VB3 has one byte per character and so a single figure, 12.
        EXPECT_EQ(SizeOfType(type), expected);
        // LEN_NAME is added only afterwards, which works because lengths are evaluated when sizes
        // are calculated.
        T::Ident(u"Name", module, ScopeLevel::Private, u"String * LEN_NAME");
        T::Const(u"LEN_NAME", module, ScopeLevel::Private, u"2 * HALF");
        T::Const(u"HALF", ClassicModule(version, u"modConst"), ScopeLevel::Public, u"5");
        T::Ident(u"Counter", module, ScopeLevel::Private, u"Integer");
        // A constant takes no room in the module: counting this Long would add 4 bytes to the
        // expected size.
        Idents()[T::Const(u"Ignored", module, ScopeLevel::Private, u"1")].TypeName = u"Long";
        EXPECT_EQ(SizeOfModule(module), expected);
    }
}

TEST_F(TypeSizeTest, ArraysVariantsAndUnknownLengths) {
    TableBuilder tables;
    const int32_t module = ClassicModule(VBVersionCode::VB6);
    // (9) runs from 0 to 9, so ten Longs take 40 bytes, the same as 1 To 10. Currency with (2, 3)
    // has 3 times 4 elements of 8 bytes, 96. No constant N exists, so that string counts as 0 and
    // the size is only a minimum.
    const struct {
        std::u16string_view type, bounds;
        std::u16string expected;
    } cases[] = {
        {u"Long", u"(1 To 10)", u"40"},       {u"Long", u"()", u"4 (minimum)"}, {u"Long", u"(9)", u"40"},
        {u"Variant", u"", u"0 (minimum)"},    {u"Object", u"", u"4 (minimum)"}, {u"Decimal", u"", u"14"},
        {u"String * N", u"", u"0 (minimum)"}, {u"Currency", u"(2, 3)", u"96"},
    };
    for (const auto& c : cases) {
        const TypeSizeInfo info =
            TypeSize::GetItemSize(c.type, u"", TypeRefKind::ByName, 0, c.bounds, module);
        EXPECT_EQ(TypeSize::FormatTypeSize(info, VBVersionCode::VB6), c.expected)
            << std::string(c.type.begin(), c.type.end());
    }
    // With a lower bound of 1, (9) has nine elements: 9 times 4 is 36.
    Files()[VBModules()[module].File].OptionBase = 1;
    EXPECT_EQ(TypeSize::GetItemSize(u"Long", u"", TypeRefKind::ByName, 0, u"(9)", module).Size, 36);
    // With no type name the type character decides: & is a Long of 4 bytes.
    EXPECT_EQ(TypeSize::GetItemSize(u"", u"&", TypeRefKind::ByName, 0, u"", module).Size, 4);
}

TEST_F(TypeSizeTest, NetDecimalInterfacesAndUnresolvedBases) {
    TableBuilder tables;
    const int32_t p = T::Project(u"App", VBVersionCode::VB2010);
    const int32_t file = T::File(u"Types.vb", FileKind::CodeFile, {p});
    const int32_t data = T::Module(u"Data", file, ModuleKind::Class, ScopeLevel::Public);
    T::Ident(u"Amount", data, ScopeLevel::Private, u"Decimal");
    const int32_t shape = T::Module(u"IShape", file, ModuleKind::Interface, ScopeLevel::Public);
    const int32_t holder = T::Module(u"Holder", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t field = T::Ident(u"Shape", holder, ScopeLevel::Private, u"IShape");
    // Kind and number are set by hand because no step of this test resolves the type name.
    Idents()[field].TypeRefKind = static_cast<int32_t>(TypeRefKind::LogModule);
    Idents()[field].TypeRefNr = T::Log(shape);
    T::Ident(u"Count", holder, ScopeLevel::Private, u"Short");
    const int32_t derived = T::Module(u"Derived", file, ModuleKind::Class, ScopeLevel::Public);
    T::Ident(u"Flag", derived, ScopeLevel::Private, u"Boolean");
    // Only the text is set and BaseModule is not, which makes the base unresolved: the Boolean's 2
    // bytes are then marked as a minimum.
    LogModules()[T::Log(derived)].InheritsText = u"Unknown.Base";

    // Decimal takes 16 bytes here, against 14 in the VB6 cases.
    EXPECT_EQ(SizeOfModule(data), u"16");
    EXPECT_EQ(SizeOfModule(shape), u"");
    // The interface field adds nothing, so only the Short's 2 bytes count.
    EXPECT_EQ(SizeOfModule(holder), u"2");
    EXPECT_EQ(SizeOfModule(derived), u"2 (minimum)");
}

TEST_F(TypeSizeTest, ClassesReferringToEachOtherEnd) {
    TableBuilder tables;
    const int32_t p = T::Project(u"App", VBVersionCode::VB2010);
    const int32_t file = T::File(u"Pair.vb", FileKind::CodeFile, {p});
    const int32_t first = T::Module(u"First", file, ModuleKind::Class, ScopeLevel::Public);
    const int32_t second = T::Module(u"Second", file, ModuleKind::Class, ScopeLevel::Public);
    // Adds a field to from whose type is already resolved to the class to.
    const auto refer = [](int32_t from, int32_t to) {
        const int32_t i = T::Ident(u"Other", from, ScopeLevel::Private, VBModules()[to].Name);
        Idents()[i].TypeRefKind = static_cast<int32_t>(TypeRefKind::LogModule);
        Idents()[i].TypeRefNr = T::Log(to);
    };
    refer(first, second);
    T::Ident(u"A", first, ScopeLevel::Private, u"Integer");
    refer(second, first);
    T::Ident(u"B", second, ScopeLevel::Private, u"Long");
    // First asks Second, which sees First as far as it was summed (nothing yet).
    EXPECT_EQ(SizeOfModule(first), u"12");
    // Second adds 0 for the unfinished First and 8 for its Long; First then adds those 8 to the 4
    // of its Integer and gets 12. Second must still be 8 when the sizes are calculated again.
    EXPECT_EQ(SizeOfModule(second), u"8");
}

TEST_F(TypeSizeTest, FormatsWithThousandsSeparators) {
    TypeSizeInfo info;
    info.Size = 40;
    // The difference is added to Size: 40 and -20 give the 20 shown for Ansi.
    info.AnsiDelta = -20;
    info.IsMinimum = true;
    EXPECT_EQ(TypeSize::FormatTypeSize(info, VBVersionCode::VB6), u"40 [Unicode], 20 [Ansi] (minimum)");
    // Starts from a new record so that neither the Ansi difference nor the minimum mark carries
    // over; with no difference a single figure is printed.
    info = TypeSizeInfo();
    info.Size = 1024;
    EXPECT_EQ(TypeSize::FormatTypeSize(info, VBVersionCode::VB2010), u"1,024");
}

}  // namespace
}  // namespace codrovan::testing

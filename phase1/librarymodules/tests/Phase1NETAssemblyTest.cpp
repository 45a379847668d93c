/*
 * Checks how the types, members and enums of a .NET assembly become entries of the module,
 * procedure, identifier and struct tables. Most tests describe an assembly in memory, and the
 * fixture's Read hands it to Phase1NETAssembly through the LoadFromFile service; the last test
 * reads a real DLL instead. The tables are global and numbered from 1 in the order of adding, so
 * the order of types and members in the description decides the numbers expected. A second read
 * within one test adds its entries behind those of the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase1/librarymodules/Phase1NETAssembly.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/Tables.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan {
namespace {

const std::string kFixtures =
    std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/assemblies";

// The full name carries the namespace: "A.B.T1" is type T1 in namespace A.B, and a name without a
// dot has no namespace. The remaining parts keep their defaults until a test sets them.
AsmoryType Type(std::u16string fullName, AsmoryTypeKind kind = AsmoryTypeKind::Class) {
    AsmoryType type;
    type.FullName = std::move(fullName);
    type.Kind = kind;
    return type;
}

// The values 0 and 5 leave a gap, so a member's value cannot be mistaken for its position in the
// enum.
AsmoryEnum Enum(std::u16string fullName) {
    AsmoryEnum e;
    e.FullName = std::move(fullName);
    e.UnderlyingType = u"Integer";
    e.Members = {{u"First", u"0"}, {u"Second", u"5"}};
    return e;
}

// The same identity serves each assembly made in memory. The module, and with it the file's
// ModuleName, is therefore called Widgets whichever file is being read.
AsmoryAssembly::Identity Identity() {
    return {u"Widgets", u"2.1.0.0", u"neutral", u"0123456789abcdef", u"v4.0.30319", u"/lib/Widgets.dll"};
}

// Gives each test one assembly file and a way to read a described assembly into it. Yields are
// counted over all reads of a test and never set back, so a limit in stopAfterYields applies to
// their sum.
class Phase1NETAssemblyTest : public ::testing::Test {
  protected:
    // The namespace table sits above the readers: a namespace gets no entry here.
    codrovan::testing::TestTableServices services_;
    void SetUp() override {
        // The path must equal the one that the loader in Read expects.
        fileNr = FileModule::AddFile(u"/lib/Widgets.dll", FileKind::LibraryReferenced);
        Files()[fileNr].IsAssembly = true;
    }

    // Reads an assembly made of the given parts (no contents: it cannot be opened).
    bool Read(std::optional<AsmoryAssembly::Contents> contents) {
        // The loader refers to the local contents and the stop and yield callbacks to the fixture.
        // That is enough because the reader is a temporary that ends before Read returns.
        Phase1NETAssemblyServices services;
        services.StopRequested = [this] { return yields >= stopAfterYields; };
        services.YieldToMessageLoop = [this] { ++yields; };
        services.LoadFromFile = [&](std::u16string_view path) {
            EXPECT_EQ(path, u"/lib/Widgets.dll");
            // A fresh assembly is built on each call, since ownership passes to the caller. With
            // no contents it still has its identity, which is what a file looks like whose types
            // cannot be read.
            return std::make_unique<AsmoryAssembly>(Identity(), contents);
        };
        return Phase1NETAssembly(services).ReadAssembly(fileNr);
    }
    // The number of the module named name (the first when several are).
    int32_t Module(std::u16string_view name) const {
        // A namespace such as A can have several modules, so tests that need a later one go by its
        // number instead.
        for (int32_t nr = 1; nr <= VBModules().Count(); ++nr)
            if (VBModules()[nr].Name == name) return nr;
        return 0;
    }
    // Like Module, this returns the first match and 0 for none, so it suits names that occur once
    // in a test.
    int32_t Proc(std::u16string_view name) const {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name) return nr;
        return 0;
    }

    int32_t fileNr = 0;
    int yields = 0;
    int stopAfterYields = 1 << 30;
};

// A.B.T1 and A.B.T2 share one chain A, B; A.C.T3 gets a new chain A, C; the enum A.B.E goes into
// the existing A.B; a type without namespace goes back to the assembly module.
TEST_F(Phase1NETAssemblyTest, NamespaceChains) {
    AsmoryAssembly::Contents contents;
    // The order matters: T2 directly follows T1 in the same namespace, T3 changes the second part
    // only, and Loose drops the namespace altogether.
    contents.Types = {Type(u"A.B.T1"), Type(u"A.B.T2"), Type(u"A.C.T3"), Type(u"Loose")};
    contents.Enums = {Enum(u"A.B.E"), Enum(u"A.D.F")};
    ASSERT_TRUE(Read(contents));
    std::vector<std::u16string> modules;
    // Each module is written as name, kind number and parent number, so one list shows the whole
    // tree.
    for (int32_t nr = 1; nr <= VBModules().Count(); ++nr) {
        const VBModuleRecord& m = VBModules()[nr];
        modules.push_back(m.Name + u":" + FromUtf8(std::to_string(static_cast<int>(m.Kind))) + u":" +
                          FromUtf8(std::to_string(m.Parent)));
    }
    // Widgets is module 1. T1 makes A (2) and B (3) and becomes 4; T2 finds A.B and becomes 5. T3
    // starts a new A (6) although one exists, followed by C (7) and T3 (8). Loose is 9 under the
    // assembly. The enums come last: A.B.E needs no new module, while A.D.F adds A (10) and D
    // (11).
    EXPECT_EQ(modules,
              (std::vector<std::u16string>{u"Widgets:3:0", u"A:7:1", u"B:7:2", u"T1:4:3", u"T2:4:3", u"A:7:1",
                                           u"C:7:6", u"T3:4:7", u"Loose:4:1", u"A:7:1", u"D:7:10"}));
    EXPECT_EQ(PhysModInfo(3).Fullname(), u"A.B");
    // The first module of a chain knows its last one: from A (2) the chain leads to B (3).
    EXPECT_EQ(VBModules()[2].NameChainLast, 3);
    EXPECT_EQ(PhysModInfo(11).Fullname(), u"A.D");
    ASSERT_EQ(Structs().Count(), 2);
    EXPECT_EQ(Structs()[1].Name, u"E");
    // E went into the B that T1 had made, although types of other namespaces were read in between.
    EXPECT_EQ(Structs()[1].VBModuleNr, 3);
    EXPECT_EQ(Structs()[1].Kind, StructKind::Enum);
    EXPECT_EQ(Structs()[1].LivenessState, 10);
    ASSERT_EQ(Structs()[1].Entries.size(), 2u);
    EXPECT_EQ(Structs()[1].Entries[1].Text, u"5");
    EXPECT_EQ(Structs()[1].Entries[1].LivenessState, 10);
    // F belongs to D, the last module of its own new chain, not to the A above it.
    EXPECT_EQ(Structs()[2].VBModuleNr, 11);
    const FileRecord& file = Files()[fileNr];
    EXPECT_EQ(file.ModuleName, u"Widgets");
    EXPECT_EQ(file.AssemblyVersion, u"2.1.0.0");
    EXPECT_EQ(file.PublicKeyToken, u"0123456789abcdef");
    EXPECT_EQ(file.RuntimeVersion, u"v4.0.30319");
    EXPECT_EQ(file.Culture, u"neutral");
}

// Nested types and enums stay inside their type; a generic type gets its (Of ...) suffix.
TEST_F(Phase1NETAssemblyTest, TypesWithTheirMembers) {
    // One generic type with nearly every sort of member, so that the checks below can follow each
    // of them into its table.
    AsmoryType outer = Type(u"Shop.Basket");
    outer.GenericParameters = u"T";
    outer.BaseType = u"Shop.Container";
    outer.Implements = u"System.IDisposable, Shop.ICounted";
    // A nested enum or type is given by its bare name. Its place comes from the type that holds
    // it, not from a namespace in its name.
    outer.Enums = {Enum(u"Kind")};
    outer.NestedTypes = {Type(u"Slot", AsmoryTypeKind::Structure)};
    // The constant's text keeps its quotes, and ValueText is expected to hold it unchanged.
    AsmoryField constant{u"String", 0, true, u"Label", ScopeLevel::Public, u"\"x\""};
    AsmoryField field{u"Integer", AsmoryFieldAttributes::ReadOnly, false,
                      u"Count",   ScopeLevel::Protected,           u""};
    outer.Fields = {constant, field};
    AsmoryMember add;
    add.Name = u"Add";
    add.Kind = AsmoryMemberKind::Function;
    add.Parameters = u"ByVal item As T, Optional ByRef count As Integer = 1";
    add.ReturnType = u"Boolean";
    add.Flags = AsmoryMemberFlags::Overridable | AsmoryMemberFlags::Overloads;
    add.Implements = u"Shop.ICounted.Add";
    add.GenericParameters = u"U";
    AsmoryMember narrowing;
    narrowing.Name = u"Narrowing CType";
    narrowing.Kind = AsmoryMemberKind::Operator;
    narrowing.Parameters = u"ByVal value As Integer";
    narrowing.ReturnType = u"Shop.Basket(Of T)";
    narrowing.Flags = AsmoryMemberFlags::Shared;
    // The copy differs in its name only, so the different modifiers expected below can come from
    // nothing but the name.
    AsmoryMember widening = narrowing;
    widening.Name = u"Widening CType";
    AsmoryMember shared;
    shared.Name = u"New";
    shared.Kind = AsmoryMemberKind::Constructor;
    shared.Flags = AsmoryMemberFlags::Shared;
    shared.Scope = ScopeLevel::Private;
    // Both constructors are called New. The Shared flag alone decides which role each gets; the
    // scope is changed only to be realistic.
    AsmoryMember constructor = shared;
    constructor.Flags = 0;
    constructor.Scope = ScopeLevel::Public;
    AsmoryMember changed;
    changed.Name = u"Changed";
    changed.Kind = AsmoryMemberKind::Event;
    changed.Parameters = u"ByVal sender As Object";
    AsmoryMember item;
    item.Name = u"Item";
    item.Kind = AsmoryMemberKind::Property;
    item.Parameters = u"ByVal index As Integer";
    item.ReturnType = u"T";
    item.Flags = AsmoryMemberFlags::Default | AsmoryMemberFlags::ReadOnly;
    AsmoryMember extension;
    extension.Name = u"Weigh";
    extension.Kind = AsmoryMemberKind::Sub;
    extension.Flags = AsmoryMemberFlags::Shared | AsmoryMemberFlags::Extension;
    extension.Parameters = u"ByVal basket As Shop.Basket(Of T)";
    // The operators and constructors are compared as lists further down, in the order given here.
    outer.Members = {add, narrowing, widening, shared, constructor, changed, item, extension};
    AsmoryAssembly::Contents contents;
    contents.Types = {outer};
    ASSERT_TRUE(Read(contents));

    const int32_t basket = Module(u"Basket");
    ASSERT_GT(basket, 0);
    const VBModuleRecord& module = VBModules()[basket];
    // The assembly gives the bare parameter T, and the module keeps it in the form that a
    // declaration uses.
    EXPECT_EQ(module.TypeParams, u"(Of T)");
    EXPECT_EQ(module.InheritsText, u"Shop.Container");
    EXPECT_EQ(module.ImplementsText, u"System.IDisposable, Shop.ICounted");
    // The parent of the nested type is the module of Basket, not the namespace Shop.
    EXPECT_EQ(VBModules()[Module(u"Slot")].Parent, basket);
    EXPECT_EQ(VBModules()[Module(u"Slot")].Kind, ModuleKind::Structure);
    ASSERT_EQ(Structs().Count(), 1);
    EXPECT_EQ(Structs()[1].VBModuleNr, basket);
    EXPECT_EQ(Structs()[1].Name, u"Kind");

    ASSERT_EQ(Idents().Count(), 2);
    EXPECT_EQ(Idents()[1].Name, u"Label");
    EXPECT_TRUE(Idents()[1].IsConst);
    EXPECT_EQ(Idents()[1].ValueText, u"\"x\"");
    // The letters are derived from the scope, the attributes and whether the field is a constant.
    // The two fields differ in all three and share no letter.
    EXPECT_EQ(Idents()[1].ModifierLetters, u"BC");
    EXPECT_EQ(Idents()[2].ModifierLetters, u"X2");
    EXPECT_EQ(Idents()[2].Scope, ScopeLevel::Protected);
    EXPECT_EQ(Idents()[2].LivenessState, 10);

    const int32_t addNr = Proc(u"Add");
    const ProcRecord& a = Procs()[addNr];
    EXPECT_TRUE(a.IsFunction);
    EXPECT_EQ(a.ReturnType, u"Boolean");
    // These letters come from the flags Overridable and Overloads.
    EXPECT_EQ(a.Modifiers, u"OL");
    EXPECT_EQ(a.Dead, 10);
    EXPECT_EQ(a.TypeParams(), u"(Of U)");
    // Naming an interface member is enough to mark the procedure as an implementation; the list
    // itself is kept as given.
    EXPECT_TRUE(a.IsImplementation);
    EXPECT_EQ(a.ImplementsList(), u"Shop.ICounted.Add");
    // The parameter text is split into two local identifiers. The second one shows that Optional
    // and ByRef are recognised in front of a name and that the default value does not disturb the
    // split.
    EXPECT_EQ(a.ParamCount, 2);
    EXPECT_EQ(LocalIdents()[a.FirstParamNr].Name, u"item");
    EXPECT_EQ(LocalIdents()[a.FirstParamNr].TypeName, u"T");
    EXPECT_EQ(LocalIdents()[a.LastParamNr].Passing, PassingMode::ByRef);
    EXPECT_TRUE(LocalIdents()[a.LastParamNr].IsOptional);
    // Only a part of the declaration is compared, because keywords stand in front of the name. The
    // type parameter does not appear between the name and the bracket; TypeParams holds it.
    EXPECT_NE(a.DeclareText().find(u"Add(ByVal item As T, Optional ByRef count As Integer = 1) As Boolean"),
              std::u16string::npos)
        << ToUtf8(a.DeclareText());

    std::vector<std::pair<std::u16string, std::u16string>> operators;
    for (const auto& proc : Procs())
        if (proc.IsOperator) operators.emplace_back(proc.Name, proc.Modifiers);
    // Both conversions lose their first word and are called CType. The direction survives only in
    // the last letter, "<" for narrowing and ">" for widening.
    EXPECT_EQ(operators,
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"CType", u"H<"}, {u"CType", u"H>"}}));

    std::vector<ProcRole> roles;
    for (const auto& proc : Procs())
        if (proc.Name == u"New") roles.push_back(proc.Role);
    EXPECT_EQ(roles, (std::vector<ProcRole>{ProcRole::SharedConstructor, ProcRole::Constructor}));
    const ProcRecord& event = Procs()[Proc(u"Changed")];
    EXPECT_TRUE(event.IsEvent);
    // Events carry 20 where other members carry 10, the same values as for COM libraries.
    EXPECT_EQ(event.Dead, 20);
    EXPECT_EQ(Procs()[Proc(u"Item")].PropertyKind, PropertyKind::NetProperty);
    // The digits stand for the two flags of Item, Default and ReadOnly.
    EXPECT_EQ(Procs()[Proc(u"Item")].Modifiers, u"12");
    // The member marked Default is its type's default member, which "basket(0)" calls.
    EXPECT_EQ(module.DefaultMemberProc, Proc(u"Item"));
    EXPECT_EQ(module.DefaultMemberName, u"Item");
    EXPECT_TRUE(Procs()[Proc(u"Weigh")].IsExtensionMethod);
    // An extension method is Shared in the assembly, but it is still a Sub and must not be counted
    // as a function.
    EXPECT_FALSE(Procs()[Proc(u"Weigh")].IsFunction);
}

// The assemblies of one analysis share the texts read: a list the first assembly read gives the
// second the same parameters and declaration, and is read again for a file of another version
// (where a parameter passes by reference by default).
TEST_F(Phase1NETAssemblyTest, AssembliesShareTheTextsRead) {
    // With the file from SetUp there are three files: two of the same VB version and one of VB6.
    const int32_t second = FileModule::AddFile(u"/lib/Gadgets.dll", FileKind::LibraryReferenced);
    const int32_t classic = FileModule::AddFile(u"/lib/Classic.dll", FileKind::LibraryReferenced);
    Files()[fileNr].VBVersion = Files()[second].VBVersion = VBVersionCode::VB2010;
    Files()[classic].VBVersion = VBVersionCode::VB6;
    // The readers get only a pointer to these texts, so they must outlive each read and are
    // declared outside the lambda.
    Phase1NETAssemblyTexts texts;
    // Reads an assembly with one type and one member into the file nr. Exactly one procedure is
    // added, so the count afterwards is its number.
    auto read = [&](int32_t nr, std::u16string typeName) {
        AsmoryMember member;
        member.Name = u"Fill";
        member.Kind = AsmoryMemberKind::Function;
        member.ReturnType = u"Integer";
        // The first parameter names no passing mode, so the version of the file decides it. The
        // second says ByRef and must come out the same for all three files.
        member.Parameters = u"count As Integer, ByRef label As String";
        AsmoryType type = Type(std::move(typeName));
        type.Members = {member};
        AsmoryAssembly::Contents contents;
        contents.Types = {type};
        Phase1NETAssemblyServices services;
        services.StopRequested = [] { return false; };
        services.YieldToMessageLoop = [] {};
        services.LoadFromFile = [&](std::u16string_view) {
            return std::make_unique<AsmoryAssembly>(Identity(), contents);
        };
        services.SharedTexts = &texts;
        EXPECT_TRUE(Phase1NETAssembly(services).ReadAssembly(nr));
        return Procs().Count();
    };
    // A braced list is evaluated from left to right, so the first file fills the shared texts, the
    // second finds them there and the VB6 file comes last.
    const int32_t procs[] = {read(fileNr, u"Shop.A"), read(second, u"Shop.B"), read(classic, u"Shop.C")};
    // All three members have the same kind, scope and flags, so a single entry serves them, the
    // VB6 file included.
    EXPECT_EQ(texts.declarationKinds.size(), 1u);
    std::vector<PassingMode> firstPassing;
    for (const int32_t nr : procs) {
        const ProcRecord& proc = Procs()[nr];
        ASSERT_EQ(proc.ParamCount, 2);
        EXPECT_EQ(LocalIdents()[proc.FirstParamNr].Name, u"count");
        EXPECT_EQ(LocalIdents()[proc.LastParamNr].Passing, PassingMode::ByRef);
        // The declaration repeats the parameter text as given, so it does not change with the
        // version. Only the passing mode kept for the parameter does.
        EXPECT_EQ(proc.DeclareText(), Procs()[procs[0]].DeclareText());
        firstPassing.push_back(LocalIdents()[proc.FirstParamNr].Passing);
    }
    EXPECT_EQ(firstPassing,
              (std::vector<PassingMode>{PassingMode::ByValByDefault, PassingMode::ByValByDefault,
                                        PassingMode::ByRefByDefault}));
}

// The letters and keywords kept for a kind of declaration are each member's own: read after
// members of other kinds, scopes, flags and conversions, a member has the modifiers and the
// declaration it has when read alone.
TEST_F(Phase1NETAssemblyTest, DeclarationKindsKeepTheirOwnTexts) {
    using Kind = AsmoryMemberKind;
    namespace F = AsmoryMemberFlags;
    // The parts of a member that can change its modifiers or its keywords.
    struct Case {
        Kind kind;
        ScopeLevel scope;
        int32_t flags;
        std::u16string name;
    };
    // Neighbours often differ in one part only: the two Count rows in Overloads, the two
    // constructors in Shared, the conversions in nothing but the name. A kept text that ignored
    // that part would be handed to the wrong member and show up as a difference.
    const Case cases[] = {
        {Kind::Sub, ScopeLevel::Public, 0, u"Run"},
        {Kind::Sub, ScopeLevel::Protected, F::Overridable, u"Run"},
        {Kind::Sub, ScopeLevel::Private, F::Shadows, u"Hide"},
        {Kind::Sub, ScopeLevel::Public, F::Extension, u"Weigh"},
        {Kind::Function, ScopeLevel::Public, F::Shared, u"Count"},
        {Kind::Function, ScopeLevel::Public, F::Shared | F::Overloads, u"Count"},
        {Kind::Function, ScopeLevel::Friend, F::MustOverride, u"Make"},
        {Kind::Function, ScopeLevel::ProtectedFriend, F::Overrides | F::NotOverridable, u"ToString"},
        {Kind::Property, ScopeLevel::Public, F::ReadOnly | F::Default, u"Item"},
        {Kind::Property, ScopeLevel::Public, F::WriteOnly, u"Item"},
        {Kind::PropertyGet, ScopeLevel::Public, 0, u"Size"},
        {Kind::PropertySet, ScopeLevel::Public, 0, u"Size"},
        {Kind::Event, ScopeLevel::Public, 0, u"Changed"},
        {Kind::Constructor, ScopeLevel::Public, 0, u"New"},
        {Kind::Constructor, ScopeLevel::Public, F::Shared, u"New"},
        {Kind::Operator, ScopeLevel::Public, F::Shared, u"Widening CType"},
        {Kind::Operator, ScopeLevel::Public, F::Shared, u"Narrowing CType"},
        {Kind::Operator, ScopeLevel::Public, F::Shared, u"+"},
    };
    auto contentsOf = [](std::vector<AsmoryMember> members) {
        AsmoryType type = Type(u"Shop.Mixed");
        type.Members = std::move(members);
        AsmoryAssembly::Contents contents;
        contents.Types = {type};
        return contents;
    };
    std::vector<AsmoryMember> members;
    // Each member gets the same parameters and return type, even a Sub or an event, so that
    // differences can come only from the case itself.
    for (const Case& c : cases) {
        AsmoryMember& member = members.emplace_back();
        member.Kind = c.kind;
        member.Scope = c.scope;
        member.Flags = c.flags;
        member.Name = c.name;
        member.Parameters = u"ByVal value As Integer";
        member.ReturnType = u"Long";
    }
    // The 18 members are read together first and become procedures 1 to 18, in the order of the
    // cases.
    ASSERT_TRUE(Read(contentsOf(members)));
    ASSERT_EQ(Procs().Count(), static_cast<int32_t>(members.size()));
    for (size_t k = 0; k < members.size(); ++k) {
        // Members count from 0 and procedures from 1, so member 0 is procedure 1.
        const int32_t together = static_cast<int32_t>(k) + 1;
        // Each read uses a new reader without shared texts, so nothing kept from the other members
        // can reach this one. Its procedure is added behind the others: number 19 for member 0, 20
        // for member 1.
        ASSERT_TRUE(Read(contentsOf({members[k]})));
        const ProcRecord& alone = Procs()[Procs().Count()];
        EXPECT_EQ(Procs()[together].Modifiers, alone.Modifiers) << ToUtf8(members[k].Name);
        EXPECT_EQ(Procs()[together].DeclareText(), alone.DeclareText()) << ToUtf8(members[k].Name);
    }
}

// An assembly whose contents cannot be opened leaves its module and the file's version data.
TEST_F(Phase1NETAssemblyTest, UnopenableContents) {
    // The result is false, although the data known from the identity has already been stored.
    EXPECT_FALSE(Read(std::nullopt));
    ASSERT_EQ(VBModules().Count(), 1);
    EXPECT_EQ(VBModules()[1].Kind, ModuleKind::NetAssembly);
    EXPECT_EQ(Files()[fileNr].AssemblyVersion, u"2.1.0.0");
}

// The stop flag ends the loop of types; what was read stays.
TEST_F(Phase1NETAssemblyTest, StopFlagEndsTheTypeLoop) {
    AsmoryAssembly::Contents contents;
    contents.Types = {Type(u"N.One"), Type(u"N.Two"), Type(u"N.Three")};
    // With a limit of 2 the loop still gets through N.Two and ends before N.Three.
    stopAfterYields = 2;
    Read(contents);
    EXPECT_GT(Module(u"Two"), 0);
    EXPECT_EQ(Module(u"Three"), 0);
}

TEST_F(Phase1NETAssemblyTest, NothingLoadedAddsNothing) {
    Phase1NETAssemblyServices services;
    services.StopRequested = [] { return false; };
    services.YieldToMessageLoop = [] {};
    // A null assembly differs from one without contents: there is no identity either, so not even
    // the assembly module is made.
    services.LoadFromFile = [](std::u16string_view) { return std::unique_ptr<AsmoryAssembly>(); };
    EXPECT_FALSE(Phase1NETAssembly(services).ReadAssembly(fileNr));
    EXPECT_EQ(VBModules().Count(), 0);
    // Services without any callbacks are refused in the constructor, before a file is touched.
    EXPECT_THROW(Phase1NETAssembly(Phase1NETAssemblyServices{}), InternalFault);
}

// The fixture library read from its file by the assembly reader.
TEST_F(Phase1NETAssemblyTest, FixtureLibrary) {
    const int32_t orchard =
        FileModule::AddFile(FromUtf8(kFixtures + "/lib/Orchard.dll"), FileKind::LibraryReferenced);
    Files()[orchard].IsAssembly = true;
    // LoadFromFile is left unset on purpose: the reader then opens the file itself. The stop and
    // yield callbacks are still supplied.
    Phase1NETAssemblyServices services;
    services.StopRequested = [] { return false; };
    services.YieldToMessageLoop = [] {};
    ASSERT_TRUE(Phase1NETAssembly(services).ReadAssembly(orchard));
    EXPECT_EQ(Files()[orchard].ModuleName, u"Orchard");
    const int32_t tree = Module(u"Tree");
    ASSERT_GT(tree, 0);
    // The parent of a type is the innermost namespace module, and its full name is put together
    // from the whole chain.
    EXPECT_EQ(PhysModInfo(VBModules()[tree].Parent).Fullname(), u"Orchard.Trees");
    EXPECT_EQ(VBModules()[Module(u"Grove")].Kind, ModuleKind::Module);
    int32_t treeProcs = 0, events = 0;
    for (const auto& proc : Procs()) {
        // The rule from the in-memory tests has to hold for each procedure of a real library: 20
        // for events and 10 for the rest.
        EXPECT_EQ(proc.Dead, proc.IsEvent ? 20 : 10) << ToUtf8(proc.Name);
        if (proc.VBModuleNr == tree) ++treeProcs;
        if (proc.IsEvent) ++events;
    }
    EXPECT_EQ(treeProcs, 15);
    EXPECT_EQ(events, 4);
    const ProcRecord& describe = Procs()[Proc(u"Describe")];
    EXPECT_EQ(describe.ParamCount, 4);
    // A ParamArray can only be the last parameter, so the check looks at the last of the four.
    EXPECT_TRUE(LocalIdents()[describe.LastParamNr].IsParamArray);
    EXPECT_TRUE(Procs()[Proc(u"Age")].IsExtensionMethod);
}

}  // namespace
}  // namespace codrovan

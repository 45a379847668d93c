/*
 * Checks how an assembly reader turns a .NET DLL into names, types, enums and members spelled as
 * Visual Basic would write them. Most of the checks use one fixture assembly, Orchard.dll, which
 * OrchardTest loads and opens afresh for each of its tests, while the remaining tests load files
 * or raw bytes themselves. The path is the same throughout: load, look at the identity, Open, then
 * walk GetTypes and GetEnums, whose lists are empty again after Close. The Dump overloads flatten
 * that whole tree into text, so that two assemblies can be compared as strings. The later tests
 * feed in files that hold no assembly, truncated or altered bytes and contradictory tables, and
 * one uses mono's libraries where they exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Utf.h"
#include "readers/binaries/Asmory.h"
#include "readers/binaries/CliMetadata.h"

namespace codrovan {
namespace {

// CODROVAN_FIXTURES is a macro that must be defined at compile time as a string; the paths below
// are built on this folder or directly on the macro.
const std::string kFixtures = std::string(CODROVAN_FIXTURES) + "/assemblies";

std::string Dump(const AsmoryType& type, int indent);

// Gives one header line and then one line per member, indented two further. Scope is printed as
// its number, so renumbering ScopeLevel changes the text even if the assembly is the same.
std::string Dump(const AsmoryEnum& e, int indent) {
    std::string out = std::string(indent, ' ') + "enum " + ToUtf8(e.FullName) + " As " +
                      ToUtf8(e.UnderlyingType) + " scope " + std::to_string(static_cast<int>(e.Scope)) + " " +
                      ToUtf8(e.GUID) + "\n";
    for (const auto& m : e.GetMembers())
        out += std::string(indent + 2, ' ') + ToUtf8(m.Name) + " = " + ToUtf8(m.Value) + "\n";
    return out;
}

// Recurses through nested types, each level indented by two more spaces. Lists that may be empty
// stand in brackets or parentheses, so an empty base shows as "inherits []" and can't be mistaken
// for the next item.
std::string Dump(const AsmoryType& type, int indent) {
    std::string out = std::string(indent, ' ') + "type " + ToUtf8(type.FullName) + " kind " +
                      std::to_string(static_cast<int>(type.Kind)) + " scope " +
                      std::to_string(static_cast<int>(type.Scope)) + " (Of " +
                      ToUtf8(type.GenericParameters) + ") inherits [" + ToUtf8(type.BaseType) +
                      "] implements [" + ToUtf8(type.Implements) + "] " + ToUtf8(type.GUID) + "\n";
    for (const auto& f : type.GetFields())
        out += std::string(indent + 2, ' ') + "field " + ToUtf8(f.Name) + " As " + ToUtf8(f.TypeName) +
               " attr " + std::to_string(f.Attributes) + (f.IsConstant ? " const = " + ToUtf8(f.Value) : "") +
               " scope " + std::to_string(static_cast<int>(f.Scope)) + "\n";
    for (const auto& m : type.GetMembers())
        out += std::string(indent + 2, ' ') + "member " + std::to_string(static_cast<int>(m.Kind)) + " " +
               ToUtf8(m.Name) + "(Of " + ToUtf8(m.GenericParameters) + ")(" + ToUtf8(m.Parameters) + ") As " +
               ToUtf8(m.ReturnType) + " flags " + std::to_string(m.Flags) + " scope " +
               std::to_string(static_cast<int>(m.Scope)) + " implements [" + ToUtf8(m.Implements) + "]\n";
    // Enums sit in a list of their own, apart from nested types, so both lists have to be walked
    // to show everything a type holds.
    for (const auto& e : type.GetEnums()) out += Dump(e, indent + 2);
    for (const auto& t : type.GetNestedTypes()) out += Dump(t, indent + 2);
    return out;
}

// Takes the assembly by non-const reference because it opens it. The identity line is built before
// Open, so a file whose contents can't be opened still shows its name and version, followed by
// "(cannot open)".
std::string Dump(AsmoryAssembly& assembly) {
    std::string out = ToUtf8(assembly.Name()) + " " + ToUtf8(assembly.Version()) + " " +
                      ToUtf8(assembly.Culture()) + " " + ToUtf8(assembly.PublicKeyToken()) + " " +
                      ToUtf8(assembly.RuntimeVersion()) + "\n";
    if (!assembly.Open(0, 0)) return out + "(cannot open)\n";
    for (const auto& t : assembly.GetTypes()) out += Dump(t, 0);
    for (const auto& e : assembly.GetEnums()) out += Dump(e, 0);
    return out;
}

// Prints what the reader sees in the assembly named by DUMP_ASSEMBLY (a tool for looking).
TEST(AsmoryDump, Dump) {
    const char* file = std::getenv("DUMP_ASSEMBLY");
    // Without the variable there is nothing to print, so an ordinary test run reports this as
    // skipped, not failed.
    if (!file) GTEST_SKIP();
    AsmoryReader reader;
    auto assembly = reader.LoadFromFile(FromUtf8(file));
    ASSERT_TRUE(assembly);
    // fputs writes the text as it is; given to printf as a format, a percent sign in a name or
    // constant would be taken as a conversion.
    std::fputs(Dump(*assembly).c_str(), stdout);
}

// Reads in binary mode so that no line ending is translated. A file that can't be opened gives an
// empty string, not an error, so callers that depend on the content need a check of their own.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares the full name exactly, with case, and looks at this one list without going into nested
// types. The result points into the vector passed in, so it holds only as long as that vector is
// alive and unchanged; null means no match.
const AsmoryType* FindType(const std::vector<AsmoryType>& types, std::u16string_view name) {
    for (const auto& type : types)
        if (type.FullName == name) return &type;
    return nullptr;
}

// Collects overloads in the order of GetMembers, which is what lets the tests pick one by index.
// The pointers refer to members owned by the type, and no match gives an empty vector.
std::vector<const AsmoryMember*> Members(const AsmoryType& type, std::u16string_view name) {
    std::vector<const AsmoryMember*> found;
    for (const auto& member : type.GetMembers())
        if (member.Name == name) found.push_back(&member);
    return found;
}

// googletest builds a new fixture object for each test, so a test may close its assembly without
// affecting the others. A failed ASSERT in SetUp keeps the test body from running, which is why
// the bodies use assembly and tree without checking them.
class OrchardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        assembly = AsmoryReader().LoadFromFile(FromUtf8(kFixtures + "/lib/Orchard.dll"));
        ASSERT_TRUE(assembly);
        ASSERT_TRUE(assembly->Open(0, 0));
        tree = FindType(assembly->GetTypes(), u"Orchard.Trees.Tree");
        ASSERT_TRUE(tree);
    }
    std::unique_ptr<AsmoryAssembly> assembly;
    // Not owned: it points into the type list of the assembly above, so a test that calls Close
    // must not use it afterwards.
    const AsmoryType* tree = nullptr;
};

TEST_F(OrchardTest, IdentityOfTheManifest) {
    EXPECT_EQ(assembly->Name(), u"Orchard");
    EXPECT_EQ(assembly->Version(), u"1.2.3.4");
    EXPECT_EQ(assembly->Culture(), u"neutral");
    EXPECT_EQ(assembly->PublicKeyToken(), u"");
    EXPECT_EQ(assembly->RuntimeVersion(), u"v4.0.30319");
    EXPECT_EQ(assembly->Location(), FromUtf8(kFixtures + "/lib/Orchard.dll"));
}

// Types come one namespace after the other; only what other assemblies can use is there.
TEST_F(OrchardTest, TypesByNamespaceAndKind) {
    std::vector<std::u16string> names;
    for (const auto& type : assembly->GetTypes()) names.push_back(type.FullName);
    // Comparing the whole vector checks the order as well as the content, so an extra, missing or
    // moved type fails. Enums are absent here because they come from GetEnums.
    EXPECT_EQ(names, (std::vector<std::u16string>{
                         u"Unspaced", u"A.B.T1", u"A.B.T2", u"A.C.T3",
                         u"Microsoft.VisualBasic.CompilerServices.StandardModuleAttribute",
                         u"Orchard.Trees.IGrowing", u"Orchard.Trees.IPruned", u"Orchard.Trees.LeafEventArgs",
                         u"Orchard.Trees.Tree", u"Orchard.Trees.Point", u"Orchard.Trees.Basket",
                         u"Orchard.Trees.Fruit", u"Orchard.Trees.Apple", u"Orchard.Trees.TreeExtensions",
                         u"Orchard.Trees.Grove"}));
    // Interfaces show up in different places by kind: those an interface inherits are expected in
    // BaseType, as for IPruned, while those a class implements are in Implements, as for Tree.
    // Tree and Point expect an empty base, so a base that VB code would leave unsaid is not
    // spelled out. Grove is a Module, but TreeExtensions stays a Class although it holds extension
    // methods.
    const struct {
        const char16_t* name;
        AsmoryTypeKind kind;
        const char16_t* base;
        const char16_t* implements;
        const char16_t* generic;
    } cases[] = {
        {u"Orchard.Trees.Grove", AsmoryTypeKind::Module, u"", u"", u""},
        {u"Orchard.Trees.Point", AsmoryTypeKind::Structure, u"", u"", u""},
        {u"Orchard.Trees.IPruned", AsmoryTypeKind::Interface, u"Orchard.Trees.IGrowing, System.IDisposable",
         u"", u""},
        {u"Orchard.Trees.Tree", AsmoryTypeKind::Class, u"", u"Orchard.Trees.IGrowing, System.IDisposable",
         u""},
        {u"Orchard.Trees.Apple", AsmoryTypeKind::Class, u"Orchard.Trees.Fruit", u"", u""},
        {u"Orchard.Trees.Basket", AsmoryTypeKind::Class, u"", u"", u"T"},
        {u"Orchard.Trees.TreeExtensions", AsmoryTypeKind::Class, u"", u"", u""},
    };
    for (const auto& c : cases) {
        // Adds the type's name to any failure inside the loop; without it the message would show
        // only the values, not the row they belong to.
        SCOPED_TRACE(ToUtf8(c.name));
        const AsmoryType* type = FindType(assembly->GetTypes(), c.name);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->Kind, c.kind);
        EXPECT_EQ(type->BaseType, c.base);
        EXPECT_EQ(type->Implements, c.implements);
        EXPECT_EQ(type->GenericParameters, c.generic);
    }
    EXPECT_EQ(FindType(assembly->GetTypes(), u"Orchard.Trees.IGrowing")->GUID,
              u"{6F1E2C3D-4B5A-4978-8695-A4B3C2D1E0F9}");
}

TEST_F(OrchardTest, NestedTypesAndEnums) {
    std::vector<std::u16string> nested;
    for (const auto& type : tree->GetNestedTypes()) nested.push_back(type.FullName);
    // Nested types carry their bare name, without namespace or outer type, so a search by
    // "Orchard.Trees.Tree.Branch" would not match. The order is fixed too, since the next step
    // takes Branch by index 1.
    EXPECT_EQ(nested, (std::vector<std::u16string>{u"Watered", u"Branch"}));
    const AsmoryType& branch = tree->GetNestedTypes()[1];
    ASSERT_EQ(branch.GetEnums().size(), 1u);
    EXPECT_EQ(branch.GetEnums()[0].FullName, u"Side");
    // The nested type of a generic type takes its parameters from the type that holds it.
    const AsmoryType* basket = FindType(assembly->GetTypes(), u"Orchard.Trees.Basket");
    ASSERT_EQ(basket->GetNestedTypes().size(), 1u);
    // In CLI metadata a nested type repeats the generic parameters of the type around it. The
    // repeated T must not be listed as the nested type's own, yet a field of that type still has
    // to resolve to the name T.
    EXPECT_EQ(basket->GetNestedTypes()[0].GenericParameters, u"");
    EXPECT_EQ(basket->GetNestedTypes()[0].GetFields()[0].TypeName, u"T");

    ASSERT_EQ(assembly->GetEnums().size(), 2u);
    const AsmoryEnum& e = assembly->GetEnums()[0];
    EXPECT_EQ(e.FullName, u"A.B.E");
    EXPECT_EQ(e.UnderlyingType, u"Integer");
    std::vector<std::u16string> members;
    // Values are already text, so the pairs can be joined and compared as strings such as "Two=2".
    for (const auto& m : e.GetMembers()) members.push_back(m.Name + u"=" + m.Value);
    EXPECT_EQ(members, (std::vector<std::u16string>{u"One=1", u"Two=2", u"Four=4"}));
    EXPECT_EQ(assembly->GetEnums()[1].FullName, u"Orchard.Trees.Season");
    // Byte and Integer together show that the underlying type is read from the file and not
    // assumed.
    EXPECT_EQ(assembly->GetEnums()[1].UnderlyingType, u"Byte");
}

TEST_F(OrchardTest, FieldsWithValues) {
    // Each field is folded into one VB-like line, so name, type, value and read-only state are
    // compared at once, in order. The string constant is expected as a VB literal: the text tree
    // "oak" becomes "tree ""oak""", with outer quotes added and inner ones doubled. Far holds
    // -9000000000, which doesn't fit in 32 bits.
    std::vector<std::u16string> fields;
    for (const auto& f : tree->GetFields())
        fields.push_back(f.Name + u" As " + f.TypeName + (f.IsConstant ? u" = " + f.Value : u"") +
                         (f.Attributes & AsmoryFieldAttributes::ReadOnly ? u" ReadOnly" : u""));
    // Private and Friend fields are not there.
    EXPECT_EQ(fields, (std::vector<std::u16string>{u"Kind As String = \"tree \"\"oak\"\"\"",
                                                   u"Ratio As Double = 0.25", u"Far As Long = -9000000000",
                                                   u"MaxAge As Integer ReadOnly", u"Rings As Integer"}));
}

// Members as VB declares them: kinds, names, parameter lists and flags.
TEST_F(OrchardTest, MembersAsVisualBasicSeesThem) {
    // index chooses among members of the same name, counted from 0 in list order. New at 0 is the
    // shared constructor, expected in the list even though its scope is Private; New at 2 is an
    // instance overload. Subs, constructors and events have an empty return type, and an event's
    // parameters are those its handler receives.
    const struct {
        const char16_t* name;
        size_t index;
        AsmoryMemberKind kind;
        const char16_t* parameters;
        const char16_t* returnType;
        int32_t flags;
        ScopeLevel scope;
    } cases[] = {
        {u"New", 0, AsmoryMemberKind::Constructor, u"", u"", AsmoryMemberFlags::Shared, ScopeLevel::Private},
        {u"New", 2, AsmoryMemberKind::Constructor, u"ByVal height As Integer", u"", 0, ScopeLevel::Public},
        {u"Grow", 1, AsmoryMemberKind::Sub, u"ByVal amount As Integer, ByVal season As Orchard.Trees.Season",
         u"", AsmoryMemberFlags::Overloads, ScopeLevel::Public},
        {u"Describe", 0, AsmoryMemberKind::Function,
         u"ByRef count As Integer, ByRef done As Boolean, Optional ByVal prefix As String = \"x\", "
         u"ByVal ParamArray rest As Object()",
         u"String", AsmoryMemberFlags::Overridable, ScopeLevel::Public},
        {u"Widening CType", 0, AsmoryMemberKind::Operator, u"ByVal tree As Orchard.Trees.Tree", u"Integer",
         AsmoryMemberFlags::Shared, ScopeLevel::Public},
        {u"Narrowing CType", 0, AsmoryMemberKind::Operator, u"ByVal height As Integer", u"Orchard.Trees.Tree",
         AsmoryMemberFlags::Shared, ScopeLevel::Public},
        {u"+", 0, AsmoryMemberKind::Operator, u"ByVal a As Orchard.Trees.Tree, ByVal b As Orchard.Trees.Tree",
         u"Orchard.Trees.Tree", AsmoryMemberFlags::Shared, ScopeLevel::Public},
        {u"Shield", 0, AsmoryMemberKind::Sub, u"", u"", 0, ScopeLevel::Protected},
        {u"Height", 0, AsmoryMemberKind::Property, u"", u"Integer", AsmoryMemberFlags::ReadOnly,
         ScopeLevel::Public},
        {u"Item", 0, AsmoryMemberKind::Property, u"ByVal index As Integer", u"String",
         AsmoryMemberFlags::Default, ScopeLevel::Public},
        {u"Pruned", 0, AsmoryMemberKind::Event, u"ByVal sender As Object, ByVal e As System.EventArgs", u"",
         0, ScopeLevel::Public},
        {u"LeafFell", 0, AsmoryMemberKind::Event,
         u"ByVal sender As Object, ByVal e As Orchard.Trees.LeafEventArgs", u"", 0, ScopeLevel::Public},
        {u"WaterGiven", 0, AsmoryMemberKind::Event, u"ByVal litres As Integer, ByVal source As String", u"",
         0, ScopeLevel::Public},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const auto found = Members(*tree, c.name);
        // Must be fatal and come before the indexing below, because an index past the end of found
        // would be undefined behaviour. It also ends the whole test, so later rows go unchecked
        // after a missing overload.
        ASSERT_GT(found.size(), c.index);
        const AsmoryMember& m = *found[c.index];
        EXPECT_EQ(m.Kind, c.kind);
        EXPECT_EQ(m.Parameters, c.parameters);
        EXPECT_EQ(m.ReturnType, c.returnType);
        // Flags are compared whole, not masked, so an unexpected extra flag fails as well: Height
        // must be exactly ReadOnly, and Item, with Default alone, must not be marked ReadOnly.
        EXPECT_EQ(m.Flags, c.flags);
        EXPECT_EQ(m.Scope, c.scope);
    }
    // Accessors, Friend members and explicit implementations are not members of their own.
    for (const char16_t* absent : {u"get_Height", u"add_Pruned", u"Hidden", u"System.IDisposable.Dispose"})
        EXPECT_TRUE(Members(*tree, absent).empty()) << ToUtf8(absent);

    const AsmoryType* extensions = FindType(assembly->GetTypes(), u"Orchard.Trees.TreeExtensions");
    const AsmoryMember& age = *Members(*extensions, u"Age")[0];
    // An extension method is marked as Shared too, so both bits are expected together. The grid
    // parameter covers a two-dimensional array, written with one comma as Integer(,).
    EXPECT_EQ(age.Flags, AsmoryMemberFlags::Shared | AsmoryMemberFlags::Extension);
    EXPECT_EQ(age.Parameters, u"ByVal tree As Orchard.Trees.Tree, ByVal grid As Integer(,)");
    const AsmoryType* basket = FindType(assembly->GetTypes(), u"Orchard.Trees.Basket");
    const AsmoryMember& convert = *Members(*basket, u"Convert")[0];
    // Only U belongs to the method itself. T comes from Basket, yet both have to appear by name
    // inside the parameter's type, as in Func(Of T, U).
    EXPECT_EQ(convert.GenericParameters, u"U");
    EXPECT_EQ(convert.Parameters, u"ByVal convert As System.Func(Of T, U)");
    EXPECT_EQ(convert.ReturnType, u"System.Collections.Generic.List(Of U)");
    const AsmoryType* grove = FindType(assembly->GetTypes(), u"Orchard.Trees.Grove");
    EXPECT_EQ(Members(*grove, u"Plant")[0]->Parameters,
              u"ByVal rows As System.Collections.Generic.Dictionary(Of String, Orchard.Trees.Tree())");
    const AsmoryType* apple = FindType(assembly->GetTypes(), u"Orchard.Trees.Apple");
    // The same property seen from both sides: Apple's version is marked Overrides, and Fruit's
    // abstract one further down MustOverride. Each also keeps ReadOnly.
    EXPECT_EQ(Members(*apple, u"Weight")[0]->Flags,
              AsmoryMemberFlags::Overrides | AsmoryMemberFlags::ReadOnly);
    const AsmoryType* fruit = FindType(assembly->GetTypes(), u"Orchard.Trees.Fruit");
    EXPECT_EQ(Members(*fruit, u"Weight")[0]->Flags,
              AsmoryMemberFlags::MustOverride | AsmoryMemberFlags::ReadOnly);
}

TEST_F(OrchardTest, CloseReleasesTheContents) {
    assembly->Close();
    EXPECT_TRUE(assembly->GetTypes().empty());
    // Close is final: the same object can't be opened again, and a caller who wants the contents
    // back has to load the file anew. The name is still there afterwards, so identity doesn't
    // depend on the open contents.
    EXPECT_FALSE(assembly->Open(0, 0));
    EXPECT_EQ(assembly->Name(), u"Orchard");
}

// Files that hold no assembly load as nothing: missing, empty, random bytes named .dll, a PE
// file without CLI header.
TEST(AsmoryReader, NoAssemblyLoadsAsNothing) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "asmory-none";
    // Succeeds if the folder is already there from an earlier run, and the files in it are simply
    // overwritten.
    std::filesystem::create_directories(folder);
    std::string noise(4096, '\0');
    uint32_t seed = 12345;
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
    // product wraps at 32 bits, which is well defined. Taking bits 16 to 23 avoids the lowest
    // bits, which repeat after short periods in such a generator. The first step gives seed
    // 3554416254; shifted right by 16 that is 54236, whose low byte is 0xDC.
    for (char& c : noise) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    std::string pe = ReadBytes(kFixtures + "/lib/Orchard.dll");
    // The cases get further step by step: no bytes at all, bytes without a signature, then the MZ
    // signature followed by noise, which passes a check of the first two bytes and has to be
    // refused later.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"empty.dll", ""}, {"noise.dll", noise}, {"mz.dll", "MZ" + noise}};
    AsmoryReader reader;
    for (const auto& [name, bytes] : files) {
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file before the reader opens it on the next line; a named stream would need
        // an explicit close here.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        EXPECT_FALSE(reader.LoadFromFile(FromUtf8((folder / name).string()))) << name;
    }
    EXPECT_FALSE(reader.LoadFromFile(FromUtf8((folder / "missing.dll").string())));
    const std::string typelib = std::string(CODROVAN_FIXTURES) + "/typelib/Widgets32.dll";
    EXPECT_FALSE(reader.LoadFromFile(FromUtf8(typelib)));
}

// A file is mapped, not copied, for its identity; what it reads is what its bytes read.
TEST(AsmoryReader, MappedFileReadsAsItsBytes) {
    const std::string path = kFixtures + "/lib/Orchard.dll";
    auto mapped = AsmoryReader().LoadFromFile(FromUtf8(path));
    // The path given with the bytes serves as the location, which is why Location can be compared
    // with that of the mapped file.
    auto copied = AsmoryAssembly::FromBytes(ReadBytes(path), FromUtf8(path));
    ASSERT_TRUE(mapped);
    ASSERT_TRUE(copied);
    // Identity is compared before either assembly is opened, so these values must be available
    // from loading alone.
    EXPECT_EQ(mapped->Name(), copied->Name());
    EXPECT_EQ(mapped->Version(), copied->Version());
    EXPECT_EQ(mapped->Culture(), copied->Culture());
    EXPECT_EQ(mapped->PublicKeyToken(), copied->PublicKeyToken());
    EXPECT_EQ(mapped->RuntimeVersion(), copied->RuntimeVersion());
    EXPECT_EQ(mapped->Location(), copied->Location());
    ASSERT_TRUE(mapped->Open(0, 0));
    ASSERT_TRUE(copied->Open(0, 0));
    // One comparison covers types, members, fields and enums at every depth. Dump calls Open again
    // on assemblies that are already open.
    EXPECT_EQ(Dump(*mapped), Dump(*copied));
    // Guards the comparison above, since two empty dumps would also be equal.
    EXPECT_FALSE(mapped->GetTypes().empty());
    mapped->Close();
    EXPECT_EQ(mapped->Metadata(), nullptr);
    EXPECT_TRUE(mapped->GetTypes().empty());
}

// Prefixes of the file and damaged bytes: an error or what could be read, never
// a read outside the bytes (the sanitizers watch).
TEST(AsmoryReader, DamagedFilesNeverReadOutside) {
    const std::string original = ReadBytes(kFixtures + "/lib/Orchard.dll");
    // ReadBytes gives an empty string for a missing file, and then both loops below would run zero
    // times and check nothing.
    ASSERT_GT(original.size(), 1000u);
    size_t loaded = 0;
    // Takes its own copy of the bytes and hands it on. A refused input is a fine outcome, and the
    // return leaves only this one attempt. When Open succeeds, GetTypes is called just to make the
    // reader go through the contents, so its result is dropped.
    auto tryBytes = [&](std::string bytes) {
        auto assembly = AsmoryAssembly::FromBytes(std::move(bytes), u"/damaged.dll");
        if (!assembly) return;
        ++loaded;
        if (assembly->Open(0, 0)) (void)assembly->GetTypes();
    };
    // Cuts at lengths 0, 7, 14 and so on, always short of the full file, so the end can fall in
    // the middle of a header, a table row or a string.
    for (size_t length = 0; length < original.size(); length += 7) tryBytes(original.substr(0, length));
    // Every third byte, with a value that changes from one to the next: a few seconds under the
    // sanitizers. The fuzz target goes further.
    const uint8_t values[] = {0x00, 0xFF, 0x7F, 0x80, 0x01};
    for (size_t at = 0; at < original.size(); at += 3) {
        std::string bytes = original;
        // Dividing by 3 turns the offset into a step count, so the five values take turns: offset
        // 0 gets 0x00, 3 gets 0xFF, 6 gets 0x7F, 9 gets 0x80, 12 gets 0x01 and 15 gets 0x00 again.
        bytes[at] = static_cast<char>(values[(at / 3) % 5]);
        tryBytes(std::move(bytes));
    }
    // If each damaged input were refused at loading, the code behind Open would not have been
    // exercised at all.
    EXPECT_GT(loaded, 0u);
}

// Lists of fields that overlap (each type's list starting at 1) are cut so that no field is
// owned twice; a nesting that comes back to itself counts as top-level.
TEST(AsmoryReader, OverlappingListsAndNestingCycles) {
    // Patched in place while a CliMetadata looks into it, so the string must not be resized or
    // reassigned until that object is gone.
    std::string bytes = ReadBytes(kFixtures + "/lib/Orchard.dll");
    auto patch = [&](const CliMetadata& md, CliTable table, uint32_t row, int column, uint32_t value) {
        const std::string_view at = md.ColumnBytes(table, row, column);
        ASSERT_FALSE(at.empty());
        // ColumnBytes returns a view into this same string, so the distance between the two
        // pointers is the cell's position in it. This holds only for a CliMetadata built directly
        // on bytes, not on a copy.
        const size_t offset = static_cast<size_t>(at.data() - bytes.data());
        // Writes the value with the lowest byte first, as metadata tables store numbers, across
        // whatever width the column has: 1 becomes 01 00 in a two-byte column and 01 00 00 00 in a
        // four-byte one.
        for (size_t i = 0; i < at.size(); ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
    };
    uint32_t fields = 0;
    {
        const CliMetadata md(bytes);
        fields = md.RowCount(CliTable::Field);
        // Rows count from 1, and only the odd ones are changed. Starts of 1, 3, 7, 9 would become
        // 1, 3, 1, 9, so a list can begin before the one ahead of it has ended.
        for (uint32_t row = 1; row <= md.RowCount(CliTable::TypeDef); row += 2)
            patch(md, CliTable::TypeDef, row, CliColumn::TypeDefFieldList, 1);
        // The cycle needs two rows: row 1 is left as it is, and row 2 is overwritten with the same
        // pair reversed.
        ASSERT_GE(md.RowCount(CliTable::NestedClass), 2u);
        // The first nested type's enclosing type becomes nested in it.
        const uint32_t nested = md.Column(CliTable::NestedClass, 1, CliColumn::NestedClassNested);
        // Both ends are read from row 1 before row 2 is written. Afterwards row 1 says that nested
        // lies in outer and row 2 that outer lies in nested, so following the enclosing types
        // would go round forever without a check.
        const uint32_t outer = md.Column(CliTable::NestedClass, 1, CliColumn::NestedClassEnclosing);
        patch(md, CliTable::NestedClass, 2, CliColumn::NestedClassNested, outer);
        patch(md, CliTable::NestedClass, 2, CliColumn::NestedClassEnclosing, nested);
    }
    // A new object over the changed bytes, so that nothing below rests on what the first one read
    // before the patches.
    const CliMetadata patched(bytes);
    const auto ranges = patched.ListRanges(CliTable::TypeDef, CliColumn::TypeDefFieldList, CliTable::Field);
    uint32_t owned = 0;
    // Entries are indexed by table row, hence the start at 1. Each range is half-open: its second
    // value is one past the last field.
    for (size_t row = 1; row < ranges.size(); ++row) {
        EXPECT_LE(ranges[row].first, ranges[row].second);
        if (row > 1) {
            // A range may start where the previous one ended but not earlier, which is what rules
            // out a field with two owners.
            EXPECT_GE(ranges[row].first, ranges[row - 1].second);
        }
        owned += ranges[row].second - ranges[row].first;
    }
    // Together with the checks in the loop, this shows that cutting loses no field. Ranges 1 to 3,
    // 3 to 3 and 3 to 8, for example, own 2 + 0 + 5 = 7 fields.
    EXPECT_EQ(owned, fields);
    auto assembly = AsmoryAssembly::FromBytes(bytes, u"/patched.dll");
    ASSERT_TRUE(assembly);
    // Opening has to come to an end and succeed despite the nesting cycle.
    EXPECT_TRUE(assembly->Open(0, 0));
}

// mono's own class libraries as large real inputs, when mono is installed.
TEST(AsmoryReader, MonoLibrariesWhenInstalled) {
    const std::string mscorlib = "/usr/lib/mono/4.5/mscorlib.dll";
    const std::string system = "/usr/lib/mono/gac/System/4.0.0.0__b77a5c561934e089/System.dll";
    // Both files must exist; with only one of them the test is skipped rather than run by half.
    if (!std::filesystem::exists(mscorlib) || !std::filesystem::exists(system))
        GTEST_SKIP() << "mono is not installed (Debian package mono-mcs)";
    AsmoryReader reader;
    auto corlib = reader.LoadFromFile(FromUtf8(mscorlib));
    ASSERT_TRUE(corlib);
    EXPECT_EQ(corlib->Name(), u"mscorlib");
    EXPECT_EQ(corlib->Version(), u"4.0.0.0");
    EXPECT_EQ(corlib->PublicKeyToken(), u"b77a5c561934e089");
    ASSERT_TRUE(corlib->Open(0, 0));
    EXPECT_GT(corlib->GetTypes().size(), 1000u);
    const AsmoryType* string = FindType(corlib->GetTypes(), u"System.String");
    ASSERT_TRUE(string);
    EXPECT_EQ(string->Kind, AsmoryTypeKind::Class);
    EXPECT_FALSE(Members(*string, u"Format").empty());
    const AsmoryType* int32 = FindType(corlib->GetTypes(), u"System.Int32");
    ASSERT_TRUE(int32);
    EXPECT_EQ(int32->Kind, AsmoryTypeKind::Structure);
    // Metadata names this type List`1, with the number of type parameters as a suffix. The reader
    // is expected to drop the suffix and give the parameter in GenericParameters instead.
    const AsmoryType* list = FindType(corlib->GetTypes(), u"System.Collections.Generic.List");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GenericParameters, u"T");
    // Masked, unlike the flag checks on Orchard, so other flags on the library's property don't
    // matter here.
    EXPECT_EQ(Members(*list, u"Item")[0]->Flags & AsmoryMemberFlags::Default, AsmoryMemberFlags::Default);
    // The same reader loads a second file while the first assembly is still open.
    auto systemDll = reader.LoadFromFile(FromUtf8(system));
    ASSERT_TRUE(systemDll);
    EXPECT_EQ(systemDll->PublicKeyToken(), u"b77a5c561934e089");
    ASSERT_TRUE(systemDll->Open(0, 0));
    EXPECT_TRUE(FindType(systemDll->GetTypes(), u"System.Uri"));
}

}  // namespace
}  // namespace codrovan

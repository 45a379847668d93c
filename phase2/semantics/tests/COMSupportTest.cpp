// Type library versions, locale names, library classes and programmatic identifiers.
#include <gtest/gtest.h>

#include "phase2/semantics/COMSupport.h"
#include "phase2/semantics/tests/TableBuilder.h"
#include "platform/ClassesRoot.h"
#include "tables/modPhysModule.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan::testing {
namespace {

using T = TableBuilder;

// Each part of a version is read as a hexadecimal number, so "1.a" gives 1 and 10, and "10.0"
// gives 16 and 0. Text without exactly two usable parts gives 0 and 0 for both, never a
// half-filled pair: "1." loses its valid major too. "100.1" is refused as well, although 256 would
// fit the int16_t.
TEST(COMSupport, TypeLibraryVersionsAreHexadecimal) {
    const struct {
        std::u16string_view text;
        int16_t major, minor;
    } cases[] = {{u"1.a", 1, 10},  {u"10.0", 16, 0}, {u"1.2.3", 0, 0}, {u"FF.ff", 255, 255},
                 {u"100.1", 0, 0}, {u"", 0, 0},      {u"1.", 0, 0},    {u"g.1", 0, 0}};
    for (const auto& c : cases) {
        // Starting from -1 shows that the parser writes both outputs even for text it rejects; a 0
        // left over from the caller could not prove that.
        int16_t major = -1, minor = -1;
        COMSupport::ParseTypeLibVersion(c.text, major, minor);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
    // The comparison is by number and not by character: minor 10 is 16 and beats 9, though "1"
    // sorts before "9". The major part decides first, so 2.0 is above 1.F.
    EXPECT_EQ(COMSupport::CompareTypeLibVersions(u"1.10", u"1.9"), 1);
    EXPECT_EQ(COMSupport::CompareTypeLibVersions(u"2.0", u"1.F"), 1);
    EXPECT_EQ(COMSupport::CompareTypeLibVersions(u"1.9", u"1.10"), -1);
    // Two unreadable versions both count as 0.0 and therefore compare as equal.
    EXPECT_EQ(COMSupport::CompareTypeLibVersions(u"junk", u"other"), 0);
    EXPECT_EQ(COMSupport::FormatTypeLibVersion(1, 10), u"1.A");
    EXPECT_EQ(COMSupport::FormatTypeLibVersion(0, 0), u"0.0");
}

TEST(COMSupport, LocaleNames) {
    EXPECT_EQ(COMSupport::GetLocaleName(0), u"Neutral");
    EXPECT_EQ(COMSupport::GetLocaleName(0x0409), u"English (United States)");
    EXPECT_EQ(COMSupport::GetLocaleName(0x0407), u"German (Germany)");
    // An identifier without a known locale gives an empty name, while 0 has a name of its own.
    EXPECT_EQ(COMSupport::GetLocaleName(0x7FFF), u"");
}

TEST(COMSupport, LibraryClassesAndRunTimeVersions) {
    TableBuilder tables;
    const int32_t p = T::Project(u"App", VBVersionCode::VB6);
    const int32_t libFile = T::File(u"VB6.OLB", FileKind::LibraryReferenced, {p});
    const int32_t lib = T::Module(u"VB", libFile, ModuleKind::COMTypeLibrary, ScopeLevel::Public);
    VBModules()[lib].Guid = u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}";
    VBModules()[lib].LibVersion = u"6.0";
    const int32_t form = T::Module(u"Form", libFile, ModuleKind::Class, ScopeLevel::Public, lib);
    // The class is looked up by the GUID of its library and its own name, both without regard to
    // case, and the answer is the logical module number, not the physical one that T::Module
    // returned.
    EXPECT_EQ(COMSupport::FindLibraryClassModule(p, u"{fcfb3d2e-a0fa-1068-a738-08002b3371b5}", u"form"),
              T::Log(form));
    EXPECT_EQ(COMSupport::FindLibraryClassModule(p, u"{00000000-0000-0000-0000-000000000000}", u"Form"), 0);
    EXPECT_EQ(COMSupport::GetVBRuntimeLibVersion(form), 6);
    // Only the GUID of the enclosing library changes here. LibVersion stays "6.0" and the answer
    // still drops to 5, so the run-time version comes from the GUID; an unknown GUID gives 0.
    VBModules()[lib].Guid = u"{97177EBC-0C54-11D0-B407-00AA00C14969}";
    EXPECT_EQ(COMSupport::GetVBRuntimeLibVersion(form), 5);
    VBModules()[lib].Guid = u"{01234567-0000-0000-0000-000000000000}";
    EXPECT_EQ(COMSupport::GetVBRuntimeLibVersion(form), 0);
}

TEST(COMSupport, ProgIDsOfExposedClassesAndComClasses) {
    PlainViewServices views;
    TableBuilder tables;
    const int32_t classic = T::Project(u"MyProj", VBVersionCode::VB6, DazavazType::ActiveXDll);
    const int32_t net = T::Project(u"NetProj", VBVersionCode::VB2010, DazavazType::ClassLibrary);
    const int32_t classFile = T::File(u"MyClass.cls", FileKind::Class, {classic});
    const int32_t myClass = T::Module(u"MyClass", classFile, ModuleKind::SourceFile, ScopeLevel::Public);
    const int32_t netClass = T::Module(u"Worker", T::File(u"Worker.vb", FileKind::CodeFile, {net}),
                                       ModuleKind::Class, ScopeLevel::Public);
    EXPECT_EQ(COMSupport::ResolveProgID(u"MyProj.MyClass"), myClass);
    EXPECT_EQ(COMSupport::ResolveProgID(u"myproj.myclass"), myClass);
    // A public class of a .NET project has no programmatic identifier until ComClass is set,
    // whereas the class of the ActiveX DLL resolves without any flag.
    EXPECT_EQ(COMSupport::ResolveProgID(u"NetProj.Worker"), 0);
    VBModules()[netClass].ComClass = true;
    EXPECT_EQ(COMSupport::ResolveProgID(u"NetProj.Worker"), netClass);
    EXPECT_EQ(COMSupport::ResolveProgID(u""), 0);

    // Two dots go straight to the registry, which names the class by its CLSID.
    VBModules()[myClass].Guid = u"{11111111-2222-3333-4444-555555555555}";
    // The matching GUID alone is not enough: until the registry holds a CLSID for this identifier,
    // nothing links it to the class.
    EXPECT_EQ(COMSupport::ResolveProgID(u"Vendor.Product.MyClass"), 0);
    ClassesRoot::Instance().LoadRegText(
        u"REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\Vendor.Product.MyClass\\CLSID]\r\n"
        u"@=\"{11111111-2222-3333-4444-555555555555}\"\r\n");
    EXPECT_EQ(COMSupport::ResolveProgID(u"Vendor.Product.MyClass"), myClass);
    // ClassesRoot is one shared instance, so the loaded key would otherwise stay visible to tests
    // that run later in the same process.
    ClassesRoot::Instance().Clear();
}

}  // namespace
}  // namespace codrovan::testing

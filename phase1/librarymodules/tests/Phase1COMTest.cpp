// Phase 1 of a COM library: the table entries made of a library's events and the fixture libraries
// read through file references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "phase1/librarymodules/Phase1COM.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "readers/binaries/tests/LibInfoTestSupport.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// The path is built from the source root, so the tests do not depend on the working directory.
std::u16string ComFixture(const std::string& relative) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/com/" + relative);
}

// Shared ground for the tests: one VB6 project, services that count yields and can ask for a stop,
// and lookups over the global tables. A test either plays events into a reader after
// BeginPlayedLibrary, or adds a library file with references and calls Analyze.
class Phase1COMTest : public ::testing::Test {
  protected:
    // The project has to exist before AddLibraryFile runs, which attaches files to projNr. Its
    // version decides which type names the texts use, so a test that wants VB.NET names changes it
    // before the analysis.
    void SetUp() override {
        ProjRecord proj;
        proj.Name = u"Workshop";
        proj.VBVersion = VBVersionCode::VB6;
        projNr = Projs().Append(std::move(proj));
    }

    // Both callbacks work on the counters of the fixture. With stopAfterYields at 3, the stop is
    // reported from the third yield on and stays reported, since yields only grows.
    LibraryPhase1Services Services() {
        LibraryPhase1Services services;
        services.StopRequested = [this] { return yields >= stopAfterYields; };
        services.YieldToMessageLoop = [this] { ++yields; };
        return services;
    }
    // A library file of the project with these references (file, version).
    int32_t AddLibraryFile(const std::u16string& path,
                           const std::vector<std::pair<std::u16string, std::u16string>>& references) {
        // The path given here only names the file entry. The libraries to open are listed in the
        // references, which may hold another path, several paths or one that does not exist.
        const int32_t nr = FileModule::AddFile(path, FileKind::LibraryReferenced);
        for (const auto& [file, version] : references)
            Files()[nr].LibraryReferences.push_back({file, u"", u"", version});
        ProjModule::AddFileToDazavaz(nr, projNr);
        return nr;
    }
    // Finds the first module with exactly this name, case included, which lets a test tell "TOOLS"
    // from "tools". Table numbers start at 1, so 0 means that there is none.
    static int32_t Module(std::u16string_view name) {
        for (int32_t nr = 1; nr <= VBModules().Count(); ++nr)
            if (VBModules()[nr].Name == name) return nr;
        return 0;
    }
    static int32_t Struct(std::u16string_view name) {
        for (int32_t nr = 1; nr <= Structs().Count(); ++nr)
            if (Structs()[nr].Name == name) return nr;
        return 0;
    }
    // The numbers come in table order, which is the order in which the procedures were added.
    // Tests rely on this when they compare by position.
    static std::vector<int32_t> ProcsOf(int32_t moduleNr) {
        std::vector<int32_t> result;
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].VBModuleNr == moduleNr) result.push_back(nr);
        return result;
    }
    static std::vector<std::u16string> IdentsOf(int32_t moduleNr) {
        std::vector<std::u16string> result;
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
            if (Idents()[nr].VBModuleNr == moduleNr) result.push_back(Idents()[nr].Name);
        return result;
    }
    // Joins name, text and bounds with bars so that one comparison covers a whole struct. An array
    // field gives "Holes|Integer|(0 To 3)", an enum constant "Red|1|" with its value as the text
    // and empty bounds.
    static std::vector<std::u16string> EntriesOf(int32_t structNr) {
        std::vector<std::u16string> result;
        for (const StructEntry& entry : Structs()[structNr].Entries)
            result.push_back(entry.Name + u"|" + entry.Text + u"|" + entry.Bounds);
        return result;
    }
    // A library file with its module, and a reader that plays events into it.
    int32_t BeginPlayedLibrary(Phase1COM& reader) {
        // No file is opened at this path, because the tests call the event handlers themselves.
        // The library module must exist before BeginLibrary, which gets its number together with
        // that of the file.
        const int32_t fileNr = AddLibraryFile(u"/lib/Played.tlb", {});
        const int32_t libNr = modPhysModule::AddVBModule(u"Played", fileNr, 0, ModuleKind::COMTypeLibrary,
                                                         ScopeLevel::Public, ScopeLevel::Public, u"", u"");
        reader.BeginLibrary(fileNr, libNr);
        return libNr;
    }

    int32_t projNr = 0;
    int yields = 0;
    // Far more yields than a test reaches, so the walk runs to its end unless a test lowers the
    // limit.
    int stopAfterYields = 1 << 30;
};

TEST_F(Phase1COMTest, ApplicationObjectAddsNoModuleAndMakesItsNamesakeGlobal) {
    // A module of the same name made before the library's own modules stays as it is.
    const int32_t before = modPhysModule::AddVBModule(u"Tools", 0, 0, ModuleKind::Module, ScopeLevel::Public,
                                                      ScopeLevel::Public, u"", u"");
    // The module made above has number 1 and the library module number 2, which is what the count
    // below relies on.
    Phase1COM reader(Services());
    const int32_t libNr = BeginPlayedLibrary(reader);
    // The fourth argument marks this class as the application object. It gets no module, and the
    // procedure and the constant that follow it are dropped too.
    reader.OnModule(u"Tools", 0, false, true, u"{1}", u"", u"ITools");
    reader.OnProcedure(u"Tools", u"Run", u"", 0, 0, 0, false, 0, u"()", u"", 1);
    reader.OnConstant(u"Tools", u"Level", u"Long", u"3");
    const int32_t modules = VBModules().Count();
    // The library module was the last one added, so its number equals the module count as long as
    // the application object added nothing.
    EXPECT_EQ(modules, libNr);
    EXPECT_EQ(Procs().Count(), 0);
    EXPECT_EQ(Idents().Count(), 0);
    reader.OnModule(u"ITools", 2, false, false, u"{2}", u"", u"");
    // Two modules whose names differ from "Tools" only in case. The match ignores case but takes
    // one module only, the first that the library added.
    reader.OnModule(u"TOOLS", 1, false, false, u"", u"", u"");
    reader.OnModule(u"tools", 1, false, false, u"", u"", u"");
    // Marking comes after the last module event, because the namesake can arrive later than the
    // application object, as it does here.
    reader.MarkAppObjectModules();
    // This module has the exact name but does not belong to the library, so it must not become
    // global.
    EXPECT_FALSE(VBModules()[before].GlobalNameSpace);
    EXPECT_FALSE(VBModules()[Module(u"ITools")].GlobalNameSpace);
    EXPECT_TRUE(VBModules()[Module(u"TOOLS")].GlobalNameSpace);
    EXPECT_FALSE(VBModules()[Module(u"tools")].GlobalNameSpace);
    EXPECT_EQ(VBModules()[Module(u"TOOLS")].Parent, libNr);
    EXPECT_EQ(VBModules()[Module(u"TOOLS")].Kind, ModuleKind::Module);
    EXPECT_EQ(VBModules()[Module(u"ITools")].Kind, ModuleKind::Interface);
}

// The current module, enum and record follow the events: an enum leaves the module current, a
// record takes fields as entries, never identifiers, and no constants.
TEST_F(Phase1COMTest, EntriesGoWhereTheEventsPointThem) {
    Phase1COM reader(Services());
    const int32_t libNr = BeginPlayedLibrary(reader);
    reader.OnModule(u"Limits", 1, false, false, u"", u"", u"");
    // The enum comes between a module and that module's own constant. MaxParts must still land in
    // Limits afterwards.
    reader.OnEnum(u"Colour", u"{E}");
    reader.OnEnumConstant(u"Colour", u"Red", u"1");
    reader.OnEnumConstant(u"Colour", u"Blue", u"&H10");
    reader.OnConstant(u"Limits", u"MaxParts", u"Long", u"100");
    reader.OnVariable(u"Limits", u"Counter", u"Long", true, u"(1 To 3)");
    // Kind 3 is a record. It becomes an entry of Structs, not a module, and the variables that
    // follow become its fields.
    reader.OnModule(u"Size", 3, false, false, u"", u"", u"");
    // The array flag is false, so the bounds text is dropped and the entry reads "Width|Long|".
    reader.OnVariable(u"Size", u"Width", u"Long", false, u"(ignored)");
    reader.OnVariable(u"Size", u"Holes", u"Integer", true, u"(0 To 3)");
    // A record takes no constants, whether they come as a plain constant or as an enum constant.
    // Both of these must vanish without ending up in Limits.
    reader.OnConstant(u"Size", u"Lost", u"Long", u"1");
    reader.OnEnumConstant(u"Size", u"AlsoLost", u"2");
    // The alias ends the record and takes no fields itself, so Stray goes neither into Size nor
    // into the identifiers.
    reader.OnAlias(u"Count", u"Long", u"{A}");
    reader.OnVariable(u"Count", u"Stray", u"Long", false, u"");

    const int32_t limits = Module(u"Limits");
    EXPECT_EQ(IdentsOf(limits), (std::vector<std::u16string>{u"MaxParts", u"Counter"}));
    // Identifiers are numbered in the order of their events: MaxParts is 1 and Counter is 2.
    const IdentRecord& constant = Idents()[1];
    EXPECT_TRUE(constant.IsConst);
    EXPECT_EQ(constant.ValueText, u"100");
    EXPECT_EQ(constant.TypeName, u"Long");
    EXPECT_EQ(constant.Scope, ScopeLevel::Public);
    EXPECT_EQ(constant.LivenessState, Phase1COM::kLibraryState);
    const IdentRecord& variable = Idents()[2];
    EXPECT_FALSE(variable.IsConst);
    EXPECT_EQ(variable.Bounds, u"(1 To 3)");
    // The variable is expected to be Private, while the constant above is Public.
    EXPECT_EQ(variable.Scope, ScopeLevel::Private);
    EXPECT_EQ(variable.LivenessState, Phase1COM::kLibraryState);

    EXPECT_EQ(EntriesOf(Struct(u"Colour")), (std::vector<std::u16string>{u"Red|1|", u"Blue|&H10|"}));
    EXPECT_EQ(EntriesOf(Struct(u"Size")),
              (std::vector<std::u16string>{u"Width|Long|", u"Holes|Integer|(0 To 3)"}));
    // The three kinds of struct entry side by side. Only the alias has an underlying type, and the
    // record was played without a GUID.
    const struct {
        const char16_t* name;
        StructKind kind;
        const char16_t* underlying;
        const char16_t* guid;
    } structs[] = {{u"Colour", StructKind::Enum, u"", u"{E}"},
                   {u"Size", StructKind::Type, u"", u""},
                   {u"Count", StructKind::Alias, u"Long", u"{A}"}};
    for (const auto& s : structs) {
        const StructRecord& record = Structs()[Struct(s.name)];
        EXPECT_EQ(record.Kind, s.kind);
        EXPECT_EQ(record.UnderlyingType, s.underlying);
        EXPECT_EQ(record.Guid, s.guid);
        // Structs belong to the library module, even Colour, which arrived while Limits was the
        // current module.
        EXPECT_EQ(record.VBModuleNr, libNr);
        EXPECT_EQ(record.Scope, ScopeLevel::Public);
        EXPECT_EQ(record.LivenessState, Phase1COM::kLibraryState);
    }
    // MaxParts and Counter are the only identifiers. A third one would mean that a field, a lost
    // constant or Stray had leaked into the table.
    EXPECT_EQ(Idents().Count(), 2);
}

TEST_F(Phase1COMTest, ProceduresPropertiesAndEvents) {
    Phase1COM reader(Services());
    BeginPlayedLibrary(reader);
    reader.OnModule(u"Part", 0, false, false, u"{C}", u"A part", u"IPart, IOther");
    // The number after the return type selects the kind of member: 2 a property read, 4 a property
    // write, 1 a method and 5 an event. The next number is the parameter count, and the last
    // argument is the member id. Name has id 0, which makes it the default member checked below.
    reader.OnProcedure(u"Part", u"Name", u"String", 2, 0, 0, false, 0, u"()", u"The name", 0);
    reader.OnProcedure(u"Part", u"Name", u"", 4, 1, 0, false, 0, u"(ByVal NewValue As String)", u"The name",
                       0);
    reader.OnProcedure(u"Part", u"Weigh", u"Double", 1, 1, 0, false, 0, u"([in] ByRef Times As Long)", u"",
                       1);
    reader.OnProcedure(u"Part", u"Moved", u"", 5, 1, 0, false, 0, u"(ByVal Distance As Long)", u"", 2);
    const int32_t part = Module(u"Part");
    EXPECT_EQ(VBModules()[part].Kind, ModuleKind::Class);
    EXPECT_EQ(VBModules()[part].ImplementsText, u"IPart, IOther");
    EXPECT_EQ(VBModules()[part].Description, u"A part");
    EXPECT_EQ(VBModules()[part].Guid, u"{C}");
    EXPECT_EQ(VBModules()[part].DefaultMemberName, u"Name");

    // One row for each procedure, in the order of the events. Events carry liveness 20 and the
    // other members 10, and the Let has no return type because its value arrives as a parameter.
    const struct {
        PropertyKind property;
        bool isFunction, isEvent;
        int32_t liveness, params;
        const char16_t* declaration;
        const char16_t* returnType;
    } expected[] = {
        {PropertyKind::Get, true, false, 10, 0, u"Property Get Name() As String", u"String"},
        {PropertyKind::Let, false, false, 10, 1, u"Property Let Name(ByVal NewValue As String)", u""},
        {PropertyKind::None, true, false, 10, 1, u"Function Weigh([in] ByRef Times As Long) As Double",
         u"Double"},
        {PropertyKind::None, false, true, 20, 1, u"Event Moved(ByVal Distance As Long)", u""},
    };
    const std::vector<int32_t> procs = ProcsOf(part);
    // The loop below indexes expected by position, so a different number of procedures has to end
    // the test here.
    ASSERT_EQ(procs.size(), std::size(expected));
    for (size_t i = 0; i < procs.size(); ++i) {
        const ProcRecord& proc = Procs()[procs[i]];
        EXPECT_EQ(proc.PropertyKind, expected[i].property) << i;
        EXPECT_EQ(proc.IsFunction, expected[i].isFunction) << i;
        EXPECT_EQ(proc.IsEvent, expected[i].isEvent) << i;
        EXPECT_EQ(proc.Dead, expected[i].liveness) << i;
        EXPECT_EQ(proc.ParamCount, expected[i].params) << i;
        // The declaration is put together from the kind, the name, the parameter text and the
        // return type. Marks such as "[in]" inside the parameter text are kept as they are.
        EXPECT_EQ(proc.DeclareText(), expected[i].declaration) << i;
        EXPECT_EQ(proc.ReturnType, expected[i].returnType) << i;
        EXPECT_EQ(proc.Scope, ScopeLevel::Public) << i;
        EXPECT_EQ(proc.FileNr, VBModules()[part].File) << i;
    }
    // The parameter text is also split into local identifiers, and LastParamNr leads to the last
    // one. For the Let that is the assigned value.
    EXPECT_EQ(LocalIdents()[Procs()[procs[1]].LastParamNr].Name, u"NewValue");
    EXPECT_EQ(Procs()[procs[2]].MemberId, 1);
    // Every handler but the alias's lets the message loop run.
    EXPECT_EQ(yields, 5);
}

TEST_F(Phase1COMTest, FixtureLibraryThroughItsReference) {
    const std::u16string tlb = ComFixture("Workshop/Parts.tlb");
    // The reference asks for version 1.2 while the library itself is 1.3. Both are kept apart, as
    // LibVersion and ReferencedVersion, so a mismatch can still be seen after the analysis.
    const int32_t fileNr = AddLibraryFile(tlb, {{tlb, u"1.2"}});
    Phase1COM(Services()).Analyze(fileNr);

    const FileRecord& file = Files()[fileNr];
    EXPECT_TRUE(file.IsTypeLibrary);
    EXPECT_TRUE(file.Exposed);
    // The file takes the name stored inside the library, not its file name Parts.
    EXPECT_EQ(file.ModuleName, u"PartsLib");
    const int32_t libNr = Module(u"PartsLib");
    ASSERT_GT(libNr, 0);
    const VBModuleRecord& lib = VBModules()[libNr];
    EXPECT_EQ(lib.Kind, ModuleKind::COMTypeLibrary);
    EXPECT_EQ(lib.Guid, u"{3C9A7E10-52B4-4F6D-8A21-7E5D0C4B9A01}");
    EXPECT_EQ(lib.LibVersion, u"1.3");
    EXPECT_EQ(lib.ReferencedVersion, u"1.2");
    EXPECT_EQ(lib.LCID, u"0");
    EXPECT_TRUE(lib.IsLibrary);

    EXPECT_EQ(VBModules()[Module(u"Part")].ImplementsText, u"IPart");
    EXPECT_EQ(VBModules()[Module(u"Part")].Parent, libNr);
    EXPECT_EQ(VBModules()[Module(u"IPart")].Kind, ModuleKind::Interface);
    EXPECT_EQ(VBModules()[Module(u"PartLimits")].Kind, ModuleKind::Module);
    // The application object is no module of its own.
    EXPECT_EQ(Module(u"Shelf"), 0);
    EXPECT_EQ(EntriesOf(Struct(u"PartColour")),
              (std::vector<std::u16string>{u"pcRed|1|", u"pcBlue|2|", u"pcGreen|8|"}));
    EXPECT_EQ(EntriesOf(Struct(u"PartSize")),
              (std::vector<std::u16string>{u"Width|Long|", u"Height|Long|", u"Holes|Integer|(0 To 3)"}));
    EXPECT_EQ(Structs()[Struct(u"PartCount")].UnderlyingType, u"Long");
}

// Under a VB.NET project the texts use the VB.NET names of the intrinsic types.
TEST_F(Phase1COMTest, VBNetProjectsGetVBNetTypeNames) {
    // The version is changed before Analyze because the type names are written into the texts
    // during the walk.
    Projs()[projNr].VBVersion = VBVersionCode::VB2010;
    const std::u16string tlb = ComFixture("Workshop/Parts.tlb");
    const int32_t fileNr = AddLibraryFile(tlb, {{tlb, u"1.3"}});
    Phase1COM(Services()).Analyze(fileNr);
    std::vector<std::u16string> declarations;
    for (const int32_t nr : ProcsOf(Module(u"IPart"))) declarations.push_back(Procs()[nr].DeclareText());
    // A Long of the library has 32 bits, which VB.NET calls Integer. Double has the same name in
    // both languages and stays.
    EXPECT_EQ(declarations[2], u"Function Weigh(ByVal Times As Integer) As Double");
    EXPECT_EQ(Structs()[Struct(u"PartCount")].UnderlyingType, u"Integer");
}

// One library that opens names the file; with two references the file keeps no name, and a
// reference that cannot be opened is skipped.
TEST_F(Phase1COMTest, TheModuleNameComesFromASingleReference) {
    const std::u16string parts = ComFixture("Workshop/Parts.tlb");
    const std::u16string widgets = codrovan::testing::Fixture("Widgets.tlb");
    // Both references of this file can be opened, so both libraries get their modules, but neither
    // name can stand for the whole file.
    const int32_t two = AddLibraryFile(u"/lib/Two.dll", {{parts, u"1.3"}, {widgets, u"1.2"}});
    const int32_t broken = AddLibraryFile(u"/lib/Broken.tlb", {{u"/nowhere/Broken.tlb", u"1.0"}});
    Phase1COM(Services()).Analyze(two);
    Phase1COM(Services()).Analyze(broken);
    EXPECT_EQ(Files()[two].ModuleName, u"");
    EXPECT_GT(Module(u"PartsLib"), 0);
    EXPECT_GT(Module(u"WidgetLib"), 0);
    EXPECT_EQ(Files()[broken].ModuleName, u"");
    EXPECT_FALSE(Files()[broken].IsTypeLibrary);
    // Not even a library module is left behind for a reference that does not open.
    EXPECT_TRUE(VBModules().ModulesOfFile[broken].empty());
}

// A stop during the walk keeps what was read and marks no application object.
TEST_F(Phase1COMTest, AStoppedWalkKeepsWhatItRead) {
    // A low limit makes the stop take effect while the library is still being walked.
    stopAfterYields = 3;
    const std::u16string widgets = codrovan::testing::Fixture("Widgets.tlb");
    const int32_t fileNr = AddLibraryFile(widgets, {{widgets, u"1.2"}});
    Phase1COM(Services()).Analyze(fileNr);
    EXPECT_GT(Module(u"WidgetLib"), 0);
    // More than one module means that the walk got beyond the library's own module before it
    // stopped.
    EXPECT_GT(VBModules().Count(), 1);
    // The bound leaves room for a few yields between the stop request and the end of the walk,
    // while a walk that ignored the stop would go past it.
    EXPECT_LT(yields, 10);
    // A stopped walk may not have seen every module yet, so the choice of a namesake is left out
    // altogether.
    for (const VBModuleRecord& module : VBModules()) EXPECT_FALSE(module.GlobalNameSpace);
}

}  // namespace
}  // namespace codrovan

// Phase 1 of a DLL: the library module with its exports, the links from Declares to exports and
// the liveness of exports; at the end a classic project read by the classic reader whose
// Declares name a DLL beside it, one that is nowhere and a Windows API function.
#include <gtest/gtest.h>

#include <vector>

#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisState.h"
#include "phase1/classic/Phase1Original.h"
#include "phase1/librarymodules/Phase1PE.h"
#include "phase1/tests/TestPhase1Services.h"
#include "readers/binaries/APIDeclare.h"
#include "readers/binaries/MappedFile.h"
#include "readers/binaries/tests/PETestSupport.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RecordingProblemStore.h"
#include "testsupport/TestHost.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

using testing::PEFixture;

const std::vector<int32_t>& ModulesOf(int32_t fileNr) {
    return VBModules().ModulesOfFile[fileNr];
}

struct ExportState {
    std::u16string name;
    int32_t ordinal = 0;
    int32_t liveness = 0;
    bool operator==(const ExportState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ExportState& e) {
    return out << "{" << ToUtf8(e.name) << ", " << e.ordinal << ", " << e.liveness << "}";
}

// The export procedures of a DLL file, in table order.
std::vector<ExportState> ExportsOf(int32_t fileNr) {
    std::vector<ExportState> result;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& proc = Procs()[nr];
        if (proc.FileNr != fileNr) continue;
        EXPECT_TRUE(proc.IsDllExport);
        EXPECT_EQ(proc.Scope, ScopeLevel::Public);
        EXPECT_EQ(proc.IsUndeclaredExport, proc.Dead == Phase1PE::kUndeclaredExport);
        result.push_back({proc.Name, proc.Ordinal(), proc.Dead});
    }
    return result;
}

class Phase1PETest : public ::testing::Test {
  protected:
    void SetUp() override {
        source = FileModule::AddFile(u"/project/Module1.bas", FileKind::Module);
        Files()[source].VBVersion = VBVersionCode::VB6;
    }

    int32_t AddLibrary(const std::u16string& path) {
        const int32_t nr = FileModule::AddFile(path, FileKind::LibraryDeclared);
        Files()[nr].IsDeclaredLibrary = true;
        FileModule::SetModuleName(nr, Filename::GetBaseName(path));
        return nr;
    }
    int32_t Declare(std::u16string_view name, int32_t library, std::u16string_view alias = u"",
                    bool dllImport = false) {
        return testing::AddDeclare(source, name, library, alias, dllImport);
    }
    // The export a Declare was linked to, by name; "" when none.
    static std::u16string LinkOf(int32_t declareNr) {
        const int32_t exportNr = Procs()[declareNr].DllExportNr();
        return exportNr == 0 ? u"" : Procs()[exportNr].Name;
    }

    int32_t source = 0;
};

TEST_F(Phase1PETest, DeclaresLinkToExportsByNameAndOrdinal) {
    for (const char* fixture : {"Fives32.dll", "Fives64.dll"}) {
        SetUp();
        const int32_t dll = AddLibrary(PEFixture(fixture));
        const struct {
            const char16_t* name;
            const char16_t* alias;
            const char16_t* link;
        } declares[] = {
            {u"Alpha", u"", u"Alpha"},
            {u"BETA", u"", u"Beta"},            // names compare without regard to case
            {u"Second", u"#2", u"Beta"},        // an ordinal names the export that has it
            {u"Triple", u"#3", u"_ordinal_3"},  // an export by ordinal only enters when named
            {u"Nine", u"#9", u""},
            {u"Gamma", u"", u""},  // the ordinal-only export has no name
        };
        std::vector<int32_t> numbers;
        for (const auto& d : declares) numbers.push_back(Declare(d.name, dll, d.alias));
        std::vector<int32_t> built;
        Phase1PE reader([&](int32_t module) { built.push_back(module); });
        reader.Analyze(dll);

        ASSERT_EQ(ModulesOf(dll).size(), 1u) << fixture;
        const int32_t module = ModulesOf(dll).front();
        EXPECT_EQ(VBModules()[module].Kind, ModuleKind::Dll);
        EXPECT_EQ(VBModules()[module].Name, Filename::GetBaseName(PEFixture(fixture)));
        EXPECT_EQ(VBModules()[module].ProcEntryCount, 4);
        EXPECT_EQ(built, std::vector<int32_t>{module});
        EXPECT_TRUE(Files()[dll].ExportsRead);
        EXPECT_EQ(ExportsOf(dll),
                  (std::vector<ExportState>{
                      {u"Alpha", 1, 10}, {u"Beta", 2, 10}, {u"Delta", 4, 11}, {u"_ordinal_3", 3, 10}}))
            << fixture;
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(LinkOf(numbers[i]), declares[i].link) << ToUtf8(declares[i].name);
    }
}

// A VB.NET DllImport with the ANSI character set also tries the "A" entry point; a classic
// Declare only its own. Decorated C++ exports enter under their undecorated names.
TEST_F(Phase1PETest, CharacterSetVariantsAndDecoratedNames) {
    const int32_t net = FileModule::AddFile(u"/project/Native.vb", FileKind::CodeFile);
    Files()[net].VBVersion = VBVersionCode::VB2008;
    const int32_t dll = AddLibrary(PEFixture("Shapes32.dll"));
    const int32_t classic = Declare(u"Label", dll);
    const int32_t dllImport = Declare(u"Label", dll, u"", true);
    Procs()[dllImport].FileNr = net;
    Phase1PE().Analyze(dll);
    EXPECT_EQ(LinkOf(classic), u"");
    EXPECT_EQ(LinkOf(dllImport), u"LabelA");
    std::vector<std::u16string> names;
    for (const ExportState& e : ExportsOf(dll)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"public: static int __cdecl Shapes::Circle::Area(int)",
                                                  u"int __cdecl Shapes::Count(int, char const *)",
                                                  u"public: int __thiscall Shapes::Circle::Sides(void) const",
                                                  u"LabelA", u"Plain", u"_AddNumbers@8"}));
}

// A DLL that is there but no PE image is left out with an error that names it; one that is
// nowhere is left out in silence here (the Declare that names it tells it).
TEST_F(Phase1PETest, UnreadableLibrariesAreSkipped) {
    const size_t errorsBefore = AnalysisState().Errors.size();
    for (const char* name : {"NotAPE.dll", "Absent.dll"}) {
        const int32_t dll = AddLibrary(PEFixture(name));
        const int32_t declare = Declare(u"Alpha", dll);
        Phase1PE::AnalyzeDeclaredLibrary(dll);
        EXPECT_TRUE(ModulesOf(dll).empty()) << name;
        EXPECT_FALSE(Files()[dll].ExportsRead);
        EXPECT_EQ(Procs()[declare].DllExportNr(), 0);
    }
    EXPECT_EQ(Procs().Count(), 2);
    ASSERT_EQ(AnalysisState().Errors.size(), errorsBefore + 1);
    const auto& error = AnalysisState().Errors.back();
    EXPECT_EQ(error.File, PEFixture("NotAPE.dll"));
    EXPECT_EQ(error.Text, u"The library " + PEFixture("NotAPE.dll") +
                              u" cannot be read (not a PE image); its exports are left out.");
}

// The program's phase-1 services, finding a DLL in the folder the Declare's project names, as
// the program's search does first, and reading the DLLs that Declares name.
class BesideTheProject : public testing::TestPhase1Services {
  public:
    std::u16string FindDLL(std::u16string_view name, std::u16string_view folder) override {
        std::u16string file(name);
        if (Filename::GetExtension(file).empty()) file += u".dll";
        const auto native = ExistingFile(std::u16string(folder) + u"/" + file);
        return native ? FromUtf8(*native) : u"";
    }
    bool AnalyzeDeclaredDLLs() override { return true; }
};

// A classic project read by the classic reader with the program's phase-1 services, its declared
// libraries read as the driver reads them, the API declarations the program's.
TEST_F(Phase1PETest, ProjectWithDeclaredLibraries) {
    TestHost::Use<IAPIDeclarations> wired(DatabaseServices::Wiring().APIDeclarations, APIDeclare::Instance());

    ProjRecord proj;
    proj.VBVersion = VBVersionCode::VB6;
    proj.Name = u"Caller";
    proj.ProjFilename = PEFixture("Caller.vbp");
    const int32_t projNr = Projs().Append(std::move(proj));
    const int32_t bas = FileModule::AddFile(PEFixture("Caller.bas"), FileKind::Module);
    Files()[bas].VBVersion = VBVersionCode::VB6;
    ProjModule::AddFileToDazavaz(bas, projNr);
    BesideTheProject services;
    services.CompileConditionally(bas);
    Phase1Original(services).Analyze(bas);

    std::vector<int32_t> libraries;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr)
        if (Files()[nr].IsDeclaredLibrary) libraries.push_back(nr);
    for (const int32_t nr : libraries) Phase1PE::AnalyzeDeclaredLibrary(nr);

    // "Fives32.dll" and "fives32" are one file; the DLL that is nowhere is one missing file.
    std::vector<std::u16string> names;
    for (const int32_t nr : libraries) names.push_back(Filename::GetName(Files()[nr].Path));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Fives32.dll", u"Nowhere.dll", u"KERNEL32.dll"}));
    EXPECT_TRUE(Files()[libraries[1]].Missing);
    EXPECT_TRUE(ModulesOf(libraries[1]).empty());
    EXPECT_EQ(ExportsOf(libraries[0]), (std::vector<ExportState>{{u"Alpha", 1, 10},
                                                                 {u"Beta", 2, 10},
                                                                 {u"Delta", 4, 11},
                                                                 {u"_ordinal_3", 3, 10},
                                                                 {u"_ordinal_5", 5, 10}}));

    int32_t copyMemory = 0, alpha = 0;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        if (Procs()[nr].Name == u"CopyMemory") copyMemory = nr;
        if (Procs()[nr].Name == u"Alpha" && Procs()[nr].IsDllExport) alpha = nr;
    }
    // The export shows the Declare that calls it; the API Declare its reference form.
    EXPECT_EQ(ProcModule::GetDeclareText(alpha),
              u"Private Declare Function Alpha Lib \"Fives32.dll\" () As Long");
    EXPECT_EQ(DatabaseServices::APIDeclarations().GetDeclaration(copyMemory),
              u"Declare Sub CopyMemory Lib \"kernel32\" Alias \"RtlMoveMemory\" (Destination As Any, Source "
              u"As Any, "
              u"ByVal Length As Long)");
}

}  // namespace
}  // namespace codrovan

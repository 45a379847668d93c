#pragma once
// Tables of the fixture project "Billing" (VB6: a module, a class and a form) as the project
// reader leaves them, a .NET assembly and a missing file next to it, and a private settings file.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "phase1/AnalysisState.h"
#include "phase1/input/FileSelection.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"

namespace codrovan::testing_tables {

inline std::u16string Fixture(const char* name) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/filesel/" + name);
}

struct Billing {
    int32_t proj = 0, vbp = 0, main = 0, invoice = 0, form = 0, helpers = 0, missing = 0;
};

inline int32_t AddProject(const char* vbp, const char16_t* name, VBVersionCode version, DazavazType type) {
    int32_t nr = Projs().Append();
    ProjRecord& proj = Projs()[nr];
    proj.ProjFilename = Fixture(vbp);
    proj.Name = name;
    proj.VBVersion = version;
    proj.Type = type;
    int32_t file = FileModule::AddFile(proj.ProjFilename, FileKind::DazavazFile);
    proj.ProjFileNr = file;
    ProjModule::AddFileToDazavaz(file, nr);
    return nr;
}

inline int32_t AddMember(int32_t projNr, const char* name, FileKind kind) {
    int32_t nr = FileModule::AddFile(Fixture(name), kind);
    ProjModule::AddFileToDazavaz(nr, projNr);
    return nr;
}

// Fills the empty tables of a fresh analysis context and the input state with the Billing project
// (a second reading in one test needs a context of its own: CaseContext).
inline Billing LoadBilling(VBVersionCode version = VBVersionCode::VB6) {
    codrovan::testing::RequireEmptyTables("LoadBilling");
    AnalysisState() = AnalysisStateRecord();
    Billing b;
    b.proj = AddProject("Billing.vbp", u"Billing", version, DazavazType::WindowsExe);
    b.vbp = Projs()[b.proj].ProjFileNr;
    b.main = AddMember(b.proj, "Main.bas", FileKind::Module);
    b.invoice = AddMember(b.proj, "Invoice.cls", FileKind::Class);
    b.form = AddMember(b.proj, "frmMain.frm", FileKind::Form);
    b.helpers = AddMember(b.proj, "Helpers.dll", FileKind::LibraryReferenced);
    Files()[b.helpers].IsAssembly = true;
    b.missing = AddMember(b.proj, "Gone.bas", FileKind::Module);
    return b;
}

// The Reports project (an ActiveX DLL with one module) added to the tables.
inline int32_t AddReports() {
    int32_t proj = AddProject("Reports.vbp", u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
    AddMember(proj, "Printing.bas", FileKind::Module);
    return proj;
}

// A settings file of the test's own in a fresh folder, removed afterwards.
class TempSettings {
  public:
    TempSettings() {
        std::string pattern = (std::filesystem::temp_directory_path() / "filesel-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        store_ = std::make_unique<SettingsStore>(folder_ + "/settings.ini");
    }
    ~TempSettings() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    SettingsStore& Store() { return *store_; }

  private:
    std::string folder_;
    std::unique_ptr<SettingsStore> store_;
};

// Services with answers the test sets; counts the type-library tests.
class FakeServices : public FileSelectionServices {
  public:
    std::u16string askAnswer;
    std::function<bool(std::u16string_view)> open;
    bool tlbAvailable = false;
    int tlbTests = 0;
    int dependencyViews = 0;
    std::u16string AskDazavazFile() override { return askAnswer; }
    bool OpenInput(std::u16string_view path) override { return open ? open(path) : false; }
    bool TestTLBInf(bool silent) override {
        ++tlbTests;
        return tlbAvailable;
    }
    void ViewDependencies() override { ++dependencyViews; }
};

}  // namespace codrovan::testing_tables

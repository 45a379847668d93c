// libFuzzer target: arbitrary bytes as a command another program sends to the analyzer's server,
// against a small analysis (a project, a module file with a procedure, a property pair, a
// variable and a constant). The interpreter answers every text without throwing, and an accepted
// move names an existing item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/FuzzSupport.h"
#include "windows/main/DDECommands.h"

namespace {

using namespace codrovan;

// Plays the main window for the interpreter and holds the checks of this target: a number that
// names no suitable table entry aborts the process, which libFuzzer reports as a crash.
class CheckingOwner final : public DDEOwner {
  public:
    // The server refuses moves during an analysis, so answering false keeps the lookups within
    // reach of the input.
    bool AnalysisRunning() const override { return false; }
    bool CodeViewVisible() const override { return true; }
    void FocusCodeView() override {}
    void ShowIdent(int32_t identNr) override {
        // The range tests come first so that the table is not indexed with a bad number. With the
        // tables below, 1 (gCount) passes, while 2 (MaxItems) aborts as a constant.
        if (identNr < 1 || identNr > Idents().Count() || Idents()[identNr].IsConst) std::abort();
    }
    void SetCurrentView(int32_t value, int32_t viewType) override {
        // An unknown view type gets the procedure count here, but the next line aborts on it
        // anyway. Value 3 passes only for type 3, as there are three procedures but two modules.
        const int32_t count = viewType == 1   ? Files().Count()
                              : viewType == 2 ? VBModules().Count()
                                              : Procs().Count();
        if (viewType < 1 || viewType > 3 || value < 1 || value > count) std::abort();
    }
    void Activate() override {}
};

// The order matters: files refer to project 1, modules to the file numbers, and procedures read
// their file from the module record.
void MakeTables() {
    ProjRecord proj;
    proj.Name = u"Stock";
    proj.VBVersion = VBVersionCode::VB6;
    Projs().Append(proj);
    const int32_t file = FileModule::AddFile(u"/src/Stock/modData.bas", FileKind::Module);
    Files()[file].ProjNr = 1;
    Files()[file].VBVersion = VBVersionCode::VB6;
    const int32_t cls = FileModule::AddFile(u"/src/Stock/clsOrder.cls", FileKind::Class);
    Files()[cls].ProjNr = 1;
    Files()[cls].VBVersion = VBVersionCode::VB6;
    for (const auto& [name, fileNr] : {std::pair{u"modData", file}, {u"clsOrder", cls}}) {
        VBModuleRecord module;
        module.Name = name;
        module.File = fileNr;
        VBModules().Append(module);
    }
    // Two records share the name Quantity and differ only in kind, so a suffix such as [Let] has
    // something to choose between.
    for (const auto& [name, kind] : {std::pair{u"LoadOrders", PropertyKind::None},
                                     {u"Quantity", PropertyKind::Get},
                                     {u"Quantity", PropertyKind::Let}}) {
        ProcRecord proc;
        proc.Name = name;
        proc.PropertyKind = kind;
        // LoadOrders goes to module 1, modData, and both Quantity parts go to module 2, clsOrder.
        proc.VBModuleNr = kind == PropertyKind::None ? 1 : 2;
        proc.FileNr = VBModules()[proc.VBModuleNr].File;
        Procs().Append(proc);
    }
    for (const auto& [name, constant] : {std::pair{u"gCount", false}, {u"MaxItems", true}}) {
        IdentRecord ident;
        ident.Name = name;
        ident.IsConst = constant;
        ident.VBModuleNr = 1;
        ident.FileNr = file;
        Idents().Append(ident);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    // The static initialiser runs once per process; appending for each input would pile up
    // duplicates and change the numbers.
    static const bool ready = [] {
        MakeTables();
        return true;
    }();
    (void)ready;
    if (size > 4096) return 0;
    CheckingOwner owner;
    // The length is passed explicitly because the input has no terminator and may contain zero
    // bytes.
    DDECommands::RunDDECommand(FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)), owner);
    return 0;
}

/*
 * Builds the analysis tables record by record, so that name statistics can be tested without
 * parsing any source. The add helpers append to the shared global tables and return the number of
 * the new record, which later calls take as their key: a project before its files, a file before
 * its identifiers, procedures, controls and structures, a procedure before its locals. A report
 * run through the facade lands as text in the calls list, from which the two readers at the end
 * pick out a section or the table rows. Set-up and tear-down reset the namespaces and symbols,
 * which are shared between tests.
 */
#pragma once
// Shared by the naming tests: tables filled name by name, conditional compilation over them, and
// the report facade writing to a recording device that keeps the tables' widths and alignments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/compcond/AnalysisCompCondTables.h"
#include "phase1/compcond/CompCond.h"
#include "phase2/resolution/NamespaceModule.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "vbruntime/Symbols.h"

namespace codrovan {

class NamingTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // Every display device created from here on writes into calls, the list that CallsFrom and
        // Rows read.
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        Namespaces().Reset();
        // Fixes the code page, because the expected texts contain characters such as the bullet
        // and the en dash that depend on it.
        Symbols::InitSymbols(1252);
    }
    void TearDown() override {
        Namespaces().Reset();
        // Undoes the code page chosen by a test, such as 437 in the length distribution, so that
        // it does not carry over into the next one.
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }

    // The project file gets its own entry in the file table and is linked to the project in both
    // directions. The returned number is the project's, not the file's.
    int32_t AddProject(std::u16string name, VBVersionCode version, std::u16string_view path) {
        const int32_t projNr = Projs().Append();
        ProjRecord& proj = Projs()[projNr];
        proj.Name = std::move(name);
        proj.VBVersion = version;
        proj.ProjFilename = path;
        proj.ProjFileNr = FileModule::AddFile(path, FileKind::DazavazFile);
        ProjModule::AddFileToDazavaz(proj.ProjFileNr, projNr);
        return projNr;
    }
    // A source file with one module of its own name; parsed unless told otherwise.
    int32_t AddSource(std::u16string_view path, FileKind kind, int32_t projNr, std::u16string moduleName,
                      bool parsed = true) {
        // The project has to exist already, since the file takes its version from it.
        const int32_t fileNr = FileModule::AddFile(path, kind);
        FileRecord& file = Files()[fileNr];
        file.VBVersion = Projs()[projNr].VBVersion;
        file.CodeParsed = parsed;
        // The name is copied here and into the logical module; only the last use, in the module
        // record, may move it.
        file.ModuleName = moduleName;
        ProjModule::AddFileToDazavaz(fileNr, projNr);
        const int32_t logNr = LogModules().Append();
        LogModules()[logNr].Name = moduleName;
        // This state does not depend on parsed. A test that wants a module without source has to
        // set it to 0 itself.
        LogModules()[logNr].SourceState = 2;
        LogModules()[logNr].Scope = ScopeLevel::Public;
        LogModules()[logNr].IsNet = IsNetVersion(file.VBVersion);
        VBModuleRecord module;
        module.Name = std::move(moduleName);
        module.File = fileNr;
        // Ties the module to its logical module; AddProc follows this link to find the procedure
        // list to extend.
        module.LogModule = logNr;
        module.DeclarationLine = 1;
        VBModules().Append(std::move(module));
        return fileNr;
    }
    // Works only for files entered through AddSource, which gives each one module; the first entry
    // is therefore the only one.
    int32_t ModuleOf(int32_t fileNr) const { return VBModules().ModulesOfFile.at(fileNr).front(); }

    int32_t AddIdent(int32_t fileNr, std::u16string name, int32_t line, ScopeLevel scope,
                     bool isConst = false) {
        IdentRecord ident;
        ident.Name = std::move(name);
        ident.FileNr = fileNr;
        ident.VBModuleNr = ModuleOf(fileNr);
        ident.LineNr = line;
        ident.Scope = scope;
        ident.IsConst = isConst;
        return Idents().Append(std::move(ident));
    }
    // File and module are taken from the procedure, so a local cannot end up in a different module
    // than its procedure.
    int32_t AddLocal(int32_t procNr, std::u16string name, int32_t line, bool parameter,
                     bool isConst = false) {
        const ProcRecord& proc = Procs()[procNr];
        IdentRecord ident;
        ident.Name = std::move(name);
        ident.FileNr = proc.FileNr;
        ident.VBModuleNr = proc.VBModuleNr;
        ident.ProcNr = procNr;
        ident.LineNr = line;
        ident.IsConst = isConst;
        // The passing mode is all that distinguishes a parameter from a local variable in these
        // records.
        ident.Passing = parameter ? PassingMode::ByRef : PassingMode::None;
        return LocalIdents().Append(std::move(ident));
    }
    int32_t AddProc(int32_t fileNr, std::u16string name, int32_t line, ScopeLevel scope,
                    PropertyKind property = PropertyKind::None, bool isFunction = false) {
        ProcRecord proc;
        proc.Name = std::move(name);
        proc.FileNr = fileNr;
        proc.VBModuleNr = ModuleOf(fileNr);
        proc.LogModuleNr = VBModules()[proc.VBModuleNr].LogModule;
        proc.DeclLine = proc.FirstLine = line;
        proc.Scope = scope;
        proc.PropertyKind = property;
        proc.IsFunction = isFunction;
        const int32_t nr = Procs().Append(std::move(proc));
        // The procedure is also listed in its logical module, so that code going through the
        // module finds it as well as code scanning the table.
        LogModules()[Procs()[nr].LogModuleNr].ProcList.push_back(nr);
        return nr;
    }
    // Level 0 stands for the form itself and 1 for a control placed on it. Elements of a control
    // array are entered as several records with the same name.
    int32_t AddCtrl(int32_t fileNr, std::u16string name, uint8_t level) {
        CtrlRecord ctrl;
        ctrl.Name = std::move(name);
        ctrl.FileNr = fileNr;
        ctrl.Level = level;
        return Ctrls().Append(std::move(ctrl));
    }
    int32_t AddStruct(int32_t fileNr, std::u16string name, StructKind kind, int32_t line,
                      std::vector<std::u16string> members) {
        StructRecord record;
        record.Name = std::move(name);
        record.Kind = kind;
        record.FileNr = fileNr;
        record.VBModuleNr = ModuleOf(fileNr);
        record.Scope = ScopeLevel::Public;
        record.DeclarationLine = line;
        // Only the member's name is set; the other fields of an entry keep their defaults.
        for (auto& member : members) record.Entries.push_back({std::move(member)});
        return Structs().Append(std::move(record));
    }

    // The recorded calls from the first one that begins with `prefix` on.
    std::vector<std::string> CallsFrom(const std::string& prefix) const {
        // Compares only the start of each call. If none matches, the result is empty, and a
        // comparison with expected calls then fails instead of reading past the end.
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(prefix, 0) == 0) return {calls.begin() + static_cast<long>(i), calls.end()};
        return {};
    }
    // The rows (cells joined with "|") of the recorded tables, in order.
    std::vector<std::string> Rows() const {
        // Thirteen characters are cut from the front, "TablePrint(" plus a one-digit first
        // argument and its bar, and the closing parenthesis from the end:
        // "TablePrint(0|1|14%|*****)" becomes "1|14%|*****".
        std::vector<std::string> rows;
        for (const auto& call : calls)
            if (call.rfind("TablePrint(", 0) == 0) rows.push_back(call.substr(13, call.size() - 14));
        return rows;
    }

    // The tables and the problem store are declared before compCond because members are
    // initialised in the order of declaration and its constructor receives both.
    AnalysisCompCondTables compCondTables;
    RecordingProblemStore problems;
    CompCond compCond{compCondTables, problems, nullptr};
};

}  // namespace codrovan

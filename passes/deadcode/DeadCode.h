#pragma once
// Liveness states of procedures, identifiers, records, record entries, logical modules and
// files: their display texts, the dead tests that reports, views and problem rules apply to them
// (tables/metricdata/LivenessState.h) and the queries over the finished states. A state is a number
// 0 to 56; the functions hold no data of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tables/ExposureMemo.h"
#include "tables/Tables.h"
#include "tables/metricdata/DeadStats.h"
#include "tables/metricdata/LivenessState.h"

namespace codrovan {
class ReadWriteInfo;
}

namespace codrovan::DeadCode {

// How far the analysis has come: `AnalysisPhase` (0 phase 1 running, 1 phase 1 done, 2 complete)
// and whether an analysis is running now.
struct AnalysisProgress {
    int32_t analysisPhase = 0;
    bool analysisRunning = false;
};

// Display text of a state. Before the analysis is complete: "Wait..." while one runs, else empty.
// Afterwards the state's own text, or `liveText` for the states shown as live.
std::u16string DeadnessText(int32_t state, std::u16string_view liveText, AnalysisProgress progress);

// What the question "which projects include a file without using it" reads of the analysis tables.
class DeadCodeTables {
  public:
    virtual ~DeadCodeTables() = default;

    virtual int32_t FileKind(int32_t fileNr) const = 0;
    virtual int32_t FileVBVersion(int32_t fileNr) const = 0;
    virtual bool IsInVBADazavaz(int32_t fileNr) const = 0;
    virtual bool IsVBRuntimeFile(int32_t fileNr) const = 0;
    // The file was read as a COM type library.
    virtual bool TypeLibRead(int32_t fileNr) const = 0;
    // The file's code was parsed and it is no binary file.
    virtual bool IsParsedSource(int32_t fileNr) const = 0;
    virtual int32_t DazavazCount() const = 0;
    virtual bool IsInDazavaz(int32_t fileNr, int32_t projNr) const = 0;
    virtual int32_t DazavazFileNr(int32_t projNr) const = 0;
    // The file that holds the project's start-up object (Sub Main or the start-up form); 0 none.
    virtual int32_t DazavazStartUpFileNr(int32_t projNr) const = 0;
    // The number of files of the project that depend on the file.
    virtual int32_t CountDependentsInDazavaz(int32_t fileNr, int32_t projNr) const = 0;
    virtual std::u16string DazavazName(int32_t projNr) const = 0;
};

// The names of the projects that include the file without using it, joined by ", " in project
// order; empty when there is none or the question does not apply to the file.
std::u16string GetDazavazsNotUsingFile(const DeadCodeTables& tables, int32_t fileNr);

// Dead-code statistics of the procedures of parsed source files (declarations sections left
// out), each with its line count and logical lines of code, in table order; finished.
DeadStats GetProcedureDeadStats();
// Dead-code statistics of the logical modules that have a source part, namespaces left out, each
// with its physical lines and logical lines of code; finished.
DeadStats GetModuleDeadStats();

// What the detection asks outside the analysis tables.
struct DeadCodeServices {
    // A comment directive hides the rule at that line of the file, or marks the code there used.
    std::function<bool(int32_t rule, int32_t fileNr, int32_t lineNr)> IsProblemHiddenByDirective;
};

// Decides, once per analysis after the reference passes have filled the callee lists, caller
// counts, read and write counts and the readers and writers, which parts of the code can run or
// are used: stores a liveness state in every procedure, module-level identifier, parameter and
// local, record and enum with their entries, logical module and file, and marks the modules and
// records that API procedures use in their interfaces.
void DetectDeadCode(const DeadCodeServices& services);

// The passes of the detection, in the order DetectDeadCode runs them. Whether a scope of a module
// is exposed reads only the projects and modules, which no pass changes: the procedures and the
// module-level identifiers share the answers (each takes a pass over the module's projects),
// asked through the view services.
ExposureMemo ExposedScopes();
void MarkTypesUsedByAPI();
void SetProcedureStates(const DeadCodeServices& services, ExposureMemo& exposedScopes);
void SetGlobalIdentStates(const DeadCodeServices& services, ExposureMemo& exposedScopes);
void SetLocalIdentStates(const DeadCodeServices& services);
void SetStructStates(const DeadCodeServices& services);
void SetModuleStates();
void SetFileStates();

// The shared steps of the passes over identifiers and records.
// A state made more precise by how dead the readers and writers are (32 to 41); the state as
// it came without the readers and writers.
int32_t RefineByDeadUsers(int32_t state, const ReadWriteInfo* info);
// The exposed form of a dead state (3 to 14, 26 to 27 ... 40 to 41); other states unchanged.
int32_t MakeExposedState(int32_t state);
// The state of a module-level identifier, parameter or local from its reads and writes; 5, with
// the identifier's directive mark set, when a comment directive marks it used.
int32_t GetIdentState(IdentRecord& entry, const DeadCodeServices& services);

// A type library of the Basic run-time: every project uses it without naming it in code.
bool IsVBRuntimeFile(int32_t fileNr);

}  // namespace codrovan::DeadCode

#pragma once
// The summary report: the analysed system in numbers (projects, files, lines, work effort, file
// kinds, forms and controls, procedures, variables and constants, other declarations) closed by
// the statement statistics; and the three counting passes it prints, which other reports share.
#include <array>
#include <cstdint>
#include <string_view>

namespace codrovan::Report {

// Properties of source files, each property once however many accessors it has.
struct PropertyStatistics {
    int32_t Count = 0;
    int32_t ReadOnly = 0;   // a Get and no Let or Set
    int32_t WriteOnly = 0;  // Let or Set and no Get
    int32_t ReadWrite = 0;
    int32_t LetSet = 0;     // writable with a Let and a Set and no Get
    int32_t GetLetSet = 0;  // writable with all three accessors
};

struct ProcedureStatistics {
    int32_t Total = 0;                  // procedures other than declarations sections, source and binary
    int32_t Source = 0;                 // of these, those of files whose code was parsed
    int32_t Binary = 0;                 // the others, read from libraries
    int32_t Com = 0, Dll = 0, Net = 0;  // binary procedures by the kind of library of their module
    int32_t Dead = 0;                   // source procedures whose liveness state counts as dead
    int64_t Lines = 0;                  // physical lines of the procedures counted in Total
    // Source procedures by ProcKind 0 to 10; index 8 counts every declarations section.
    std::array<int32_t, 11> ByKind{};
    // Source procedures by declared ScopeLevel 0 to 5.
    std::array<int32_t, 6> ByScope{};
    PropertyStatistics Properties;
};

struct IdentifierStatistics {
    int32_t GlobalVariables = 0, ModuleVariables = 0, LocalVariables = 0, Parameters = 0, Variables = 0;
    int32_t DeadVariables = 0;  // dead parameters included
    int32_t GlobalConstants = 0, ModuleConstants = 0, LocalConstants = 0, Constants = 0;
    int32_t DeadConstants = 0;
    int32_t BinaryVariables = 0, BinaryConstants = 0;  // of files whose code was not parsed
};

// One pass over the Proc table; also the procedure count of the problem summaries.
ProcedureStatistics CountProcedures();
PropertyStatistics CountProperties();
IdentifierStatistics CountIdentifiers();

// The row label, count into the open table when the count is above 0; nothing otherwise.
void NonZeroRow(std::u16string_view label, int64_t count);

// The "Summary report" (style 0). A failing step asks whether to go on: Yes carries on with the
// next action, No ends the report with what was written.
void SummaryReport();

}  // namespace codrovan::Report

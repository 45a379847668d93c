#pragma once
// Rules of projects exported from an Office host: queries on the project table, which procedures
// the host can run by itself (macros), and the finishing step that marks the host's entry points
// (auto macros, Word command macros) as handlers of events raised outside the analysed code.
#include <cstdint>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::VBARoutines {

// The host of the first project when every project has the same host; None without projects or
// when two differ.
HostApplication GetCommonVBAHost();
// Some analysed project has that host (None: some project is no VBA project).
bool HasVBAHost(HostApplication host);
// Some analysed project is a VBA project.
bool HasVBADazavaz();
// The file's owning project is a VBA project.
bool IsInVBADazavaz(int32_t fileNr);
// The last "_" of the name stands after its first and before its last character (Document_Open).
bool HasInnerUnderscore(std::u16string_view name);
// The host of the procedure's project can run it by itself: a macro, worksheet function or
// expression of a form.
bool IsVBAMacro(int32_t procNr);

// Makes the procedure a handler of the host, which may also be called directly.
void MarkHostEntryPoint(int32_t procNr);
// Marks Excel's and Word's auto macros and Word's command macros; a step of the finishing phase
// after the procedure-functionality step and before the cross-reference step.
void MarkVBAHostEntryPoints();

}  // namespace codrovan::VBARoutines

#pragma once
// The file and procedure lists, the entries they print per file and per procedure, the version
// section of library files and the library report.
#include <cstdint>
#include <string>

#include "vbruntime/StringList.h"

namespace codrovan {
class ProcInfo;
class ProcInfos;
}  // namespace codrovan

namespace codrovan::Report {

// ---- Entries of files and procedures ----

// True when the file has an entry: its code was parsed, or it is a DLL named by Declare
// statements, a type library that was read or an assembly.
bool HasFileDetails(int32_t fileNr);
// Anchor "F" and the number, the modules of the file, its description or header comment and,
// once the analysis is complete, the files it is required by and requires. Nothing for a file
// without an entry.
void ReportFileEntry(int32_t fileNr);
// Anchor "P" and the number, the declaration (with its comment block and attribute lines, in bold,
// or as one line) and, once the analysis is complete, "Called by" and "Calls".
void ReportProcEntry(int32_t procNr, bool withSource, bool detailed, bool withCalls);
// The caption and one linked line per related procedure: those of proc's own logical module
// first and unqualified, then the others qualified. Nothing for an empty list.
void ReportProcRelations(const ProcInfo& proc, ProcInfos list, std::u16string_view caption,
                         std::u16string_view marker);
// The comment block at startPos (1-based) of the file's text and, in procedure mode, the
// declaration in bold with the comment and attribute lines right after it; a rule first in
// procedure mode. True when anything was printed.
bool PrintLeadingLines(int32_t fileNr, int32_t startPos, bool procMode);

// ---- File lists ----

// "File list", or "File list with details" (the list with links, the directory list and an entry
// per file once phase 1 is done).
void ReportFileList(bool withDetails);
// One line per file in folder order, or with details the entries of the source files and of the
// binary files under their headings.
void WriteFileList(bool details, bool linked);
// The section "Version information": the version data of each library file of the list (data:
// file numbers), in list order; nothing at all when the list holds no library file.
void ReportVersionInfo(const StringList<int32_t>& files);

// ---- Procedure lists ----

// "Procedure list": the procedures of the analysed source grouped by module.
void ReportProcedureList(bool details);
// "Procedure list, alphabetical": one table of all procedures with their kind letters, and the
// glossary of the letters.
void ReportProceduresAlphabetical();
// The kind letter of a procedure: "S", "P", "F", "E", "D", "O" or empty.
std::u16string ProcKindLetter(int32_t procNr);

// ---- Library report ----

void ReportLibraries();
void ReportDLLDeclarations(const StringList<int32_t>& files);
void ReportDeclarationList();
// Declarations that name the same DLL entry (or the same export) more than once, and the summary.
// Returns the number of pairs compared, which stays linear in the declarations.
int64_t ReportDuplicateDeclarations();
void ReportLibraryBaseAddresses();
// The folders of the analysed files with their file and source file counts.
void ReportDirectoryList();

}  // namespace codrovan::Report

#pragma once
// Reports about the analysed code base as a whole: file sizes, dates and the age of the source,
// the compiler directives, and how files and projects hang together.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {
struct DirectiveStatistics;
}

namespace codrovan::Report {

// ---- File sizes, dates and age ----

// "File sizes and dates": the files by size and by date, then the age of the source.
void ReportFileSizesAndDates();
// "Source file age" of the analysed source files that have a date; nothing when none has.
void ReportFileAge();
// The per-year rows at the head of the age table (date serials of the files).
void ReportFileLastModified(const std::vector<double>& dates);
// "Source file weekday and time of day".
void ReportFileWeekdayAndTime();
// An age in days as "45 days", "75 days = 2 months", "13 months" or "2.7 years".
std::u16string FormatAge(double days);

// ---- Compiler directives ----

// "Compiler directives report": the directive statistics and the compiler constants.
void ReportCompilerDirectives();
// The sections "Compiler directives" and "Conditional compilation"; nothing without source lines.
void ReportDirectiveStatistics();
// The same sections for given counts: the directive counters, the physical source lines and the
// number of #Const constants.
void WriteDirectiveStatistics(const DirectiveStatistics& statistics, int64_t totalLines, int32_t constCount);

// ---- Files, projects, dependency levels and subsystems ----

// A project read from a project file, not a folder analysed as one.
bool IsRealDazavaz(int32_t projNr);
// Per file number (element 0 unused) the number of real projects that hold the file.
std::vector<int32_t> CountDazavazsPerFile();
// A file of the dependency graph: a read type library or DLL, or analysed source code.
bool IsDependencyGraphFile(int32_t fileNr);
// The number of files in the file's required group (it and every analysed, non-binary file it
// requires, directly or not), each marked visited with `walk`; 0 for a file outside the group's
// kinds or already visited in this walk. Keeps its own stack, so a chain of any length works.
int32_t CountRequiredFiles(int32_t fileNr, int16_t walk);
// "Files and projects".
void ReportFilesAndDazavazs();
// "File dependency levels".
void ReportFileDependencyLevels();
// "Subsystem report".
void ReportSubsystems();

}  // namespace codrovan::Report

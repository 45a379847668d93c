/*
 * Writes the file, procedure and library reports to StdOutModule from the global tables of files,
 * modules, procedures and projects. The functions behind whole reports call StartReport and
 * EndReport themselves; the others write their sections into the report that is open at the time.
 * File entries set an anchor of F and the file number, procedure entries one of P and the
 * procedure number, and the lists and relation lines link to these, so both sides must build them
 * alike. Callers, calls, file dependencies and deadness are left out until AnalysisPhase has
 * reached 2. Several sections first group procedure numbers by module or DLL in one pass over the
 * table and then sort each group for printing.
 */
#include "reports/ListReports.h"

#include <ctime>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modVBModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/HexLib.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VarTable.h"

namespace codrovan::Report {
namespace {

// Colours are in VB's order with red in the lowest byte and blue in the highest, the reverse of
// the HTML notation.
constexpr int32_t kRed = 255;            // &HFF
constexpr int32_t kDarkRed = 0x80;       // &H80
constexpr int32_t kDarkBlue = 0x800000;  // &H800000, navy

using TextView::Number;

// The gate for everything that needs the finished analysis, such as who calls a procedure or which
// files need each other.
bool AnalysisComplete() {
    return AnalysisState().AnalysisPhase >= 2;
}

// The file's date in local time as "month/day/year hh:mm:ss" in the locale's short date form.
std::u16string FileDateText(const FileDate& date) {
    if (!date) return {};
    // The clock's count is taken as seconds since the Unix epoch, the unit that time_t and
    // localtime_r work with.
    const std::time_t t = static_cast<std::time_t>(date->time_since_epoch().count());
    std::tm local{};
    // The conversion fails when the year does not fit its field; the date is then left empty.
    if (!localtime_r(&t, &local)) return {};
    // The C library counts years from 1900 and months from 0, DateTimeParts gets the calendar
    // numbers: 124 and 0 become January 2024.
    const DateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              local.tm_hour,        local.tm_min,     local.tm_sec};
    // Room for a blank, eight characters of time and the closing null; snprintf would cut off a
    // longer result.
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return FormatNum::FormatShortDate(parts) + FromUtf8(time);
}

// The whole-number part of a version text ("2.1" gives 2).
int64_t MajorVersion(std::u16string_view version) {
    // Leading blanks are skipped, and a text that does not start with a digit gives 0.
    int64_t major = 0;
    size_t i = 0;
    while (i < version.size() && version[i] == u' ') ++i;
    for (; i < version.size() && version[i] >= u'0' && version[i] <= u'9'; ++i) {
        // A version text from a file is not trusted to be short.
        if (major > 100000000) break;
        // The test before this step lets at most 100000000 through, so the result cannot exceed
        // 1000000009 and stays far from overflow.
        major = major * 10 + (version[i] - u'0');
    }
    return major;
}

bool IsLibraryKind(FileKind kind) {
    return kind == FileKind::LibraryDeclared || kind == FileKind::LibraryControls ||
           kind == FileKind::LibraryReferenced || kind == FileKind::VersionCompatibilityFile;
}

// Writes one line of a link list: the marker, the link to the anchor, and a PrintPart without text
// to end the line.
void LinkLine(std::u16string_view marker, std::u16string_view anchor, std::u16string_view text) {
    StdOutModule::PrintPart(marker);
    // An anchor of this report, which is one page even in a site.
    StdOutModule::InternalLink(u"", text, u"", anchor);
    StdOutModule::PrintPart();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

bool HasFileDetails(int32_t fileNr) {
    // Decides both whether WriteFileList links a file and whether ReportFileEntry writes the entry
    // with the anchor. Keeping one test for both means that the file list does not link to an
    // entry that was refused.
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& f = Files()[fileNr];
    return f.CodeParsed || f.IsDeclaredLibrary || f.IsTypeLibrary || f.IsReferencedAssembly || f.IsAssembly;
}

void ReportFileEntry(int32_t fileNr) {
    if (!HasFileDetails(fileNr)) return;
    const FileRecord& file = Files()[fileNr];
    StdOutModule::Anchor(u"F" + Number(fileNr));
    StdOutModule::SubHeading(FileModule::GetShortName(fileNr));
    bool moduleLine = false;
    // A file can hold several modules, so the whole module table is searched and each match gets
    // its line. Namespaces are no modules of their own here and are skipped.
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const VBModuleRecord& mod = VBModules()[m];
        if (mod.File != fileNr || mod.Kind == ModuleKind::Namespace) continue;
        if (file.CodeParsed) StdOutModule::Bold(true);
        StdOutModule::PrintLine(modVBModule::VBModuleKindName(m) + u" " +
                                modVBModule::VBModuleQualifiedName(m));
        if (file.CodeParsed) StdOutModule::Bold(false);
        moduleLine = true;
    }
    // Remembers whether something that ends in a blank line was written, so that exactly one
    // stands before the relations. The file description is a substitute and appears only if no
    // module line was printed.
    bool printed = false;
    if (!moduleLine && !file.FileDescription.empty()) {
        StdOutModule::PrintLine(file.FileDescription);
        StdOutModule::PrintLine(u"");
        printed = true;
    }
    if (file.CodeParsed && !file.IsBinary) {
        // Positions count from 1; a start of 0 means that none is set, and reading begins at the
        // top of the file.
        const int32_t start = file.CodeStartPos > 0 ? file.CodeStartPos : 1;
        if (PrintLeadingLines(fileNr, start, false)) printed = true;
    }
    if (!printed) StdOutModule::PrintLine(u"");
    if (!AnalysisComplete()) return;
    // The caption is printed once the list is known not to be empty. File numbers that are no
    // longer valid are passed over without a line.
    auto fileLinks = [](const std::vector<int32_t>& nrs, std::u16string_view caption,
                        const std::u16string& marker) {
        if (nrs.empty()) return;
        StdOutModule::PrintLine(caption);
        for (int32_t other : nrs)
            if (Files().IsValid(other))
                LinkLine(marker, u"F" + Number(other), FileModule::GetShortName(other));
        StdOutModule::PrintLine(u"");
    };
    fileLinks(file.RequiredBy, u"Required by files", InboundListMarker());
    fileLinks(file.Requires, u"Requires files", ListMarker());
}

// Writes one procedure with its anchor in one of three forms: withSource gives the leading
// comments and the declaration from the source, detailed alone a bold heading of keywords and
// name, and neither a plain line with the name in navy. Independently of the form, detailed adds
// the callers and withCalls the called procedures. An invalid number writes nothing.
void ReportProcEntry(int32_t procNr, bool withSource, bool detailed, bool withCalls) {
    if (!Procs().IsValid(procNr)) return;
    const ProcRecord& proc = Procs()[procNr];
    StdOutModule::Anchor(u"P" + Number(procNr));
    if (withSource) {
        // A Declare is printed from its stored text. The ruler is drawn here because
        // PrintLeadingLines, which draws its own in the other branch, is not used.
        if (proc.IsDeclare) {
            StdOutModule::Ruler();
            StdOutModule::Bold(true);
            StdOutModule::PrintLine(proc.DeclareText());
            StdOutModule::Bold(false);
        } else {
            PrintLeadingLines(proc.FileNr, proc.StartPos > 0 ? proc.StartPos : 1, true);
        }
    } else if (detailed) {
        StdOutModule::Bold(true);
        StdOutModule::PrintLine(ProcModule::GetDeclarationKeywords(procNr) + u" " + proc.Name);
        StdOutModule::Bold(false);
    } else {
        StdOutModule::PrintPart(ProcModule::GetDeclarationKeywords(procNr) + u" ");
        StdOutModule::Color(kDarkBlue);
        StdOutModule::PrintPart(proc.Name);
        StdOutModule::Color();
        StdOutModule::PrintPart();
    }
    // A declarations section is not callable code, so it has no relations to list.
    if (proc.IsDeclarations || !AnalysisComplete()) return;
    const ProcInfo info(procNr);
    if (detailed) ReportProcRelations(info, info.FromProcInfos(), u"Called by", InboundListMarker());
    if (withCalls && proc.CalleeCount() > 0)
        ReportProcRelations(info, info.ToProcInfos(), u"Calls", ListMarker());
}

// Lists the procedures of the same module first and those of other modules after them, each group
// by display name. The list is taken by value because it is sorted here, which leaves the caller's
// copy in its order.
void ReportProcRelations(const ProcInfo& proc, ProcInfos list, std::u16string_view caption,
                         std::u16string_view marker) {
    if (list.Empty()) return;
    list.SortByDisplayName();
    StdOutModule::PrintLine(caption);
    // An invalid procedure falls back to module number 0.
    const int32_t ownModule = Procs().IsValid(proc.Nr()) ? Procs()[proc.Nr()].LogModuleNr : 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const ProcInfo& other : list) {
            const bool own = Procs().IsValid(other.Nr()) && Procs()[other.Nr()].LogModuleNr == ownModule;
            // The first pass keeps the procedures of the own module, the second the others. Since
            // both passes walk the same sorted list, each group stays sorted.
            if (own != (pass == 0)) continue;
            LinkLine(marker, u"P" + Number(other.Nr()), other.DisplayName(pass == 1));
        }
    StdOutModule::PrintLine(u"");
}

// Prints the comment and attribute lines from startPos on. In procedure mode the first code line
// follows in bold, and so do comments directly after it: for a comment, Sub A(), a second comment
// and x = 1, the first three are printed and x = 1 ends the block. Returns whether any text was
// printed, which blank lines alone do not count as.
bool PrintLeadingLines(int32_t fileNr, int32_t startPos, bool procMode) {
    // The ruler is drawn before the file is checked, so a procedure entry is set off even if its
    // source cannot be loaded.
    if (procMode) StdOutModule::Ruler();
    if (!Files().IsValid(fileNr) || !FileModule::LoadFileContents(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    const std::u16string_view text = file.Contents;
    const int version = static_cast<int>(file.VBVersion);
    // The number of code lines to print: the declaration of a procedure, none for a file.
    const int32_t limit = procMode ? 1 : 0;
    int32_t codeLines = 0;
    bool printed = false;
    int32_t pos = startPos;
    // Position 0 stands for the end of the text. A start outside the text is turned into it, so
    // the loop does not run at all.
    if (pos < 1 || pos > static_cast<int32_t>(text.size())) pos = 0;
    std::u16string raw, joined;
    while (pos != 0) {
        // The logical line is read twice from the same place: joined into one line to judge what
        // it is, and with its line breaks to print it as written. The copy of pos keeps the first
        // read from moving the second one on. Only the second read advances the loop.
        int32_t joinedPos = pos;
        VBParseShared::ReadLogicalLine(joinedPos, text, joined, version, LogicalLineMode::Join);
        VBParseShared::ReadLogicalLine(pos, text, raw, version, LogicalLineMode::KeepLines);
        std::u16string_view code = TextView::LTrim(joined);
        if (code.empty()) {
            // In file mode this is true from the start, so the first blank line ends the block. In
            // procedure mode blank lines before the declaration are reproduced and the first one
            // after it ends the block.
            if (codeLines >= limit) break;
            StdOutModule::PrintLine(u"");
            continue;
        }
        // Shortens the view to the code in front of the comment; a line that is nothing but a
        // comment becomes empty and is printed as a leading line.
        VBParse::StripComment(code, version);
        code = TextView::LTrim(code);
        if (code.empty() || VBParse::IsAttributeLine(code, version)) {
            PrintIndentedBlock(StdOutModule::Sink(), raw);
            printed = true;
            continue;
        }
        // Code beyond the limit ends the block: the first code line of a file, the second one of a
        // procedure. In file mode this also stops at a compiler directive, since the test for
        // those comes later.
        if (codeLines >= limit) break;
        // Compiler directives in front of a declaration are left out; they would read as its code.
        if (Text::FirstNonBlankChar(code) == u'#') continue;
        ++codeLines;
        StdOutModule::Bold(true);
        PrintIndentedBlock(StdOutModule::Sink(), raw);
        StdOutModule::Bold(false);
        printed = true;
    }
    // One blank line closes the block, but only if there was text.
    if (printed) StdOutModule::PrintLine(u"");
    return printed;
}

// ---------------------------------------------------------------------------------------------
// File lists

void ReportFileList(bool withDetails) {
    StdOutModule::StartReport(0, false);
    if (!withDetails) {
        StdOutModule::Title(u"File list");
        WriteFileList(false, false);
    } else {
        StdOutModule::Title(u"File list with details");
        StdOutModule::MainHeading(u"File list");
        // The detail entries, and with them the anchors, are written only after some analysis has
        // run. The list is linked under the same condition so that its links have a target.
        const bool linked = AnalysisState().AnalysisPhase > 0;
        WriteFileList(false, linked);
        ReportDirectoryList();
        if (linked) WriteFileList(true, true);
    }
    StdOutModule::EndReport(false);
}

// Works in two modes over the same order by path. With details it writes the entries, source files
// first and then binary ones, each under a heading that appears even when the group is empty.
// Otherwise it writes one line per file, and linked has an effect only in this mode.
void WriteFileList(bool details, bool linked) {
    const std::vector<int32_t> files = FileModule::GetFilesSortedByPath().ToDataArray();
    if (details) {
        for (const bool binary : {false, true}) {
            StdOutModule::MainHeading(binary ? u"Binary files with details" : u"Source files with details");
            for (int32_t nr : files)
                if (Files()[nr].IsBinary == binary) ReportFileEntry(nr);
        }
        return;
    }
    for (int32_t nr : files) {
        const FileRecord& file = Files()[nr];
        // Checked before the link, so a missing file is shown in red with its full path and is
        // never linked.
        if (file.Missing) {
            StdOutModule::Color(kRed);
            StdOutModule::PrintLine(file.Path + u" - file not found");
            StdOutModule::Color();
        } else if (linked && HasFileDetails(nr)) {
            StdOutModule::InternalLink(u"", file.Path, u"", u"F" + Number(nr));
            StdOutModule::PrintPart();
        } else {
            StdOutModule::PrintLine(file.Path);
        }
    }
}

// Writes one block of rows per library in the order of the given list. Other kinds of file are
// skipped, and rows whose value is unknown are left out. Heading and table are opened at the first
// library found, so a project without libraries leaves no empty table.
void ReportVersionInfo(const StringList<int32_t>& files) {
    bool any = false;
    auto row = [](std::u16string_view name, std::u16string_view value) {
        StdOutModule::TablePrint(false, {std::u16string(name), std::u16string(value)});
    };
    for (int32_t i = 1; i <= files.Count(); ++i) {
        const int32_t nr = files.Data(i);
        if (!Files().IsValid(nr)) continue;
        const FileRecord& file = Files()[nr];
        if (!IsLibraryKind(file.Kind)) continue;
        if (!any) {
            StdOutModule::MainHeading(u"Version information");
            StdOutModule::TableStart({15, 65});
            any = true;
        }
        StdOutModule::TablePrint(true, {u"File", Filename::GetName(file.Path)});
        const std::u16string folder = Filename::GetDirectory(file.Path);
        if (!folder.empty()) row(u"Path", folder);
        // The red line takes the place of the module name; the rows below still appear if the
        // tables hold values for them.
        if (file.Missing) {
            StdOutModule::Color(kRed);
            StdOutModule::TablePrint(false, {u"File not found"});
            StdOutModule::Color();
        } else if (!file.ModuleName.empty()) {
            row(u"Module", file.ModuleName);
        }
        if (!file.FileDescription.empty()) row(u"Description", file.FileDescription);
        if (file.Date) row(u"File date", FileDateText(file.Date));
        if (!file.FileVersion.empty()) row(u"File version", file.FileVersion);
        // Compile stamp and version share one row when both are known, as in "stamp - v1.2". With
        // only one of them, that one gets its own row, and with neither there is none.
        const bool stamped = !file.ImageCompiled.empty();
        if (stamped && !file.ImageVersion.empty())
            row(u"Image compiled", file.ImageCompiled + u" - v" + file.ImageVersion);
        else if (!file.ImageVersion.empty())
            row(u"Image version", file.ImageVersion);
        else if (stamped)
            row(u"Image compiled", file.ImageCompiled);
        if (!file.ImageType.empty()) row(u"Image type", file.ImageType);
        if (!file.LibraryReferences.empty()) {
            // One file can hold several type libraries, so all of its modules of that kind are
            // listed, each with its Guid.
            for (int32_t m = 1; m <= VBModules().Count(); ++m) {
                const VBModuleRecord& mod = VBModules()[m];
                if (mod.File != nr || mod.Kind != ModuleKind::COMTypeLibrary) continue;
                row(mod.Name, mod.Guid);
                // The versions are compared as text; only an exact match is reported as OK. If 2.1
                // is found where 2.0 is required, the major numbers agree and the row is navy; 3.0
                // in place of 2.0 makes it dark red.
                if (mod.LibVersion == mod.ReferencedVersion) {
                    row(u"Typelib version", mod.LibVersion + u" OK");
                } else {
                    // A new major version breaks binary compatibility; a minor one does not.
                    StdOutModule::Color(MajorVersion(mod.LibVersion) != MajorVersion(mod.ReferencedVersion)
                                            ? kDarkRed
                                            : kDarkBlue);
                    row(u"Typelib version",
                        mod.LibVersion + u" found, " + mod.ReferencedVersion + u" required");
                    StdOutModule::Color();
                }
            }
        }
        if (file.IsAssembly) {
            // The culture may be empty, and RTrim then removes the blank that was put in front of
            // it.
            if (!file.AssemblyVersion.empty())
                row(u"Assembly",
                    std::u16string(TextView::RTrim(u"v" + file.AssemblyVersion + u" " + file.Culture)));
            if (!file.PublicKeyToken.empty()) row(u"PublicKeyToken", file.PublicKeyToken);
            if (!file.RuntimeVersion.empty()) row(u"CLR version", u"v" + file.RuntimeVersion);
        }
        // An empty row sets this library apart from the next one.
        row(u"", u"");
    }
    // The table is closed under the same flag that opened it.
    if (any) StdOutModule::TableEnd();
}

// ---------------------------------------------------------------------------------------------
// Procedure lists

std::u16string ProcKindLetter(int32_t procNr) {
    // These letters must agree with the glossary that ReportProceduresAlphabetical prints. All
    // property accessors share the letter P, and kinds without a letter give an empty text, which
    // leaves the first column blank.
    switch (ProcModule::GetProcKind(procNr)) {
        case ProcKind::Sub:
            return u"S";
        case ProcKind::PropertyGet:
        case ProcKind::PropertyLet:
        case ProcKind::PropertySet:
        case ProcKind::Property:
            return u"P";
        case ProcKind::Function:
            return u"F";
        case ProcKind::Event:
            return u"E";
        case ProcKind::Declare:
            return u"D";
        case ProcKind::Operator:
            return u"O";
        default:
            return {};
    }
}

namespace {

// A procedure of analysed source: not a declarations section, its file parsed and not binary.
bool Counts(const ProcRecord& proc) {
    if (proc.IsDeclarations || !Files().IsValid(proc.FileNr)) return false;
    const FileRecord& file = Files()[proc.FileNr];
    return file.CodeParsed && !file.IsBinary;
}

}  // namespace

// Lists the modules of parsed source files by display name and under each its procedures by name.
// The one flag details switches source, callers and calls on or off together.
void ReportProcedureList(bool details) {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Procedure list");
    // The procedures of each module, collected in one pass over the table.
    std::vector<std::vector<int32_t>> byModule(static_cast<size_t>(VBModules().Count()) + 1);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        // The table position is the module number, counted from 1, so slot 0 stays empty.
        // Procedures without a valid module are dropped here and do not appear in the report.
        if (!proc.IsDeclarations && VBModules().IsValid(proc.VBModuleNr))
            byModule[static_cast<size_t>(proc.VBModuleNr)].push_back(p);
    }
    StringList<int32_t> modules;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const int32_t fileNr = VBModules()[m].File;
        if (!Files().IsValid(fileNr) || !Files()[fileNr].CodeParsed || Files()[fileNr].IsBinary) continue;
        modules.Add(modVBModule::ModuleDisplayName(fileNr, m), m);
    }
    modules.Sort(1);
    for (int32_t i = 1; i <= modules.Count(); ++i) {
        StringList<int32_t> procs;
        for (int32_t p : byModule[static_cast<size_t>(modules.Data(i))]) procs.Add(Procs()[p].Name, p);
        procs.Sort(1);
        for (int32_t k = 1; k <= procs.Count(); ++k) {
            // The heading waits for the first procedure, so a module without any leaves no trace.
            if (k == 1) StdOutModule::MainHeading(modules.Item(i));
            ReportProcEntry(procs.Data(k), details, details, details);
        }
    }
    StdOutModule::EndReport(false);
}

void ReportProceduresAlphabetical() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Procedure list, alphabetical");
    // With an empty procedure table the report consists of its title alone. If there are
    // procedures but none from parsed source, the line "No procedures." is printed instead of a
    // table.
    if (Procs().Count() > 0) {
        VarRows rows;
        for (int32_t p = 1; p <= Procs().Count(); ++p) {
            const ProcRecord& proc = Procs()[p];
            if (!Counts(proc)) continue;
            // The columns are stored as name, location and letter, because the sort below works on
            // column 0. They are printed as letter, name and location, which is why the indices
            // there read 2, 0, 1.
            VarTable::AddRow(rows, {ProcModule::GetDisplayName(p, false, false),
                                    LogModInfo(proc.LogModuleNr).DisplayName(1), ProcKindLetter(p)});
        }
        if (rows.empty()) {
            StdOutModule::PrintLine(u"No procedures.");
        } else {
            VarTable::SortByText(rows, 0);
            StdOutModule::TableStart({1, 40, 38});
            StdOutModule::TablePrint(true, {u"", u"Name", u"Location"});
            for (const VarRow& r : rows)
                StdOutModule::TablePrint(false,
                                         {VarTable::Text(r[2]), VarTable::Text(r[0]), VarTable::Text(r[1])});
            StdOutModule::TableEnd();
            StdOutModule::MainHeading(u"Glossary");
            StdOutModule::TableStart({1, 40});
            for (const auto& [letter, name] :
                 {std::pair{u"S", u"Sub"}, std::pair{u"F", u"Function"}, std::pair{u"P", u"Property"},
                  std::pair{u"E", u"Event"}, std::pair{u"D", u"Declare"}})
                StdOutModule::TablePrint(false, {letter, name});
            // Operator procedures came to the language with VB 2005, so the glossary explains
            // their letter only if the newest project version is at least that.
            std::vector<int32_t> versions;
            for (int32_t j = 1; j <= Projs().Count(); ++j)
                versions.push_back(static_cast<int32_t>(Projs()[j].VBVersion));
            if (DazavazMainModule::GetMaxVBVersion(versions) >= static_cast<int32_t>(VBVersionCode::VB2005))
                StdOutModule::TablePrint(false, {u"O", u"Operator"});
            StdOutModule::TableEnd();
        }
    }
    StdOutModule::EndReport(false);
}

// ---------------------------------------------------------------------------------------------
// Library report

namespace {

bool IsDLLDeclaration(const ProcRecord& proc) {
    // A DLL procedure can be declared by a Declare statement or by the DllImport attribute; the
    // sections below treat both alike.
    return proc.IsDeclare || proc.IsDllImport;
}

// The DLL entry a declaration names: its alias, else its name.
const std::u16string& EntryName(const ProcRecord& proc) {
    // Returned by reference, and ReportDLLDeclarations keeps the address from one row to the next.
    // The text must therefore belong to the procedure record and not to a temporary.
    return proc.Alias().empty() ? proc.Name : proc.Alias();
}

void DeclarationTable(std::u16string_view text) {
    StdOutModule::TableStart({80});
    StdOutModule::TablePrint(false, {std::u16string(text)});
    StdOutModule::TableEnd();
}

}  // namespace

void ReportLibraries() {
    // One list in folder order serves the first two sections, so they show their libraries in the
    // same sequence.
    const StringList<int32_t> files = FileModule::GetFilesByFolder();
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Library report");
    ReportVersionInfo(files);
    ReportDLLDeclarations(files);
    ReportDeclarationList();
    ReportDuplicateDeclarations();
    ReportLibraryBaseAddresses();
    StdOutModule::EndReport(false);
}

void ReportDLLDeclarations(const StringList<int32_t>& files) {
    StdOutModule::MainHeading(u"DLL procedure declarations");
    // The declarations of each DLL, gathered in one pass over the procedures.
    std::unordered_map<int32_t, std::vector<int32_t>> byDll;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        // A declaration whose DLL has no entry in the file table carries no positive number and is
        // left out of this section.
        if (IsDLLDeclaration(proc) && proc.DllFileNr() > 0) byDll[proc.DllFileNr()].push_back(p);
    }
    for (int32_t i = 1; i <= files.Count(); ++i) {
        const int32_t fileNr = files.Data(i);
        // A declared library gets its heading and table even if no declaration was found for it.
        if (!Files().IsValid(fileNr) || !Files()[fileNr].IsDeclaredLibrary) continue;
        StdOutModule::PrintLine(u"");
        StdOutModule::SubHeading(Filename::GetLastPart(Files()[fileNr].Path));
        StdOutModule::SetColumnAlignment({0, 0, 0});
        StdOutModule::TableStart({30, 30, 20});
        StdOutModule::TablePrint(true, {u"Procedures in this DLL", u"Declared as", u"Where declared"});
        StringList<int32_t> keys;
        const auto found = byDll.find(fileNr);
        if (found != byDll.end())
            for (int32_t p : found->second) {
                const ProcRecord& proc = Procs()[p];
                const std::u16string where = PhysModInfo(proc.VBModuleNr).DisplayName(0);
                // The sort key starts with the entry name, so declarations of the same export
                // stand together whatever they are called in the code. An entry SendMessageA
                // declared as SendMsg in Module1 sorts as "SendMessageA SendMsg Module1".
                keys.Add(proc.Alias().empty() ? proc.Name + u" " + where
                                              : proc.Alias() + u" " + proc.Name + u" " + where,
                         p);
            }
        keys.Sort(0);
        // Past 50 declarations an empty row between entries keeps the declarations of one entry together.
        const bool separate = keys.Count() > 50;
        const std::u16string* previous = nullptr;
        for (int32_t k = 1; k <= keys.Count(); ++k) {
            const ProcRecord& proc = Procs()[keys.Data(k)];
            // Relies on the sort above, which puts equal entry names next to each other. The
            // pointer is null at the first row, so no empty row comes before it.
            if (separate && previous && *previous != EntryName(proc))
                StdOutModule::TablePrint(false, {u"", u"", u""});
            previous = &EntryName(proc);
            const std::u16string where = PhysModInfo(proc.VBModuleNr).DisplayName(0);
            if (proc.Alias().empty())
                StdOutModule::TablePrint(false, {proc.Name, u"", where});
            else
                StdOutModule::TablePrint(false, {proc.Alias(), proc.Name, where});
        }
        StdOutModule::TableEnd();
    }
}

// Prints the text of each declaration under its module, modules by qualified name and declarations
// by display name. Deadness is added only when the analysis is complete; before that a note in
// italics says that it is missing.
void ReportDeclarationList() {
    StdOutModule::MainHeading(u"Declaration list");
    const AnalysisStateRecord& state = AnalysisState();
    const bool complete = state.AnalysisPhase >= 2;
    if (!complete) {
        StdOutModule::Italics(true);
        StdOutModule::PrintLine(u"Analysis not completed, deadness not reported");
        StdOutModule::Italics(false);
        StdOutModule::PrintLine(u"");
    }
    std::unordered_map<int32_t, std::vector<int32_t>> byModule;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        // Declarations without a stored text have nothing to print and are not collected, so a
        // module that has only such ones gets no heading either.
        if (IsDLLDeclaration(proc) && !proc.DeclareText().empty()) byModule[proc.LogModuleNr].push_back(p);
    }
    LogModInfos modules = InfoSupport::GetLogModInfosExceptState(0);
    modules.SortByQualifiedName();
    for (const LogModInfo& module : modules) {
        // The modules decide the order and the map only supplies their declarations, since an
        // unordered map has no useful order of its own.
        const auto found = byModule.find(module.Nr());
        if (found == byModule.end()) continue;
        StringList<int32_t> declarations;
        for (int32_t p : found->second) declarations.Add(ProcModule::GetDisplayName(p, false, false), p);
        declarations.Sort(1);
        StdOutModule::SubHeading(module.DisplayName(3));
        for (int32_t k = 1; k <= declarations.Count(); ++k) {
            const ProcRecord& proc = Procs()[declarations.Data(k)];
            DeclarationTable(proc.DeclareText());
            if (complete && DeadCode::IsDead(proc.Dead, false)) {
                StdOutModule::Italics(true);
                StdOutModule::PrintLine(
                    DeadCode::DeadnessText(proc.Dead, u"", {state.AnalysisPhase, state.AnalysisRunning}));
                StdOutModule::Italics(false);
            }
            StdOutModule::PrintLine(u"");
        }
    }
}

// Takes each declaration in table order as the first of its group and lists the later members of
// that group as its duplicates. A procedure reported once is not reported again. Returns how many
// later members were taken up, not the number of groups.
int64_t ReportDuplicateDeclarations() {
    StdOutModule::MainHeading(u"Duplicate declarations");
    const int32_t count = Procs().Count();
    // Flags by procedure number, which counts from 1, hence the extra element.
    std::vector<char> reported(static_cast<size_t>(count) + 1, 0);
    // One hash per kind of match instead of comparing every pair: the declarations that call one
    // DLL export, and those of one DLL with one entry name (letter case ignored), in table order.
    std::unordered_map<int32_t, std::vector<int32_t>> byExport;
    std::unordered_map<std::u16string, std::vector<int32_t>> byEntry;
    auto entryKey = [](const ProcRecord& proc) {
        // The file number keeps equal entry names of different DLLs apart, for example "12:beep"
        // and "15:beep".
        return Number(proc.DllFileNr()) + u":" + TextView::Lower(EntryName(proc));
    };
    for (int32_t p = 1; p <= count; ++p) {
        const ProcRecord& proc = Procs()[p];
        if (!IsDLLDeclaration(proc)) continue;
        // A declaration with a known export enters both maps. One without an export number can
        // then still find it by entry name.
        if (proc.DllExportNr() > 0) byExport[proc.DllExportNr()].push_back(p);
        byEntry[entryKey(proc)].push_back(p);
    }
    int64_t comparisons = 0;
    int32_t total = 0, duplicates = 0;
    for (int32_t j = 1; j <= count; ++j) {
        const ProcRecord& first = Procs()[j];
        if (!IsDLLDeclaration(first)) continue;
        ++total;
        if (reported[static_cast<size_t>(j)]) continue;
        // The known export is the stronger evidence and is used alone if there is one; the entry
        // name serves the rest. Both lookups find an existing group, because the first loop
        // entered this very declaration under the same key.
        const std::vector<int32_t>& group =
            first.DllExportNr() > 0 ? byExport[first.DllExportNr()] : byEntry[entryKey(first)];
        bool printed = false;
        for (int32_t k : group) {
            // Groups are in table order, so this skips the declaration itself and those before it,
            // which had their own turn.
            if (k <= j || reported[static_cast<size_t>(k)]) continue;
            ++comparisons;
            reported[static_cast<size_t>(k)] = 1;
            // The heading and the first declaration wait for the first duplicate; a declaration
            // without one prints nothing.
            if (!printed) {
                StdOutModule::PrintLine(u"");
                const std::u16string dll = Files().IsValid(first.DllFileNr())
                                               ? Filename::GetLastPart(Files()[first.DllFileNr()].Path)
                                               : u"";
                StdOutModule::SubHeading(dll + u": " + EntryName(first));
                StdOutModule::Bold(true);
                StdOutModule::PrintLine(LogModInfo(first.LogModuleNr).DisplayName(3));
                StdOutModule::Bold(false);
                DeclarationTable(first.DeclareText());
                printed = true;
            }
            const ProcRecord& other = Procs()[k];
            StdOutModule::PrintLine(u"");
            StdOutModule::Bold(true);
            StdOutModule::PrintLine(LogModInfo(other.LogModuleNr).DisplayName(3));
            StdOutModule::Bold(false);
            DeclarationTable(other.DeclareText());
            ++duplicates;
        }
        reported[static_cast<size_t>(j)] = 1;
    }
    // Without declarations there is no summary. Past this point the first declaration of the table
    // is no duplicate, so distinct is at least 1 and the division below is sound.
    if (total == 0) return comparisons;
    const int32_t distinct = total - duplicates;
    StdOutModule::PrintLine(u"");
    StdOutModule::SubHeading(u"Duplication summary");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({18, 6, 20});
    StdOutModule::TablePrint(false, {u"Total declarations", Number(total)});
    StdOutModule::TablePrint(false, {u"Duplicates", Number(duplicates)});
    StdOutModule::TablePrint(false, {u"DLL procedures", Number(distinct)});
    // The rate is measured against the distinct procedures, not the total. Of 10 declarations 2
    // being duplicates leaves 8, which gives 2/8 = 25%. It can pass 100%: five declarations of one
    // procedure give 4/1 = 400%.
    StdOutModule::TablePrint(
        false, {u"Duplication rate", FormatNum::FormatPercent(static_cast<double>(duplicates) / distinct),
                u"(" + Number(duplicates) + u"/" + Number(distinct) + u")"});
    StdOutModule::TableEnd();
    return comparisons;
}

void ReportLibraryBaseAddresses() {
    StdOutModule::MainHeading(u"Library base address");
    VarRows rows;  // address, library
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (!Files()[f].ImageBase.empty())
            VarTable::AddRow(rows, {Files()[f].ImageBase, Filename::GetLastPart(Files()[f].Path)});
    bool libraryProject = false;
    for (int32_t j = 1; j <= Projs().Count(); ++j)
        if (ProjModule::IsLibraryDazavaz(j)) {
            // The analysed projects are marked with an asterisk in front of the file name to tell
            // them from the libraries they use. The flag also selects the advice below the table.
            libraryProject = true;
            VarTable::AddRow(rows, {HexLib::Hex8(ProjModule::DefaultBaseAddress(j)),
                                    u"* " + Filename::GetLastPart(Projs()[j].ProjFilename)});
        }
    // Both default addresses are always entered, so the table is never empty and a library that
    // sits on a default shows up next to it after the sort.
    VarTable::AddRow(rows, {HexLib::Hex8(0x11000000), u"VB default"});
    VarTable::AddRow(rows, {HexLib::Hex8(0x00400000), u"VB default"});
    // By address, ties by library: the second sort is stable.
    VarTable::SortByValue(rows, 1);
    VarTable::SortByValue(rows, 0);
    StdOutModule::TableStart({20, 60});
    StdOutModule::TablePrint(true, {u"Image base (hex)", u"Library"});
    for (const VarRow& row : rows)
        StdOutModule::TablePrint(false, {VarTable::Text(row[0]), VarTable::Text(row[1])});
    StdOutModule::TableEnd();
    StdOutModule::Italics(true);
    if (libraryProject) {
        StdOutModule::PrintLine(
            u"Your project loads faster when it has a base address different from other libraries.");
        StdOutModule::PrintLine(u"Avoid the VB default values and the base addresses of other libraries.");
    } else {
        StdOutModule::PrintLine(u"Base address is relevant for library projects.");
        StdOutModule::PrintLine(u"This analysis contains no library projects.");
    }
    StdOutModule::Italics(false);
}

// Counts files per folder by walking the list sorted by path and closing a row whenever the folder
// changes. This needs the files of one folder next to each other; a folder whose run is
// interrupted would get a second row.
void ReportDirectoryList() {
    const std::vector<int32_t> files = FileModule::GetFilesSortedByPath().ToDataArray();
    StdOutModule::MainHeading(u"Directory list");
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TableStartEx(3, 1, true, {54, 13, 13});
    StdOutModule::TablePrint(true, {u"Directory", u"Files", u"Source files"});
    for (size_t i = 0; i < files.size();) {
        const std::u16string folder = Filename::GetDirectory(Files()[files[i]].Path);
        // A path without a folder gets no row. The index has to move on here, since the loop
        // header does not advance it.
        if (folder.empty()) {
            ++i;
            continue;
        }
        int32_t count = 0, source = 0;
        // The first file matches its own folder, so at least one file is consumed and the outer
        // loop makes progress. Letter case is ignored, and the row shows the spelling of the first
        // file: C:\App and c:\app make one row.
        for (; i < files.size() &&
               TextView::CompareNoCase(Filename::GetDirectory(Files()[files[i]].Path), folder) == 0;
             ++i) {
            ++count;
            // Source files are told by their kind, regardless of whether they were found or
            // parsed. Folders with at least one are printed in bold.
            if (FileModule::IsCodeKind(Files()[files[i]].Kind)) ++source;
        }
        if (source > 0) StdOutModule::Bold(true);
        StdOutModule::TablePrint(false, {folder, Number(count), Number(source)});
        if (source > 0) StdOutModule::Bold(false);
    }
    StdOutModule::TableEnd();
}

}  // namespace codrovan::Report

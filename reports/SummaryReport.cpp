/*
 * Gathers counts from the tables of the analysis and prints them as a sequence of headed tables.
 * One run has two halves: the counting functions fill a local Gathered, then the section writers
 * read it together with the global totals, so counting has to come before the sections. Everything
 * between the start and the end of the report runs through one Steps object, which turns a failure
 * into a question to the user and carries a No up to SummaryReport. Rows about statements, logical
 * lines and dead code depend on AnalysisPhase being 2. The report is ended in either case, also
 * after a No.
 */
#include "reports/SummaryReport.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "devices/formats/ReportMessages.h"
#include "devices/formats/StdOutModule.h"
#include "passes/metrics/MetricsMTX.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisState.h"
#include "phase1/compcond/CompCond.h"
#include "phase2/semantics/Scope.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/QualitySections.h"
#include "reports/Report.h"
#include "reports/ReportHost.h"
#include "reports/StatementStatistics.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/InfoSupport.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/Types.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/metricdata/MetricData.h"
#include "tables/modLogModule.h"
#include "vbruntime/English.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/StringList.h"
#include "vbruntime/TextView.h"

namespace codrovan::Report {
namespace {

// 100 lines a work day, 21.5 work days a month, 11 work months a year.
constexpr int64_t kLinesPerWorkDay = 100;
constexpr int64_t kWorkMonthsPerYear = 11;
// 100 lines times 21.5 days, written out because 21.5 is no integer. It does not follow
// kLinesPerWorkDay by itself, and the note under the table prints that constant, so change both
// together.
constexpr int64_t kLinesPerManMonth = 2150;
// 2150 * 11 = 23650 lines.
constexpr int64_t kLinesPerManYear = kLinesPerManMonth * kWorkMonthsPerYear;

using TextView::Number;

// A fraction as a percentage of the "Total size" table.
std::u16string Percent(double fraction) {
    // Takes a fraction of one, not a number of percent: the total row passes 1 for the whole.
    return FormatNum::FormatPercent(fraction);
}

// Rounds by the current floating-point mode, which by default sends ties to the even neighbour:
// 2.5 gives 2, 3.5 gives 4.
int64_t RoundHalfEven(double value) {
    return static_cast<int64_t>(std::nearbyint(value));
}

// Draws the line between "source" and "binary" in the counts: a procedure or identifier belongs to
// the source when the code of its file was parsed. The file number is used as an index without a
// check, so it must be one the file table accepts.
bool IsParsed(int32_t fileNr) {
    return Files()[fileNr].CodeParsed;
}

// The description of the failure being handled, as the error message gives it.
// A fault of the program is recorded as an internal error and described as "Internal error".
std::u16string DescribeCurrent() {
    // Both callers, Tell and AskContinue, run inside a catch block, where the exception being
    // described is still the current one.
    return FromUtf8(InternalError::TranslateAndLog("SummaryReport.Step").Description);
}

// The user answered No: the report goes straight to its end.
struct StopReport {};

// Runs the actions of one report under one error handler: a failing action names the step being
// carried out and asks whether to go on.
class Steps {
  public:
    // The text has to fit between "Error " and a colon, as in "Error counting procedures: Internal
    // error. Continue report?".
    void Step(std::u16string text) { step_ = std::move(text); }

    template <typename F>
    void Do(F&& action) {
        // On a Yes the rest of the action is skipped and Do returns normally, so whatever must
        // still happen after a failure belongs behind the Do, not at the end of its action.
        try {
            action();
        } catch (const StopReport&) {
            throw;
        } catch (...) {
            if (!AskContinue()) throw StopReport{};
        }
    }

    // Tells the failure being handled where nothing is left to go on with.
    void Tell() {
        TheHost().Prompts().MsgBox(u"Error " + step_ + u": " + DescribeCurrent() + u".",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ReportMessages::kProgramTitle));
    }

    // Asks about the failure being handled; True for Yes.
    bool AskContinue() {
        const std::u16string text = u"Error " + step_ + u": " + DescribeCurrent() + u". Continue report?";
        return TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbYesNo, MsgBoxIcon::vbExclamation,
                                          std::u16string(ReportMessages::kProgramTitle)) ==
               MsgBoxResult::vbYes;
    }

  private:
    std::u16string step_;
};

// Fills two cells, also in tables that are set up with three columns. A zero is printed;
// NonZeroRow is the variant that leaves it out.
void Row(std::u16string_view label, int64_t count) {
    StdOutModule::TablePrint(false, {std::u16string(label), Number(count)});
}

// A row of empty strings, used as a spacer between the groups of one table.
void Empty(int cells) {
    StdOutModule::TablePrint(false, std::vector<std::u16string>(static_cast<size_t>(cells)));
}

// The alignment is set before the table is started, and each section calls this anew, so no
// section depends on the columns of the one before.
void Table(std::vector<int32_t> alignment, std::vector<int32_t> widths) {
    StdOutModule::SetColumnAlignment(alignment);
    StdOutModule::TableStart(widths);
}

// What one run gathers before it writes.
struct Gathered {
    // Indexed by the FileKind value itself, hence one element more than there are kinds.
    // FilesSection prints from 1 on and leaves element 0 out.
    std::array<int32_t, kFileKindCount + 1> FileKinds{};
    int32_t BinarySources = 0;  // source files whose text turned out to be binary
    // Indexed by UnifiedModuleType; OtherDeclarations prints elements 1 to 9.
    std::array<int32_t, 10> NetModules{};
    // Counts each .NET module found, even one whose type does not fit the array, and decides
    // whether the group of module types is printed.
    int32_t NetModuleCount = 0;
    ProcedureStatistics Procedures;
    IdentifierStatistics Identifiers;
    int32_t Types = 0, TypeFields = 0, Enums = 0, EnumConstants = 0, Aliases = 0;
};

void SystemSummary(Steps& steps) {
    const AnalysisTotals& totals = Totals();
    Table({0, 1, 0}, {30, 10, 40});
    StdOutModule::TablePrint(false, {u"Projects", Number(Projs().Count())});
    StdOutModule::TablePrint(false, {u"Total files", Number(Files().Count())});
    StdOutModule::TablePrint(false, {u"Source files", Number(totals.SourceFileCount)});
    StdOutModule::TablePrint(false, {u"Source lines (LINES)", Number(totals.TotalLines)});
    // This row and the next two each have their own Do, so a failure in one costs that row alone
    // and the table is still ended below.
    steps.Do([&] {
        // The size class is looked up with a 32-bit number, so a larger total is capped rather
        // than wrapped: 3,000,000,000 lines become 2,147,483,647.
        const int32_t lines = static_cast<int32_t>(std::min<int64_t>(totals.TotalLines, INT32_MAX));
        StdOutModule::TablePrint(false, {u"System size", MetricData::GetSizeClassName(lines)});
    });
    steps.Do([] {
        StdOutModule::TablePrint(
            false, {u"Last modified", FormatNum::FormatShortDate(MetricsMTX::GetLatestFileDate())});
    });
    steps.Do([] { StdOutModule::TablePrint(false, {u"VB version(s)", ProjModule::GetVBVersionList()}); });
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u"Source lines (LINES): Total physical source lines.");
}

void TotalSize(Steps& steps) {
    const AnalysisTotals& totals = Totals();
    // The logical line and statement figures are shown after phase 2 only; the physical line
    // counts are shown regardless.
    const bool complete = AnalysisState().AnalysisPhase == 2;
    const int64_t lines = totals.TotalLines;
    // Generated lines cost no human work, so the effort estimate further down starts from this
    // number and not from the total.
    const int64_t developed = lines - totals.GeneratedLineCount;
    const CompCond* compCond = CurrentCompCond();
    // Before an analysis there is no conditional compilation, and nothing was excluded.
    const int64_t excluded = compCond ? compCond->Statistics().LinesExcludedByIf : 0;
    // Divides by the total without a check. With no lines that would be 0/0, so each use stands
    // under a test for lines > 0.
    auto fraction = [lines](int64_t part) { return static_cast<double>(part) / static_cast<double>(lines); };

    Table({0, 1, 0}, {30, 10, 40});
    StdOutModule::TablePrint(true, {u"Physical lines", u"", u""});
    if (lines > 0) {
        // Active and excluded lines add up to the total: with 1000 lines of which 50 are excluded,
        // this row shows 950 and the fraction 0.95, the next one 50 and 0.05.
        StdOutModule::TablePrint(false, {u"Lines active (not excluded)", Number(lines - excluded),
                                         Percent(1 - fraction(excluded))});
        StdOutModule::TablePrint(
            false, {u"Lines excluded by #If..#End If", Number(excluded), Percent(fraction(excluded))});
    }
    // Stands outside the test because its percentage is the constant 1 and needs no division; an
    // empty system still gets its total row.
    StdOutModule::TablePrint(false, {u"Total physical lines (LINES)", Number(lines), Percent(1)});
    if (lines > 0 && totals.GeneratedLineCount > 0) {
        Empty(3);
        StdOutModule::TablePrint(true, {u"Generated physical lines", u"", u""});
        StdOutModule::TablePrint(
            false, {u"Lines developed by humans", Number(developed), Percent(fraction(developed))});
        StdOutModule::TablePrint(false, {u"Lines generated by computer", Number(totals.GeneratedLineCount),
                                         Percent(fraction(totals.GeneratedLineCount))});
    }
    Empty(3);
    if (complete) {
        steps.Do([] {
            // The call hands back its three results through these variables; this section has no
            // further use for them.
            int32_t lloc = 0, comments = 0, whitespace = 0;
            ReportLogicalLines(lloc, comments, whitespace);
        });
        Empty(3);
        StdOutModule::TablePrint(true, {u"Statements", u""});
        Row(u"Number of statements (STMT)", totals.StatementTotals.STMT);
        Empty(2);
    }
    StdOutModule::TablePrint(true, {u"Kilobytes", u"", u""});
    // Rounded to whole kilobytes with ties to even: 1536 bytes are 1.5 and show as 2, and 2560
    // bytes are 2.5 and show as 2 as well.
    StdOutModule::TablePrint(
        false,
        {u"Source size", Number(RoundHalfEven(static_cast<double>(totals.LoadedSourceBytes) / 1024)), u"kB"});
    steps.Do([] { ReportResourceFiles(); });
    Empty(1);
    StdOutModule::TablePrint(true, {u"Work effort estimate"});
    Row(u"Lines developed", developed);
    // For example, 5000 developed lines / 2150 = 2.33, shown as 2.
    Row(u"Man-months", RoundHalfEven(static_cast<double>(developed) / kLinesPerManMonth));
    const double years = static_cast<double>(developed) / kLinesPerManYear;
    // Years appear once they round to 3. Since 59125 lines are exactly 2.5 years and round to 2,
    // the row starts at 59126 lines. The result is kept because the note on months per year below
    // the table must appear under the same condition.
    const bool manYears = RoundHalfEven(years) >= 3;
    if (manYears) StdOutModule::TablePrint(false, {u"Man-years", FormatNum::FormatFixed(years, 0)});
    StdOutModule::TableEnd();
    if (complete) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(
            u"Logical line: Lines continued on several lines are counted as one logical line.");
        StdOutModule::PrintLine(
            u"Lines excluded by conditional compilation are not included in the logical line counts.");
    }
    StdOutModule::PrintLine(u"Man-months: " + Number(kLinesPerWorkDay) + u" lines/work day.");
    if (manYears)
        StdOutModule::PrintLine(u"Man-years: " + Number(kWorkMonthsPerYear) + u" work months/year.");
}

void FilesSection(Steps& steps, const Gathered& g) {
    const int32_t fileCount = Files().Count();
    const int32_t sourceFiles = Totals().SourceFileCount;
    Table({0, 1, 0}, {30, 10, 40});
    StdOutModule::TablePrint(true, {u"Total files", Number(fileCount)});
    Row(u"Source files", sourceFiles);
    Row(u"Other files", fileCount - sourceFiles);
    Empty(1);
    StdOutModule::TablePrint(true, {u"File types", Number(fileCount)});
    steps.Do([&] {
        // The counts travel as data beside the names, so sorting by name keeps each count with its
        // kind. Kinds without files are left out.
        StringList<int32_t> kinds;
        for (int32_t kind = 1; kind <= kFileKindCount; ++kind)
            if (g.FileKinds[static_cast<size_t>(kind)] > 0)
                kinds.Add(FileModule::GetFileKindName(static_cast<FileKind>(kind), true),
                          g.FileKinds[static_cast<size_t>(kind)]);
        kinds.Sort(StringListSortMode::Text);
        // The list counts from 1.
        for (int32_t i = 1; i <= kinds.Count(); ++i) Row(kinds.Item(i), kinds.Data(i));
    });
    if (DazavazMainModule::GetMinVBVersion(ProjectVersions()) == 3) {
        Empty(1);
        // Binary forms of VB3 cannot be read: say so in red.
        if (g.BinarySources > 0) StdOutModule::Color(255);
        // Printed even when zero, but just for systems whose lowest project version is 3. The two
        // colour calls depend on the same count, so the colour is never changed without being set
        // back.
        Row(u"Files saved as binary", g.BinarySources);
        if (g.BinarySources > 0) {
            StdOutModule::TablePrint(false, {u"Binary files are not analyzed."});
            StdOutModule::Color();
        }
    }
    StdOutModule::TableEnd();
}

void FormsAndControls(const Gathered& g) {
    // SummaryReport tests the same condition before it writes the heading; a test here alone would
    // leave a heading with nothing under it.
    if (Ctrls().Count() <= 0) return;
    Table({0, 1, 0}, {30, 10, 40});
    // The limit is named in the label for a single project only, as the count covers the forms of
    // every project together.
    Row(Projs().Count() == 1 ? u"Forms (max 230)" : u"Forms",
        g.FileKinds[static_cast<size_t>(FileKind::Form)]);
    NonZeroRow(u"UserControls", g.FileKinds[static_cast<size_t>(FileKind::UserControl)]);
    NonZeroRow(u"PropertyPages", g.FileKinds[static_cast<size_t>(FileKind::PropertyPage)]);
    Row(u"Controls", Ctrls().Count());
    StdOutModule::TableEnd();
}

void ProceduresSection(Steps& steps, const Gathered& g) {
    const ProcedureStatistics& p = g.Procedures;
    const auto& k = p.ByKind;
    const PropertyStatistics& q = p.Properties;
    const bool complete = AnalysisState().AnalysisPhase == 2;
    Table({0, 1}, {30, 10, 40});
    StdOutModule::TablePrint(true, {u"Total procedures", Number(p.Total)});
    Row(u"Source procedures", p.Source);
    Row(u"Binary procedures", p.Binary);
    // These three break down the binary procedures. A module that is none of the three kinds adds
    // to the line above alone, so they may sum to less than it.
    NonZeroRow(u"- DLL", p.Dll);
    NonZeroRow(u"- COM", p.Com);
    NonZeroRow(u"- .NET", p.Net);

    Empty(2);
    StdOutModule::TablePrint(true, {u"Source procedures", Number(p.Source)});
    // The bare indexes into k are ProcKind values, because CountProcedures counts under the number
    // GetProcKind returns. Renumbering that enumeration would put counts under the wrong labels
    // here without a compile error.
    NonZeroRow(u"Sub", k[0]);
    NonZeroRow(u"Function", k[5]);
    NonZeroRow(u"Property declaration", k[4]);
    // Get, Let and Set, in this order. CountProperties holds its accessors as Get, Set, Let, so
    // indexes must not be copied from one place to the other.
    const int32_t accessors = k[1] + k[2] + k[3];
    NonZeroRow(u"Property accessor", accessors);
    NonZeroRow(u"Declare Sub/Function", k[7]);
    NonZeroRow(DazavazMainModule::GetMinVBVersion(ProjectVersions()) < 10 ? u"Event"
                                                                          : u"Event, Custom Event accessor",
               k[6]);
    NonZeroRow(u"Operator", k[10]);

    Empty(2);
    StdOutModule::TablePrint(true, {u"Source procedures", Number(p.Source)});
    // The same procedures once more, now by scope, from the highest ScopeLevel value down to 0.
    for (int32_t scope = 5; scope >= 0; --scope)
        NonZeroRow(Types::GetScopeName(static_cast<ScopeLevel>(scope)),
                   p.ByScope[static_cast<size_t>(scope)]);

    // Counts properties, whereas the accessor group below counts procedures: a property with Get
    // and Let is one here and two there.
    if (accessors + k[4] > 0) {
        Empty(2);
        StdOutModule::TablePrint(true, {u"Properties", Number(q.Count)});
        Row(u"Read/Write", q.ReadWrite);
        NonZeroRow(u"- Get/Let/Set", q.GetLetSet);
        Row(u"Read only", q.ReadOnly);
        Row(u"Write only", q.WriteOnly);
        NonZeroRow(u"- Let/Set", q.LetSet);
        Empty(2);
        StdOutModule::TablePrint(true, {u"Property accessors", Number(accessors)});
        NonZeroRow(u"Get", k[1]);
        NonZeroRow(u"Let", k[2]);
        NonZeroRow(u"Set", k[3]);
    }
    if (complete) {
        Empty(1);
        StdOutModule::TablePrint(true, {u"Source procedures", Number(p.Source)});
        Row(u"Dead procedures", p.Dead);
        // Dead procedures are counted among the parsed ones only, so the difference cannot fall
        // below zero.
        Row(u"Live procedures", p.Source - p.Dead);
    }
    StdOutModule::TableEnd();
    if (complete) {
        steps.Do([] {
            StdOutModule::PrintLine();
            StdOutModule::PrintPart(u"Dead procedures include ones that are called by other dead procedures");
            // The sentence begun above has two endings: it goes on with the exposed procedures if
            // there can be any, or closes with a full stop.
            if (Scope::AnyDazavazExposes()) {
                StdOutModule::PrintPart();
                StdOutModule::PrintLine(u"and may also include exposed procedures.");
            } else {
                StdOutModule::PrintPart(u".");
                StdOutModule::PrintPart();
            }
        });
    }
    // The count is tested first, so that project 1 exists when its version is read.
    if (Projs().Count() == 1 && Projs()[1].VBVersion == VBVersionCode::VB3) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"Procedures + modules + forms: " + Number(p.Total) + u" (max 5200)");
    }
    StdOutModule::Style(0);
}

void VariablesSection(Steps& steps, const Gathered& g) {
    const IdentifierStatistics& s = g.Identifiers;
    // Numbers for both columns; the Parameters row is printed without it because its constants
    // cell stays blank.
    auto row = [](const char16_t* label, int64_t variables, int64_t constants) {
        StdOutModule::TablePrint(false, {label, Number(variables), Number(constants)});
    };
    Table({0, 1, 1}, {19, 10, 10});
    StdOutModule::TablePrint(true, {u"Total", u"Variables", u"Constants"});
    row(u"Source", s.Variables, s.Constants);
    row(u"Binary", s.BinaryVariables, s.BinaryConstants);
    Empty(3);
    StdOutModule::TablePrint(true, {u"Scope", u"Variables", u"Constants"});
    row(u"Global", s.GlobalVariables, s.GlobalConstants);
    row(u"Module-level", s.ModuleVariables, s.ModuleConstants);
    row(u"Local", s.LocalVariables, s.LocalConstants);
    StdOutModule::TablePrint(false, {u"Parameters", Number(s.Parameters), u""});
    // The sum of the four rows above, parameters included: 10 global, 20 module-level, 30 local
    // variables and 5 parameters make 65.
    row(u"Total (source)", s.Variables, s.Constants);
    const bool complete = AnalysisState().AnalysisPhase == 2;
    if (complete) {
        // The step changes within the section, so an error message can tell which half of the
        // dead/live group failed.
        steps.Step(u"showing dead variables and constants");
        Empty(3);
        StdOutModule::TablePrint(true, {u"Dead/Live", u"Variables", u"Constants"});
        row(u"Dead", s.DeadVariables, s.DeadConstants);
        steps.Step(u"showing live variables and constants");
        // Live is what remains of the source totals. This holds because CountIdentifiers sorts
        // each dead identifier into the same column, variable or constant, as it did for the
        // totals.
        row(u"Live", s.Variables - s.DeadVariables, s.Constants - s.DeadConstants);
        row(u"Total (source)", s.Variables, s.Constants);
    }
    StdOutModule::TableEnd();
    if (complete) {
        steps.Do([] {
            if (!Scope::AnyDazavazExposes()) return;
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(u"Dead variables/constants may include exposed ones.");
        });
    }
}

void OtherDeclarations(Steps& steps, const Gathered& g) {
    Table({0, 1}, {30, 10, 40});
    // The spacer row belongs to the group and goes with it; without .NET modules the table starts
    // directly with the types.
    if (g.NetModuleCount > 0) {
        for (int32_t type = 1; type <= 9; ++type)
            NonZeroRow(English::Plural(modLogModule::UnifiedTypeName(static_cast<UnifiedModuleType>(type))),
                       g.NetModules[static_cast<size_t>(type)]);
        Empty(2);
    }
    NonZeroRow(u"Types (Type..End Type)", g.Types);
    NonZeroRow(u"Type fields", g.TypeFields);
    Row(u"Enums", g.Enums);
    Row(u"Enum constants", g.EnumConstants);
    NonZeroRow(u"Aliases", g.Aliases);
    // Phase 1 counts them in the objects of the current analysis.
    const LineLabelCounters& labels = AnalysisObjects::Current().lineLabels;
    Row(u"Line labels", labels.LineLabelCount);
    Row(u"Line numbers", labels.LineNumberCount);
    steps.Do([] {
        const CompCond* compCond = CurrentCompCond();
        // Those of the project settings and of #Const; the built-in ones are no declarations.
        const int32_t constants = compCond ? compCond->Count(CompilerConstantKind::DazavazSetting) +
                                                 compCond->Count(CompilerConstantKind::ConstDirective)
                                           : 0;
        Row(u"Compiler constants", constants);
    });
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u"Other declarations counted in source files only.");
}

}  // namespace

// Lies outside the unnamed namespace, unlike Row, so that other source files can link to it.
void NonZeroRow(std::u16string_view label, int64_t count) {
    if (count > 0) Row(label, count);
}

// Goes through the procedures and lets the first accessor met stand for its whole property. The
// property is classified there, and its other accessors are marked so that the loop passes over
// them later.
PropertyStatistics CountProperties() {
    PropertyStatistics q;
    ProcTable& procs = Procs();
    // The accessors of a property already counted, so that its other accessors are not counted again.
    std::vector<bool> mark(static_cast<size_t>(procs.Count()) + 1, false);
    for (int32_t nr = 1; nr <= procs.Count(); ++nr) {
        const ProcRecord& proc = procs[nr];
        if (mark[static_cast<size_t>(nr)] || proc.PropertyKind == PropertyKind::None ||
            !IsParsed(proc.FileNr))
            continue;
        ++q.Count;
        int32_t getProc = 0;
        // The result is read as two bits: 1 for readable, 2 for writable, 3 for both. Another
        // value adds to Count but to none of the three groups. The procedure number handed back in
        // getProc is not needed.
        const int32_t access =
            ProcModule::GetPropertyScopeFlags(nr, ScopeLevel::None, ScopeLevel::Public, getProc);
        if (access == 1)
            ++q.ReadOnly;
        else if (access == 2)
            ++q.WriteOnly;
        else if (access == 3)
            ++q.ReadWrite;
        std::array<int32_t, 3> accessors{};  // Get, Set, Let
        // A NetProperty keeps three zeros here, so it can enter neither the Get/Let/Set nor the
        // Let/Set count.
        if (proc.PropertyKind != PropertyKind::NetProperty) accessors = ProcModule::GetPropertyAccessors(nr);
        // Needs both a Set and a Let. If procedure 7 is a Let and 8 its Set, with no Get and
        // access 2, the property counts once as write only and once as Let/Set, and 8 is skipped
        // when the loop reaches it.
        if ((access == 2 || access == 3) && accessors[1] > 0 && accessors[2] > 0) {
            if (accessors[0] > 0)
                ++q.GetLetSet;
            else
                ++q.LetSet;
        }
        // Zero means that there is no such accessor; the upper bound keeps the index within the
        // vector.
        for (int32_t accessor : accessors)
            if (accessor > 0 && accessor <= procs.Count()) mark[static_cast<size_t>(accessor)] = true;
        mark[static_cast<size_t>(nr)] = true;
    }
    return q;
}

ProcedureStatistics CountProcedures() {
    ProcedureStatistics p;
    const ProcTable& procs = Procs();
    for (int32_t nr = 1; nr <= procs.Count(); ++nr) {
        const ProcRecord& proc = procs[nr];
        // The declarations entry of a module is no procedure: it shows up in ByKind but in neither
        // Total nor Lines, so Total stays the sum of Source and Binary.
        if (proc.IsDeclarations) {
            ++p.ByKind[static_cast<size_t>(ProcKind::Declarations)];
            continue;
        }
        ++p.Total;
        p.Lines += proc.LineCount;
        if (IsParsed(proc.FileNr)) {
            ++p.Source;
            ++p.ByKind[static_cast<size_t>(ProcModule::GetProcKind(nr))];
            const auto scope = static_cast<size_t>(proc.Scope);
            // A value beyond the array is left out of the breakdown by scope, while the procedure
            // has already been counted as source.
            if (scope < p.ByScope.size()) ++p.ByScope[scope];
            if (DeadCode::IsDead(proc.Dead, true)) ++p.Dead;
        } else {
            ++p.Binary;
            const LogModuleRecord& module = LogModules()[proc.LogModuleNr];
            // The first match wins, so a module with several of these flags counts once, and COM
            // goes before .NET and DLL.
            if (module.IsCOMLibrary)
                ++p.Com;
            else if (module.IsNet)
                ++p.Net;
            else if (module.IsDLL)
                ++p.Dll;
        }
    }
    p.Properties = CountProperties();
    return p;
}

IdentifierStatistics CountIdentifiers() {
    IdentifierStatistics s;
    for (const IdentRecord& ident : Idents()) {
        if (IsParsed(ident.FileNr)) {
            // Identifiers of this table are either global or module-level; being exposed makes the
            // difference. Locals and parameters come from the second table below.
            const bool global = IdentMod::IsExposed(ident);
            if (ident.IsConst)
                ++(global ? s.GlobalConstants : s.ModuleConstants);
            else
                ++(global ? s.GlobalVariables : s.ModuleVariables);
            if (DeadCode::IsDead(ident.LivenessState, true))
                ++(ident.IsConst ? s.DeadConstants : s.DeadVariables);
        } else {
            ++(ident.IsConst ? s.BinaryConstants : s.BinaryVariables);
        }
    }
    for (const IdentRecord& ident : LocalIdents()) {
        if (ident.IsRemoved) continue;
        if (IsParsed(ident.FileNr)) {
            // Passing is tested before IsConst, so a parameter counts as a parameter whatever its
            // constant flag says.
            if (ident.Passing != PassingMode::None)
                ++s.Parameters;
            else if (ident.IsConst)
                ++s.LocalConstants;
            else
                ++s.LocalVariables;
            // Repeats the order of tests above: a dead parameter goes to the variables even if
            // flagged constant. Otherwise the dead constants could exceed the constants counted.
            if (DeadCode::IsDead(ident.LivenessState, true))
                ++(ident.IsConst && ident.Passing == PassingMode::None ? s.DeadConstants : s.DeadVariables);
        } else {
            ++(ident.IsConst ? s.BinaryConstants : s.BinaryVariables);
        }
    }
    // Built from the source counts alone; the binary ones have a row of their own and are not part
    // of these totals.
    s.Constants = s.LocalConstants + s.ModuleConstants + s.GlobalConstants;
    s.Variables = s.LocalVariables + s.Parameters + s.ModuleVariables + s.GlobalVariables;
    return s;
}

void SummaryReport() {
    // Declared before the try block because the end of the report, after it, still needs the step
    // text and Tell.
    Steps steps;
    Gathered g;
    try {
        steps.Step(u"at start of report");
        steps.Do([] { ReportHost::Installed().CountUse(UsageCounter::SummaryReports); });
        steps.Do([] {
            StdOutModule::StartReport(0, false);
            StdOutModule::Title(u"Summary report");
        });
        steps.Do([&] {
            for (const FileRecord& file : Files()) {
                const auto kind = static_cast<size_t>(file.Kind);
                // Guards the array against a kind number outside its range; such a file is still
                // part of the total number of files.
                if (kind < g.FileKinds.size()) ++g.FileKinds[kind];
                // A file of a code kind whose text turned out to be binary: phase 1 reads nothing of it,
                // so its code is never marked parsed.
                if (file.HasCode && file.IsBinary) ++g.BinarySources;
            }
        });
        steps.Do([&] {
            for (int32_t m = 1; m <= LogModules().Count(); ++m) {
                const LogModInfo module = InfoSupport::NewLogModInfo(m);
                // Only Basic modules from VB2002 on are counted here; the others appear in this
                // report through their files and procedures.
                if (!module.IsBasic() || module.VBVersion() < VBVersionCode::VB2002) continue;
                const auto type = static_cast<size_t>(module.UnifiedType());
                if (type < g.NetModules.size()) ++g.NetModules[type];
                ++g.NetModuleCount;
            }
        });
        steps.Step(u"counting procedures");
        steps.Do([&] { g.Procedures = CountProcedures(); });
        steps.Step(u"counting Idents");
        steps.Do([&] { g.Identifiers = CountIdentifiers(); });
        steps.Do([&] {
            for (const StructRecord& rec : Structs()) {
                // Structures of binary files are passed over, in keeping with the note under the
                // Other declarations table.
                if (!IsParsed(rec.FileNr)) continue;
                const auto entries = static_cast<int32_t>(rec.Entries.size());
                if (rec.Kind == StructKind::Type) {
                    ++g.Types;
                    g.TypeFields += entries;
                } else if (rec.Kind == StructKind::Enum) {
                    ++g.Enums;
                    g.EnumConstants += entries;
                } else if (rec.Kind == StructKind::Alias) {
                    ++g.Aliases;
                }
            }
        });
        steps.Step(u"showing results");
        // Each section under its heading, which names the step too.
        auto section = [&steps](const char16_t* heading, auto&& write) {
            steps.Step(heading);
            steps.Do([&] {
                // The heading is written inside the Do, so a failure in it is also asked about.
                StdOutModule::MainHeading(heading);
                write();
            });
        };
        section(u"System summary", [&] { SystemSummary(steps); });
        section(u"Total size", [&] { TotalSize(steps); });
        section(u"Files", [&] { FilesSection(steps, g); });
        // Tested here so that the heading is left out together with the table.
        if (Ctrls().Count() > 0) section(u"Forms and controls", [&] { FormsAndControls(g); });
        section(u"Procedures", [&] { ProceduresSection(steps, g); });
        steps.Step(u"showing variables and constants");
        steps.Do([&] {
            StdOutModule::MainHeading(u"Variables and constants");
            VariablesSection(steps, g);
        });
        steps.Step(u"showing Other declarations");
        steps.Do([&] {
            StdOutModule::MainHeading(u"Other declarations");
            OtherDeclarations(steps, g);
        });
        steps.Do([] { ReportBranchingStatements(); });
    } catch (const StopReport&) {
        // No: the report ends with what was written.
    }
    // Reached after a complete run and after a No alike, so a report that was broken off is closed
    // as well.
    steps.Step(u"at end of report");
    try {
        StdOutModule::EndReport(false);
    } catch (...) {
        // The end writes the file (a full disk fails here): there is nothing left to continue, so
        // the failure is told rather than asked about, and a caller sees the report failed.
        steps.Tell();
    }
}

}  // namespace codrovan::Report

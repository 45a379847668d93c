/*
 * Turns the records of the analysis tables into cell text for the file and procedure info panels.
 * The two Source functions describe a panel as data and hand it a List callback, which the panel
 * calls with a record number and a tab; the callback runs the row builders and returns columns,
 * rows and widths together. Nothing is cached here, so a list is a snapshot of the tables at the
 * moment of the call. Figures that depend on the finished analysis read "Wait..." until the phase
 * reaches 2, so a list built earlier has to be built again to show them.
 */
#include "windows/trees/InfoPanelRows.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "passes/deadcode/DeadCode.h"
#include "passes/findings/APIHandles.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "phase1/AnalysisState.h"
#include "phase1/ErrorMessage.h"
#include "platform/CaseFold.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfo.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Images.h"

namespace codrovan {
namespace {

using TextView::Number;

// Phase 2 is the threshold from which liveness and metrics are shown instead of "Wait...".
bool Complete() {
    return AnalysisState().AnalysisPhase >= 2;
}

// The real phase and running flag, for a caller that has not tested Complete() first. The other
// callers of DeadnessText here pass a fixed {2, false}, because they get that far in a complete
// analysis only.
DeadCode::AnalysisProgress Progress() {
    return {AnalysisState().AnalysisPhase, AnalysisState().AnalysisRunning};
}

InfoRow Property(std::u16string name, std::u16string value) {
    return {{std::move(name), std::move(value)}, {}, 0};
}

// A live item is given the empty text, so its cell stays blank; IdentRows relies on this to bring
// live rows to the top.
std::u16string DeadCell(int32_t state) {
    return Complete() ? DeadCode::DeadnessText(state, u"", {2, false}) : std::u16string(u"Wait...");
}

// The English weekday of the moment in local time, Sunday 1.
int32_t LocalWeekday(std::chrono::sys_seconds moment) {
    // localtime_r fills the caller's buffer instead of a shared static one. It returns null when
    // the moment cannot be expressed as a calendar date, and the result is then 0, which is no
    // weekday.
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    // tm_wday counts from Sunday 0, so Sunday becomes 1 and Saturday 7.
    return local.tm_wday + 1;
}

// Digits come out lowest first and are inserted at the front: 26 gives "A" (26 & 15 = 10), then
// "1" before it, so "1A". The loop tests at its end so that 0 still yields "0".
std::u16string Hex(uint32_t value) {
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return text;
}

// The decimal digits of an unsigned 128-bit number.
std::u16string Decimal(unsigned __int128 value) {
    // The standard library has no text conversion for __int128, hence the division by hand. As in
    // Hex, testing at the end of the loop makes 0 come out as "0".
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

}  // namespace

bool InfoRowSource::IsIdentTab(int tab) const {
    return std::find(IdentTabs.begin(), IdentTabs.end(), tab) != IdentTabs.end();
}

namespace FileInfoRows {

// The tree tab is number 1, so the list callback serves tab 0 alone and can ignore its tab
// argument.
InfoRowSource Source(DateText dateText) {
    InfoRowSource source;
    source.Name = "ctlFileInfo";
    source.ListGuard = "ctlFileInfo.ShowFileInfo";
    source.Captions = {u"File info", u"Use trees"};
    source.TreeStyle = 0;
    source.TreeTab = 1;
    // The formatter is moved into the callback, which therefore owns it and stays usable after
    // this function has returned.
    source.List = [dateText = std::move(dateText)](int32_t fileNr, int) {
        return InfoList{{u"Property", u"Value"}, Rows(fileNr, dateText), {2340, 3800}};
    };
    return source;
}

// With the default rounding mode nearbyint takes halves to the even number: 1536 bytes are 1.5 and
// show as "2 kB", 2560 bytes are 2.5 and also show as "2 kB". Anything up to 512 bytes shows as "0
// kB".
std::u16string SizeText(int64_t bytes) {
    return Number(static_cast<int64_t>(std::nearbyint(static_cast<double>(bytes) / 1024.0))) + u" kB";
}

// Rows appear in the order they are pushed, so moving a block moves it in the panel. A missing
// file still gets its name, the error, its type and its project rows; what has to be read from the
// file itself depends on it being present.
std::vector<InfoRow> Rows(int32_t fileNr, const DateText& dateText) {
    std::vector<InfoRow> rows;
    if (!Files().IsValid(fileNr)) return rows;
    const FileRecord& file = Files()[fileNr];
    // Leaves the row out when the value is empty, so optional properties take no space.
    auto addIf = [&](std::u16string name, std::u16string value) {
        if (!value.empty()) rows.push_back(Property(std::move(name), std::move(value)));
    };
    const bool present = !file.Missing;
    rows.push_back(Property(u"File name", file.Path));
    if (file.Missing) rows.push_back(Property(u"Error", u"File not found"));
    // The analysis's note on a file read from outside the project, which the window lists nowhere else.
    if (ErrorMessage::IsOutsideFileNoted(file.Path))
        rows.push_back(Property(u"Note", u"File read from outside the project folder"));
    rows.push_back(Property(u"Type", FileModule::GetFileTypeName(fileNr, false, false)));
    addIf(u"Module name", file.ModuleName);
    if (present) {
        addIf(u"Description", file.FileDescription);
        addIf(u"File version", file.FileVersion);
        if (file.Date) {
            // Calling an empty std::function throws, so without a formatter the date text stays
            // empty and the weekday stands alone.
            const std::u16string when = dateText ? dateText(*file.Date) : std::u16string();
            rows.push_back(
                Property(u"File modified",
                         when + u" (" + DateFunc::EnglishWeekdayName(LocalWeekday(*file.Date)) + u")"));
        }
        // Without loaded contents the code page is not reported. Codes 0, 1 and 2 are named here;
        // any other goes to CodepageName.
        if (file.ContentsLoaded) {
            std::u16string encoding = file.CodePage == 0   ? std::u16string(u"Ansi")
                                      : file.CodePage == 1 ? std::u16string(u"OEM")
                                      : file.CodePage == 2 ? std::u16string(u"Mac")
                                                           : CodepageLib::CodepageName(file.CodePage);
            rows.push_back(Property(u"File encoding", std::move(encoding)));
        }
        if (file.Size != 0) rows.push_back(Property(u"File size", SizeText(file.Size)));
        // The stored count wins. Counting the loaded text is the fallback for a file whose
        // LineCount is not set, and an empty file gets no row at all.
        if (file.LineCount > 0)
            rows.push_back(Property(u"Total physical lines", Number(file.LineCount)));
        else if (file.ContentsLoaded && !file.Contents.empty())
            rows.push_back(Property(u"Total physical lines", Number(Text::CountLines(file.Contents))));
        // The file's own phase mark is tested here, not the global phase, so the figure can appear
        // for one file while another still lacks it.
        if (file.PhaseMark >= 2 && file.LLOC > 0)
            rows.push_back(Property(u"Logical lines of code", Number(file.LLOC)));
        addIf(u"Image version", file.ImageVersion);
        addIf(u"Image compiled", file.ImageCompiled);
        addIf(u"Image type", file.ImageType);
        if (!file.ImageBase.empty())
            rows.push_back(Property(u"Image base address", file.ImageBase + u" (hex)"));
        addIf(u"Comments", file.Comments);
        addIf(u"Company", file.CompanyName);
        addIf(u"Copyright", file.Copyright);
        addIf(u"Original filename", file.OriginalFilename);
        if (!file.ProductName.empty())
            rows.push_back(Property(u"Product", file.ProductName + u" " + file.ProductVersion));
        addIf(u"Trademarks", file.Trademarks);
    }
    // Outside the block for present files, so library references are listed for a missing file
    // too.
    for (const LibraryReference& ref : file.LibraryReferences)
        rows.push_back(Property(u"LIBID", ref.LibID + u" v" + ref.Version));
    // With a single project these rows would tell nothing new. Project numbers start at 1.
    if (Projs().Count() > 1) {
        const int32_t own = FileModule::GetProjNr(fileNr);
        const std::u16string ownName = Projs().IsValid(own) ? Projs()[own].Name : std::u16string();
        std::u16string others;
        // The file's own project is skipped so that it is not named twice. A file owned by project
        // 1 and also used by 2 and 3 gets "Belongs to project" with the first name and "In other
        // projects" with the other two, joined by a comma.
        for (int32_t p = 1; p <= Projs().Count(); ++p)
            if (p != own && FileModule::IsInDazavaz(fileNr, p))
                others += (others.empty() ? u"" : u", ") + Projs()[p].Name;
        if (!ownName.empty()) rows.push_back(Property(u"Belongs to project", ownName));
        if (!others.empty())
            rows.push_back(Property(ownName.empty() ? u"In projects" : u"In other projects", others));
    }
    // A file that was neither parsed nor read as a library gets no deadness row.
    const bool readAsLibrary = file.IsTypeLibrary || file.IsAssembly || file.ExportsRead;
    if (file.CodeParsed || readAsLibrary)
        rows.push_back(
            Property(u"Deadness", DeadCode::DeadnessText(file.LivenessState, u"Live", Progress())));
    // A project file without a version of its own borrows that of the project it belongs to. If
    // that is unknown too, version stays 0 and the row is left out.
    int32_t version = static_cast<int32_t>(file.VBVersion);
    if (version <= 0 && file.Kind == FileKind::DazavazFile) {
        const int32_t own = FileModule::GetProjNr(fileNr);
        version = Projs().IsValid(own) ? static_cast<int32_t>(Projs()[own].VBVersion) : 0;
    }
    if (version > 0) rows.push_back(Property(u"VB version", DazavazMainModule::VBVersionName(version)));
    return rows;
}

}  // namespace FileInfoRows

namespace ProcInfoRows {

// The tab numbers used here and in the callback are positions in Captions: 0 properties, 1
// variables, 2 constants, 3 trees. Reordering the captions means changing TreeTab, IdentTabs and
// the tests on tab as well.
InfoRowSource Source() {
    InfoRowSource source;
    source.Name = "ctlProcInfo";
    source.ListGuard = "ctlProcInfo.ShowCurrentTab";
    source.Captions = {u"Proc info", u"Local vars", u"Local consts", u"Call trees"};
    source.TreeStyle = 1;
    source.TreeTab = 3;
    source.IdentTabs = {1, 2};
    source.SortableColumns = true;
    source.PopupOverEmptyList = true;
    source.FocusShownListOnly = true;
    source.List = [](int32_t procNr, int tab) {
        if (tab == 0) return InfoList{{u"Property", u"Value"}, Rows(procNr), {2440, 2000}};
        const bool consts = tab == 2;
        InfoList list{IdentColumns(procNr, consts), IdentRows(procNr, consts), {2440, 1200}};
        // One width per column: the In/Out column exists for variables of a procedure, giving
        // 2440, 1200, 1200, 2000, while a three-column list gets 2440, 1200, 2000.
        if (list.Columns.size() == 4) list.WidthsTwips.push_back(1200);
        list.WidthsTwips.push_back(2000);
        // A declarations section's module-level identifiers come sorted by "Dead".
        list.Sorted = Procs().IsValid(procNr) && Procs()[procNr].IsDeclarations;
        list.SortColumn = 1;
        return list;
    };
    return source;
}

// The state 1 is tested before the phase, so such a procedure shows "-" at once and not "Wait..."
// first.
std::u16string GetDeadness(int32_t procNr) {
    if (!Procs().IsValid(procNr) || Procs()[procNr].Dead == 1) return u"-";
    if (!Complete()) return u"Wait...";
    return DeadCode::DeadnessText(Procs()[procNr].Dead, u"Live", {2, false});
}

std::u16string LinesShare(int32_t logical, int32_t physical) {
    // 100.0 makes this a floating-point division; in integers the fraction would be lost before
    // rounding. 1 logical line of 8 is 12.5 and shows as "1 (12%)". Zero physical lines give 0%
    // instead of a division by zero.
    const double percent = physical > 0 ? 100.0 * logical / physical : 0;
    return Number(logical) + u" (" + Number(static_cast<int64_t>(std::nearbyint(percent))) + u"%)";
}

std::u16string FanProduct(int32_t fanIn, int32_t fanOut) {
    // Two counts of up to 65,535 overflow a 32-bit product; 64 bits hold it.
    return Number(fanIn) + u" x " + Number(fanOut) + u" = " +
           Number(static_cast<int64_t>(fanIn) * static_cast<int64_t>(fanOut));
}

std::u16string InformationalComplexity(int32_t lloc, int32_t fanIn, int32_t fanOut) {
    // The comparisons work as an exclusive or of the three signs: one or three negative factors
    // make the product negative, two cancel out. The tests for zero keep "-0" from appearing.
    const bool negative =
        ((lloc < 0) != (fanIn < 0)) != (fanOut < 0) && lloc != 0 && fanIn != 0 && fanOut != 0;
    // Widened to 64 bits before negating, because the negative of the smallest 32-bit number does
    // not fit in 32 bits.
    auto magnitude = [](int32_t v) {
        return static_cast<unsigned __int128>(v < 0 ? -static_cast<int64_t>(v) : v);
    };
    // Three magnitudes of up to 2^31 multiply to at most 2^93, too much for 64 bits but well
    // within 128.
    const std::u16string digits = Decimal(magnitude(lloc) * magnitude(fanIn) * magnitude(fanOut));
    return negative ? u"-" + digits : digits;
}

std::vector<InfoRow> Rows(int32_t procNr) {
    std::vector<InfoRow> rows;
    if (!Procs().IsValid(procNr)) return rows;
    const ProcRecord& proc = Procs()[procNr];
    // A declarations section is not executed, so it gets no deadness row.
    if (!proc.IsDeclarations) rows.push_back(Property(u"Deadness", GetDeadness(procNr)));
    const std::u16string functionality = APIHandles::GetProcFunctionalityText(procNr);
    if (!functionality.empty()) rows.push_back(Property(u"Functionality", functionality));
    if (proc.IsOverridden) {
        const ProcInfos overrides = ProcInfo(procNr).FindOverrides(0);
        rows.push_back(Property(u"Overridden by", overrides.GetLogModInfos().DisplayString()));
    }
    const bool metric = MetricsFunc::IsMetricItem(3, procNr);
    // Declarations sections get the two line rows, but not the metrics further down, which need
    // metric.
    if (metric || proc.IsDeclarations) {
        std::u16string lloc, physical;
        // The order of the tests matters. A procedure without a body shows "-" from the start,
        // since waiting would bring it nothing; otherwise the physical count is shown during the
        // analysis while the logical one waits.
        if (!ProcModule::HasBody(procNr) || proc.IsDllImport) {
            lloc = physical = u"-";
        } else if (!Complete()) {
            lloc = u"Wait...";
            physical = Number(proc.LineCount);
        } else if (proc.LineCount < 1) {
            lloc = physical = u"-";
        } else {
            lloc = LinesShare(proc.LLOC, proc.LineCount);
            physical = Number(proc.LineCount);
        }
        rows.push_back(Property(MetricsFunc::GetMetricName(1), lloc));
        rows.push_back(Property(u"Total physical lines", physical));
    }
    if (metric) {
        const bool wait = !Complete();
        // The phase is read once, so all metric rows of one list agree. The argument is built
        // before the lambda is entered; the unfinished figure is read but not shown.
        auto value = [&](std::u16string text) { return wait ? std::u16string(u"Wait...") : text; };
        rows.push_back(Property(MetricsFunc::GetMetricName(6), value(Number(proc.CC))));
        rows.push_back(Property(u"Structural fan-in x fan-out",
                                value(Number(proc.CallerCount) + u" x " + Number(proc.CalleeCount()))));
        rows.push_back(Property(MetricsFunc::GetMetricName(4), value(FanProduct(proc.IFIN, proc.IFOUT))));
        rows.push_back(Property(MetricsFunc::GetMetricName(5),
                                value(InformationalComplexity(proc.LLOC, proc.IFIN, proc.IFOUT))));
        rows.push_back(Property(MetricsFunc::GetMetricName(8), value(Number(proc.DCOND))));
        rows.push_back(Property(MetricsFunc::GetMetricName(7), value(Number(proc.DLOOP))));
    }
    const bool declared = proc.IsDeclare || proc.IsDllImport;
    // A procedure counts as part of a library when it is exported, or when it sits in a binary
    // file and is not itself a declaration of something elsewhere.
    const bool library =
        proc.IsDllExport || (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary && !declared);
    // True for a declaration that has been linked to the record of the exported procedure it
    // names. Name and ordinal are then taken from that record.
    const bool hasExport = declared && proc.DllExportNr() > 0 && Procs().IsValid(proc.DllExportNr());
    if (hasExport) rows.push_back(Property(u"Original name", Procs()[proc.DllExportNr()].Name));
    if (hasExport || library) {
        // A linked declaration shows the ordinal of its export, a library procedure its own.
        // Ordinal 26 appears as "26 (&h1A)".
        const int32_t ordinal = hasExport ? Procs()[proc.DllExportNr()].Ordinal() : proc.Ordinal();
        rows.push_back(Property(u"Ordinal number",
                                Number(ordinal) + u" (&h" + Hex(static_cast<uint32_t>(ordinal)) + u")"));
    }
    if (declared || library) {
        const std::u16string canonical = DatabaseServices::APIDeclarations().GetDeclaration(procNr);
        if (!canonical.empty()) rows.push_back(Property(u"Canonical declaration", canonical));
    }
    // For a library procedure the caller count is presented as the number of its declarations.
    if (library) rows.push_back(Property(u"Number of current declarations", Number(proc.CallerCount)));
    return rows;
}

// The captions must match the cells that IdentRows and ShowLocalIdents push, in number and order.
// The In/Out column is for variables of a procedure; constants and module-level identifiers go
// without.
std::vector<std::u16string> IdentColumns(int32_t procNr, bool consts) {
    if (consts) return {u"Constant", u"Dead", u"Declaration"};
    if (Procs().IsValid(procNr) && Procs()[procNr].IsDeclarations)
        return {u"Variable", u"Dead", u"Declaration"};
    if (Procs().IsValid(procNr)) return {u"Variable/Parameter", u"Dead", u"In/Out", u"Declaration"};
    return {u"Variable", u"Dead", u"In/Out", u"Declaration"};
}

void ShowLocalIdents(std::vector<InfoRow>& list, bool consts, int32_t procNr) {
    if (!Procs().IsValid(procNr)) return;
    const ProcRecord& proc = Procs()[procNr];
    // Starts at the first parameter, or at the first local if there are no parameters. With
    // neither, nr is not positive and the loop does not run.
    int32_t nr = proc.FirstParamNr > 0 ? proc.FirstParamNr : proc.FirstLocalNr;
    while (nr > 0 && nr <= LocalIdents().Count()) {
        const IdentRecord& rec = LocalIdents()[nr];
        if (rec.IsConst == consts) {
            InfoRow row{{rec.Name, DeadCell(rec.LivenessState)}, Number(nr), Images::GetIdentImage(rec)};
            const std::u16string declaration = IdentMod::GetFullDeclaration(rec, false, false);
            if (rec.Passing != PassingMode::None) {
                row.Cells.push_back(LocalIdentMod::GetDirectionText(nr));
                row.Cells.push_back(declaration);
            } else if (consts) {
                row.Cells.push_back(declaration);
            } else {
                // An empty In/Out cell, so that the declaration of a local stays in the fourth
                // column.
                row.Cells.push_back(u"");
                row.Cells.push_back(declaration);
            }
            list.push_back(std::move(row));
        }
        // Parameters and locals are two separate runs of numbers. With parameters 10 to 12 and
        // locals 20 to 22 the walk is 10, 11, 12, 20, 21, 22. Jumping only to a higher number
        // means the walk always moves forward and must end; without locals (first local 0) it
        // stops at 12.
        if (nr == proc.LastParamNr && proc.LastParamNr > 0) {
            if (proc.FirstLocalNr > proc.LastParamNr)
                nr = proc.FirstLocalNr;
            else
                break;
        } else if ((proc.LastParamNr > 0 && nr < proc.LastParamNr && nr >= proc.FirstParamNr) ||
                   (nr < proc.LastLocalNr && nr >= proc.FirstLocalNr)) {
            ++nr;
        } else {
            break;
        }
    }
}

std::vector<InfoRow> IdentRows(int32_t procNr, bool consts) {
    std::vector<InfoRow> rows;
    if (!Procs().IsValid(procNr)) return rows;
    const ProcRecord& proc = Procs()[procNr];
    if (!proc.IsDeclarations) {
        ShowLocalIdents(rows, consts, procNr);
        return rows;
    }
    // The identifiers hang on the logical module, reached through the module of the section. If
    // either number is invalid the list is empty.
    const int32_t logNr = VBModules().IsValid(proc.VBModuleNr) ? VBModules()[proc.VBModuleNr].LogModule : 0;
    if (!LogModules().IsValid(logNr)) return rows;
    for (int32_t nr : LogModules()[logNr].IdentList) {
        if (!Idents().IsValid(nr)) continue;
        const IdentRecord& rec = Idents()[nr];
        // The logical module's list may hold identifiers of its other parts, so those declared in
        // another module than this section's are skipped.
        if (rec.VBModuleNr != proc.VBModuleNr || rec.IsConst != consts) continue;
        rows.push_back(
            {{rec.Name, DeadCell(rec.LivenessState), IdentMod::GetFullDeclaration(rec, false, false)},
             Number(nr),
             Images::GetIdentImage(rec)});
    }
    // Sorted by "Dead": the live ones, with an empty cell, first.
    std::stable_sort(rows.begin(), rows.end(), [](const InfoRow& a, const InfoRow& b) {
        // Cell 1 is "Dead". The stable sort keeps rows of the same state in the order of the
        // identifier list.
        return CaseFold::CompareNoCase(a.Cells[1], b.Cells[1]) < 0;
    });
    return rows;
}

}  // namespace ProcInfoRows

}  // namespace codrovan

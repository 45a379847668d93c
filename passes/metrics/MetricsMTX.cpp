/*
 * Gathers the metrics of a finished analysis and writes them as series into a database, or through
 * a temporary database and the viewer program into an XML file. The counting functions fill sums
 * in the shared tables, and FinishAnalysisMetrics runs several of them and clears the prepared
 * flag. SaveMetrics then lets PrepareMetrics compute the class, design and call-tree values,
 * declares the items with their metric identifiers and writes one series per identifier.
 * Identifiers and values come from separate functions and are matched by position alone, so their
 * order and conditions must agree. Flags in State decide which identifiers exist and must not
 * change between declaring and writing.
 */
#include "passes/metrics/MetricsMTX.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "passes/metrics/ClassMetrics.h"
#include "passes/metrics/LCOM.h"
#include "passes/metrics/MetricsCallTree.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "phase2/resolution/VBARoutines.h"
#include "platform/Host.h"
#include "platform/InternalFault.h"
#include "platform/Launcher.h"
#include "platform/ProgramPath.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/IdentMod.h"
#include "tables/ProcModule.h"
#include "tables/ProjInfo.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TempFile.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::MetricsMTX {

namespace {

constexpr std::u16string_view kSaveTitle = u"Save Tallyscope data";
// SaveMetricsAs creates its temporary name with this prefix and IsOwnTemporaryDatabase demands it,
// so both must go on using the same constant. If they differed, ConvertToXML would refuse the
// database just written.
constexpr std::u16string_view kTempPrefix = u"dazavaz-mtx-";

bool IsParsed(const FileRecord& file) {
    return file.CodeParsed && !file.IsBinary;
}

// A file date as a date serial in local time (what the file's owner saw); 0 when unknown.
double DateSerialOf(const FileDate& date) {
    // The 0 for an unknown date is also harmless in GetLatestFileDate, because a maximum that
    // starts at 1980 ignores it.
    if (!date) return 0;
    const std::time_t t = static_cast<std::time_t>(date->time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // The C library counts years from 1900 and months from 0, so tm_year 124 with tm_mon 0 becomes
    // January 2024. A date that has no serial falls back to 0 as well.
    return DateFunc::DateToSerial(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                local.tm_hour, local.tm_min, local.tm_sec})
        .value_or(0);
}

void Warn(std::u16string_view text) {
    TheHost().Prompts().MsgBox(std::u16string(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(kSaveTitle));
}

// The items of a class (1 to 4) in ascending table number.
std::vector<int32_t> Items(MetricLevel level) {
    // The count stays 0 for a level outside the four cases, which gives an empty list. Table
    // numbers start at 1, so the loop below runs from 1 up to and including the count.
    int32_t count = 0;
    switch (level) {
        case MetricLevel::File:
            count = Files().Count();
            break;
        case MetricLevel::Module:
            count = LogModules().Count();
            break;
        case MetricLevel::Procedure:
            count = Procs().Count();
            break;
        case MetricLevel::Variable:
            count = Idents().Count();
            break;
    }
    std::vector<int32_t> items;
    // DeclareClasses and CollectSeries both take their items from here. That shared filter and
    // order is what makes the n-th value of a series belong to the n-th declared name.
    for (int32_t nr = 1; nr <= count; ++nr)
        if (MetricsFunc::IsMetricItem(static_cast<int32_t>(level), nr)) items.push_back(nr);
    return items;
}

// The identifiers of the whole-project class, in the order in which DazavazValues pushes its
// values. The two functions test the same conditions separately, so a new metric needs an entry at
// the same place in both, under the same condition. Otherwise the later values land under wrong
// identifiers.
std::vector<int32_t> DazavazMetrics(bool vba, bool constantReuse) {
    std::vector<int32_t> ids = {1002, 1009, 1010, 1011, 1015, 1019};
    if (!vba) ids.push_back(1021);
    ids.push_back(1330);
    if (constantReuse) ids.push_back(1340);
    for (int32_t id : {1200, 1201, 1221, 1226, 1202, 1203, 1222, 1223, 1204, 1205, 1206, 1227, 1228,
                       1229, 1210, 1211, 1240, 1241, 1242, 1243, 1244, 1300, 1301, 1302, 1303, 1320})
        ids.push_back(id);
    // The ten design factors and the six class counts are each present as a block or absent as a
    // block. DazavazValues repeats both tests, and the flags are therefore expected to be final
    // before the identifiers are declared.
    if (CurrentState().Factors.DesignFactorsDone)
        for (int32_t id : {1500, 1501, 1490, 1491, 1504, 1505, 1510, 1511, 1512, 1513}) ids.push_back(id);
    if (CurrentState().Factors.HasClasses)
        for (int32_t id : {1400, 1401, 1402, 1403, 1404, 1405}) ids.push_back(id);
    return ids;
}

// For a file the date, 2031, is the one conditional metric. CollectSeries asks for the full list
// with vba false, fills 15 columns, and drops the date afterwards if the project is VBA. The
// result has to equal what DeclareClasses got from this function directly.
std::vector<int32_t> FileMetrics(bool vba) {
    std::vector<int32_t> ids = {2001, 2012, 2013, 2014, 2020, 2040, 2041, 2030};
    if (!vba) ids.push_back(2031);
    for (int32_t id : {2100, 2101, 2103, 2034, 2035, 2036}) ids.push_back(id);
    return ids;
}

// The position in this array selects the column: the 31 entries correspond one to one to the 31
// values of case 2 in CollectSeries. The numbers are not sorted (3003 stands before 3002), so
// sorting them would exchange the child count and the inheritance depth.
constexpr int32_t kClassMetrics[] = {3001, 3003, 3002, 3004, 3005, 3006, 3010, 3011, 3012, 3013, 3015,
                                     3016, 3017, 3018, 3020, 3101, 3112, 3113, 3114, 3150, 3151, 3153,
                                     3200, 3210, 3211, 3212, 3213, 3214, 3215, 3216, 3320};

// Without call-tree results 4025 and 4143 are left out, which leaves 24 of 26 identifiers. The
// order is not numeric either: 4141 precedes 4140 because the loop depth is added to the row
// before the condition depth.
std::vector<int32_t> ProcedureMetrics(bool callTree) {
    std::vector<int32_t> ids = {4001, 4012, 4013, 4014, 4020};
    if (callTree) ids.push_back(4025);
    for (int32_t id : {4030, 4035, 4050, 4051, 4053, 4200, 4201, 4120, 4121, 4122, 4141, 4140, 4142})
        ids.push_back(id);
    if (callTree) ids.push_back(4143);
    for (int32_t id : {4080, 4081, 4100, 4101, 4161, 4180}) ids.push_back(id);
    return ids;
}

constexpr int32_t kVariableMetrics[] = {5001, 5002, 5100, 5020};

// Announces one class to the writer: first the items, then the metric identifiers, then the end
// mark. Names and file numbers are parallel lists, one entry of each per item, and the item count
// is taken from the names.
void Declare(MetricSave& writer, int32_t classNr, const std::vector<std::u16string>& names,
             const std::vector<int16_t>& fileNrs, std::span<const int32_t> metrics) {
    writer.AddClass(classNr, static_cast<int32_t>(names.size()), names, fileNrs);
    for (int32_t id : metrics) writer.AddMetricToClass(id);
    writer.ClassDone();
}

int16_t FileNumber(int32_t fileNr) {
    return static_cast<int16_t>(fileNr);
}

// The project values in the order of DazavazMetrics.
std::vector<double> DazavazValues(bool vba) {
    const State& state = CurrentState();
    const AnalysisTotals& totals = Totals();
    int32_t lloc = 0, comments = 0, whitespace = 0, mcomm = 0, parsed = 0;
    int64_t bytes = 0;
    double dates = 0;
    for (const FileRecord& file : Files()) {
        // Line counts, sizes and dates come from parsed files that are not binary. The procedure,
        // variable and type counts further down use the weaker test codeParsed, which does not
        // look at the binary flag.
        if (!IsParsed(file)) continue;
        lloc += file.LLOC;
        comments += file.CommentLines;
        whitespace += file.WhitespaceLines;
        mcomm += file.MCOMM;
        bytes += file.Size;
        dates += DateSerialOf(file.Date);
        ++parsed;
    }
    // Validates the number before indexing, so records whose file number lies outside the table
    // are left out of the counts instead of reading a wrong entry.
    auto codeParsed = [](int32_t fileNr) { return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed; };
    int32_t procs = 0, deadProcs = 0, deadLines = 0;
    for (const ProcRecord& proc : Procs()) {
        // The declarations section of a module is stored as a procedure record too; it is no
        // procedure and would raise the count by one for each module that has one.
        if (proc.IsDeclarations || !codeParsed(proc.FileNr)) continue;
        ++procs;
        if (DeadCode::IsDead(proc.Dead, true)) {
            ++deadProcs;
            deadLines += proc.LineCount;
        }
    }
    int32_t vars = 0, consts = 0, deadVars = 0, deadConsts = 0;
    auto countIdent = [&](const IdentRecord& ident) {
        if (!codeParsed(ident.FileNr)) return;
        const bool dead = DeadCode::IsDeadItself(ident.LivenessState, true);
        if (ident.IsConst) {
            // The flag dead is a bool, so adding it raises the dead count by 1 or 0. The dead
            // items therefore stay included in the total next to them.
            ++consts;
            deadConsts += dead;
        } else {
            ++vars;
            deadVars += dead;
        }
    };
    for (const IdentRecord& ident : Idents()) countIdent(ident);
    // Removed local identifiers keep their table entries and have to be skipped by hand.
    // CalcConstantReuse applies the same test.
    for (const IdentRecord& ident : LocalIdents())
        if (!ident.IsRemoved) countIdent(ident);
    int32_t udts = 0, enums = 0, enumConstants = 0, deadUdts = 0, deadEnums = 0, deadEnumConstants = 0;
    for (const StructRecord& s : Structs()) {
        if (!codeParsed(s.FileNr)) continue;
        const bool dead = DeadCode::IsDeadItself(s.LivenessState, true);
        if (s.Kind == StructKind::Type) {
            ++udts;
            deadUdts += dead;
        } else if (s.Kind == StructKind::Enum) {
            ++enums;
            deadEnums += dead;
            enumConstants += static_cast<int32_t>(s.Entries.size());
            for (const StructEntry& entry : s.Entries)
                deadEnumConstants += DeadCode::IsDeadItself(entry.LivenessState, true);
        }
    }
    for (const LogModuleRecord& log : LogModules()) {
        // Structures recorded as modules are added to the user-defined types already counted from
        // the struct table, except those with source state 0.
        if (log.Kind != ModuleKind::Structure || log.SourceState == 0) continue;
        ++udts;
        deadUdts += DeadCode::IsDeadItself(log.Liveness, true);
    }
    int32_t procItems = 0, cc = 0, procLloc = 0;
    double sysc = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        // Uses the same item test as the procedure series, so the averages below cover the
        // procedures that are saved individually. This number, procItems, can differ from procs,
        // which is counted by file and declaration flag.
        if (!MetricsFunc::IsMetricItem(static_cast<int32_t>(MetricLevel::Procedure), p)) continue;
        const ProcRecord& proc = Procs()[p];
        ++procItems;
        cc += proc.CC;
        procLloc += proc.LLOC;
        const double sfout = proc.CalleeCount();
        // The squared number of callees plus the data uses spread over the callees and the
        // procedure itself. With 3 callees and 8 data uses this adds 9 + 8 / 4 = 11; the added 1
        // also keeps the divisor above zero for a procedure that calls nothing.
        sysc += sfout * sfout + static_cast<double>(proc.DataUses) / (sfout + 1);
    }
    const Services& services = CurrentServices();
    // The naming values come from an installed function. Without it the series could not be
    // filled, so the save is broken off here rather than written with five values short.
    if (!services.NamingMetrics)
        throw InternalFault("MetricsMTX.SaveDazavazSeries", "no naming metrics installed");
    const NamingValues naming = services.NamingMetrics();

    std::vector<double> values = {static_cast<double>(totals.TotalLines),
                                  static_cast<double>(lloc),
                                  static_cast<double>(comments),
                                  static_cast<double>(whitespace),
                                  static_cast<double>(mcomm),
                                  static_cast<double>(bytes) / 1024};
    // The average file date, rounded to a whole day: serials 45000.25 and 45002.25 average
    // 45001.25 and are stored as 45001. With no parsed file the division is avoided and 0 is
    // stored, because the identifier is declared even then.
    if (!vba) values.push_back(parsed == 0 ? 0 : std::nearbyint(dates / parsed));
    values.push_back(CalcReuseBenefit());
    // The stored value is the reuse beyond the first read, so an average of 2 reads is saved as 1.
    // The condition must stay the one used for identifier 1340.
    if (state.ConstantReuse >= 1) values.push_back(state.ConstantReuse - 1);
    for (int32_t v : {Files().Count(), procs, deadProcs, deadLines, vars, consts, deadVars, deadConsts, udts,
                      enums, enumConstants, deadUdts, deadEnums, deadEnumConstants, totals.FormCount,
                      totals.StandardModuleCount})
        values.push_back(v);
    for (double v : {naming.LEN, naming.LENV, naming.LENC, naming.LENP, naming.UNIQ}) values.push_back(v);
    values.push_back(procLloc == 0 ? 0.0 : static_cast<double>(cc) / procLloc);
    // Joins the complexities as if the procedures formed one program: each procedure contributes
    // its complexity minus 1, and 1 is added at the end. Complexities 1, 3 and 4 give 8 - 3 + 1 =
    // 6, and an empty project gives 1.
    values.push_back(procItems == 0 ? 1.0 : static_cast<double>(cc - procItems + 1));
    values.push_back(sysc);
    values.push_back(procItems == 0 ? 0.0 : sysc / procItems);
    values.push_back(totals.ProcedureCallCount);
    const DesignFactors& f = state.Factors;
    if (f.DesignFactorsDone)
        for (double v : {f.MHF, f.AHF, f.MIF, f.AIF, f.PF, f.CF, f.OHEF, f.AHEF, f.IIF, f.PPF})
            values.push_back(v);
    // Each class count under its own identifier: 1400 CLS, 1401 ROOTS, 1402 LEAFS, 1403 INTERFS,
    // 1404 maxDIT, 1405 CLSa (abstract classes came second once and landed under ROOTS).
    if (f.HasClasses)
        for (int32_t v : {f.CLS, f.ROOTS, f.LEAFS, f.INTERFS, f.maxDIT, f.CLSa}) values.push_back(v);
    return values;
}

// The database's project file name part of one project.
std::u16string DazavazNamePart(int32_t projNr) {
    const ProjRecord& proj = Projs()[projNr];
    if (!proj.VBA.OriginalFilename.empty()) return Filename::GetName(proj.VBA.OriginalFilename);
    if (!ProjInfo(projNr).IsDirectoryProj()) return Filename::GetName(proj.ProjFilename);
    return ProjInfo(projNr).Name();
}

// The viewer accepts a database to convert and delete only from this program's private
// temporary folder, under the name a temporary database gets there, as a plain file of this user:
// anything else could be a file the user wants to keep.
bool IsOwnTemporaryDatabase(std::u16string_view path) {
    const std::u16string folder = TempFile::GetTempDirectory();
    // The rest of the path has to begin with the prefix directly, so the folder text must end with
    // its separator for a match. An empty folder is refused first, since any path starts with an
    // empty text.
    if (folder.empty() || !path.starts_with(folder)) return false;
    const std::u16string_view name = path.substr(folder.size());
    if (!name.starts_with(kTempPrefix) || name.find(u'/') != std::u16string_view::npos) return false;
    struct stat info {};
    // Examines the entry itself, unlike stat. A symbolic link with a fitting name therefore fails
    // the test for a regular file instead of being judged by its target.
    if (::lstat(ToUtf8(path).c_str(), &info) != 0) return false;
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

// Starts the viewer with the arguments; tells the user why it could not start unless quiet.
bool RunTallyscope(std::vector<std::u16string> arguments, bool quiet) {
    const std::u16string program = TallyscopePath();
    // The first argument is the program's own path, as an argument vector requires. The others
    // follow as separate entries, so spaces in a file name need no quoting.
    std::vector<std::string> argv = {ToUtf8(program)};
    for (const std::u16string& a : arguments) argv.push_back(ToUtf8(a));
    // A result of 0 means started; other values are treated as system error numbers and turned
    // into the text of the message.
    const int error = TheHost().TheLauncher().Start(argv);
    if (error == 0) return true;
    if (!quiet)
        TheHost().Prompts().MsgBox(u"Couldn't run \r\n" + program + u"\r\n" + FromUtf8(std::strerror(error)),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                   std::u16string(ProgramInfo::kTitle));
    return false;
}

}  // namespace

Services& CurrentServices() {
    return AnalysisContext::Current().Part<Services>();
}

State& CurrentState() {
    return AnalysisContext::Current().Part<State>();
}

namespace {

// The filter the user last picked in "Save metrics data as": the dialog remembers it for the
// program's run, across analyses, as a Windows save dialog of the same window would.
int32_t& SaveFilterIndex() {
    // 0 means that no answer has been stored yet; SaveMetricsAs then offers filter 1.
    static int32_t index = 0;
    return index;
}

}  // namespace

// --- Counting ---

void CountModuleVariables() {
    // Clearing first makes the function repeatable: a second call produces the same counts instead
    // of doubling them.
    for (FileRecord& file : Files()) file.VARS = file.CONSTS = 0;
    for (const IdentRecord& ident : Idents()) {
        if (!Files().IsValid(ident.FileNr)) continue;
        FileRecord& file = Files()[ident.FileNr];
        if (ident.IsConst)
            ++file.CONSTS;
        else
            ++file.VARS;
    }
    ClassMetrics::CountModuleVariables();
}

void AdjustDeclarativeStatements() {
    State& state = CurrentState();
    // The correction below increments stored counts, so a second pass would add it again. The flag
    // is set before the loop and limits it to one pass per State.
    if (state.DeclarativeAdjusted) return;
    state.DeclarativeAdjusted = true;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        ProcRecord& proc = Procs()[p];
        const bool library = VBModules().IsValid(proc.VBModuleNr) && VBModules()[proc.VBModuleNr].IsLibrary;
        if (!library) {
            const bool accessor = proc.PropertyKind == PropertyKind::Get ||
                                  proc.PropertyKind == PropertyKind::Set ||
                                  (proc.CustomEventPart != CustomEventPart::None &&
                                   proc.CustomEventPart != CustomEventPart::CustomEvent);
            // Among accessors that belong together, the one at position 1 carries the extra
            // declarative statement, so a property with both Get and Set gains one and not two.
            // SumMetrics copies these counts into the file sums, so the correction must come
            // earlier to be included there.
            if (accessor && ProcModule::GetAccessorPosition(p) == 1) ++proc.STMTd;
        }
        // Declarative statements are part of all statements and may not exceed them. A procedure
        // with 4 statements, all declarative, would rise to 5 through the step above and is set
        // back to 4. Library procedures get this limit too, although they skip the increment.
        if (proc.STMTd > proc.STMT) proc.STMTd = proc.STMT;
    }
}

void CountModuleKinds() {
    State& state = CurrentState();
    // The totals below are increased without being cleared first, so this flag is what prevents
    // double counting when the function is called again.
    if (state.KindsCounted) return;
    state.KindsCounted = true;
    AnalysisTotals& totals = Totals();
    for (const FileRecord& file : Files()) totals.ProcedureCallCount += file.CallCount;
    for (int32_t l = 1; l <= LogModules().Count(); ++l) {
        // The form test comes first, so a form is not also counted as a standard module. Logical
        // modules that are neither, or whose main module number is invalid, raise no count.
        if (modLogModule::IsForm(l))
            ++totals.FormCount;
        else if (const int32_t main = LogModules()[l].MainVBModule;
                 VBModules().IsValid(main) && modPhysModule::IsStandardModule(main))
            ++totals.StandardModuleCount;
    }
}

void SumMetrics() {
    // The four sums start again from zero, which allows repeated calls after statement counts have
    // changed.
    for (FileRecord& file : Files()) file.PROCS = file.STMT = file.STMTd = file.STMTc = 0;
    for (const ProcRecord& proc : Procs()) {
        if (!Files().IsValid(proc.FileNr)) continue;
        FileRecord& file = Files()[proc.FileNr];
        // A declarations section adds its statements and declarative statements to the file, but
        // counts neither as a procedure nor towards the control statements.
        if (!proc.IsDeclarations) {
            ++file.PROCS;
            file.STMTc += proc.STMTc;
        }
        file.STMT += proc.STMT;
        file.STMTd += proc.STMTd;
    }
    ClassMetrics::SumMetrics();
    AnalysisTotals::StatementSums sums;
    // The totals are formed from the file sums, so procedures without a valid file are missing
    // from both and the two levels agree. The finished set is assigned as a whole, replacing the
    // previous one.
    for (const FileRecord& file : Files()) {
        sums.STMT += file.STMT;
        sums.STMTd += file.STMTd;
        sums.STMTc += file.STMTc;
    }
    Totals().StatementTotals = sums;
}

void FinishAnalysisMetrics() {
    // New analysis results make earlier prepared values stale. Clearing the flag makes the next
    // PrepareMetrics compute them again instead of returning at once.
    CurrentState().Prepared = false;
    CountModuleKinds();
    SumMetrics();
    ClassMetrics::CountClassHierarchy();
    CurrentState().AnalysisMetricsDone = true;
}

// --- Saving ---

void PrepareMetrics() {
    State& state = CurrentState();
    if (state.Prepared) return;
    ++state.PrepareRuns;
    ClassMetrics::CalcClassMetrics();
    state.Factors.CalcDesignFactors();
    LCOM().Calc_TCC_LCC();
    state.Factors.CountClasses();
    state.CallTreeMetricsDone = MetricsCallTree().Calc();
    state.MetricsPrepared = true;
    state.CodeDate = GetLatestFileDate();
    // Set as the last step: if one of the calculations throws, the flag stays false and the next
    // call repeats the whole sequence. Saving relies on the results, since the call-tree flag and
    // the design factors choose the identifiers.
    state.Prepared = true;
}

double GetLatestFileDate() {
    // The lower bound of the result: an analysis without any known date yields 1 January 1980, so
    // the database name and header still get a usable date.
    double latest = VBBuiltins::DateSerial(1980, 1, 1);
    for (const ProjRecord& proj : Projs())
        if (proj.VBA.OriginalFileDate) latest = std::max(latest, DateSerialOf(proj.VBA.OriginalFileDate));
    for (const FileRecord& file : Files()) {
        // Binary property files count although their code is not parsed, because a change in one
        // also makes the project newer.
        if (!file.Date || !(IsParsed(file) || file.Kind == FileKind::BinaryPropertyFile)) continue;
        // One branch is a table entry and the other a temporary, so the expression yields a copy.
        // Binding it to a const reference keeps that copy alive to the end of the iteration.
        const FileDate& document =
            Projs().IsValid(file.ProjNr) ? Projs()[file.ProjNr].VBA.OriginalFileDate : FileDate();
        // A file older than its original document is passed over; the document's later date has
        // already entered the maximum in the loop above.
        if (document && *document > *file.Date) continue;
        latest = std::max(latest, DateSerialOf(file.Date));
    }
    return latest;
}

void DatabaseTexts(std::u16string& title, std::u16string& name) {
    std::u16string projectTitle, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(projectTitle, titleUsed, version);
    const AnalysisStateRecord& analysis = AnalysisState();
    switch (analysis.Kind) {
        case InputKind::ClassicDazavaz:
        case InputKind::NetDazavaz:
        case InputKind::VB3Dazavaz:
            title = projectTitle;
            name = Projs().IsValid(1) && !Projs()[1].VBA.OriginalFilename.empty()
                       ? Filename::GetName(Projs()[1].VBA.OriginalFilename)
                       : Filename::GetName(analysis.InputPath);
            break;
        case InputKind::Solution:
        case InputKind::DazavazGroup:
            title = projectTitle;
            name = Filename::GetName(analysis.InputPath);
            break;
        default: {
            title.clear();
            name.clear();
            const int32_t count = Projs().Count();
            for (int32_t p = 1; p <= count; ++p) {
                if (p > 1) title += u"+";
                title += ProjInfo(p).Name();
                // The title lists every project, the name at most four. Projects A to D give the
                // name A+B+C+D, while A to E give A+B+C followed by etc: the fourth is named when
                // it is also the last, since etc in place of a single name would gain little.
                if (p <= 3 || (p == 4 && count == 4)) {
                    if (p > 1) name += u"+";
                    name += DazavazNamePart(p);
                }
            }
            if (count > 4) name += u" etc";
        }
    }
    // Applies to all input kinds, also where the title was rebuilt from project names: a title App
    // with version 1.2 becomes App v1.2.
    if (!version.empty()) title += u" v" + version;
}

// With an empty databaseFile a name is generated in the folder and handed back through the
// parameter. The silent flag suppresses the success message, while the two warnings here appear
// regardless. A temporary save leaves the record of the last database untouched, so
// StartTallyscope does not open a file that is about to disappear.
bool SaveMetrics(std::u16string& databaseFile, std::u16string_view folder, bool silent, bool temporary) {
    if (AnalysisState().AnalysisPhase < 2) {
        Warn(u"Analyze a project and let the analysis to complete before saving.");
        return false;
    }
    PrepareMetrics();
    std::u16string title, name;
    DatabaseTexts(title, name);
    const State& state = CurrentState();
    MetricSave writer(CurrentServices().Writer);
    if (databaseFile.empty())
        databaseFile = writer.GenerateDatabasename(name, state.CodeDate, folder, u".mtx");
    if (databaseFile.empty()) {
        Warn(u"Please configure a save path for metrics database files.");
        return false;
    }
    if (!writer.SaveDatabase(databaseFile, title, name, state.CodeDate)) return false;
    // Once the file is open, a step that fails must not leave a database that looks complete
    // with series missing or under the wrong identifiers: the save stops and the old file stays.
    try {
        // The declaration fixes the classes, their items and their metrics. The series calls
        // follow in the same class order, 0 to 4, because SaveSeries is given values without an
        // identifier and position is the sole link between them.
        DeclareClasses(writer);
        SaveDazavazSeries(writer);
        SaveFileSeries(writer);
        SaveClassSeries(writer);
        SaveProcedureSeries(writer);
        SaveVariableSeries(writer);
    } catch (const VBError& error) {
        writer.Abort(error);
        return false;
    } catch (const std::bad_alloc&) {
        writer.Abort(VBError(7, "MetricsMTX.SaveMetrics", "Out of memory"));
        return false;
    }
    // The save counts as successful from here on. If closing fails, neither the message nor the
    // record of the last database is produced.
    if (!writer.Close()) return false;
    if (!silent)
        TheHost().Prompts().MsgBox(u"Metrics saved to:\r\n" + databaseFile, MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
    if (!temporary) {
        Totals().MetricsSaved = true;
        Totals().LastDatabase = databaseFile;
    }
    return true;
}

bool SaveMetricsAs() {
    FileDialogRequest request;
    request.save = true;
    request.title = u"Save metrics data as";
    request.filter = u"Tallyscope database (*.mtx)|*.mtx|XML file (*.xml)|*.xml";
    request.filterIndex = SaveFilterIndex() == 0 ? 1 : SaveFilterIndex();
    request.defaultExtension = u"mtx";
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    // Stored before the test for an empty path, so the filter reported with a cancelled dialog is
    // remembered as well.
    SaveFilterIndex() = answer.filterIndex;
    if (answer.path.empty()) return false;
    std::u16string chosen = answer.path;
    if (answer.filterIndex == 1) return SaveMetrics(chosen, u"", false, false);
    // The filter alone decides: an XML file is made through a temporary database.
    std::u16string temp = TempFile::GetTempFilename(u"mtx", kTempPrefix);
    if (temp.empty()) return false;
    // The name was reserved empty in the private folder; the writer creates the database there
    // itself, so the empty reservation would otherwise go to the Trash as an old database.
    TempFile::RemoveTempFile(temp);
    // Silent, because the success message would name the temporary file, and temporary, so that it
    // is not recorded as the last database. A failed save has shown its own message where one
    // applies.
    if (!SaveMetrics(temp, u"", true, true)) return false;
    // True means that the viewer was started with the job; the conversion itself happens there,
    // and the temporary database must still exist for it. That is why the file is recycled here
    // just on failure.
    if (ConvertToXML(temp, chosen, false)) return true;
    // The temporary database is in the private folder, which is emptied at the end anyway.
    (void)Filename::RecycleFile(temp);
    return false;
}

void ConfigureSaveFolder() {
    MetricSave(CurrentServices().Writer).Configure();
}

std::u16string TallyscopePath() {
    const std::u16string& program = CurrentServices().TallyscopeProgram;
    if (!program.empty()) return program;
    // An installed setting takes precedence; otherwise the viewer is looked up relative to the
    // folder of the running program.
    return Filename::GetAbsolutePath(FromUtf8(ProgramPath::Folder()) + u"/", u"tallyscope");
}

bool StartTallyscope(bool noFocus) {
    std::vector<std::u16string> arguments;
    if (!Totals().LastDatabase.empty()) arguments.push_back(Totals().LastDatabase);
    // The noFocus flag serves as the quiet flag here: with it, a failed start shows no message.
    // Without a saved database the viewer starts with no arguments.
    return RunTallyscope(std::move(arguments), noFocus);
}

bool ConvertToXML(std::u16string_view mtxFilename, std::u16string_view xmlFilename, bool silent) {
    // The check precedes the start because the switches below let the viewer delete its input. A
    // refused path returns false without a message, even when silent is false.
    if (!IsOwnTemporaryDatabase(mtxFilename)) return false;
    return RunTallyscope(
        {std::u16string(mtxFilename), silent ? u"/SAVEXMLDELS" : u"/SAVEXMLDEL", std::u16string(xmlFilename)},
        silent);
}

void DeclareClasses(MetricSave& writer) {
    State& state = CurrentState();
    const bool vba = VBARoutines::HasVBADazavaz();
    // Must be computed before the identifiers are chosen, since a value of at least 1 decides
    // whether 1340 is declared.
    state.ConstantReuse = CalcConstantReuse();
    const std::vector<int32_t> dazavaz = DazavazMetrics(vba, state.ConstantReuse >= 1);
    // The project is class 0 with a single unnamed item that belongs to no file, so each of its
    // series holds exactly one value.
    Declare(writer, 0, {u""}, {0}, dazavaz);

    std::vector<std::u16string> names;
    std::vector<int16_t> fileNrs;
    auto declareLevel = [&](MetricLevel level, std::span<const int32_t> metrics, auto&& nameOf,
                            auto&& fileOf) {
        const std::vector<int32_t> items = Items(level);
        // A level without items is not declared at all. SaveSeriesOf skips it under the same
        // condition; if just one of them did, the following series would shift to the wrong class.
        if (items.empty()) return;
        names.clear();
        fileNrs.clear();
        names.reserve(items.size());
        fileNrs.reserve(items.size());
        for (int32_t nr : items) {
            names.push_back(nameOf(nr));
            fileNrs.push_back(FileNumber(fileOf(nr)));
        }
        Declare(writer, static_cast<int32_t>(level), names, fileNrs, metrics);
    };
    declareLevel(
        MetricLevel::File, FileMetrics(vba), [](int32_t f) { return Filename::GetName(Files()[f].Path); },
        [](int32_t f) { return f; });
    declareLevel(
        MetricLevel::Module, kClassMetrics, [](int32_t l) { return modVBModule::LogModuleQualifiedName(l); },
        [](int32_t l) {
            const int32_t main = LogModules()[l].MainVBModule;
            // A logical module without a valid main module is declared with file 0, the number
            // that stands for no file.
            return VBModules().IsValid(main) ? VBModules()[main].File : 0;
        });
    declareLevel(
        MetricLevel::Procedure, ProcedureMetrics(state.CallTreeMetricsDone),
        [](int32_t p) { return ProcModule::GetDisplayName(p, true, true); },
        [](int32_t p) { return Procs()[p].FileNr; });
    declareLevel(
        MetricLevel::Variable, kVariableMetrics,
        [](int32_t v) { return IdentMod::GetQualifiedName(v, true); },
        [](int32_t v) { return Idents()[v].FileNr; });
    writer.SaveClasses();
}

// The share of statements saved by calling procedures instead of repeating them. A procedure of 10
// statements with 3 callers and one of 20 without callers give w = 30 + 20 = 50 and s = 30, so the
// result is 20 / 50 = 0.4. Without statements it is 0.
double CalcReuseBenefit() {
    double w = 0, s = 0;
    for (const ProcRecord& proc : Procs()) {
        if (proc.IsDeclarations) continue;
        // An uncalled procedure still exists once in the code. Weight 0 would let s exceed w and
        // make the benefit negative.
        const int32_t weight = proc.CallerCount != 0 ? proc.CallerCount : 1;
        w += static_cast<double>(proc.STMT) * weight;
        s += proc.STMT;
    }
    return w > 0 ? (w - s) / w : 0;
}

// The average number of reads per constant that is read at all. Constants read 3, 1 and 0 times
// give 4 / 2 = 2; the unread one is left out. The result is 0 if none is read, which lies below
// the limit of 1 and so removes the metric.
double CalcConstantReuse() {
    double sum = 0;
    int64_t count = 0;
    auto add = [&](const IdentRecord& ident) {
        if (!ident.IsConst || ident.ReadCount <= 0) return;
        sum += ident.ReadCount;
        ++count;
    };
    for (const IdentRecord& ident : Idents()) add(ident);
    for (const IdentRecord& ident : LocalIdents())
        if (!ident.IsRemoved) add(ident);
    for (const StructRecord& s : Structs()) {
        if (s.Kind != StructKind::Enum) continue;
        for (const StructEntry& entry : s.Entries) {
            sum += entry.ReadCount;
            if (entry.ReadCount != 0) ++count;
        }
    }
    return count >= 1 ? sum / static_cast<double>(count) : 0;
}

SeriesTable CollectSeries(int32_t classNr) {
    SeriesTable table;
    State& state = CurrentState();
    // Computed again here so that the identifiers and values of class 0 are consistent even when
    // DeclareClasses has not run before.
    if (classNr == 0) state.ConstantReuse = CalcConstantReuse();
    const bool vba = VBARoutines::HasVBADazavaz();
    // Every value of an item is added in the order of all identifiers of its class; those whose
    // condition does not hold are dropped afterwards.
    std::vector<int32_t> all;
    // Appends one value to each column in turn, without a bounds check. The number of values must
    // therefore equal the number of identifiers: 15 for files, 31 for modules, 26 for procedures
    // and 4 for variables.
    auto row = [&](std::initializer_list<double> values) {
        size_t i = 0;
        for (double v : values) table.columns[i++].push_back(v);
    };
    switch (classNr) {
        case 0:
            table.ids = DazavazMetrics(vba, state.ConstantReuse >= 1);
            table.items = {0};
            // Here each value becomes a column of its own with one row, in contrast to the other
            // classes, whose columns grow by one entry per item.
            for (double v : DazavazValues(vba)) table.columns.push_back({v});
            return table;
        case 1:
            all = FileMetrics(false);
            break;
        case 2:
            all.assign(std::begin(kClassMetrics), std::end(kClassMetrics));
            break;
        case 3:
            all = ProcedureMetrics(true);
            break;
        case 4:
            all.assign(std::begin(kVariableMetrics), std::end(kVariableMetrics));
            break;
        default:
            // An unknown class number yields a table without items, for which SaveSeriesOf writes
            // nothing.
            return table;
    }
    table.items = Items(static_cast<MetricLevel>(classNr));
    table.ids = all;
    table.columns.assign(all.size(), {});
    for (auto& column : table.columns) column.reserve(table.items.size());
    for (int32_t nr : table.items) {
        switch (classNr) {
            case 1: {
                const FileRecord& file = Files()[nr];
                row({static_cast<double>(file.LineCount), static_cast<double>(file.LLOC),
                     static_cast<double>(file.CommentLines), static_cast<double>(file.WhitespaceLines),
                     static_cast<double>(file.MCOMM),
                     static_cast<double>(MetricsFunc::GetMetricValue(11, nr)),
                     static_cast<double>(MetricsFunc::GetMetricValue(12, nr)),
                     static_cast<double>(file.Size) / 1024, DateSerialOf(file.Date),
                     static_cast<double>(file.STMT), static_cast<double>(file.STMTd),
                     static_cast<double>(file.STMTc), static_cast<double>(file.PROCS),
                     static_cast<double>(file.VARS), static_cast<double>(file.CONSTS)});
                break;
            }
            case 2: {
                const LogModuleRecord& c = LogModules()[nr];
                row({static_cast<double>(c.MethodCount),
                     static_cast<double>(c.ChildCount),
                     static_cast<double>(c.InheritanceDepth),
                     static_cast<double>(c.CoupledClassCount),
                     static_cast<double>(c.ResponseFirstStep),
                     static_cast<double>(c.ResponseFull),
                     static_cast<double>(c.LCOM1),
                     c.LCOM2,
                     c.LCOM3,
                     static_cast<double>(c.LCOM4),
                     c.TCCi,
                     c.LCCi,
                     c.TCCl,
                     c.LCCl,
                     static_cast<double>(c.OutgoingCallCount),
                     static_cast<double>(c.PhysicalLineCount),
                     static_cast<double>(c.CodeLineCount),
                     static_cast<double>(c.CommentLineCount),
                     static_cast<double>(c.WhitespaceLineCount),
                     static_cast<double>(c.StatementCount),
                     static_cast<double>(c.DeclarativeStatementCount),
                     static_cast<double>(c.ControlStatementCount),
                     static_cast<double>(c.ImplementsCount()),
                     static_cast<double>(c.NonPrivateMethodCount),
                     static_cast<double>(c.MethodCount) + c.InheritedMethodCount,
                     static_cast<double>(c.VariableCount),
                     static_cast<double>(c.NonPrivateVariableCount),
                     static_cast<double>(c.VariableCount) + c.InheritedVariableCount,
                     static_cast<double>(c.EventCount),
                     static_cast<double>(c.ConstructorCount),
                     static_cast<double>(c.TotalComplexity)});
                break;
            }
            case 3: {
                const ProcRecord& proc = Procs()[nr];
                const double callees = proc.CalleeCount();
                // The order is that of ProcedureMetrics with the call tree included. Locals occupy
                // a continuous number range, so first 5 and last 9 mean 5 variables, and a first
                // number of 0 means none.
                row({static_cast<double>(proc.LineCount),
                     static_cast<double>(proc.LLOC),
                     static_cast<double>(proc.CommentLines),
                     static_cast<double>(proc.BlankLines),
                     static_cast<double>(proc.MCOMM),
                     static_cast<double>(proc.LLOCt),
                     static_cast<double>(proc.ParamCount),
                     proc.FirstLocalNr > 0 ? static_cast<double>(proc.LastLocalNr - proc.FirstLocalNr + 1)
                                           : 0.0,
                     static_cast<double>(proc.STMT),
                     static_cast<double>(proc.STMTd),
                     static_cast<double>(proc.STMTc),
                     static_cast<double>(proc.CallerCount),
                     callees,
                     static_cast<double>(proc.CC),
                     static_cast<double>(proc.CC) + proc.CC2Extra,
                     static_cast<double>(proc.CC) + proc.CC3Extra,
                     static_cast<double>(proc.DLOOP),
                     static_cast<double>(proc.DCOND),
                     static_cast<double>(proc.DCALLT),
                     static_cast<double>(proc.SCALLT),
                     static_cast<double>(proc.GlobalDataUses),
                     static_cast<double>(proc.ParamDataUses),
                     static_cast<double>(proc.IFIN),
                     static_cast<double>(proc.IFOUT),
                     static_cast<double>(proc.DataUses) / (callees + 1),
                     static_cast<double>(proc.Name.size())});
                break;
            }
            case 4: {
                const IdentRecord& ident = Idents()[nr];
                row({static_cast<double>(ident.ReadCount), static_cast<double>(ident.WriteCount),
                     static_cast<double>(ident.Name.size()), static_cast<double>(ident.VARUSR)});
                break;
            }
        }
    }
    // The date series is filled in any case and dropped for VBA; the call-tree series exist only
    // when the call tree was measured.
    auto drop = [&](int32_t id) {
        const auto it = std::find(table.ids.begin(), table.ids.end(), id);
        if (it == table.ids.end()) return;
        // The column goes first, because its index is derived from the position in ids, which has
        // to be unchanged at that moment. Removing both entries keeps identifiers and columns
        // parallel; an identifier that is absent changes nothing.
        table.columns.erase(table.columns.begin() + (it - table.ids.begin()));
        table.ids.erase(it);
    };
    if (classNr == 1 && vba) drop(2031);
    if (classNr == 3 && !state.CallTreeMetricsDone) {
        drop(4025);
        drop(4143);
    }
    return table;
}

namespace {

// Writes the series of a class; nothing when the class has no items.
void SaveSeriesOf(MetricSave& writer, int32_t classNr) {
    SeriesTable table = CollectSeries(classNr);
    if (table.items.empty()) return;
    for (const std::vector<double>& column : table.columns) {
        CStats stats;
        // The statistics are set up for exactly as many values as the column holds, and these are
        // added in item order, the order in which the names were declared.
        stats.Init(static_cast<int32_t>(column.size()), false);
        for (double v : column) stats.AddValue(v);
        writer.SaveSeries(stats);
    }
}

}  // namespace

void SaveDazavazSeries(MetricSave& writer) {
    SaveSeriesOf(writer, 0);
}

void SaveFileSeries(MetricSave& writer) {
    SaveSeriesOf(writer, 1);
}

void SaveClassSeries(MetricSave& writer) {
    SaveSeriesOf(writer, 2);
}

void SaveProcedureSeries(MetricSave& writer) {
    SaveSeriesOf(writer, 3);
}

void SaveVariableSeries(MetricSave& writer) {
    SaveSeriesOf(writer, 4);
}

}  // namespace codrovan::MetricsMTX

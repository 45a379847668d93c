// The design quality report: one pass over the tables for its figures, one section per measure, and
// the overall quality level at the end.
#include <cmath>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "passes/naming/CommentOutDetector.h"
#include "passes/naming/Naming.h"
#include "phase1/AnalysisObjects.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/DesignQuality.h"
#include "reports/QualitySections.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

// The description of the failure being handled.
// A fault of the program is recorded as an internal error and described as "Internal error".
std::u16string DescribeCurrent() {
    // Call this only from within a catch block: the exception is not passed along, so the
    // translation depends on the one being handled.
    return FromUtf8(InternalError::TranslateAndLog("DesignQualityReport.Step").Description);
}

// Where users send a report that shows an error block; a setting, the maker's address by default.
std::u16string SupportAddress() {
    // The default applies only when the setting is absent; a stored empty text is used as it
    // stands.
    return SettingsStore::Instance()
        .Read(u"General", u"SupportAddress")
        .value_or(std::u16string(ProgramInfo::kEmailAddress));
}

// The user answered Cancel: the report ends with what was written.
struct CancelReport {};

// The one error handler of the report: a failing statement prints an error block naming the step
// and asks whether to go on with the statement after it.
class Steps {
  public:
    // The name holds for every Do that follows until the next call, so it has to be set before the
    // statements it describes.
    void Step(std::u16string text) { step_ = std::move(text); }

    // A failing statement is abandoned where it threw, and what it had printed or added up by then
    // remains. CancelReport passes straight through, so a cancelled report is not asked about a
    // second time. Any other exception goes to Handle, and a refusal there becomes a CancelReport
    // that ends the whole sequence.
    template <typename F>
    void Do(F&& statement) {
        try {
            statement();
        } catch (const CancelReport&) {
            throw;
        } catch (...) {
            if (!Handle(DescribeCurrent())) throw CancelReport{};
        }
    }

    // The callee entry being read while fan-in is counted, for the locating lines of the block.
    int32_t procNr = 0, calleePos = 0;

  private:
    // Returns true when the user chooses OK. It prints the block into the report first and then
    // asks in a message box that repeats the step and the request.
    bool Handle(const std::u16string& description) {
        const std::u16string stars(60, u'*');
        const std::u16string request = u"Please send this report to " + SupportAddress() + u" for debugging.";
        // Printing may fail too (the device that failed): the question is asked all the same.
        try {
            StdOutModule::PrintLine(stars);
            StdOutModule::PrintLine(u"An error occurred with " + step_ + u":");
            StdOutModule::PrintLine(description);
            // This text must match the step name set in DesignQualityReport, or the locating lines
            // vanish from the block. They show which callee entry was being read when the count
            // failed.
            if (step_ == u"initializing proc stats") {
                const ProcTable& procs = Procs();
                const bool valid = procs.IsValid(procNr);
                const int32_t callees = valid ? procs[procNr].CalleeCount() : 0;
                StdOutModule::PrintLine(u"Procs = " + Number(procs.Count()) + u", p = " + Number(procNr) +
                                        u", .ToProcs = " + Number(callees) + u", tp = " + Number(calleePos));
                // calleePos counts from 1 and the vector from 0, so position 3 reads element 2. A
                // position outside the list prints an empty value, which keeps the error block
                // from causing an error of its own.
                const bool inList = valid && calleePos >= 1 && calleePos <= callees;
                StdOutModule::PrintLine(
                    u".ToProc(tp) = " +
                    (inList ? Number(procs[procNr].Callees[static_cast<size_t>(calleePos - 1)])
                            : std::u16string()));
            }
            StdOutModule::PrintLine(request);
            StdOutModule::PrintLine(stars);
        } catch (...) {
            InternalError::PassOver("DesignQualityReport.PrintError");
        }
        return TheHost().Prompts().MsgBox(u"An error occurred with " + step_ + u". " + request,
                                          MsgBoxButtons::vbOKCancel, MsgBoxIcon::vbExclamation,
                                          description) == MsgBoxResult::vbOK;
    }

    std::u16string step_;
};

// What the report gathers in its first steps.
struct Figures {
    // Has one slot more than there are procedures, so a procedure number is its own index.
    std::vector<int32_t> fanIn;  // per procedure number
    CStats sfin, lloc, dcond;
    int32_t code = 0, comments = 0, whitespace = 0, endOfLine = 0, meaningful = 0;
    int32_t withBody = 0;
    double badFix = 0;
    double deadness = 0;
    std::unique_ptr<Naming> naming;

    // The object is made on first use, inside a step, so a missing CompCond fails that step alone.
    // The names section and the quality level must share one object, since the second reads
    // LEN_metric from it. If creation fails, the next call tries again.
    Naming& Names() {
        if (!naming) {
            CompCond* compCond = CurrentCompCond();
            if (!compCond)
                throw InternalFault("Report.DesignQualityReport", "no analysis services installed");
            naming = std::make_unique<Naming>(*compCond);
        }
        return *naming;
    }
};

// The caller must make sure that the series is not empty, because every share is divided by its
// count. With 20 procedures, 5 of them called by 2 to 4 others, the second row shows 5 and 25%.
void FanInSection(CStats& sfin) {
    StdOutModule::MainHeading(u"Structural fan-in and internal reuse");
    sfin.CalcStatsQuick();
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({14, 7, 7, 20});
    StdOutModule::TablePrint(true, {u"SFIN", u"Procs", u"%", u"Description"});
    const double count = sfin.Count();
    auto row = [&](std::u16string label, double low, double high, const char16_t* description) {
        const int32_t n = sfin.ValueCountRange(low, high);
        StdOutModule::TablePrint(false, {std::move(label), Number(n), WholePercent(n / count), description});
    };
    row(FormatRange(u"0", u"1"), 0, 1, u"No reuse");
    row(FormatRange(u"2", u"4"), 2, 4, u"Slight reuse");
    row(FormatRange(u"5", u"9"), 5, 9, u"Significant reuse");
    // The maximum serves as the upper bound, which leaves the last range open at the top.
    row(FormatRange(u"10", u""), 10, sfin.Max(), u"High reuse");
    StdOutModule::TablePrint(false, {u"Total", Number(sfin.Count()), WholePercent(1)});
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(false, {u"Maximum SFIN", Number(static_cast<int64_t>(sfin.Max())), u"",
                                     sfin.Max() >= 2 ? u"Most reused procedure" : u""});
    StdOutModule::TablePrint(false, {u"Average SFIN", FormatNum::FormatFixed(sfin.Mean(), 1)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Structural fan-in (SFIN) = number of procedures that call this procedure.");
    StdOutModule::PrintLine(u"Higher values indicates more internal reuse of code.");
}

void CommentsSection(Figures& f) {
    // The counts are widened before they are added, so the sum of both comment types is formed in
    // 64 bits.
    const int64_t fl = f.comments, eol = f.endOfLine, all = fl + eol, mc = f.meaningful;
    const CommentOutDetector* detector = CurrentCommentOut();
    // Without a detector the count is 0, and all comments then appear as other comments.
    const int64_t co = detector ? detector->CommentedOutLines : 0;
    StdOutModule::SubHeading(u"Comments");
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({35, 7, 5, 30});
    // Called between TableStart and TableEnd because its rows belong to the table opened above.
    ReportLogicalLines(f.code, f.comments, f.whitespace);
    const double a = static_cast<double>(all);
    auto row = [](const char16_t* label, int64_t n, std::u16string share, const char16_t* note = nullptr) {
        std::vector<std::u16string> cells = {label, Number(n), std::move(share)};
        if (note) cells.emplace_back(note);
        StdOutModule::TablePrint(false, cells);
    };
    // Each block is printed only when its divisor is above zero. With 30 full-line and 10
    // end-of-line comments, the shares are 75% and 25%.
    if (all > 0) {
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {u"Comment types"});
        row(u"Full-line comments", fl, WholePercent(fl / a));
        row(u"End-of-line comments", eol, WholePercent(eol / a));
        row(u"All comments", all, WholePercent(1));
    }
    if (all > 0 && f.code > 0) {
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {u"Comment contents"});
        row(u"Meaningful comments (MCOMM)", mc, WholePercent(mc / a));
        row(u"Meaningless comments", all - mc, WholePercent((all - mc) / a));
        row(u"All comments", all, WholePercent(1));
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {u"Commented-out code"});
        row(u"Comments with commented-out code", co, WholePercent(co / a), u"approximate");
        row(u"Other comments", all - co, WholePercent((all - co) / a), u"approximate");
        row(u"All comments", all, WholePercent(1));
    }
    if (f.code > 0) {
        StdOutModule::TablePrint(false, {u""});
        StdOutModule::TablePrint(true, {u"Comment density"});
        // Measured against code lines, not comments, so the figure can pass 100%: 150 meaningful
        // comments on 100 code lines give 150%.
        StdOutModule::TablePrint(
            false, {u"Meaningful comments per code line", WholePercent(static_cast<double>(mc) / f.code), u"",
                    u"MCOMM% = MCOMM/LLOC"});
    }
    StdOutModule::TableEnd();
    if (f.withBody > 0) ReportCommentDensity();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(
        u"Logical line: Lines continued on several lines are counted as one logical line.");
    StdOutModule::PrintLine(
        u"Lines excluded by conditional compilation are not included in the logical line counts.");
    StdOutModule::PrintLine(
        u"A meaningful comment contains text rather than just whitespace or punctuation.");
}

}  // namespace

// Gathers the figures first and then prints the sections in order, nearly every statement wrapped
// in its own Do. A heading and its body are separate statements, so the body is still tried when
// the heading fails. Figures and layout live outside the statements because later sections read
// what earlier ones stored; after a failure they work with the values reached so far, zero if
// none. Cancel leaves the sequence but still arrives at EndReport.
void DesignQualityReport() {
    Figures f;
    Steps steps;
    const ProcTable& procs = Procs();
    const int32_t procCount = procs.Count();
    f.fanIn.assign(static_cast<size_t>(procCount) + 1, 0);
    for (CStats* series : {&f.sfin, &f.lloc, &f.dcond}) series->Init(procCount, false);
    LayoutSeries layout;
    try {
        steps.Do([] {
            StdOutModule::StartReport(0, false);
            StdOutModule::Title(u"Design quality report");
        });
        steps.Step(u"calculating file stats");
        steps.Do([&] {
            for (const FileRecord& file : Files()) {
                f.code += file.LLOC;
                f.comments += file.CommentLines;
                f.whitespace += file.WhitespaceLines;
                f.endOfLine += file.EndOfLineComments;
                f.meaningful += file.MCOMM;
            }
        });
        steps.Step(u"initializing proc stats");
        steps.Do([&] {
            // One pass over every callee list: a procedure's fan-in is the number of lists it stands in.
            for (int32_t p = 1; p <= procCount; ++p) {
                steps.procNr = p;
                const std::vector<int32_t>& callees = procs[p].Callees;
                for (int32_t tp = 1; tp <= static_cast<int32_t>(callees.size()); ++tp) {
                    steps.calleePos = tp;
                    const int32_t callee = callees[static_cast<size_t>(tp - 1)];
                    // The index is not checked by the vector, so a bad number is turned into an
                    // error that Steps can report. Number 0 is let through: it has a slot, which
                    // the next step never reads because it starts at 1. An error stops the count,
                    // and after OK the fan-in holds what was counted until then.
                    if (callee < 0 || callee > procCount)
                        throw VBError(9, "Report.DesignQualityReport", "Subscript out of range");
                    ++f.fanIn[static_cast<size_t>(callee)];
                }
            }
        });
        steps.Step(u"calculating proc stats");
        steps.Do([&] {
            const FileTable& files = Files();
            for (int32_t p = 1; p <= procCount; ++p) {
                const ProcRecord& proc = procs[p];
                if (proc.IsDeclarations || !files.IsValid(proc.FileNr) || !files[proc.FileNr].CodeParsed)
                    continue;
                // Declares, event declarations and other procedures without a body are called too.
                f.sfin.AddValueQuick(f.fanIn[static_cast<size_t>(p)]);
                // The fan-in series takes in more procedures than the other two: of 10 procedures,
                // 2 of them Declares, it holds 10 values while lloc and dcond hold 8. withBody
                // counts those 8 and decides below which sections appear.
                if (ProcModule::HasBody(p) && !proc.IsDllImport) {
                    ++f.withBody;
                    f.lloc.AddValueQuick(proc.LLOC);
                    f.dcond.AddValueQuick(proc.DCOND);
                }
            }
        });
        steps.Step(u"Source file size");
        steps.Do([] { StdOutModule::MainHeading(u"Source file size"); });
        steps.Do([] { ReportFileSizes(); });
        steps.Step(u"printing LOC");
        steps.Do([&] { ReportProcedureLength(f.lloc); });
        steps.Step(u"Procedure complexity");
        steps.Do([] { StdOutModule::MainHeading(u"Procedure complexity"); });
        // Rounds to four decimals: 0.123456 becomes 1234.56, then 1235, then 0.1235. If the
        // section fails, the value stays 0 for the quality level.
        steps.Do([&] { f.badFix = std::nearbyint(ReportCyclomaticComplexity() * 10000) / 10000; });
        if (f.withBody > 0) {
            steps.Do([] { StdOutModule::PrintLine(u""); });
            steps.Step(MetricsFunc::GetMetricName(8));
            steps.Do([&] { ReportConditionalNesting(f.dcond); });
        } else {
            steps.Do([] { StdOutModule::PrintLine(u"No procedures"); });
        }
        steps.Step(u"Structural fan-in and internal reuse");
        if (f.sfin.Count() > 0) steps.Do([&] { FanInSection(f.sfin); });
        steps.Step(u"Understandability");
        steps.Do([] { StdOutModule::MainHeading(u"Understandability"); });
        if (f.code > 0)
            steps.Do([&] { CommentsSection(f); });
        else
            steps.Do([] { StdOutModule::PrintLine(u"No lines of code"); });
        steps.Step(u"length of names");
        steps.Do([] { StdOutModule::PrintLine(u""); });
        steps.Do([&] { f.Names().ReportDesignQuality(); });
        steps.Step(u"Line length and whitespace");
        steps.Do([] { StdOutModule::MainHeading(u"Line length and whitespace"); });
        // Gathering and printing form one statement, so a failed gathering skips the line length
        // tables too. The indentation step then receives a layout whose series are still null.
        steps.Do([&] {
            layout = GatherLayout();
            ReportLineLength(layout);
        });
        steps.Step(u"indentation levels");
        steps.Do([&] { ReportIndentation(layout); });
        steps.Step(u"OO");
        steps.Do([] { ReportObjectOrientedness(); });
        steps.Step(u"quality standards");
        steps.Do([&] { f.deadness = ReportProblemSummaries(); });
        // Both conditions are needed: the code count is a divisor below, and the level is derived
        // from the fan-in series.
        if (f.code > 0 && f.sfin.Count() > 0) {
            steps.Step(u"Quality assessment");
            steps.Do([] { StdOutModule::MainHeading(u"Quality assessment"); });
            steps.Do([&] {
                // Calculated here again, so the level does not rely on the fan-in section having
                // run to its end.
                f.sfin.CalcStatsQuick();
                ReportQualityLevel(f.badFix, f.sfin, static_cast<double>(f.meaningful) / f.code,
                                   f.Names().LEN_metric, f.deadness);
            });
        }
    } catch (const CancelReport&) {
        // Cancel: the report ends with what was written.
    }
    // Stands outside the block above, so the report is closed after a full run and after Cancel
    // alike.
    try {
        StdOutModule::EndReport(false);
    } catch (...) {
        // An end that fails has nothing left to skip: it is reported once, whatever the answer.
        try {
            // The bare throw raises the failure of EndReport again, which works only because its
            // handler is still active. Do can then treat it like any failing statement, under the
            // name of the last step set.
            steps.Do([] { throw; });
        } catch (const CancelReport&) {
        }
    }
}

}  // namespace codrovan::Report

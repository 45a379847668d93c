// The reports over the filtered problem store: the problem report by location or by description
// with its distribution by file and statistics, the statistics alone, the rule list, the
// description of one problem, the rows of the problem list and the counts per VB.NET upgrade
// category. They read only the visible run and the rule table, apart from the scratch record 0.
#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/problems/Problems.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modVBModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

// Both ends are included. The counting loops use it as a guard before an index is formed, so a
// number outside an array's range is left uncounted instead of writing past the end.
bool IsCount(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

// A negative value is measured as 0, so the result is at least 1. For example 114 gives 3.
// ReportByLocation uses it as the padding width of line numbers.
int32_t DigitCount(int32_t value) {
    return static_cast<int32_t>(TextView::Number(value < 0 ? 0 : value).size());
}

// The rule numbers 1 to maxKind ordered by a text of each, letter case ignored; equal texts keep
// their numeric order so that a report reads the same every time.
template <typename TextOf>
std::vector<int32_t> RulesByText(int32_t maxKind, TextOf textOf) {
    // Each text is built once and kept beside its number, because textOf may be costly or may
    // write the scratch record, and a sort calls its comparison many times. The pairs start in
    // numeric order, which is what the stable sort needs to keep equal texts in that order.
    std::vector<std::pair<std::u16string, int32_t>> texts;
    texts.reserve(static_cast<size_t>(maxKind));
    for (int32_t kind = 1; kind <= maxKind; ++kind) texts.emplace_back(textOf(kind), kind);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const auto& a, const auto& b) { return TextView::LessNoCase(a.first, b.first); });
    std::vector<int32_t> order;
    order.reserve(texts.size());
    for (const auto& entry : texts) order.push_back(entry.second);
    return order;
}

// The liveness tests of LiesInDeadCode go through this one call, so modules, procedures,
// identifiers and structures are judged by the same rule.
bool IsDeadState(int32_t state) {
    return DeadCode::IsDeadNotExposed(state, true);
}

}  // namespace

// Gives the text of a rule without a real problem behind it, by writing the rule number into
// record 0 and describing that record. The visible run starts at 1, so no listed problem is
// touched, but each call overwrites the kind left by the one before. This write is why the method,
// and the reports that call it, cannot be const.
std::u16string Problems::ScratchText(int32_t kind) {
    records_[0].Kind = kind;
    return Description(0, 1);
}

// The caller supplies the words between description and severity with their own spacing, as in "
// Severity: ". No full stop is added at the end.
std::u16string Problems::RuleSummary(int32_t kind, std::u16string_view severityLead) const {
    return GetRuleDescription(kind) + std::u16string(severityLead) + GetSeverityName(GetSeverity(kind));
}

std::u16string Problems::GetLineText(int32_t ProblemNr) const {
    const ProblemRecord& r = Record(ProblemNr);
    if (r.LineNr <= 0) return {};
    // IsValid has to come before the index into the procedure table, since a record may carry a
    // procedure number of 0 or one that the table does not hold.
    if (r.ProcNr > 0 && Procs().IsValid(r.ProcNr) && r.LineNr == Procs()[r.ProcNr].DeclLine) {
        const bool aboutProc = r.RefType == ProblemRefType::Procedure && r.Reference == r.ProcNr;
        if (aboutProc || r.RefType == ProblemRefType::LocalIdent || r.RefType == ProblemRefType::File ||
            r.RefType == ProblemRefType::Control)
            return {};
    }
    return TextView::Number(r.LineNr);
}

// ---- The problem report

void Problems::ReportProblems(bool ByLocation, ChooseFiles& chooser, std::u16string_view AdditionalTitle) {
    // This method opens and closes the report around all its parts. The Report helpers it calls,
    // ReportStats included, only write into a report that is already open.
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(ByLocation ? u"Problem report by location" : u"Problem report by description");
    if (!AdditionalTitle.empty()) StdOutModule::SubHeading(AdditionalTitle);
    if (ByLocation)
        ReportByLocation(chooser);
    else
        ReportByDescription(chooser);
    // A distribution over a single file would be one full bar, so it is left out unless at least
    // two files are selected.
    if (chooser.SelectedCount() > 1) ReportDistributionByFile(chooser);
    StdOutModule::PrintLine(u"");
    StdOutModule::Ruler();
    StdOutModule::MainHeading(u"Problem statistics");
    // The same chooser is handed on, so the statistics cover the files reported above. The flags
    // ask for the summary by type, without rule descriptions and without grouping by upgrade
    // category.
    ReportStats(&chooser, false, true, false);
    StdOutModule::EndReport(false);
}

// Walks the selected files in their sorted order and prints the records of each, starting a new
// heading whenever the location given by GetProblemLocation differs from that of the record
// before. The state declared here lives across files, so that blank lines and rulers fall between
// blocks and not before the first one.
void Problems::ReportByLocation(ChooseFiles& chooser) {
    ProblemLocationType lastType{};
    // The value -1 stands for no location yet. A zero-initialised lastType could equal the type of
    // the first record, so the number is what makes that record open a heading.
    int32_t lastNr = -1;
    int32_t headedFile = -1;
    int32_t underHeading = 0;
    int32_t referenceProc = 0;
    for (const int32_t fileNr : FileModule::GetSortedFileNrs(false)) {
        if (!chooser.Selected(fileNr)) continue;
        // The visible run is ordered by file: the file's records are one block around any hit.
        int32_t first = FindFileStart(fileNr);
        // A file without visible problems is skipped before any heading is written, so it leaves
        // no trace in the report.
        if (first < 1) continue;
        while (first > 1 && records_[static_cast<size_t>(first) - 1].FileNr == fileNr) --first;
        for (int32_t n = first; n <= visibleCount_ && records_[static_cast<size_t>(n)].FileNr == fileNr;
             ++n) {
            const ProblemRecord& r = records_[static_cast<size_t>(n)];
            ProblemLocationType type{};
            int32_t nr = 0;
            GetProblemLocation(n, type, nr);
            if (type != lastType || nr != lastNr) {
                // The file heading is written with the first record of the file. The ruler before
                // it is held back for the very first file, and the row count restarts so that a
                // subheading directly below gets no blank line above it.
                if (r.FileNr != headedFile) {
                    if (headedFile != -1) {
                        StdOutModule::PrintLine(u"");
                        StdOutModule::Ruler();
                    }
                    StdOutModule::MainHeading(FileModule::GetDisplayName(r.FileNr));
                    headedFile = r.FileNr;
                    underHeading = 0;
                }
                // The first procedure of the file serves as the reference for records that lie
                // outside a specific procedure. It is 0 for an invalid file, and the width below
                // then does not use it.
                const int32_t declarations = Files().IsValid(r.FileNr) ? Files()[r.FileNr].FirstProcNr : 0;
                switch (type) {
                    case ProblemLocationType::File:
                        referenceProc = declarations;
                        break;
                    case ProblemLocationType::PhysicalModule:
                        // The blank line separates this subheading from rows already printed. When
                        // nothing stands under the previous heading, it would only open a gap.
                        if (underHeading > 0) StdOutModule::PrintLine(u"");
                        StdOutModule::SubHeading(VBModules().IsValid(nr) ? modVBModule::DisplayName(nr, 2)
                                                                         : u"");
                        underHeading = 0;
                        referenceProc = declarations;
                        break;
                    case ProblemLocationType::Procedure:
                        // The declarations section has a procedure entry of its own but gets no
                        // subheading. Its problems follow directly under the heading that is
                        // already there, which is why underHeading is reset only inside this
                        // branch.
                        if (Procs().IsValid(nr) && !Procs()[nr].IsDeclarations) {
                            if (underHeading > 0) StdOutModule::PrintLine(u"");
                            StdOutModule::SubHeading(ProcModule::GetKindName(nr, true) + u" " +
                                                     ProcModule::GetDisplayName(nr, false, false));
                            underHeading = 0;
                        }
                        // Set for the declarations section and for an invalid number too. The
                        // width calculation checks the number again before using it.
                        referenceProc = nr;
                        break;
                }
                lastType = type;
                lastNr = nr;
            }
            int32_t width = 1;
            if (r.FileNr >= 1 && Files().IsValid(r.FileNr) && !Files()[r.FileNr].IsBinary) {
                if (referenceProc > 0 && Procs().IsValid(referenceProc))
                    width =
                        DigitCount(Procs()[referenceProc].FirstLine + Procs()[referenceProc].LineCount - 1);
                else
                    width = DigitCount(Files()[r.FileNr].LineCount);
            }
            const std::u16string lineText = GetLineText(n);
            if (!lineText.empty()) {
                StdOutModule::Color(0);
                // The sizes are unsigned, so the comparison must come before the subtraction: a
                // number longer than the width would otherwise wrap round to a huge count of
                // zeros. Such a number is printed in full.
                std::u16string padded(
                    lineText.size() < static_cast<size_t>(width) ? width - lineText.size() : 0, u'0');
                StdOutModule::PrintPart(padded + lineText + u" ");
                StdOutModule::Color();
            }
            StdOutModule::PrintPart(Description(n, 4));
            StdOutModule::PrintPart();
            ++underHeading;
        }
    }
}

// Groups the visible problems of the selected files by rule. Each rule with hits gets a heading, a
// one-column table with its description, and a two-column table with one entry per problem.
void Problems::ReportByDescription(ChooseFiles& chooser) {
    // One pass collects each rule's records; the order within a rule is file, then line, stable,
    // so that lines above 65535 never mix with the next file's.
    std::vector<std::vector<int32_t>> byRule(static_cast<size_t>(pkMaxProblem) + 1);
    for (int32_t n = 1; n <= visibleCount_; ++n) {
        const ProblemRecord& r = records_[static_cast<size_t>(n)];
        // The range test protects the index into byRule, whose slot 0 stays empty because rule
        // numbers start at 1.
        if (IsCount(r.Kind, 1, pkMaxProblem) && chooser.Selected(r.FileNr))
            byRule[static_cast<size_t>(r.Kind)].push_back(n);
    }
    const std::vector<int32_t> order =
        RulesByText(pkMaxProblem, [this](int32_t kind) { return ScratchText(kind); });
    for (const int32_t kind : order) {
        // This is a reference, so the sort below reorders the bucket in place. The bucket holds
        // record numbers, and the records themselves do not move.
        std::vector<int32_t>& found = byRule[static_cast<size_t>(kind)];
        if (found.empty()) continue;
        // Records with the same file and line compare as equal and keep the order of the visible
        // run.
        std::stable_sort(found.begin(), found.end(), [this](int32_t a, int32_t b) {
            const ProblemRecord& x = records_[static_cast<size_t>(a)];
            const ProblemRecord& y = records_[static_cast<size_t>(b)];
            return x.FileNr != y.FileNr ? x.FileNr < y.FileNr : x.LineNr < y.LineNr;
        });
        // The front record exists because empty buckets were skipped. It is described with the
        // same mode that ScratchText used for the sort key.
        StdOutModule::MainHeading(Description(found.front(), 1));

        StdOutModule::SetColumnAlignment({0});
        StdOutModule::TableStart({80});
        StdOutModule::Color(0x800000);
        StdOutModule::FontSize(0);
        StdOutModule::TablePrint(false,
                                 {GetRuleDescription(kind) + u" " + GetTypeName(GetType(kind), true, false) +
                                  u". Severity: " + GetSeverityName(GetSeverity(kind)) + u". Count: " +
                                  TextView::Number(static_cast<int64_t>(found.size())) + u"."});
        StdOutModule::FontSize(-1);
        StdOutModule::Color();
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"");

        // The narrow right-aligned column takes the line number and the wide one the location. The
        // description and the text of a problem go into rows of their own whose first cell is
        // blank, so they stand below the location.
        StdOutModule::SetColumnAlignment({1, 0});
        StdOutModule::TableStart({4, 76});
        std::u16string locationName;
        bool previousHadExtra = false;
        for (size_t m = 0; m < found.size(); ++m) {
            const int32_t n = found[m];
            const ProblemRecord& r = records_[static_cast<size_t>(n)];
            ProblemLocationType type{};
            int32_t nr = 0;
            GetProblemLocation(n, type, nr);
            switch (type) {
                case ProblemLocationType::File:
                    locationName = modVBModule::ModuleDisplayName(nr, 0);
                    break;
                case ProblemLocationType::PhysicalModule:
                    // An invalid module number is passed on together with file 0, which avoids
                    // indexing the module table with it.
                    locationName = modVBModule::ModuleDisplayName(
                        VBModules().IsValid(nr) ? VBModules()[nr].File : 0, nr);
                    break;
                case ProblemLocationType::Procedure:
                    locationName = ProcModule::GetDescription(nr);
                    break;
            }
            std::u16string description = Description(n, 2);
            // Only references to a procedure, file or module can name the very place where the
            // problem lies. For other references an equal text would be a coincidence, so the
            // description is kept.
            const bool namesLocation =
                r.RefType == ProblemRefType::Procedure || r.RefType == ProblemRefType::File ||
                r.RefType == ProblemRefType::PhysicalModule || r.RefType == ProblemRefType::LogicalModule;
            // Drops a description that would only repeat the location line above it. The second
            // test compares numbers, because the two texts for one procedure come from different
            // calls and may be worded differently.
            if ((namesLocation && description == locationName) ||
                (r.RefType == ProblemRefType::Procedure && type == ProblemLocationType::Procedure &&
                 r.Reference == nr))
                description.clear();
            const bool hasExtra = !description.empty() || !r.Text.empty();
            // Blank rows set off entries that take more than one row, while runs of one-row
            // entries stay tight. For plain, plain, extra, plain, a blank row comes before the
            // third and before the fourth entry. The first entry never gets one, as
            // previousHadExtra starts false.
            if (previousHadExtra || (m > 0 && hasExtra)) StdOutModule::TablePrint(false, {u""});
            StdOutModule::TablePrint(false, {GetLineText(n), locationName});
            if (!description.empty()) StdOutModule::TablePrint(false, {u"", description});
            if (!r.Text.empty()) StdOutModule::TablePrint(false, {u"", std::u16string(r.Text)});
            previousHadExtra = hasExtra;
        }
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"");
    }
}

void Problems::ReportDistributionByFile(ChooseFiles& chooser) {
    // The position in this vector is the file number. It is stored beside the count below, because
    // sorting would otherwise lose it.
    const std::vector<int32_t> counts = CountByFile();
    std::vector<std::pair<int32_t, int32_t>> pairs;  // (count, file)
    pairs.reserve(counts.size());
    int64_t total = 0;
    for (size_t fileNr = 0; fileNr < counts.size(); ++fileNr) {
        pairs.emplace_back(counts[fileNr], static_cast<int32_t>(fileNr));
        total += counts[fileNr];
    }
    // The sort is ascending and the table is printed from the back, so the largest count comes
    // first. Among equal counts the higher file number is printed first.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Leaves before any heading is written when there is nothing to show. It also guarantees a
    // maximum other than 0 for the division in the bar column.
    if (total == 0 || pairs.empty() || pairs.back().first == 0) return;
    const int32_t maximum = pairs.back().first;
    StdOutModule::PrintLine(u"");
    StdOutModule::Ruler();
    StdOutModule::MainHeading(u"Number of problems by file");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({40, 10, 20});
    StdOutModule::TablePrint(true, {u"File", u"Problems", u"Distribution"});
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        const auto [count, fileNr] = *it;
        if (count <= 0 || !chooser.Selected(fileNr)) continue;
        // The bar gets the share of the largest count and a width of 20. With a maximum of 40, a
        // file with 10 problems passes 0.25.
        StdOutModule::TablePrint(false, {FileModule::GetDisplayName(fileNr), TextView::Number(count),
                                         Report::StarBar(static_cast<double>(count) / maximum, 20)});
    }
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
}

// ---- Statistics

void Problems::ReportStats(ChooseFiles* chooser, bool ShowDescriptions, bool SummarizeByType,
                           bool GroupByNET) {
    // Without a chooser every analysed file counts, as a chooser with every file selected would.
    auto selected = [chooser](int32_t fileNr) {
        // IsValid guards the table for record file numbers that point nowhere, and the second test
        // keeps file 0 out.
        return chooser ? chooser->Selected(fileNr) : Files().IsValid(fileNr) && fileNr >= 1;
    };
    int64_t logicalLines = 0;
    // The sum of logical lines is the divisor of the density row below. It covers the same
    // selection as the problem counts, otherwise the ratio would mix two sets of files.
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr)
        if (selected(fileNr)) logicalLines += Files()[fileNr].LLOC;

    std::vector<int32_t> perRule(static_cast<size_t>(pkMaxProblem) + 1, 0);
    std::array<int32_t, 8> perType{};
    int32_t total = 0;
    // One pass fills all three counters: per rule, per type and in total. The tables below print
    // from them without visiting the records again.
    for (int32_t n = 1; n <= visibleCount_; ++n) {
        const ProblemRecord& r = records_[static_cast<size_t>(n)];
        if (!selected(r.FileNr)) continue;
        ++total;
        if (IsCount(r.Kind, 1, pkMaxProblem)) ++perRule[static_cast<size_t>(r.Kind)];
        const int32_t type = GetType(r.Kind);
        if (IsCount(type, 0, 7)) ++perType[static_cast<size_t>(type)];
    }
    // The rows are ordered by the rule's general name, since that is the text they show.
    // ReportByDescription orders by the scratch description instead, so the two sequences may
    // differ.
    const std::vector<int32_t> order =
        RulesByText(pkMaxProblem, [this](int32_t kind) { return GetGeneralDescription(kind); });

    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStartEx(3, 1, true, {66, 7, 7});
    if (!GroupByNET) {
        StdOutModule::TablePrint(true, {u"Problem", u"Count", u"Type"});
        for (const int32_t kind : order) {
            const int32_t count = perRule[static_cast<size_t>(kind)];
            if (count > 0)
                StdOutModule::TablePrint(false, {GetGeneralDescription(kind), TextView::Number(count),
                                                 GetTypeName(GetType(kind), false, true)});
        }
    } else {
        StdOutModule::TablePrint(true, {u"Problem", u"Count", u""});
        // Categories 4 and 7 have no heading of their own, because their rules are folded into 3
        // and 6 below. GetVBNETProblemTypeName likewise gives one text to two pairs of categories,
        // so separate headings would read the same.
        for (const int32_t category : {1, 2, 3, 5, 6}) {
            StdOutModule::TablePrint(true, {GetVBNETProblemTypeName(category), u"", u""});
            for (const int32_t kind : order) {
                // With false as second argument, a rule of another type yields category 0 and
                // matches none of the headings. Its problems are missing from the grouped rows but
                // are still part of the total.
                int32_t ruleCategory = GetVBNETProblemType(kind, false);
                if (ruleCategory == 4) ruleCategory = 3;
                if (ruleCategory == 7) ruleCategory = 6;
                const int32_t count = perRule[static_cast<size_t>(kind)];
                if (ruleCategory == category && count > 0)
                    StdOutModule::TablePrint(false,
                                             {GetGeneralDescription(kind), TextView::Number(count), u""});
            }
        }
    }
    if (SummarizeByType) {
        StdOutModule::TablePrint(false, {u"", u"", u""});
        StdOutModule::TablePrint(true, {u"Type", u"Count"});
        for (int32_t type = 0; type <= 7; ++type)
            if (perType[static_cast<size_t>(type)] > 0)
                StdOutModule::TablePrint(false, {GetTypeName(type, true, false),
                                                 TextView::Number(perType[static_cast<size_t>(type)]), u""});
    }
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, {u"Total", TextView::Number(total), u""});
    StdOutModule::Bold(false);
    // Without logical lines there is no density to state, and the test also prevents a division by
    // zero. For example 45 problems in 1500 logical lines print as 0.03.
    if (logicalLines > 0) {
        StdOutModule::Italics(true);
        StdOutModule::TablePrint(false,
                                 {u"Problems/logical code line",
                                  VBBuiltins::Format(static_cast<double>(total) / logicalLines, u"0.00")});
        StdOutModule::Italics(false);
    }
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    // The counts cover only the records that pass the current filter, so its name is printed with
    // them.
    StdOutModule::PrintLine(u"Filter: " + GetCurFilterName());
    StdOutModule::PrintLine(u"");

    if (ShowDescriptions) {
        StdOutModule::Ruler();
        StdOutModule::MainHeading(u"Problem descriptions");
        StdOutModule::TableStart({80});
        for (const int32_t kind : order) {
            // Only rules that occurred in the counted files are described, in the same order as
            // the rows of the table above.
            if (perRule[static_cast<size_t>(kind)] <= 0) continue;
            StdOutModule::TablePrint(true, {ScratchText(kind)});
            StdOutModule::TablePrint(
                false, {GetRuleDescription(kind) + u" " + GetTypeName(GetType(kind), true, false) +
                        u". Severity: " + GetSeverityName(GetSeverity(kind)) + u"."});
            StdOutModule::TablePrint(false, {u""});
        }
        StdOutModule::TableEnd();
    }
}

// Prints the statistics alone as a report of its own, for the files selected in
// SelectedFilesInvisible. ReportStats opens no report, hence the calls around it.
void Problems::ReportStatisticsFull() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Problem statistics");
    ReportStats(&SelectedFilesInvisible, false, true, false);
    StdOutModule::EndReport(false);
}

// ---- The rules and one problem

void Problems::ReportAllAvailableProblems(bool FilterOnly) {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Problem detection rules", u"");
    if (FilterOnly)
        StdOutModule::PrintLine(u"Rules that match filter " + GetCurFilterName());
    else
        StdOutModule::PrintLine(u"All rules available");
    // The texts are needed for sorting, for the test on empty ones and for printing. Building them
    // once up front avoids rewriting record 0 for each use.
    std::vector<std::u16string> texts(static_cast<size_t>(pkMaxProblem) + 1);
    for (int32_t kind = 1; kind <= pkMaxProblem; ++kind) texts[static_cast<size_t>(kind)] = ScratchText(kind);
    std::vector<int32_t> collected;
    for (const int32_t kind :
         RulesByText(pkMaxProblem, [&](int32_t k) { return texts[static_cast<size_t>(k)]; })) {
        // Rule numbers may have gaps. A number whose description is empty is neither listed nor
        // counted in the total at the end.
        if (texts[static_cast<size_t>(kind)].empty()) continue;
        if (FilterOnly && !GetProblemKindEnabled(kind)) continue;
        collected.push_back(kind);
    }
    // Each type gets its heading even when no rule falls under it, followed by "None selected".
    // Within a type the rules keep the text order of the collected list.
    for (int32_t type = 0; type <= 7; ++type) {
        StdOutModule::MainHeading(GetTypeName(type, true, false));
        StdOutModule::TableStart({80});
        bool any = false;
        for (const int32_t kind : collected) {
            if (GetType(kind) != type) continue;
            any = true;
            StdOutModule::TablePrint(true, {texts[static_cast<size_t>(kind)]});
            StdOutModule::TablePrint(false, {RuleSummary(kind, u" Severity: ") + u"."});
            // Only Keywords are offered here. They include those shared by the rule's type,
            // whereas the aliases, which DirectiveApplies accepts as well, are not shown.
            if (!Rule(kind).Keywords.empty()) {
                StdOutModule::Color(0);
                StdOutModule::TablePrint(false, {u"To hide: '$PROBHIDE " + Rule(kind).Keywords});
                StdOutModule::Color();
            }
            StdOutModule::TablePrint(false, {u""});
        }
        StdOutModule::TableEnd();
        if (!any) StdOutModule::PrintLine(u"None selected");
    }
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintPart(u"Total ");
    StdOutModule::PrintPart(TextView::Number(static_cast<int64_t>(collected.size())));
    StdOutModule::PrintPart(u" problem rules");
    if (FilterOnly) StdOutModule::PrintPart(u" selected");
    StdOutModule::PrintPart(u".");
    StdOutModule::PrintPart();
    StdOutModule::EndReport(false);
}

void Problems::ShowDescriptionWindow(int32_t ProblemNr) {
    const ProblemRecord& r = Record(ProblemNr);
    const int32_t kind = r.Kind;
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Problem description");
    StdOutModule::SubHeading(Description(ProblemNr, 3));
    if (!r.Text.empty()) {
        StdOutModule::PrintLine(r.Text);
        StdOutModule::PrintLine(u"");
    }
    const int32_t type = GetType(kind);
    // A VB.NET problem shows its upgrade category in place of the type name, which tells the
    // reader when the work is due. The category is read with false because the type was tested
    // just before.
    const std::u16string typeName =
        type == static_cast<int32_t>(ProblemType::VBNETCompatibility)
            ? u"VB.NET: " + GetVBNETProblemTypeName(GetVBNETProblemType(kind, false))
            : GetTypeName(type, false, false);
    ProblemLocationType locationType{};
    int32_t locationNr = 0;
    GetProblemLocation(ProblemNr, locationType, locationNr);
    // Builds the location from left to right: file name without its folder, then module or
    // procedure, then line. Parts whose number is not valid are left out, so the text may be just
    // a file name or even empty.
    std::u16string location = Files().IsValid(r.FileNr) ? Filename::GetName(Files()[r.FileNr].Path) : u"";
    if (locationType == ProblemLocationType::PhysicalModule && VBModules().IsValid(locationNr))
        location += u", " + modVBModule::DisplayName(locationNr, 0);
    else if (locationType == ProblemLocationType::Procedure && Procs().IsValid(locationNr))
        // The located procedure, not the record's: problems such as 320 and 220 are stored with
        // procedure 0 at a line inside a procedure.
        location += u", " + ProcModule::GetDisplayName(locationNr, false, true);
    // The line is given whenever the record has one, even on a declaration line where GetLineText
    // would return nothing.
    if (r.LineNr > 0) location += u", line " + TextView::Number(r.LineNr);
    StdOutModule::TableStart({9, 70});
    StdOutModule::TablePrint(false, {u"Type", typeName});
    StdOutModule::TablePrint(false, {u"Severity", GetSeverityName(GetSeverity(kind))});
    StdOutModule::TablePrint(false, {u"Location", location});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    StdOutModule::SubHeading(u"Description");
    StdOutModule::TableStart({80});
    StdOutModule::TablePrint(false, {GetRuleDescription(kind)});
    StdOutModule::TableEnd();

    const std::u16string& keywords = Rule(kind).Keywords;
    if (!keywords.empty()) {
        StdOutModule::PrintLine(u"");
        StdOutModule::SubHeading(keywords.find(u',') != std::u16string::npos ? u"Directives to hide problem"
                                                                             : u"Directive to hide problem");
        // Splits the keywords at the commas and prints a complete directive for each, so that one
        // can be copied as it stands. "A, B" gives two lines, one for A and one for B without its
        // leading space. The loop tests for the end after printing, so the last or only keyword is
        // not lost.
        size_t start = 0;
        for (;;) {
            const size_t comma = keywords.find(u',', start);
            const std::u16string_view item = std::u16string_view(keywords).substr(
                start, comma == std::u16string::npos ? std::u16string::npos : comma - start);
            StdOutModule::PrintLine(u"'$PROBHIDE " + std::u16string(TextView::Trim(item)));
            if (comma == std::u16string::npos) break;
            start = comma + 1;
        }
        StdOutModule::PrintLine(u"");
        StdOutModule::PrintLine(u"See help file for how to hide problems with comment directives.");
    }
    StdOutModule::EndReport(false);
}

// ---- The problem list

bool Problems::DisplayProblems(ProblemListRows& lv, const ProblemListProgress& progress) const {
    // The list is capped here, and the return value tells the caller whether it holds every
    // visible problem.
    const int32_t n = std::min(visibleCount_, kMaxProblemListRows);
    // The bar shows only for long lists and moves every few rows, not on each one.
    constexpr int32_t kInterval = 45;
    const bool showBar = n > 1000;
    // Rows are appended to what the caller passes in, so the reserve counts those already there.
    // Nothing is cleared here.
    lv.Rows.reserve(lv.Rows.size() + static_cast<size_t>(n));
    for (int32_t row = 1; row <= n; ++row) {
        const ProblemRecord& r = records_[static_cast<size_t>(row)];
        ProblemLocationType type{};
        int32_t nr = 0;
        GetProblemLocation(row, type, nr);
        ProblemListRow item;
        item.RowNumber = row;
        item.Description = Description(row, 3);
        // Problems about a file or a control show the file even when their line falls inside a
        // module or procedure.
        if (r.RefType == ProblemRefType::File || r.RefType == ProblemRefType::Control ||
            type == ProblemLocationType::File)
            item.Location = FileModule::GetDisplayName(r.FileNr);
        else if (type == ProblemLocationType::PhysicalModule)
            item.Location =
                VBModules().IsValid(nr) ? modVBModule::VBModuleQualifiedName(nr, kMaxLocationChars) : u"";
        else if (Procs().IsValid(nr)) {  // the located procedure, as in the description window
            const std::u16string module =
                modVBModule::VBModuleQualifiedName(Procs()[nr].VBModuleNr, kMaxLocationChars);
            // The dot is added only when there is a module name, so a procedure without one does
            // not start with a dot.
            item.Location =
                (module.empty() ? u"" : module + u".") + ProcModule::GetDisplayName(nr, false, false);
        }
        item.Type = GetTypeName(GetType(r.Kind), false, true);
        item.Text = r.Text;
        // The visible run is numbered from 1, so the row number is also the record number. It
        // identifies the record only as long as the visible run stays as it is.
        item.ProblemNr = row;
        // Severities start at 0 and the icon numbers used here at 1, so severity 2 gets icon 3.
        item.Icon = GetSeverity(r.Kind) + 1;
        lv.Rows.push_back(std::move(item));
        // The callback may be empty, hence the test on it. In a long list the calls come at rows
        // 45, 90, 135 and so on.
        if (showBar && progress && row % kInterval == 0) progress(row, n);
    }
    // This must come before the placeholder is added. Otherwise the "No problems" row would make
    // an empty list look enabled.
    lv.Enabled = !lv.Rows.empty();
    if (lv.Rows.empty()) {
        ProblemListRow none;
        none.Description = u"No problems";
        lv.Rows.push_back(std::move(none));
    }
    // The row count need not be a multiple of the interval, so this last call brings the bar to
    // its end.
    if (showBar && progress) progress(n, n);
    // Cut only when problems were left out: a list of exactly the limit holds them all.
    return visibleCount_ <= kMaxProblemListRows;
}

// ---- Counts per VB.NET upgrade category

std::array<int32_t, 8> Problems::CountVBNETProblemTypes() const {
    // Counts over all stored records and not only the visible run, so the current filter does not
    // change the result. Passing true takes the category of rules of every type, and slot 0
    // collects the problems whose rule has none.
    std::array<int32_t, 8> counts{};
    for (int32_t n = 1; n <= countStored_; ++n) {
        const int32_t category = GetVBNETProblemType(records_[static_cast<size_t>(n)].Kind, true);
        if (IsCount(category, 0, 7)) ++counts[static_cast<size_t>(category)];
    }
    return counts;
}

// A problem counts as dead when the module or procedure it lies in is dead, or when the identifier
// or structure it refers to is. The location is tested first, and the reference matters only if
// that test finds nothing. The number is used as an index unchecked, so it must be that of a
// stored record.
bool Problems::LiesInDeadCode(int32_t problemNr) const {
    const ProblemRecord& r = records_[static_cast<size_t>(problemNr)];
    ProblemLocationType type{};
    int32_t nr = 0;
    GetProblemLocation(problemNr, type, nr);
    if (type == ProblemLocationType::PhysicalModule && VBModules().IsValid(nr)) {
        // Liveness is kept on the logical module, so the physical module found by the location has
        // to be mapped to it first.
        const int32_t logNr = VBModules()[nr].LogModule;
        if (LogModules().IsValid(logNr) && IsDeadState(LogModules()[logNr].Liveness)) return true;
    } else if (type == ProblemLocationType::Procedure && Procs().IsValid(nr) &&
               IsDeadState(Procs()[nr].Dead)) {
        return true;
    }
    const int32_t ref = r.Reference;
    // Reference is a number in a different table for each reference type, so each case checks it
    // against its own table before reading. Types without a case here depend on the location
    // alone.
    switch (r.RefType) {
        case ProblemRefType::GlobalIdent:
            return Idents().IsValid(ref) && IsDeadState(Idents()[ref].LivenessState);
        case ProblemRefType::LocalIdent:
            return LocalIdents().IsValid(ref) && IsDeadState(LocalIdents()[ref].LivenessState);
        case ProblemRefType::StructEntry: {
            int32_t structNr = 0, entryNr = 0;
            // The reference of a structure entry packs two numbers that must be unpacked first.
            // Entry numbers start at 1 and the vector at 0, hence the subtraction below. An entry
            // is also dead when its whole structure is.
            if (!StructMod::DecodeEntryNr(ref, structNr, entryNr)) return false;
            const StructRecord& rec = Structs()[structNr];
            return IsDeadState(rec.Entries[static_cast<size_t>(entryNr) - 1].LivenessState) ||
                   IsDeadState(rec.LivenessState);
        }
        case ProblemRefType::Struct:
            return Structs().IsValid(ref) && IsDeadState(Structs()[ref].LivenessState);
        default:
            return false;
    }
}

std::array<int32_t, 8> Problems::CountVBNETProblemTypes_Dead() const {
    std::array<int32_t, 8> counts{};
    for (int32_t n = 1; n <= countStored_; ++n) {
        const int32_t category = GetVBNETProblemType(records_[static_cast<size_t>(n)].Kind, true);
        // Category 0 is left out here, unlike in CountVBNETProblemTypes, so slot 0 stays 0. The
        // range test stands first and so spares those records the costlier look at location and
        // liveness.
        if (IsCount(category, 1, 7) && LiesInDeadCode(n)) ++counts[static_cast<size_t>(category)];
    }
    return counts;
}

std::vector<std::vector<int32_t>> Problems::CountVBNETProblemTypesByFile() const {
    // One extra column is needed because file numbers start at 1. Column 0 takes the records that
    // carry file number 0.
    const size_t files = static_cast<size_t>(Files().Count()) + 1;
    std::vector<std::vector<int32_t>> counts(8, std::vector<int32_t>(files, 0));
    for (int32_t n = 1; n <= countStored_; ++n) {
        const ProblemRecord& r = records_[static_cast<size_t>(n)];
        const int32_t category = GetVBNETProblemType(r.Kind, true);
        // The first index is the category and the second the file. Both are checked, so a record
        // with a file number beyond the table is skipped.
        if (IsCount(category, 0, 7) && r.FileNr >= 0 && static_cast<size_t>(r.FileNr) < files)
            ++counts[static_cast<size_t>(category)][static_cast<size_t>(r.FileNr)];
    }
    return counts;
}

}  // namespace codrovan

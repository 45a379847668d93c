/*
 * Gathers the string literals of the loaded source files, works out how many bytes they take in a
 * compiled program and prints the results as two reports. CollectLiterals sets the overhead per
 * string and hands files to ScanFile, which routes a literal to the plain, attribute or Declare
 * tally. Analyze then adds length statistics, unused constants and duplicates for Report;
 * InitializeList stops after collecting, which is enough for ReportList. Literals and their
 * contexts sit in two parallel vectors read with positions from 1, so sorting goes through Permute
 * to keep them in step. RegisterPages hooks both reports into the page table.
 */
#include "windows/code/StringAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/semantics/Scope.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "reports/ReportPages.h"
#include "reports/StatementStatistics.h"
#include "tables/CodeAtLine.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/modVBModule.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Widening char by char is enough here, because std::to_string yields only ASCII digits and a
// possible minus sign.
std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The pattern "#;;-": a count, or "-" for none.
std::u16string CountOrDash(int64_t value) {
    return value == 0 ? std::u16string(u"-") : Number(value);
}

bool IsNonAscii(char16_t c) {
    return c > 0x7F;
}

int32_t Length(const std::u16string& text) {
    return static_cast<int32_t>(text.size());
}

}  // namespace

std::u16string StringAnalyzer::UnquoteLiteral(std::u16string_view literal) {
    std::u16string contents;
    // Without this check size() - 2 would wrap around for a text shorter than its two quotes; such
    // input gives an empty result.
    if (literal.size() < 2) return contents;
    const std::u16string_view inner = literal.substr(1, literal.size() - 2);
    contents.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        contents += inner[i];
        // The first quote of a pair is already appended, so only the second is skipped: the
        // literal "a""b" has the inner text a""b and comes out as a"b.
        if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') ++i;
    }
    return contents;
}

// Inverse of UnquoteLiteral. PrintContext searches source lines for this result, so it has to
// match the way a literal is spelled in code: a"b becomes "a""b".
std::u16string StringAnalyzer::QuoteLiteral(std::u16string_view text) {
    std::u16string quoted = u"\"";
    for (const char16_t c : text) {
        quoted += c;
        if (c == u'"') quoted += c;
    }
    return quoted + u"\"";
}

// Only the lists and the length statistics start afresh here. The byte counters and
// duplicateCases_ go on adding up, so a new collection needs a new object.
void StringAnalyzer::CollectLiterals() {
    everCollected_ = true;
    lengthStats_ = std::make_unique<CStats>();
    literals_.clear();
    contexts_.clear();
    // The overheads must be set before the scan, because AddLiteral and AddDeclareString add them
    // as they go. With version 7 or lower a plain literal of 3 characters counts 6 + 2*3 = 12
    // bytes, above that 1 + 2*3 = 7.
    const bool classic = DazavazMainModule::GetCurrentVBVersion(Report::ProjectVersions()) <= 7;
    stringOverhead_ = declareOverhead_ = classic ? 6 : 1;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.CodeParsed && !file.IsBinary && file.ContentsLoaded)
            ScanFile(file.Contents, file.CodeStartPos, f);
    }
}

// Reads the text one logical line at a time and sorts the literals of that line by the kind of
// line they stand in. Positions in the text and in the line count from 1, with 0 for "none" or
// "end".
void StringAnalyzer::ScanFile(std::u16string_view text, int32_t startPosition, int32_t fileNr) {
    const int version = static_cast<int>(Files()[fileNr].VBVersion);
    // Raised to at least 1 because it is passed on to FindCodeAtLine as the first procedure to
    // consider.
    const int32_t firstProc = std::max(ProcModule::GetFirstProc(fileNr), 1);
    int32_t counter = 0;
    int32_t pos = std::max(startPosition, 1);
    std::u16string line;
    // Nothing in the loop body but ReadLogicalLine moves pos, so the loop ends when that call sets
    // it to 0 or beyond the text.
    while (pos != 0 && pos <= static_cast<int32_t>(text.size())) {
        // A logical line may span several physical ones, and the counter moves on by all of them:
        // if it stands at 4 and the next statement covers three lines, it becomes 7. The minimum
        // of 1 keeps it advancing for any smaller result.
        counter += std::max(
            VBParseShared::ReadLogicalLine(pos, text, line, version, LogicalLineMode::JoinTrimmed), 1);
        // A line without a quote in its code part is left here, before the lower-case copy is
        // made.
        int32_t at = VBParseShared::InStrCode(1, line, u"\"", version);
        if (at == 0) continue;
        const std::u16string lower = TextView::Lower(line);
        // Decided once for the whole line and tested first below, so on such a line all literals
        // count as Declare strings. The trailing blank in the search text keeps longer words that
        // merely begin with "declare" from matching.
        const bool declare = VBParseShared::InStrCode(1, lower, u"declare ", version) > 0;
        const bool directive = !line.empty() && line.front() == u'#';
        // Up to version 7 an attribute takes the whole line, so the start of the line decides. For
        // later versions an attribute can precede other code on the same line, so
        // IsInLeadingAttribute is asked for each literal instead.
        const bool attribute = version <= 7 && lower.starts_with(u"attribute ");
        while (at > 0) {
            int32_t end = VBParseShared::SkipStringLiteral(line, at);
            // An end that doesn't lie behind the opening quote would stall the loop. The rest of
            // the line is then taken as the literal, which also makes this the last pass.
            if (end <= at) end = Length(line) + 1;
            // The end position is exclusive. In x = "ab" the literal starts at 5 and ends at 9, so
            // substr(4, 4) gives "ab" with both quotes.
            const std::u16string_view literal =
                std::u16string_view(line).substr(static_cast<size_t>(at) - 1, static_cast<size_t>(end - at));
            if (declare)
                AddDeclareString(literal);
            else if (directive) {
                // A compiler directive's literals are never compiled.
            } else if (version <= 7) {
                if (attribute)
                    AddAttributeString(literal, false);
                else
                    AddLiteral(literal, line, fileNr, counter, firstProc);
            } else if (VBParse::IsInLeadingAttribute(line, at, version))
                AddAttributeString(literal, true);
            else
                AddLiteral(literal, line, fileNr, counter, firstProc);
            // The search resumes behind the closing quote, so quotes inside the literal can't
            // start another one. An end beyond the line finishes it.
            at = end > Length(line) ? 0 : VBParseShared::InStrCode(end, line, u"\"", version);
        }
    }
}

// Stores the literal with its context and counts its length. The dead-procedure bytes are a part
// of the total taken from lengthStats_, not an addition to it.
void StringAnalyzer::AddLiteral(std::u16string_view literal, const std::u16string& lineText, int32_t fileNr,
                                int32_t lineNr, int32_t firstProc) {
    if (literal.size() < 2) return;
    std::u16string contents = UnquoteLiteral(literal);
    // Taken before the move below, which leaves contents without a dependable value.
    const int32_t length = Length(contents);
    // Both vectors grow together; a literal and its context share the same index.
    literals_.push_back(std::move(contents));
    contexts_.push_back({0, lineText, fileNr, lineNr});
    int32_t kind = 0, number = 0;
    // The line number is the last physical line of the statement. Kind 3 stands for a procedure,
    // and number is then its index in Procs(); literals found elsewhere never count as dead here.
    DazavazMainModule::FindCodeAtLine(fileNr, lineNr, kind, number, firstProc);
    if (kind == 3 && Procs().IsValid(number) && DeadCode::IsDeadNotExposed(Procs()[number].Dead, false))
        deadProcedureBytes_ += stringOverhead_ + 2 * length;
    lengthStats_->AddValue(length);
}

// Counts one byte per character plus a fixed overhead, unlike the two bytes per character of plain
// literals. Without isNet the text is measured as written, so a doubled quote counts as two
// characters; with isNet it is unquoted first.
void StringAnalyzer::AddAttributeString(std::u16string_view literal, bool isNet) {
    if (literal.size() < 2) return;
    std::u16string text(literal.substr(1, literal.size() - 2));
    if (isNet) {
        text = UnquoteLiteral(literal);
        std::u16string joined;
        for (size_t i = 0; i < text.size(); ++i) {
            // Matches the four characters \r\n written out in the source and replaces them with a
            // real line break of two. Net text a\r\nb has 6 characters, shrinks to 4 and counts 5
            // bytes. Near the end compare sees a shorter piece, which is simply unequal.
            if (text.compare(i, 4, u"\\r\\n") == 0) {
                joined += u"\r\n";
                // Together with the ++i of the loop this passes all four characters.
                i += 3;
            } else {
                joined += text[i];
            }
        }
        text = std::move(joined);
    }
    attributeBytes_ += Length(text) + (isNet ? 1 : 2);
}

// Counts one byte per character between the quotes: "kernel32" is 10 characters long with quotes,
// so it adds 8 + 6 = 14 bytes with the classic overhead. Doubled quotes are not reduced.
void StringAnalyzer::AddDeclareString(std::u16string_view literal) {
    if (literal.size() >= 2) declareBytes_ += static_cast<int32_t>(literal.size()) - 2 + declareOverhead_;
}

// The element at place k of the result is the old element order[k], counted from 0. Each index
// must occur exactly once: a repeated one would pick up a string already moved away, and a missing
// one would lose its literal.
void StringAnalyzer::Permute(const std::vector<int32_t>& order) {
    std::vector<std::u16string> literals;
    std::vector<LiteralContext> contexts;
    literals.reserve(order.size());
    contexts.reserve(order.size());
    for (const int32_t i : order) {
        literals.push_back(std::move(literals_[static_cast<size_t>(i)]));
        contexts.push_back(std::move(contexts_[static_cast<size_t>(i)]));
    }
    literals_ = std::move(literals);
    contexts_ = std::move(contexts);
}

// Needs a filled collection and leaves it sorted. With no literals duplicateStats_ stays unset,
// which Report takes as the sign to leave out the duplicate sections.
void StringAnalyzer::FindDuplicateLiterals() {
    if (literals_.empty()) return;
    duplicateStats_ = std::make_unique<CStats>();
    duplicateStats_->Init(Count(), false);
    // Longest first, equal lengths in ordinal order: equal literals become neighbours. One sort
    // over an index array; the literals move once afterwards.
    std::vector<int32_t> order(literals_.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps equal literals in the order they were collected, so the first member
    // of a group is its earliest occurrence by file and line.
    std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        const std::u16string& x = literals_[static_cast<size_t>(a)];
        const std::u16string& y = literals_[static_cast<size_t>(b)];
        if (x.size() != y.size()) return x.size() > y.size();
        return x < y;
    });
    Permute(order);
    // Position from 1 of the first member of the current group; 0 until a first duplicate is
    // found.
    int32_t head = 0;
    for (int32_t i = 2; i <= Count(); ++i) {
        // Runs over neighbours only, so it depends on the sort above. With equal literals at 4, 5
        // and 6, position 5 opens a case with head 4 and position 6 joins it: one more case, and a
        // DuplicateCount of 2 at position 4.
        if (Literal(i) != Literal(i - 1)) continue;
        if (head == 0 || Literal(i) != Literal(head)) {
            ++duplicateCases_;
            head = i - 1;
        }
        // Only the copies after the first are recorded, because one has to remain. Bytes computed
        // from these statistics are therefore the possible saving, not the cost of the whole
        // group.
        duplicateStats_->AddValue(Length(Literal(i)));
        ++contexts_[static_cast<size_t>(head) - 1].DuplicateCount;
    }
    duplicateStats_->CalcStats();
}

// Uses stringOverhead_, so CollectLiterals must have run before. A value of "abc" with the classic
// overhead adds 6 + 2*3 = 12 bytes; values that are not a string literal are passed over.
int32_t StringAnalyzer::UnusedConstantBytes() const {
    int32_t bytes = 0;
    for (const IdentRecord& rec : Idents())
        if (DeadCode::IsDeadNotExposed(rec.LivenessState, true) && !rec.ValueText.empty() &&
            VBParse::IsStringLiteral(rec.ValueText))
            bytes += stringOverhead_ + 2 * Length(UnquoteLiteral(rec.ValueText));
    for (const IdentRecord& rec : LocalIdents()) {
        // The procedure number is checked before it is used as an index into Procs() below.
        if (rec.IsRemoved || !Procs().IsValid(rec.ProcNr)) continue;
        if (DeadCode::IsDeadNotExposed(Procs()[rec.ProcNr].Dead, false) &&
            DeadCode::IsDeadNotExposed(rec.LivenessState, false) && !rec.ValueText.empty() &&
            VBParse::IsStringLiteral(rec.ValueText))
            bytes += stringOverhead_ + 2 * Length(UnquoteLiteral(rec.ValueText));
    }
    return bytes;
}

// Doesn't set analysed_ on success, since no statistics are calculated. On a new object Report
// therefore prints nothing after this call, while ReportList works.
bool StringAnalyzer::InitializeList() {
    if (AnalysisState().AnalysisPhase < 1) {
        TheHost().Prompts().MsgBox(u"String literal report works after phase 1/2 is complete.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                                   std::u16string(ProgramInfo::kTitle));
        analysed_ = false;
        return false;
    }
    CollectLiterals();
    return true;
}

// Both checks come before any collecting, so a refused call leaves the lists as they were and only
// clears analysed_.
bool StringAnalyzer::Analyze(bool silent) {
    if (AnalysisState().AnalysisPhase < 2) {
        if (!silent)
            TheHost().Prompts().MsgBox(u"String literal analysis works after phase 2/2 is complete.",
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation,
                                       std::u16string(ProgramInfo::kTitle));
        analysed_ = false;
        return false;
    }
    // Tests the highest version present: one project above version 3 is enough to let a mixed code
    // base through.
    if (DazavazMainModule::GetMaxVBVersion(Report::ProjectVersions()) <= 3) {
        if (!silent)
            TheHost().Prompts().MsgBox(u"String literal analysis requires a VB4 project (32-bit) or later.",
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                       std::u16string(ProgramInfo::kTitle));
        analysed_ = false;
        return false;
    }
    // Collecting comes first because the steps after it rely on the literals, the length
    // statistics and the overheads it sets. analysed_ turns true only once all results are in
    // place.
    CollectLiterals();
    lengthStats_->CalcStats();
    deadConstantBytes_ = UnusedConstantBytes();
    FindDuplicateLiterals();
    analysed_ = true;
    return true;
}

// Sorts the recorded lengths into nine classes and prints count and bytes for each, then returns
// the total bytes. Report calls it for all literals and again for the duplicates, and subtracts
// the second total from the first.
int32_t StringAnalyzer::ReportLengthTable(const CStats& stats, bool forDuplicates) {
    static constexpr int32_t kLower[9] = {0, 1, 2, 3, 4, 10, 20, 30, 40};
    int32_t upper[9] = {0, 1, 2, 3, 9, 19, 29, 39, 0};
    // The last class is open-ended, so its upper bound is the longest literal of the collection.
    // It comes from lengthStats_ for the duplicates too, which gives both tables the same row
    // labels. With a longest literal of 25 the bound lies below 40 and the class stays empty.
    upper[8] = static_cast<int32_t>(lengthStats_ ? lengthStats_->Max() : 0);
    int64_t counts[9] = {}, sums[9] = {};
    for (int32_t i = 1; i <= stats.Count(); ++i) {
        // The statistics hand the lengths back as floating-point values, hence the rounding before
        // the comparison with whole bounds.
        const int32_t length = static_cast<int32_t>(std::nearbyint(stats.ValueAtIndex(i)));
        for (int32_t k = 0; k < 9; ++k)
            if (kLower[k] <= length && length <= upper[k]) {
                ++counts[k];
                sums[k] += length;
                break;
            }
    }
    int64_t bytes[9] = {};
    int64_t total = 0;
    CStats bars;
    for (int32_t k = 0; k < 9; ++k) {
        // Count and sum of lengths are enough for the bytes of a class: lengths 5, 6 and 7 give a
        // count of 3 and a sum of 18, so 6*3 + 2*18 = 54 bytes with the classic overhead.
        bytes[k] = stringOverhead_ * counts[k] + 2 * sums[k];
        total += bytes[k];
        // Added in row order, so row k finds its own bar at index k + 1 when the table is printed.
        bars.AddValue(static_cast<double>(bytes[k]));
    }
    bars.CalcStatsQuick();
    StdOutModule::SetColumnAlignment({0, 1, 1, 0});
    StdOutModule::TableStart({25, 10, 13, 20});
    StdOutModule::TablePrint(true,
                             {u"String length", u"Count", forDuplicates ? u"Bytes to save" : u"Bytes spent"});
    // With nothing to show, the nine rows are dropped and only the total line appears.
    if (total > 0)
        for (int32_t k = 0; k < 9; ++k) {
            // The first two classes have fixed names. A range is written only where the upper
            // bound exceeds the lower one, so classes 2 and 3, and the last one when the longest
            // literal has 40 characters or fewer, show a single number.
            std::u16string label;
            if (k == 0)
                label = u"Empty strings";
            else if (k == 1)
                label = u"1 char";
            else if (upper[k] > kLower[k])
                label = Number(kLower[k]) + Symbols::EnDash() + Number(upper[k]) + u" chars";
            else
                label = Number(kLower[k]) + u" chars";
            StdOutModule::TablePrint(false, {label, CountOrDash(counts[k]), CountOrDash(bytes[k]),
                                             Report::ValueBar(bars, k + 1, 20)});
        }
    StdOutModule::TablePrint(false, {u"Total", Number(stats.Count()), Number(total)});
    StdOutModule::TableEnd();
    return static_cast<int32_t>(total);
}

// Prints the line of a literal with every match of that literal in colour. A line holding the same
// literal twice was collected twice, so it is also printed twice, with both places marked.
void StringAnalyzer::PrintContext(int32_t index) {
    const std::u16string quoted = QuoteLiteral(Literal(index));
    std::u16string_view rest = Context(index).LineText;
    while (!rest.empty()) {
        const int32_t at = VBParseShared::InStrCode(1, rest, quoted, 7);
        // No further match: what remains is printed plain. If the literal isn't found at all, this
        // prints the whole line.
        if (at == 0) {
            StdOutModule::PrintPart(rest);
            break;
        }
        if (at > 1) StdOutModule::PrintPart(rest.substr(0, static_cast<size_t>(at) - 1));
        StdOutModule::Color(128);
        StdOutModule::PrintPart(quoted);
        StdOutModule::Color();
        // Goes on behind the match, so rest gets shorter with each pass. It is a view into the
        // stored LineText, and the contexts must not be reordered while it is in use.
        rest = rest.substr(static_cast<size_t>(at) - 1 + quoted.size());
    }
    StdOutModule::PrintPart();
}

// Flags are set per UTF-16 unit, so a character outside the basic plane marks its two surrogates.
// Marking a character again changes nothing.
void StringAnalyzer::MarkCharacters(std::u16string_view text) {
    for (const char16_t c : text) characterUsed_->set(c);
}

void StringAnalyzer::Report() {
    // Both the statistics and the duplicate groups come from Analyze, so without a successful call
    // nothing is written.
    if (!analysed_ || !lengthStats_) return;
    const std::vector<int32_t> versions = Report::ProjectVersions();
    const int32_t maxVersion = DazavazMainModule::GetMaxVBVersion(versions);
    const int32_t minVersion = DazavazMainModule::GetMinVBVersion(versions);
    const int32_t currentVersion = DazavazMainModule::GetCurrentVBVersion(versions);
    const bool several = Projs().Count() > 1;
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"String literal analysis");
    StdOutModule::MainHeading(u"String literals");
    const int32_t total = ReportLengthTable(*lengthStats_, false);
    if (duplicateStats_) {
        StdOutModule::MainHeading(u"Duplicate string literals");
        StdOutModule::SetColumnAlignment({0, 1});
        StdOutModule::TableStart({25, 10});
        StdOutModule::TablePrint(false, {u"Duplicate cases", Number(duplicateCases_)});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine();
        const int32_t saving = ReportLengthTable(*duplicateStats_, true);
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"Each string takes (2*length + " + Number(stringOverhead_) +
                                u") bytes in the executable.");
        // This advice needs all projects at version 7 or lower, and the joining note below needs
        // all at 8 or higher. A mixed code base gets neither.
        if (maxVersion <= 7) {
            StdOutModule::PrintLine(u"Savings can be reached by replacing duplicate cases with constants.");
            // The values are lengths of further copies, so a 0 stands for a repeated empty string;
            // a single "" in the code doesn't bring up this hint.
            if (duplicateStats_->ValueCount(0, 0.0) > 0)
                StdOutModule::PrintLine(
                    u"The empty string \"\" can be replaced by the constant vbNullString.");
        }
        if (minVersion >= 8) {
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(u"VB.NET will automatically join duplicate literals in the executable.");
            // For example, a total of 500 bytes with 120 in further copies is printed as 500 - 120
            // = 380.
            StdOutModule::PrintLine(std::u16string(several ? u"Minimum" : u"Actual") +
                                    u" string space required: " + Number(total) + u" - " + Number(saving) +
                                    u" = " + Number(total - saving) + u" bytes");
        }
        if (several) {
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(
                u"The analysis contains several projects. As shared strings need to be compiled");
            StdOutModule::PrintLine(
                std::u16string(u"in each executable, ") +
                (minVersion >= 8 ? u"the minimum required storage space may be larger than reported."
                                 : u"maximum savings might not be reached by elimination of duplicates."));
        }
    }
    if (attributeBytes_ + declareBytes_ > 0) {
        StdOutModule::MainHeading(u"Other string data");
        StdOutModule::SetColumnAlignment({0, 1});
        StdOutModule::TableStart({25, 10});
        if (attributeBytes_ > 0)
            StdOutModule::TablePrint(false, {u"Attributes (bytes)", Number(attributeBytes_)});
        if (declareBytes_ > 0)
            StdOutModule::TablePrint(false, {u"Declare sub/func (bytes)", Number(declareBytes_)});
        StdOutModule::TableEnd();
        if (attributeBytes_ > 0) {
            StdOutModule::PrintLine();
            if (currentVersion <= 7) {
                StdOutModule::PrintLine(u"Each attribute string takes length+2 bytes in the executable.");
                StdOutModule::PrintLine(
                    u"Only exposed attributes (of public methods in public classes) are compiled. ");
                StdOutModule::PrintLine(
                    u"This analysis does not detect how many attribute bytes are actually compiled into the "
                    u"executable.");
                StdOutModule::PrintLine(u"You can reduce attribute bytes by removing the attributes.");
            } else {
                StdOutModule::PrintLine(u"Each attribute string takes length+1 bytes in the executable.");
            }
        }
        if (declareBytes_ > 0) {
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(u"Each Declare statement string takes length+" +
                                    Number(declareOverhead_) + u" bytes in the executable.");
            StdOutModule::PrintLine(
                u"To decrease the space requirement you need to delete some Declare statements.");
        }
    }
    if (deadConstantBytes_ + deadProcedureBytes_ > 0) {
        StdOutModule::MainHeading(u"Unused string literals");
        const std::u16string label =
            minVersion <= 7 ? u"Dead constants" : u"Dead constants and variable initializers";
        StdOutModule::SetColumnAlignment({0, 1});
        StdOutModule::TableStart({40, 10, 2});
        StdOutModule::TablePrint(false, {label, Number(deadConstantBytes_), u"B"});
        StdOutModule::TablePrint(false, {u"Literals in dead procedures", Number(deadProcedureBytes_), u"B"});
        StdOutModule::TableEnd();
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(label + u" get compiled in the executable.");
        StdOutModule::PrintLine(u"The same applies to literals in dead procedures.");
        StdOutModule::PrintLine(u"Remove them to save some space.");
        if (Scope::AnyDazavazExposes()) {
            StdOutModule::PrintLine();
            StdOutModule::PrintLine(u"Any exposed code is assumed live here.");
        }
    }
    // Relies on equal literals being neighbours with the group's DuplicateCount on the first. That
    // also holds after ReportList has sorted the collection anew, since its sort is stable and the
    // contexts move along with the literals.
    if (duplicateStats_ && duplicateStats_->Count() > 0) {
        StdOutModule::MainHeading(u"Duplicate list");
        int32_t toPrint = 0;
        for (int32_t i = 1; i <= Count(); ++i) {
            const LiteralContext& context = Context(i);
            if (context.DuplicateCount != 0) {
                // The first member plus its further copies: a DuplicateCount of 2 lets three
                // entries through, this one included. Literals without duplicates find the counter
                // at 0 and are skipped.
                toPrint = context.DuplicateCount + 1;
                StdOutModule::PrintLine();
                StdOutModule::SubHeading(QuoteLiteral(Literal(i)));
            }
            if (toPrint <= 0) continue;
            --toPrint;
            int32_t kind = 0, number = 0;
            // The search starts from procedure 1, because the entries are no longer in file order.
            // A procedure is shown by its own name; otherwise the module name is used, with number
            // passed on only for kind 2.
            DazavazMainModule::FindCodeAtLine(context.FileNr, context.LineNr, kind, number, 1);
            const std::u16string place =
                kind == 3 ? ProcModule::GetDisplayName(number, false, true)
                          : modVBModule::ModuleDisplayName(context.FileNr, kind == 2 ? number : 0);
            StdOutModule::PrintPart(place + u":");
            StdOutModule::PrintPart(u"  ");
            PrintContext(i);
        }
    }
    StdOutModule::MainHeading(u"Info");
    StdOutModule::PrintLine(u"This report is available for 32-bit VB versions from 4.0 to 6.0 and VB.NET.");
    StdOutModule::PrintLine(u"At this time, we analyzed according to " +
                            DazavazMainModule::VBVersionName(currentVersion) + u".");
    if (minVersion != maxVersion) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"The analysis contains projects made with several VB versions.");
        StdOutModule::PrintLine(u"This report is not accurate on such a mixed analysis.");
    }
    if (minVersion <= 7) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(
            u"None of the data on this report include strings properties of VB Classic form controls.");
    }
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(
        u"Constants defined by concatenating other constants (with the & and + operators)");
    StdOutModule::PrintLine(
        u"get stored in the executable but are not counted in this report. Do not optimize");
    StdOutModule::PrintLine(u"by defining additional constants with the & and + operators.");
    StdOutModule::PrintLine();
    StdOutModule::PrintLine(u"This analysis doesn't take conditional compilation into account.");
    StdOutModule::PrintLine(
        u"Your executable may contain less string data due to exclusion by #If directives.");
    StdOutModule::EndReport(false);
}

// Needs a collection from either InitializeList or Analyze and sorts it anew. The heading, the
// plain list and the non-ASCII section all detect repeated literals by comparing neighbours.
void StringAnalyzer::ReportList() {
    std::vector<int32_t> order(literals_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int32_t a, int32_t b) {
        const std::u16string& x = literals_[static_cast<size_t>(a)];
        const std::u16string& y = literals_[static_cast<size_t>(b)];
        const int c = TextView::CompareNoCase(x, y);
        // Case is ignored first, which puts "Open" next to "open". The ordinal comparison then
        // separates the two spellings, so exact copies are not interleaved with the other form.
        return c != 0 ? c < 0 : x < y;
    });
    Permute(order);
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"String literal report");
    StdOutModule::MainHeading(u"Strings with context");
    for (int32_t i = 1; i <= Count(); ++i) {
        // The heading appears once for each distinct literal; every copy still prints its own line
        // below it.
        if (i == 1 || Literal(i) != Literal(i - 1)) {
            StdOutModule::PrintLine();
            StdOutModule::Bold(true);
            StdOutModule::PrintLine(QuoteLiteral(Literal(i)));
            StdOutModule::Bold(false);
        }
        PrintContext(i);
    }
    StdOutModule::MainHeading(u"List of all strings");
    for (int32_t i = 1; i <= Count(); ++i)
        if (i == 1 || Literal(i) != Literal(i - 1)) StdOutModule::PrintLine(Literal(i));
    StdOutModule::MainHeading(u"Strings with non-ASCII content");
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(u"Non-ASCII text may not display correctly under all circumstances.");
    StdOutModule::PrintLine(
        u"For maximum portability, test that non-ASCII text displays correctly on target systems.");
    StdOutModule::Italics(false);
    // Position of the literal that last got a heading. It stays 0 if no literal has non-ASCII
    // content, which is tested after the loop.
    int32_t lastShown = 0;
    for (int32_t i = 1; i <= Count(); ++i) {
        const std::u16string& literal = Literal(i);
        // Has to come before the ASCII test: the table of characters used at the end covers all
        // literals, not just those listed in this section.
        MarkCharacters(literal);
        if (std::none_of(literal.begin(), literal.end(), IsNonAscii)) continue;
        if (lastShown == 0 || literal != Literal(lastShown)) {
            lastShown = i;
            StdOutModule::PrintLine();
            StdOutModule::Bold(true);
            const std::u16string quoted = QuoteLiteral(literal);
            size_t at = 0;
            // Splits the quoted text into runs of ASCII and non-ASCII characters and colours the
            // latter: "café" gives the runs "caf, then é, then the closing quote. The character at
            // the start of a run always matches itself, so each run has at least one character and
            // the loop advances.
            while (at < quoted.size()) {
                const bool high = IsNonAscii(quoted[at]);
                size_t end = at;
                while (end < quoted.size() && IsNonAscii(quoted[end]) == high) ++end;
                if (high) StdOutModule::Color(128);
                StdOutModule::PrintPart(std::u16string_view(quoted).substr(at, end - at));
                if (high) StdOutModule::Color();
                at = end;
            }
            StdOutModule::PrintPart();
            StdOutModule::Bold(false);
        }
        PrintContext(i);
    }
    // The count is tested too, so that an empty collection doesn't lead to a statement about its
    // literals.
    if (lastShown == 0 && Count() > 0) {
        StdOutModule::PrintLine();
        StdOutModule::PrintLine(u"All string literals are in plain ASCII.");
        StdOutModule::PrintLine(u"Maximum portability verified.");
    }
    StdOutModule::MainHeading(u"Characters used");
    Report::ReportCharacterUse(StdOutModule::Sink(), *characterUsed_);
    StdOutModule::EndReport(false);
}

namespace StringLiterals {
namespace {
// Combines completeness with the version limit that Analyze applies, so the analysis page is not
// offered for code bases it would refuse.
bool AnalysisHolds() {
    return ReportPages::AnalysisComplete() &&
           DazavazMainModule::GetMaxVBVersion(Report::ProjectVersions()) > 3;
}
}  // namespace

// Each single page builds its own analyzer and collects anew, while the group shares one
// collection between its pages. Analyze is called silently throughout, so a refusal brings up no
// message box.
void RegisterPages() {
    ReportPages::Register({46, u"StringLiteralAnalysis", u"String literal analysis",
                           [] {
                               StringAnalyzer analyzer;
                               if (analyzer.Analyze(true)) analyzer.Report();
                           },
                           AnalysisHolds});
    ReportPages::Register({47, u"StringLiteralList", u"String literal list",
                           [] {
                               StringAnalyzer analyzer;
                               // The list prefers the full analysis where its conditions hold and
                               // otherwise only collects, so it is available from phase 1 on and
                               // for early versions.
                               if (AnalysisHolds() ? analyzer.Analyze(true) : analyzer.InitializeList())
                                   analyzer.ReportList();
                           },
                           [] { return AnalysisState().AnalysisPhase >= 1; }});
    // The site's report section analyses the literals once for both pages. Where the analysis
    // fails on a code base of early versions only, the plain list of literals still serves.
    ReportPages::RegisterGroup(u"StringLiterals", [](const ReportPages::PageWriter& writePage) {
        // The callbacks capture this object by reference, so writePage has to run them before this
        // function returns.
        StringAnalyzer analyzer;
        if (!ReportPages::AnalysisComplete()) {
            if (analyzer.InitializeList()) writePage(u"StringLiteralList", [&] { analyzer.ReportList(); });
            return;
        }
        if (analyzer.Analyze(true)) {
            // The analysis is written before the list, whose sorting rearranges the collection
            // both pages share.
            writePage(u"StringLiteralAnalysis", [&] { analyzer.Report(); });
            writePage(u"StringLiteralList", [&] { analyzer.ReportList(); });
            return;
        }
        // With a version above 3 the early versions are not the reason for the refusal, so no list
        // is written in its place.
        if (DazavazMainModule::GetMaxVBVersion(Report::ProjectVersions()) > 3) return;
        StringAnalyzer list;
        if (list.InitializeList()) writePage(u"StringLiteralList", [&] { list.ReportList(); });
    });
}
}  // namespace StringLiterals

}  // namespace codrovan

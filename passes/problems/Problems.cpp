#include "passes/problems/Problems.h"

#include <algorithm>
#include <tuple>

#include "platform/Host.h"
#include "platform/InternalFault.h"
#include "platform/UserPrompts.h"
#include "platform/VBError.h"
#include "tables/AnalysisContext.h"
#include "tables/CodeAtLine.h"
#include "tables/Tables.h"
#include "vbruntime/Logarithm.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

std::unique_ptr<Problems>& LiveStore() {
    return AnalysisContext::Current().Part<LiveProblemStore>().store;
}

// Analysis objects keep this one: it reaches whichever store is live when they call.
class LiveStoreForwarder final : public ProblemStore {
  public:
    void Add(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
             ProblemRefType refType, int32_t value, std::u16string_view text, int32_t vbModuleNr,
             int32_t lastLineNr) override {
        Problems::Current().Add(kind, fileNr, procNr, lineNr, reference, refType, value, text, vbModuleNr,
                                lastLineNr);
    }
    void phase(int32_t vNewValue) override { Problems::Current().phase(vNewValue); }
    bool DirectiveApplies(std::u16string_view directive, int32_t kind) const override {
        return Problems::Current().DirectiveApplies(directive, kind);
    }
    int32_t GetSeverity(int32_t kind) const override { return Problems::Current().GetSeverity(kind); }
    int32_t GetType(int32_t kind) const override { return Problems::Current().GetType(kind); }
    int32_t GetProblemRefTextNum(std::u16string_view text) const override {
        return Problems::Current().GetProblemRefTextNum(text);
    }
    bool HoldsProblem(int32_t kind, int32_t reference, ProblemRefType refType,
                      int32_t fileNr) const override {
        return Problems::Current().HoldsProblem(kind, reference, refType, fileNr);
    }
};

// Growth of the store as users see it in CountAllocated: steps of 1000, from 10000 records on
// steps of 10000.
constexpr int32_t kSmallStep = 1000;
constexpr int32_t kLargeStep = 10000;

}  // namespace

// The order of visible problems: by file, then line (file-level and control problems first),
// then higher severity first, then lower rule first. Compared as a tuple, so that a procedure
// number standing in for the line of a file without source never spills into the next file.
// The four fields are kept as two words, each field biased to unsigned in its half, so that two
// keys compare in two steps: a large store's sort compares every key many times.
struct Problems::SortKey {
    uint64_t fileAndLine;
    uint64_t severityAndKind;
    static uint64_t Pack(int32_t high, int32_t low) {
        constexpr uint32_t kBias = 0x80000000u;
        return static_cast<uint64_t>(static_cast<uint32_t>(high) ^ kBias) << 32 |
               (static_cast<uint32_t>(low) ^ kBias);
    }
    bool operator<(const SortKey& other) const {
        return fileAndLine != other.fileAndLine ? fileAndLine < other.fileAndLine
                                                : severityAndKind < other.severityAndKind;
    }
};

Problems::Problems() {
    records_.emplace_back();  // slot 0: the reports' scratch record
    LoadBuiltInRules();
    phase_ = 1;
    InitFilters();
    SelectedFilesInvisible.OnAddFile = [this](int32_t fileNr, bool& cancel) {
        SelectedFilesInvisible_OnAddFile(fileNr, cancel);
    };
}

std::u16string_view Problems::InternText(std::u16string_view text) {
    if (const auto found = textIndex_.find(text); found != textIndex_.end()) return *found;
    const std::u16string_view stored = texts_.emplace_back(text);
    textIndex_.insert(stored);
    return stored;
}

void Problems::RaiseNoStore() {
    throw InternalFault("Problems.Current", "no problem store was created");
}

bool Problems::Exists() {
    return LiveStore() != nullptr;
}

void Problems::CreateNew() {
    auto fresh = std::make_unique<Problems>();
    LiveStore() = std::move(fresh);
}

ProblemStore& Problems::CurrentStore() {
    static LiveStoreForwarder forwarder;
    return forwarder;
}

void Problems::Add(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
                   ProblemRefType refType, int32_t value, std::u16string_view text, int32_t vbModuleNr,
                   int32_t lastLineNr) {
    if (!Keeps(kind, value)) return;
    ++countStored_;
    if (countStored_ > countAllocated_)
        countAllocated_ += countStored_ < kLargeStep ? kSmallStep : kLargeStep;
    ProblemRecord& record = records_.emplace_back();
    record.Kind = kind;
    record.FileNr = fileNr;
    record.ProcNr = procNr;
    record.LineNr = lineNr;
    record.Reference = reference;
    record.Value = value;
    record.RefType = refType;
    record.VBModuleNr = vbModuleNr;
    if (vbModuleNr == 0 && procNr >= 1) {
        const ProcTable& procs = Procs();
        if (procs.IsValid(procNr)) record.VBModuleNr = procs[procNr].VBModuleNr;
    }
    if (lastLineNr > lineNr) record.LastLineNr = lastLineNr;
    if (!text.empty()) record.Text = InternText(text);
    record.Phase = static_cast<uint8_t>(phase_);
}

bool Problems::Keeps(int32_t kind, int32_t value) const {
    // Every table of rules is indexed by the rule number: a number outside it names no rule.
    if (kind < 1 || kind > pkMaxProblem) return false;
    return phase_ != 4 || PassesFilter(kind, value);
}

ProblemRecord& Problems::Record(int32_t problemNr) {
    if (problemNr < 0 || problemNr > countStored_)
        throw VBError(9, "Problems.Record", "Subscript out of range");
    return records_[static_cast<size_t>(problemNr)];
}

const ProblemRecord& Problems::Record(int32_t problemNr) const {
    return const_cast<Problems*>(this)->Record(problemNr);
}

int32_t Problems::Count() const {
    int32_t n = 0;
    while (n < countStored_ && records_[static_cast<size_t>(n) + 1].Visible) ++n;
    return n;
}

int32_t Problems::CountKind(int32_t kind, bool matchFilter) const {
    return CountRecords(
        [&](const ProblemRecord& r) { return r.Kind == kind && (!matchFilter || r.Visible); });
}

int32_t Problems::CountKindRef(int32_t kind, ProblemRefType refType, bool matchFilter) const {
    return CountRecords([&](const ProblemRecord& r) {
        return r.Kind == kind && r.RefType == refType && (!matchFilter || r.Visible);
    });
}

int32_t Problems::CountInternal() const {
    return CountRecords([&](const ProblemRecord& r) {
        return GetSeverity(r.Kind) == static_cast<int32_t>(ProblemSeverity::Limitation);
    });
}

std::vector<int32_t> Problems::CountByFile() const {
    std::vector<int32_t> counts(static_cast<size_t>(Files().Count()) + 1, 0);
    for (int32_t n = 1; n <= countStored_; ++n) {
        const ProblemRecord& r = records_[static_cast<size_t>(n)];
        if (r.Visible && r.FileNr >= 0 && r.FileNr < static_cast<int32_t>(counts.size()))
            ++counts[static_cast<size_t>(r.FileNr)];
    }
    return counts;
}

// A binary search with power-of-two steps over the visible run, which is ordered by file.
int32_t Problems::FindFileStart(int32_t fileNr) const {
    if (visibleCount_ == 0) return -1;
    int32_t step = visibleCount_ == 1 ? 1 : int32_t{1} << Logarithm::Log2(visibleCount_);
    int32_t position = step;
    for (;;) {
        ++findFileStartReads_;
        const int32_t found = records_[static_cast<size_t>(position)].FileNr;
        if (found == fileNr) return position;
        if (found > fileNr) {
            step /= 2;
            position -= step;
        } else {
            do step /= 2;
            while (position + step > visibleCount_);
            position += step;
        }
        if (step == 0) return -1;
    }
}

bool Problems::ExistForFile(int32_t fileNr) const {
    const int32_t start = FindFileStart(fileNr);
    if (start < 1 || start > visibleCount_) return false;
    for (int32_t n = start; n <= countStored_ && records_[static_cast<size_t>(n)].FileNr == fileNr; ++n)
        if (records_[static_cast<size_t>(n)].Visible) return true;
    for (int32_t n = start - 1; n >= 1 && records_[static_cast<size_t>(n)].FileNr == fileNr; --n)
        if (records_[static_cast<size_t>(n)].Visible) return true;
    return false;
}

bool Problems::IsOnLine(int32_t problemNr, int32_t fileNr, int32_t lineNr) const {
    const ProblemRecord& r = Record(problemNr);
    if (r.FileNr != fileNr) return false;
    // Line-less problems show on line 1, and only there.
    return r.LineNr == 0 ? lineNr == 1 : r.LineNr == lineNr;
}

bool Problems::IsProblemRaised(int32_t kind, int32_t reference, ProblemRefType refType,
                               int32_t startProblemNr, int32_t fileNr) const {
    int32_t start = startProblemNr;
    if (start == 0) start = FindFileStart(fileNr);
    if (start < 1 || start > countStored_) return false;
    const int32_t file = records_[static_cast<size_t>(start)].FileNr;
    auto matches = [&](const ProblemRecord& r) {
        return r.Kind == kind && r.Reference == reference && r.RefType == refType;
    };
    for (int32_t n = start - 1; n >= 1 && records_[static_cast<size_t>(n)].FileNr == file; --n)
        if (matches(records_[static_cast<size_t>(n)])) return records_[static_cast<size_t>(n)].Visible;
    for (int32_t n = start; n <= visibleCount_ && records_[static_cast<size_t>(n)].FileNr == file; ++n)
        if (matches(records_[static_cast<size_t>(n)])) return records_[static_cast<size_t>(n)].Visible;
    return false;
}

bool Problems::HoldsProblem(int32_t kind, int32_t reference, ProblemRefType refType, int32_t fileNr) const {
    return IsProblemRaised(kind, reference, refType, 0, fileNr);
}

std::vector<int32_t> Problems::MakePopupMenu(int32_t fileNr, int32_t lineNr) const {
    std::vector<int32_t> numbers;
    int32_t n = FindFirstOfFile(fileNr);
    if (n < 1) return numbers;
    for (; n <= visibleCount_ && records_[static_cast<size_t>(n)].FileNr == fileNr; ++n)
        if (IsOnLine(n, fileNr, lineNr)) numbers.push_back(n);
    return numbers;
}

int32_t Problems::GetProblemOnLine(int32_t fileNr, int32_t lineNr) const {
    const std::vector<int32_t> numbers = MakePopupMenu(fileNr, lineNr);
    return numbers.empty() ? 0 : numbers.front();
}

std::u16string Problems::ShowProblems(int32_t fileNr, int32_t lineNr, std::u16string_view delimiter,
                                      bool shortText) const {
    std::u16string result;
    std::u16string previous;
    bool first = true;
    for (const int32_t n : MakePopupMenu(fileNr, lineNr)) {
        const std::u16string text = Description(n, shortText ? 0 : 4);
        if (shortText && !first && text == previous) continue;
        if (!first) result += delimiter;
        result += text;
        previous = text;
        first = false;
    }
    return result;
}

void Problems::SelectMatches(int32_t fileNr, int32_t lineNr, ProblemListItems& listView) const {
    const int32_t items = listView.ItemCount();
    for (int32_t i = 0; i < items; ++i) listView.SetSelected(i, false);
    int32_t first = -1;
    for (int32_t i = 0; i < items; ++i) {
        const std::u16string tag = listView.Tag(i);
        // A tag that is not a problem number (a heading, a note) belongs to no problem.
        if (!TextView::IsDigits(tag) || tag.size() > 9) continue;
        int32_t problemNr = 0;
        for (const char16_t c : tag) problemNr = problemNr * 10 + (c - u'0');
        if (problemNr < 1 || problemNr > countStored_ || !IsOnLine(problemNr, fileNr, lineNr)) continue;
        if (first < 0) {
            first = i;
        } else {
            listView.SetSelected(i, true);
            listView.EnsureVisible(i);
        }
    }
    if (first < 0) {
        TheHost().Prompts().MsgBox(
            u"The problem is not listed. Possible reason: Too many problems to list. Right-click the icon "
            u"for "
            u"problem description.",
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, std::u16string(ProgramInfo::kTitle));
        return;
    }
    listView.EnsureVisible(first);
    listView.SetSelected(first, true);
    listView.SetCurrent(first);
}

int32_t Problems::GetAreaLines(int32_t problemNr) const {
    const ProblemRecord& r = Record(problemNr);
    return r.LastLineNr != 0 ? r.LastLineNr - r.LineNr + 1 : 0;
}

int32_t Problems::GetIdentNr(int32_t problemNr) const {
    const ProblemRecord& r = Record(problemNr);
    if (r.RefType != ProblemRefType::GlobalIdent) return 0;
    return Files().IsValid(r.FileNr) && Files()[r.FileNr].CodeParsed ? 0 : r.Reference;
}

int32_t Problems::GetCtrl(int32_t problemNr) const {
    const ProblemRecord& r = Record(problemNr);
    return r.RefType == ProblemRefType::Control ? r.Reference : 0;
}

std::u16string Problems::GetSelectableText(int32_t problemNr) const {
    const ProblemRecord& r = Record(problemNr);
    switch (r.RefType) {
        case ProblemRefType::GlobalIdent:
        case ProblemRefType::LocalIdent:
        case ProblemRefType::Struct:
            return GetReferenceText(problemNr, true, false);
        default:
            return {};
    }
}

void Problems::GetProblemLocation(int32_t problemNr, ProblemLocationType& locationType,
                                  int32_t& locationNr) const {
    const ProblemRecord& r = Record(problemNr);
    int32_t kind = 1;
    locationType = ProblemLocationType::File;
    locationNr = r.FileNr;
    if (r.LineNr < r.LastLineNr) {
        int32_t lastKind = 0, lastNr = 0, firstNr = 0;
        DazavazMainModule::FindCodeAtLine(r.FileNr, r.LineNr, kind, firstNr, 1);
        DazavazMainModule::FindCodeAtLine(r.FileNr, r.LastLineNr, lastKind, lastNr, 1);
        if (kind == lastKind && firstNr == lastNr) {
            locationType = static_cast<ProblemLocationType>(kind);
            locationNr = firstNr;
        }
    } else if (r.RefType == ProblemRefType::File || r.RefType == ProblemRefType::Control) {
        // the file
    } else if (r.LineNr > 0) {
        DazavazMainModule::FindCodeAtLine(r.FileNr, r.LineNr, kind, locationNr, 1);
        locationType = static_cast<ProblemLocationType>(kind);
    } else if (r.ProcNr > 0) {
        locationType = ProblemLocationType::Procedure;
        locationNr = r.ProcNr;
    } else if (r.VBModuleNr > 0) {
        locationType = ProblemLocationType::PhysicalModule;
        locationNr = r.VBModuleNr;
    }
}

int32_t Problems::GetLocalLineNr(int32_t problemNr) const {
    const ProblemRecord& r = Record(problemNr);
    ProblemLocationType type = ProblemLocationType::File;
    int32_t number = 0;
    GetProblemLocation(problemNr, type, number);
    switch (type) {
        case ProblemLocationType::File:
            return r.LineNr - 1;
        case ProblemLocationType::PhysicalModule:
            return VBModules().IsValid(number) ? r.LineNr - VBModules()[number].FirstLine : r.LineNr;
        case ProblemLocationType::Procedure:
            return Procs().IsValid(number) ? r.LineNr - Procs()[number].FirstLine : r.LineNr;
    }
    return r.LineNr;
}

Problems::SortKey Problems::KeyOf(const ProblemRecord& r, const std::vector<uint8_t>& sourceFiles) const {
    // Every line number and procedure number is an int32_t.
    int32_t line = r.ProcNr;
    if (r.FileNr >= 1 && static_cast<size_t>(r.FileNr) < sourceFiles.size() &&
        sourceFiles[static_cast<size_t>(r.FileNr)] != 0) {
        if (r.RefType == ProblemRefType::File || r.RefType == ProblemRefType::Control)
            line = 0;
        else
            line = r.LineNr == 0 ? 1 : r.LineNr;
    }
    const int32_t severity =
        r.Kind >= 1 && r.Kind <= pkMaxProblem ? (*rules_)[static_cast<size_t>(r.Kind)].Severity : 0;
    return {SortKey::Pack(r.FileNr, line), SortKey::Pack(-severity, r.Kind)};
}

void Problems::SortVisibleFirst() {
    // Whether each file's problems sort by line: its source was parsed. Asked once per file
    // rather than once per problem.
    const FileTable& files = Files();
    std::vector<uint8_t> sourceFiles(static_cast<size_t>(std::max(files.Count(), 0)) + 1, 0);
    for (int32_t f = 1; f <= files.Count(); ++f)
        sourceFiles[static_cast<size_t>(f)] = files[f].CodeParsed && !files[f].IsBinary;
    std::vector<std::pair<SortKey, int32_t>> visible;
    std::vector<int32_t> hidden;
    hidden.reserve(static_cast<size_t>(countStored_));
    // perFile[f + 1]: the visible problems of file f, for file numbers 0 to Count.
    std::vector<size_t> perFile(sourceFiles.size() + 1, 0);
    bool filesInRange = true;
    records_.ForEachFrom(1, [&](size_t nr, const ProblemRecord& record) {
        const auto n = static_cast<int32_t>(nr);
        if (record.Visible) {
            visible.emplace_back(KeyOf(record, sourceFiles), n);
            if (record.FileNr >= 0 && static_cast<size_t>(record.FileNr) < sourceFiles.size())
                ++perFile[static_cast<size_t>(record.FileNr) + 1];
            else
                filesInRange = false;
        } else {
            hidden.push_back(n);
        }
    });
    // Stable: problems with equal keys keep the order in which they were found. The file leads
    // the key, and a store holds far fewer files than problems: the problems are dealt out by
    // file in their order, and each file's share is sorted on its own.
    const auto before = [](const auto& a, const auto& b) { return a.first < b.first; };
    if (filesInRange) {
        for (size_t f = 1; f < perFile.size(); ++f) perFile[f] += perFile[f - 1];
        {
            // The order as found is freed at the block's end: `= {}` would empty the vector and
            // keep its room, which held every visible problem's key a second time while they sort.
            std::vector<std::pair<SortKey, int32_t>> dealt(visible.size());
            std::vector<size_t> next(perFile.begin(), perFile.end() - 1);
            for (const auto& entry : visible)
                dealt[next[static_cast<size_t>(records_[static_cast<size_t>(entry.second)].FileNr)]++] =
                    entry;
            visible.swap(dealt);
        }
        for (size_t f = 0; f + 1 < perFile.size(); ++f)
            std::stable_sort(visible.begin() + static_cast<std::ptrdiff_t>(perFile[f]),
                             visible.begin() + static_cast<std::ptrdiff_t>(perFile[f + 1]), before);
    } else {
        std::stable_sort(visible.begin(), visible.end(), before);
    }
    // source[k]: the record that goes to slot k. The records move in place along the cycles of
    // that permutation: a sorted copy held every record twice.
    std::vector<int32_t> source;
    source.reserve(records_.size());
    source.push_back(0);
    for (const auto& [key, n] : visible) source.push_back(n);
    for (const int32_t n : hidden) source.push_back(n);
    visibleCount_ = static_cast<int32_t>(visible.size());
    visible = {};
    hidden = {};
    for (size_t start = 1; start < source.size(); ++start) {
        if (source[start] < 0 || static_cast<size_t>(source[start]) == start) continue;
        ProblemRecord held = records_[start];
        size_t slot = start;
        while (true) {
            const size_t from = static_cast<size_t>(source[slot]);
            source[slot] = -1;
            if (from == start) {
                records_[slot] = held;
                break;
            }
            records_[slot] = records_[from];
            slot = from;
        }
    }
}

void Problems::SelectedFilesInvisible_OnAddFile(int32_t, bool& cancel) {
    cancel = false;
}

}  // namespace codrovan

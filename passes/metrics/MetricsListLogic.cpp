/*
 * Turns a chosen metric and a typed minimum into a sorted list of the procedures or files that
 * reach it. Select sets the metric and the kind of list, and Compute then refills items, candidate
 * count and statistics from the tables; CountText reports the outcome of the last Compute.
 * MetricLimits holds the minimum per metric in memory, filled from the settings by Load and
 * written back only through Store.
 */
#include "passes/metrics/MetricsListLogic.h"

#include <cmath>
#include <cstdint>

#include "passes/metrics/values/MetricsFunc.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/Tables.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

std::u16string Number(int64_t value) {
    return FromUtf8(std::to_string(value));
}

constexpr std::array<MetricTexts, 11> kTexts{{
    {1, u"&Procedures with at least", u"lines of code", u"estimates complexity and understandability"},
    {2, u"&Procedures with fan-in >=", u"", u"estimates reusability"},
    {3, u"&Procedures with fan-out >=", u"", u"estimates complexity"},
    {4, u"&Procedures with fan-in x fan-out >=", u"", u"estimates effort needed to implement a procedure"},
    {5, u"&Procedures with complexity >=", u"", u"estimates complexity"},
    {6, u"&Procedures with complexity >=", u"",
     u"estimates understandability, complexity and effort needed for testing"},
    {7, u"&Procedures with at least", u"nested loops", u"roughly estimates mathematical complexity"},
    {8, u"&Procedures with at least", u"nested conditionals",
     u"estimates understandability and error-proneness"},
    {10, u"&Files with at least", u"lines of code", u"estimates complexity"},
    {11, u"&Files with fan-in >=", u"", u"estimates reusability"},
    {12, u"&Files with fan-out >=", u"", u"estimates complexity"},
}};

// Number 9 passes this test although kTexts has no row for it, so having a limit does not imply
// having texts.
bool HasLimit(int32_t metric) {
    return metric >= 1 && metric <= 12;
}

}  // namespace

// Reads the settings only once; later calls return at once and so keep minima changed through
// SetMinimum.
void MetricLimits::Load() {
    if (loaded_) return;
    for (int32_t n = 1; n <= 12; ++n)
        minimum_[static_cast<size_t>(n)] = PROFILE32::ReadSetting<int16_t>(
            kSection, Number(n), static_cast<int16_t>(MetricsFunc::GetDefaultLimit(n)));
    loaded_ = true;
}

int32_t MetricLimits::Minimum(int32_t metric) const {
    return HasLimit(metric) ? minimum_[static_cast<size_t>(metric)] : 0;
}

void MetricLimits::SetMinimum(int32_t metric, int32_t minimum) {
    if (HasLimit(metric)) minimum_[static_cast<size_t>(metric)] = minimum;
}

// Writes the text as given and leaves the minimum in memory as it is; SetMinimum changes that one.
void MetricLimits::Store(int32_t metric, std::u16string_view text) {
    PROFILE32::StoreSetting(kSection, Number(metric), std::u16string(text));
}

// The result points into the constant table, so it stays valid and is not to be freed. It is null
// for a number without a row, such as 9.
const MetricTexts* MetricsListLogic::TextsOf(int32_t metric) {
    for (const MetricTexts& texts : kTexts)
        if (texts.metric == metric) return &texts;
    return nullptr;
}

void MetricsListLogic::Select(int32_t metric) {
    metric_ = metric;
    fileList_ = metric >= 10;
}

void MetricsListLogic::Compute(std::u16string_view typedMinimum) {
    items_.clear();
    const double value = std::nearbyint(VBBuiltins::Val(typedMinimum));
    // The range is checked before the cast, so a huge number cannot overflow the integer: 0 or a
    // negative value becomes 1, and 40000 becomes 32000.
    minimum_ = value <= 0 ? 1 : value > 32000 ? 32000 : static_cast<int32_t>(value);
    limits_.SetMinimum(metric_, minimum_);
    stats_.Init(Files().Count() + Procs().Count(), false);
    candidates_ = 0;
    if (fileList_) {
        for (int32_t nr = 1; nr <= Files().Count(); ++nr)
            if (Files()[nr].CodeParsed) AddFileItem(nr, MetricsFunc::GetMetricValue(metric_, nr));
    } else if (metric_ >= 1 && metric_ <= 8) {
        // Callers counted over the callee lists; the same as the caller count of the tables.
        std::vector<int32_t> callers;
        // Fan-in is gathered in one pass over all callee lists. If procedures 1 and 3 each name 2
        // once, callers[2] ends at 2. The extra element is there because procedure numbers start
        // at 1.
        if (metric_ == 2) {
            callers.assign(static_cast<size_t>(Procs().Count()) + 1, 0);
            for (const ProcRecord& proc : Procs())
                for (int32_t callee : proc.Callees)
                    if (Procs().IsValid(callee)) ++callers[static_cast<size_t>(callee)];
        }
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
            if (!MetricsFunc::IsListedProc(nr, false)) continue;
            AddProcItem(nr, metric_ == 2 ? callers[static_cast<size_t>(nr)]
                                         : MetricsFunc::GetMetricValue(metric_, nr));
        }
    }
    SortItems(items_);
    stats_.CalcStats();
}

std::u16string MetricsListLogic::CountText() const {
    return Number(static_cast<int64_t>(items_.size())) + u" / " + Number(candidates_) +
           (fileList_ ? u" files" : u" procedures");
}

// Candidates and statistics include values below the minimum; only the list is filtered. With a
// minimum of 10, the values 4, 12 and 10 give "2 / 3 procedures".
void MetricsListLogic::AddProcItem(int32_t procNr, int32_t value) {
    ++candidates_;
    if (value >= minimum_) {
        const ProcRecord& proc = Procs()[procNr];
        items_.push_back(
            {procNr, proc.Name + u" (" + PhysModInfo(proc.VBModuleNr).DisplayName(0) + u")", value});
    }
    stats_.AddValue(value);
}

void MetricsListLogic::AddFileItem(int32_t fileNr, int32_t value) {
    ++candidates_;
    if (value >= minimum_) items_.push_back({fileNr, FileModule::GetDisplayName(fileNr), value});
    stats_.AddValue(value);
}

// Sorts by descending value with the exact swaps of a selection sort, so equal values may change
// their order: 5a, 5b, 9 becomes 9, 5b, 5a.
void MetricsListLogic::SortItems(std::vector<MetricListItem>& items) {
    const size_t n = items.size();
    if (n < 2) return;
    // A tournament tree over the positions: each node holds the position of the first largest
    // value of its range, so the selection sort's choice for position i (the first largest
    // value from i to the end) is found, and its swap repaired, in log n steps.
    size_t size = 1;
    while (size < n) size *= 2;
    constexpr size_t kNone = SIZE_MAX;
    // Leaves start at index size and the root is 1. With 3 items size is 4, and the unused leaf 7
    // stays kNone, which loses every comparison.
    std::vector<size_t> tree(2 * size, kNone);
    auto better = [&](size_t a, size_t b) {
        if (a == kNone) return b;
        if (b == kNone) return a;
        if (items[a].Value != items[b].Value) return items[a].Value > items[b].Value ? a : b;
        return a < b ? a : b;
    };
    for (size_t i = 0; i < n; ++i) tree[size + i] = i;
    for (size_t node = size - 1; node >= 1; --node) tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    auto update = [&](size_t position) {
        for (size_t node = (size + position) / 2; node >= 1; node /= 2)
            tree[node] = better(tree[2 * node], tree[2 * node + 1]);
    };
    auto firstLargestFrom = [&](size_t from) {
        size_t best = kNone;
        // Covers the half-open leaf range from lo to hi, taking a node whenever a border is odd.
        // For from = 1 and 3 items, lo = 5 and hi = 7 take leaves 5 and 6, and the loop ends.
        for (size_t lo = from + size, hi = n - 1 + size + 1; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) best = better(best, tree[lo++]);
            if (hi & 1) best = better(tree[--hi], best);
        }
        return best;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        const size_t j = firstLargestFrom(i);
        if (j == i) continue;
        std::swap(items[i], items[j]);
        // Both paths are rebuilt after the swap, since the nodes compare the current items. The
        // second update also corrects ancestors shared by i and j.
        update(i);
        update(j);
    }
}

}  // namespace codrovan

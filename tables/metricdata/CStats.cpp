/*
 * Keeps a series of doubles in insertion order, in slots counted from 1, and derives statistics,
 * quantiles, histograms, sorted views, element-wise results and a linear regression from it.
 * Sorting never moves the values: Sort switches order_, and ValueAtIndex translates an index
 * through a sort index or a table of defined positions. Sum, mean, spread, minimum and maximum
 * come from CalcStats or CalcStatsQuick, which must run after the last value is added and before
 * fences, histograms or Regression use them. Median and quantiles are computed on demand and
 * cached until those calculations or Init drop them. Binary loading and saving work on the same
 * slots.
 */
#include "tables/metricdata/CStats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>

namespace codrovan {

namespace {

// Saturates instead of wrapping, so a doubled size beyond 2147483647 becomes 2147483647 and not a
// negative number.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A number already rounded to a whole one as a 32-bit integer, kept within range (not a number
// gives 0).
int32_t ToInt32(double value) {
    // Not a number is the one value unequal to itself. std::clamp would pass it through, and
    // casting it to an integer is undefined.
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -2147483648.0, 2147483647.0));
}

// Sorts values[lo..hi] ascending and moves the companion entries along (when there are any).
// Median-of-three quicksort whose swaps fix the order of equal values: the sorted orders and
// GetOriginalIndex list equal values in this order. The larger part loops, the smaller one
// recurses, so the depth stays logarithmic.
void QuickSort(std::vector<double>& values, std::vector<int32_t>* companion, int64_t lo, int64_t hi) {
    // Values and companion entries must move together, or the insertion numbers would no longer
    // name the values they came with.
    auto swap = [&](int64_t a, int64_t b) {
        std::swap(values[static_cast<size_t>(a)], values[static_cast<size_t>(b)]);
        if (companion) std::swap((*companion)[static_cast<size_t>(a)], (*companion)[static_cast<size_t>(b)]);
    };
    auto v = [&](int64_t at) { return values[static_cast<size_t>(at)]; };
    while (lo < hi) {
        // A pair needs its own case: hi - 1 would equal lo, and the downward scan below would
        // start reading at lo - 1, outside the range.
        if (hi == lo + 1) {
            if (v(lo) > v(hi)) swap(lo, hi);
            return;
        }
        const int64_t m = (lo + hi) / 2;
        if (v(lo) > v(m)) swap(lo, m);
        if (v(lo) > v(hi)) swap(lo, hi);
        if (v(m) > v(hi)) swap(m, hi);
        // The pivot is parked next to the end while the rest is split. For 5 2 9 1 7 the median
        // step gives 5 2 7 1 9, this swap gives 5 2 1 7 9, and the scans then meet at slot 4,
        // where pivot 7 is already in its final place.
        swap(m, hi - 1);
        const double pivot = v(hi - 1);
        // The median of three leaves a value not above the pivot at lo and the pivot at hi - 1:
        // both scans stop inside the range.
        int64_t i = lo, j = hi - 1;
        for (;;) {
            do ++i;
            while (v(i) < pivot);
            do --j;
            while (v(j) > pivot);
            if (i >= j) break;
            swap(i, j);
        }
        swap(i, hi - 1);
        if (i - lo < hi - i) {
            QuickSort(values, companion, lo, i - 1);
            lo = i + 1;
        } else {
            QuickSort(values, companion, i + 1, hi);
            hi = i - 1;
        }
    }
}

// An unknown mode keeps nothing. Not a number fails the three comparisons as well and passes with
// kKeepAll alone.
bool PassesFilter(int32_t mode, double value, double limit) {
    switch (mode) {
        case CStats::kKeepBelow:
            return value < limit;
        case CStats::kKeepAtMost:
            return value <= limit;
        case CStats::kKeepAbove:
            return value > limit;
        case CStats::kKeepAll:
            return true;
        default:
            return false;
    }
}

// Fixed-point amounts with four decimals, as the block bounds of CalcHistogram2 are kept.
constexpr double kTicksPerUnit = 10000.0;
// Whole ticks let block bounds be added up without binary drift: 0.25 becomes 2500, and a width of
// 0.1 is exactly 1000. The range test is written negated so that not a number, for which both
// comparisons are false, also gives no result.
std::optional<int64_t> ToTicks(double value) {
    const double ticks = std::nearbyint(value * kTicksPerUnit);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!(ticks > -9.2e18 && ticks < 9.2e18)) return std::nullopt;
    return static_cast<int64_t>(ticks);
}
double FromTicks(int64_t ticks) {
    return static_cast<double>(ticks) / kTicksPerUnit;
}

}  // namespace

// Slot 0 is unused, hence the extra element in the vectors. A first allocation fills with zeros, a
// later one keeps what fits and zeroes the added slots, and a size of 0 or less releases the
// storage. count_ is left to the caller.
void CStats::Resize(int64_t newSize) {
    const int32_t size = ClampToInt32(newSize);
    if (capacity_ <= 0 && size > 0) {
        values_.assign(static_cast<size_t>(size) + 1, 0.0);
        if (order_ == kOrderDefined)
            positions_.assign(static_cast<size_t>(size) + 1, 0);
        else
            positions_.clear();
    } else if (size > 0) {
        values_.resize(static_cast<size_t>(size) + 1, 0.0);
        if (order_ == kOrderDefined) positions_.resize(static_cast<size_t>(size) + 1, 0);
    } else {
        values_.clear();
        positions_.clear();
    }
    // The reverse table used by GetOriginalIndex is derived from positions_, so it has to be
    // rebuilt after a change of size.
    capacity_ = size;
    positionOfValid_ = false;
}

// Growing doubles the needed size: a fifth value in a series of capacity 4 makes the capacity 10.
// The product is formed in 64 bits so that it cannot overflow before Resize clamps it. Afterwards
// capacity_ runs ahead of count_, and the spare slots hold zeros.
void CStats::AddValue(double value) {
    ++count_;
    if (count_ > capacity_) Resize(2 * static_cast<int64_t>(count_));
    if (count_ >= 1 && count_ <= capacity_) values_[static_cast<size_t>(count_)] = value;
}

// Skips the growth check while there is room. The fallback leaves the increment to AddValue, so a
// value is counted once on either path.
void CStats::AddValueQuick(double value) {
    if (count_ >= 0 && count_ < capacity_)
        values_[static_cast<size_t>(++count_)] = value;
    else
        AddValue(value);
}

// Records which insertion number stands at a defined position: if the third value added gets index
// 7, positions_[7] becomes 3. An index outside the table leaves the value in the series without a
// position, and a repeated index hands the position to the later value.
void CStats::AddValueIndex(double value, int32_t index) {
    AddValue(value);
    if (index >= 1 && static_cast<size_t>(index) < positions_.size()) {
        positions_[static_cast<size_t>(index)] = count_;
        positionOfValid_ = false;
    }
}

// Takes ascending lower limits and returns the number of values per class. A class excludes the
// next limit, and the last one includes max_: for limits 0, 10, 20 and values 5, 10, 25 the counts
// are 1, 1, 1. Values below the first limit are not counted. max_ must be current.
CStats CStats::CalcHistogram3(std::span<const double> minLimit) const {
    CStats result;
    for (size_t i = 0; i < minLimit.size(); ++i) {
        const int32_t n = i + 1 < minLimit.size() ? ValueCountRangeOpenMax(minLimit[i], minLimit[i + 1])
                                                  : ValueCountRange(minLimit[i], max_);
        result.AddValue(n);
    }
    result.CalcStatsQuick();
    return result;
}

// Starts the series over with the values that pass the filter, reading at most maxIndex of them.
// maxCount is just the initial capacity, as AddValueQuick grows when needed.
void CStats::InitFromArray(std::span<const double> newValues, int32_t mode, double limit, int32_t maxIndex,
                           int32_t maxCount) {
    Init(maxCount, false);
    // A negative maxIndex is raised to 0 first; converted directly to size_t it would turn into a
    // huge count.
    const size_t last = std::min(newValues.size(), static_cast<size_t>(std::max(maxIndex, 0)));
    for (size_t i = 0; i < last; ++i) {
        if (PassesFilter(mode, newValues[i], limit)) AddValueQuick(newValues[i]);
    }
}

// Copies the filtered values in insertion order. Sort order, defined positions and statistics are
// not carried over, so the copy needs its own CalcStats.
CStats CStats::Clone(int32_t mode, double limit) const {
    CStats result;
    const int32_t filled = std::clamp(count_, 0, std::max(capacity_, 0));
    const std::span<const double> held =
        filled > 0 ? std::span<const double>(values_.data() + 1, static_cast<size_t>(filled))
                   : std::span<const double>();
    result.InitFromArray(held, mode, limit, count_, count_);
    return result;
}

// An even count averages the two middle ranks, 2 and 3 for four values; an odd one takes the
// middle rank, 3 for five.
double CStats::Median() const {
    if (!medianValid_) {
        medianValid_ = true;
        if (count_ > 0) {
            const int64_t n = count_;
            median_ = n % 2 == 1 ? OrderStatistic((n + 1) / 2)
                                 : (OrderStatistic(n / 2) + OrderStatistic(n / 2 + 1)) / 2;
        }
    }
    return median_;
}

// Returns all values that share the highest frequency, in ascending order: 1 2 2 3 3 gives 2 and
// 3, and a series without repeats gives back all its values. The work is done on a clone, so the
// order of this series stays as it is. The result holds values but no computed statistics.
CStats CStats::Mode() const {
    CStats sorted = Clone(kKeepAll, 0);
    CStats result;
    const int64_t n = sorted.count_;
    if (n <= 0) return result;
    sorted.Sort(kOrderAscending);
    sorted.CalcStatsQuick();
    // Runs of equal values in ascending order: the longest ones give the result.
    std::vector<int32_t> runStarts;
    std::vector<int32_t> runLengths;
    int32_t longest = 0;
    for (int32_t i = 1; i <= n; ++i) {
        if (runStarts.empty() || sorted.ValueAtIndex(i) != sorted.ValueAtIndex(runStarts.back())) {
            runStarts.push_back(i);
            runLengths.push_back(1);
        } else {
            ++runLengths.back();
        }
        longest = std::max(longest, runLengths.back());
    }
    for (size_t r = 0; r < runStarts.size(); ++r) {
        if (runLengths[r] == longest) result.AddValue(sorted.ValueAtIndex(runStarts[r]));
    }
    return result;
}

// Lies factor times the quartile distance below Q1, but not below the minimum. With Q1 = 10, Q3 =
// 20 and factor 1.5 the fence is -5, so a minimum of 2 is returned instead. Under ten values there
// is no fence and the minimum stands in for it.
double CStats::LowerFence(double factor) const {
    if (count_ < 10) return min_;
    const double fence = Q1() - factor * (Q3() - Q1());
    return fence < min_ ? min_ : fence;
}

double CStats::UpperFence(double factor) const {
    if (count_ < 10) return max_;
    const double fence = Q3() + factor * (Q3() - Q1());
    return fence > max_ ? max_ : fence;
}

double CStats::OutlierLowerTail() const {
    return LowerFence(1.5);
}

double CStats::ExtremeOutlierLowerTail() const {
    return LowerFence(3);
}

double CStats::ExtremeOutlierUpperTail() const {
    return UpperFence(3);
}

double CStats::OutlierUpperTail() const {
    return UpperFence(1.5);
}

// Fills both quartiles at once for Q1 and Q3. They are actual ranks counted from either end,
// without interpolation: ten values give k = 9 / 4 + 1 = 3, so ranks 3 and 8.
void CStats::ComputeQuartiles() const {
    if (quartilesValid_) return;
    quartilesValid_ = true;
    if (count_ <= 0) return;
    const int64_t k = (static_cast<int64_t>(count_) - 1) / 4 + 1;
    q1_ = OrderStatistic(k);
    q3_ = OrderStatistic(count_ - k + 1);
}

double CStats::Q1() const {
    ComputeQuartiles();
    return q1_;
}

double CStats::Q3() const {
    ComputeQuartiles();
    return q3_;
}

// For 100 values this is rank 99 / 20 + 1 = 5, and Q95 mirrors it with rank 96. Up to 20 values
// the division gives 0, so the two are the smallest and the largest value.
double CStats::Q5() const {
    if (!q5Valid_) {
        q5Valid_ = true;
        if (count_ > 0) q5_ = OrderStatistic((static_cast<int64_t>(count_) - 1) / 20 + 1);
    }
    return q5_;
}

double CStats::Q95() const {
    if (!q95Valid_) {
        q95Valid_ = true;
        if (count_ > 0) q95_ = OrderStatistic(count_ - (static_cast<int64_t>(count_) - 1) / 20);
    }
    return q95_;
}

// Adds skewness and kurtosis in a second pass, since they need the finished mean and deviation.
// The kurtosis has 3 subtracted, which puts a normal distribution at 0.
void CStats::CalcStats() {
    CalcStatsQuick();
    // A zero deviation would divide by zero, and above 1.1e77 its fourth power would come close to
    // or pass the double limit of about 1.8e308. Both shape values are 0 in these cases.
    if (count_ < 1 || stdDev_ <= 0 || stdDev_ > 1.1e77) {
        skew_ = 0;
        kurtosis_ = 0;
        return;
    }
    double s3 = 0, s4 = 0;
    for (int64_t p = 1; p <= count_; ++p) {
        const double d = At(p) - mean_;
        const double d2 = d * d;
        s3 += d2 * d;
        s4 += d2 * d2;
    }
    const double sd2 = stdDev_ * stdDev_;
    skew_ = s3 / (sd2 * stdDev_) / count_;
    kurtosis_ = s4 / (sd2 * sd2) / count_ - 3;
}

void CStats::InvalidateCaches() {
    medianValid_ = quartilesValid_ = q5Valid_ = q95Valid_ = false;
}

// Computes everything but skewness and kurtosis, which keep their former values. The caches are
// dropped because the values may have changed since they were filled.
void CStats::CalcStatsQuick() {
    sum_ = 0;
    InvalidateCaches();
    if (count_ <= 0) {
        min_ = max_ = mean_ = stdDev_ = 0;
        return;
    }
    double s2 = 0;
    min_ = max_ = At(1);
    for (int64_t p = 1; p <= count_; ++p) {
        const double v = At(p);
        sum_ += v;
        s2 += v * v;
        if (v > max_) max_ = v;
        if (v < min_) min_ = v;
    }
    mean_ = sum_ / count_;
    // This is the variance times count squared, so the root is divided by count_ once. For 1 2 3
    // it is 3 * 14 - 36 = 6, and sqrt(6) / 3 gives 0.816, the deviation with divisor n and not n -
    // 1.
    double d = count_ * s2 - sum_ * sum_;
    // Equal values have no spread; rounding in the sums would leave a trace of one (0.1 five
    // times gives 1.5e-9), and with it a kurtosis of -3.
    if (d < 0 || min_ == max_) d = 0;
    stdDev_ = std::sqrt(d) / count_;
}

void CStats::Init(int32_t newMaxSize, bool useDefinedOrder) {
    sum_ = mean_ = stdDev_ = min_ = max_ = skew_ = kurtosis_ = 0;
    count_ = datatype_ = theorMin_ = theorMax_ = 0;
    theorMinValue_ = theorMaxValue_ = 0;
    median_ = q1_ = q3_ = q5_ = q95_ = 0;
    InvalidateCaches();
    sortIndexBuilt_ = false;
    sortIndex_.clear();
    // The order must be set before Resize, which reads it to decide whether a position table is
    // allocated, and capacity_ must be 0 so that Resize takes the branch that zeroes all slots.
    order_ = baseOrder_ = useDefinedOrder ? kOrderDefined : kOrderAsAdded;
    capacity_ = 0;
    Resize(newMaxSize);
}

int32_t CStats::SortIndexEntry(int64_t index) const {
    return index >= 1 && index <= SortIndexEntries() ? sortIndex_[static_cast<size_t>(index)] : 0;
}

int32_t CStats::PositionEntry(int64_t position) const {
    return position >= 1 && static_cast<uint64_t>(position) < positions_.size()
               ? positions_[static_cast<size_t>(position)]
               : 0;
}

// Translates an index in the current view to an insertion number. Descending order reads the same
// sort index from its far end. A result of 0 means no such entry, and a negative one marks an
// empty position in a series with defined positions.
int32_t CStats::InsertionAt(int32_t i) const {
    switch (order_) {
        case kOrderAscending:
            return SortIndexEntry(i);
        case kOrderDescending:
            return SortIndexEntry(int64_t{SortIndexEntries()} - i + 1);
        case kOrderDefined:
            return PositionEntry(i);
        default:
            return 0;
    }
}

double CStats::ValueAtIndex(int32_t i) const {
    if (order_ == kOrderAsAdded) return At(i);
    const int32_t e = InsertionAt(i);
    return e > 0 ? At(e) : 0.0;
}

// Tells an empty position apart from a stored 0, which ValueAtIndex cannot. In insertion order any
// index up to capacity_ counts as defined, spare slots included; Regression therefore asks
// PositionDefined first.
bool CStats::ValueAtIndexDefined(int32_t i, double& value) const {
    value = 0;
    if (i <= 0 || i > capacity_) return false;
    if (order_ == kOrderAsAdded) {
        value = At(i);
        return true;
    }
    const int32_t e = InsertionAt(i);
    if (e <= 0) return false;
    value = At(e);
    return true;
}

// Finds the i-th smallest value, counted from 1. For 4 1 3 2 and rank 3, pivot 2 puts two values
// in the lower part, so rank 1 is then sought among 4 and 3, which gives 3. A single value is
// returned whatever i is.
double CStats::ValueAtPosition(int32_t i) const {
    if (count_ == 1) return At(1);
    if (count_ < 1) return 0;
    // Selection with a random pivot over one working copy: each round keeps the part that holds
    // the wanted position (the values <= p, or the values > p, or, when p is the largest value,
    // the values < p), so the expected work is linear and the series itself is never touched.
    std::vector<double> work(static_cast<size_t>(count_));
    for (int64_t p = 1; p <= count_; ++p) work[static_cast<size_t>(p - 1)] = At(p);
    auto first = work.begin();
    auto last = work.end();
    int64_t wanted = i;
    for (;;) {
        const int64_t n = last - first;
        if (n == 1) return *first;
        if (n < 1) return 0;
        // A xorshift step; a state of zero would remain zero. The top 53 bits then scale to a
        // fraction below 1, which keeps the pivot index below n.
        random_ ^= random_ << 13;
        random_ ^= random_ >> 7;
        random_ ^= random_ << 17;
        const double pivot =
            first[static_cast<int64_t>((random_ >> 11) * 0x1.0p-53 * static_cast<double>(n))];
        const auto atMost = std::partition(first, last, [pivot](double v) { return v <= pivot; });
        const int64_t lower = atMost - first;
        if (lower < n) {
            if (wanted <= lower) {
                last = atMost;
            } else {
                // A value that is neither <= p nor > p (not a number) belongs to no part.
                last = std::partition(atMost, last, [pivot](double v) { return v > pivot; });
                first = atMost;
                wanted -= lower;
            }
            continue;
        }
        // Here the pivot is the largest value left, so the last rank is the pivot itself.
        if (wanted == n) return pivot;
        // Taking out the values equal to the pivot guarantees progress; without it, a part whose
        // values are all at most the pivot would be kept unchanged round after round.
        const auto below = std::partition(first, last, [pivot](double v) { return v < pivot; });
        if (wanted > below - first) return pivot;
        last = below;
    }
}

// Reaches half a unit past the end: 3 to 5 counts values from 3 through 5.5, and 3 without an end
// counts those from 3 through 3.5.
int32_t CStats::ValueCount(int32_t rangeStartLong, std::optional<double> rangeEnd) const {
    const double upper = (rangeEnd ? *rangeEnd : static_cast<double>(rangeStartLong)) + 0.5;
    return ValueCountRange(rangeStartLong, upper);
}

// Returns sets + 1 bounds that split the series by rank, not by width. Nine values in 4 sets give
// the minimum and then ranks 3, 5, 7 and 9. With no sets the minimum is the sole entry; min_ must
// be current.
std::vector<double> CStats::CalcHistogram(int32_t sets) const {
    std::vector<double> bounds(static_cast<size_t>(std::max(sets, 0)) + 1, 0.0);
    bounds[0] = min_;
    for (int32_t k = 1; k <= sets; ++k) {
        const double position = std::nearbyint(static_cast<double>(k) * (count_ - 1.0) / sets + 1);
        bounds[static_cast<size_t>(k)] = ValueAtPosition(ToInt32(position));
    }
    return bounds;
}

// Returns the share of values in blocks of equal width and gathers a long upper tail in the last
// one. With start 0, width 10, quantile value 25, maximum 100 and minBlocks 1, the blocks are
// 0-10, 10-20, 20-30 and 30-100. Values below the start are in no block.
CStats CStats::CalcHistogram2(double minValue, double blockSize, float maxQ, int16_t minBlocks) const {
    CStats result;
    const std::optional<int64_t> start = ToTicks(minValue);
    const std::optional<int64_t> block = ToTicks(blockSize);
    // Shares need values, and bounds that fit the fixed-point form.
    if (count_ <= 0 || !start || !block) {
        result.CalcStats();
        return result;
    }
    const double q = ValueAtPosition(ToInt32(std::floor(maxQ * (count_ - 1.0)) + 1));
    // Tests whether a + b stays within 64 bits before the sum is formed. In the loop condition,
    // the order of the tests matters: 2 * block is computed after it is known to fit.
    auto fits = [](int64_t a, int64_t b) { return b <= 0 || a <= std::numeric_limits<int64_t>::max() - b; };
    int64_t lower = *start;
    // A block without width would never reach Max: only the last block is counted then.
    for (int64_t k = 0; *block > 0 && fits(*block, *block) && fits(lower, 2 * *block); ++k) {
        const double l = FromTicks(lower);
        if (l >= max_) break;
        // Stops early when the quantile is reached, the blocks so far plus the tail make up
        // minBlocks, and more than two blocks of width remain.
        if (l >= q && k >= minBlocks - 1 && FromTicks(lower + 2 * *block) < max_) break;
        const int64_t upper = lower + *block;
        result.AddValue(static_cast<double>(ValueCountRangeOpenMax(l, FromTicks(upper))) / count_);
        lower = upper;
    }
    // The tail above the quantile goes into one last block.
    result.AddValue(static_cast<double>(ValueCountRange(FromTicks(lower), max_)) / count_);
    result.CalcStats();
    return result;
}

// Sorts copies of the values together with their insertion numbers and keeps the numbers. With
// defined positions, take capacity 4, value 9 added first at position 2 and value 3 added next at
// position 4: the index becomes -1, -3, 2, 1. The empty positions thus come first in ascending
// order and last in descending order.
void CStats::BuildSortIndex() {
    const int64_t n = std::max(count_, 0);
    std::vector<double> sorted(static_cast<size_t>(n) + 1, 0.0);
    std::vector<int32_t> numbers(static_cast<size_t>(n) + 1, 0);
    for (int64_t p = 1; p <= n; ++p) {
        sorted[static_cast<size_t>(p)] = At(p);
        numbers[static_cast<size_t>(p)] = static_cast<int32_t>(p);
    }
    QuickSort(sorted, &numbers, 1, n);
    if (baseOrder_ != kOrderDefined) {
        sortIndex_ = std::move(numbers);
    } else {
        // One entry per position: the empty positions first, negated, then the values.
        const int64_t entries = std::max(capacity_, 0);
        sortIndex_.assign(static_cast<size_t>(entries) + 1, 0);
        int64_t filled = 0;
        for (int64_t p = 1; p <= entries && filled < entries; ++p) {
            if (PositionEntry(p) == 0) sortIndex_[static_cast<size_t>(++filled)] = static_cast<int32_t>(-p);
        }
        for (int64_t r = 1; r <= n && filled < entries; ++r)
            sortIndex_[static_cast<size_t>(++filled)] = numbers[static_cast<size_t>(r)];
    }
    sortIndexBuilt_ = true;
}

// Returns the order that was active, so a caller can put it back. The sort index is built by the
// first sort that needs it and reused afterwards, so the values should be complete by then; Init
// drops it.
int32_t CStats::Sort(int32_t direction) {
    const int32_t previous = order_;
    const int32_t order = direction == 0 ? baseOrder_ : direction == kSortAsAdded ? kOrderAsAdded : direction;
    if ((order == kOrderAscending || order == kOrderDescending) && !sortIndexBuilt_) BuildSortIndex();
    order_ = order;
    return previous;
}

// Maps an index in the current view back to where the value was entered: its insertion number, or
// its position if positions are defined. A negative entry -p is an empty position and gives p.
int32_t CStats::GetOriginalIndex(int32_t currentIndex) const {
    const int64_t entries = SortIndexEntries();
    if (baseOrder_ != kOrderDefined) {
        switch (order_) {
            case kOrderAsAdded:
                return currentIndex;
            case kOrderAscending:
                return SortIndexEntry(currentIndex);
            case kOrderDescending:
                return SortIndexEntry(entries - currentIndex + 1);
            default:
                return 0;
        }
    }
    int64_t e;
    switch (order_) {
        case kOrderDefined:
            return currentIndex;
        case kOrderAscending:
            e = SortIndexEntry(currentIndex);
            break;
        case kOrderDescending:
            e = SortIndexEntry(entries - currentIndex + 1);
            break;
        case kOrderAsAdded:
            e = currentIndex;
            break;
        default:
            return 0;
    }
    if (e <= 0) return ClampToInt32(-e);
    // Each insertion number stands at one position at most: a table of them answers the question
    // without a search per call.
    if (!positionOfValid_) {
        // Inverts positions_ from insertion number to position. The loop runs down to slot 1 and
        // leaves out the unused slot 0; numbers without a position keep 0.
        positionOf_.assign(static_cast<size_t>(std::max(count_, 0)) + 1, 0);
        for (size_t p = positions_.size(); p-- > 1;) {
            const int32_t number = positions_[p];
            if (number >= 1 && static_cast<size_t>(number) < positionOf_.size())
                positionOf_[static_cast<size_t>(number)] = static_cast<int32_t>(p);
        }
        positionOfValid_ = true;
    }
    return static_cast<size_t>(e) < positionOf_.size() ? positionOf_[static_cast<size_t>(e)] : 0;
}

// Includes both ends, whereas ValueCountRangeOpenMax leaves out the upper one so that adjoining
// classes do not count a value twice.
int32_t CStats::ValueCountRange(double rangeMin, double rangeMax) const {
    int32_t n = 0;
    for (int64_t p = 1; p <= count_; ++p) {
        const double v = At(p);
        if (v >= rangeMin && v <= rangeMax) ++n;
    }
    return n;
}

int32_t CStats::ValueCountRangeOpenMax(double rangeMin, double rangeMax) const {
    int32_t n = 0;
    for (int64_t p = 1; p <= count_; ++p) {
        const double v = At(p);
        if (v >= rangeMin && v < rangeMax) ++n;
    }
    return n;
}

// Writes all capacity_ slots, not just the count_ filled ones, as 8-byte little-endian doubles on
// any host. No count is stored, so the caller has to give it when loading.
bool CStats::Save(std::ostream& file) const {
    if (!file) return false;
    std::array<char, 8 * 4096> buffer;
    size_t used = 0;
    for (int64_t p = 1; p <= capacity_; ++p) {
        uint64_t bits = std::bit_cast<uint64_t>(values_[static_cast<size_t>(p)]);
        for (int b = 0; b < 8; ++b, bits >>= 8) buffer[used++] = static_cast<char>(bits & 0xFF);
        // The buffer size is a multiple of 8, so it fills up exactly at the end of a value and
        // none is split.
        if (used == buffer.size()) {
            file.write(buffer.data(), static_cast<std::streamsize>(used));
            used = 0;
        }
    }
    if (used > 0) file.write(buffer.data(), static_cast<std::streamsize>(used));
    return static_cast<bool>(file);
}

// count_ is set before reading, so a short file still gives n values with zeros at the end.
// Statistics are not computed here.
bool CStats::LoadValues(std::istream& file, int32_t numberOfValues, LoadKind kind) {
    const int32_t n = std::max(numberOfValues, 0);
    Init(n, false);
    count_ = n;
    if (file.fail()) return false;
    const size_t width = kind == LoadKind::Double ? 8
                         : kind == LoadKind::Long ? 4
                         : kind == LoadKind::Int  ? 2
                                                  : 1;
    std::array<unsigned char, 8 * 4096> buffer;
    const size_t perChunk = buffer.size() / width;
    for (int64_t done = 0; done < n && !file.eof();) {
        const size_t wanted =
            static_cast<size_t>(std::min<int64_t>(n - done, static_cast<int64_t>(perChunk)));
        file.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(wanted * width));
        if (file.bad()) return false;
        // A value that the file ends in the middle of stays 0, as those past the end do.
        const size_t got = static_cast<size_t>(file.gcount()) / width;
        for (size_t k = 0; k < got; ++k) {
            const unsigned char* at = buffer.data() + k * width;
            uint64_t bits = 0;
            // Builds the number from its highest byte down, as the file is little-endian: bytes 01
            // 02 give 513. The signed casts below then restore negative values, so FF FF read as
            // Int is -1, while Byte stays within 0 to 255.
            for (size_t b = width; b-- > 0;) bits = bits << 8 | at[b];
            double value;
            switch (kind) {
                case LoadKind::Double:
                    value = std::bit_cast<double>(bits);
                    break;
                case LoadKind::Long:
                    value = static_cast<int32_t>(static_cast<uint32_t>(bits));
                    break;
                case LoadKind::Int:
                    value = static_cast<int16_t>(static_cast<uint16_t>(bits));
                    break;
                default:
                    value = static_cast<double>(bits);
                    break;
            }
            values_[static_cast<size_t>(done + 1 + static_cast<int64_t>(k))] = value;
        }
        done += static_cast<int64_t>(wanted);
    }
    // Reading past the end is no failure: the stream stays usable at its end.
    if (file.eof()) file.clear(std::ios::eofbit);
    return true;
}

bool CStats::Load(std::istream& file, int32_t numberOfValues) {
    return LoadValues(file, numberOfValues, LoadKind::Double);
}

bool CStats::LoadLong(std::istream& file, int32_t numberOfValues) {
    return LoadValues(file, numberOfValues, LoadKind::Long);
}

bool CStats::LoadInt(std::istream& file, int32_t numberOfValues) {
    return LoadValues(file, numberOfValues, LoadKind::Int);
}

bool CStats::LoadByte(std::istream& file, int32_t numberOfValues) {
    return LoadValues(file, numberOfValues, LoadKind::Byte);
}

// The operand is read through its current sort order, while this series is read in insertion
// order.
CStats CStats::Operate(int32_t operation, const CStats& operand) const {
    return OperateWith(operation, [&operand](int32_t p) { return operand.ValueAtIndex(p); });
}

CStats CStats::OperateConstant(int32_t operation, double value2) const {
    return OperateWith(operation, [value2](int32_t) { return value2; });
}

// Makes one result per slot up to capacity_. Dividing by zero gives 0, and an unknown operation
// adds nothing, which leaves the result empty. The caller computes the statistics of the result.
CStats CStats::OperateWith(int32_t operation, const std::function<double(int32_t)>& operandAt) const {
    CStats result;
    result.Init(capacity_, false);
    for (int32_t p = 1; p <= capacity_; ++p) {
        const double v = At(p), o = operandAt(p);
        switch (operation) {
            case kAdd:
                result.AddValueQuick(v + o);
                break;
            case kMultiply:
                result.AddValueQuick(v * o);
                break;
            case kDivide:
                result.AddValueQuick(o == 0 ? 0.0 : v / o);
                break;
            case kSubtract:
                result.AddValueQuick(v - o);
                break;
            case kPower:
                result.AddValueQuick(std::pow(v, o));
                break;
            default:
                break;  // no value for this position
        }
    }
    return result;
}

bool CStats::PositionDefined(int32_t i) const {
    // The spare room of a series filled in insertion order holds no values: it must not enter a
    // regression as pairs of zeros.
    return baseOrder_ == kOrderDefined || i <= count_;
}

// Fits y = a + b * x by least squares, with r as the correlation. For x 1 2 3 and y 3 5 7 the sums
// are sxy = 4, sxx = 2, syy = 8, so b = 2, a = 5 - 2 * 2 = 1 and r = 1. The means of both series
// must be current. Fewer than three pairs, or no spread in x or y, returns false with a, b and r
// at 0, but n still tells the pairs found.
bool CStats::Regression(CStats& yStats, double& a, double& b, double& r, int32_t& n) {
    a = b = r = 0;
    n = 0;
    // Both series go to their base order so that index i names the same pair in each.
    const int32_t previousX = Sort(0);
    const int32_t previousY = yStats.Sort(0);
    double sxy = 0, sxx = 0, syy = 0;
    for (int32_t i = 1; i <= capacity_; ++i) {
        double x, y;
        if (!PositionDefined(i) || !yStats.PositionDefined(i)) continue;
        if (!ValueAtIndexDefined(i, x) || !yStats.ValueAtIndexDefined(i, y)) continue;
        const double dx = x - mean_, dy = y - yStats.mean_;
        ++n;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    const bool fitted = n >= 3 && sxx > 0 && syy > 0;
    if (fitted) {
        b = sxy / sxx;
        a = yStats.mean_ - mean_ * b;
        r = sxy / std::sqrt(syy * sxx);
    }
    // The previous orders come back as they were (Sort(0) would give the base order).
    yStats.order_ = previousY;
    // Restoring in reverse of the two Sort calls also brings back the starting order when a series
    // is regressed on itself.
    order_ = previousX;
    return fitted;
}

}  // namespace codrovan

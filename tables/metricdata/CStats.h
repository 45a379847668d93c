#pragma once
// A statistics series: Double values in the order they were added, with cached descriptive
// statistics, reads in several orders, counting over ranges, histograms, the mode, arithmetic
// between series, linear regression and raw binary save and load. Every series is independent.
//
// Positions are 1-based. The series has a capacity (the allocated positions); positions between
// Count and the capacity read 0, and callers see the capacity (Operate and OperateConstant give
// one value per position). Order statistics are computed on first read and kept until the next
// CalcStatsQuick, CalcStats or Init: add every value, compute the statistics, then read them.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <vector>

namespace codrovan {

class CStats {
  public:
    // Orders of reading (the current order; Sort switches it).
    static constexpr int32_t kOrderAsAdded = 0;
    static constexpr int32_t kOrderAscending = 1;
    static constexpr int32_t kOrderDescending = -1;
    static constexpr int32_t kOrderDefined = 2;  // by the positions given to AddValueIndex
    // Sort also takes 0 for the base order and this code for the order as added.
    static constexpr int32_t kSortAsAdded = 3;

    // Filters of InitFromArray and Clone: which values v pass, given a limit.
    static constexpr int32_t kKeepBelow = 0;   // v < limit
    static constexpr int32_t kKeepAtMost = 1;  // v <= limit
    static constexpr int32_t kKeepAbove = 2;   // v > limit
    static constexpr int32_t kKeepAll = 3;

    // Operations of Operate and OperateConstant (v this series' value, o the operand).
    static constexpr int32_t kAdd = 0;       // v + o
    static constexpr int32_t kMultiply = 1;  // v * o
    static constexpr int32_t kDivide = 2;    // v / o, 0 when o is 0
    static constexpr int32_t kSubtract = 3;  // v - o
    static constexpr int32_t kPower = 4;     // v raised to o

    // The public fields. Sum, Mean, StdDev (population), Min and Max are set by CalcStatsQuick,
    // Skew and Kurtosis (excess) only by CalcStats; Count is the number of values held. Datatype
    // and the theoretical bounds are annotations the caller owns.
    double Sum() const { return sum_; }
    void SetSum(double value) { sum_ = value; }
    int32_t Count() const { return count_; }
    void SetCount(int32_t value) { count_ = value; }
    double Mean() const { return mean_; }
    void SetMean(double value) { mean_ = value; }
    double StdDev() const { return stdDev_; }
    void SetStdDev(double value) { stdDev_ = value; }
    double Min() const { return min_; }
    void SetMin(double value) { min_ = value; }
    double Max() const { return max_; }
    void SetMax(double value) { max_ = value; }
    double Skew() const { return skew_; }
    void SetSkew(double value) { skew_ = value; }
    double Kurtosis() const { return kurtosis_; }
    void SetKurtosis(double value) { kurtosis_ = value; }
    int32_t Datatype() const { return datatype_; }
    void SetDatatype(int32_t value) { datatype_ = value; }
    int32_t TheorMin() const { return theorMin_; }
    void SetTheorMin(int32_t value) { theorMin_ = value; }
    int32_t TheorMax() const { return theorMax_; }
    void SetTheorMax(int32_t value) { theorMax_ = value; }
    double TheorMinValue() const { return theorMinValue_; }
    void SetTheorMinValue(double value) { theorMinValue_ = value; }
    double TheorMaxValue() const { return theorMaxValue_; }
    void SetTheorMaxValue(double value) { theorMaxValue_ = value; }

    // Appends a value; a full series doubles its capacity (to twice the new Count).
    void AddValue(double value);
    // Appends a value into room that Init made (a full series still grows, as AddValue).
    void AddValueQuick(double value);
    // Appends a value and places it at a position of the defined order (a series that Init gave
    // a defined order). A position outside the position table is not recorded.
    void AddValueIndex(double value, int32_t index);
    // One count per limit: the values from that limit up to the next one (excluded), for the last
    // limit up to Max (included). Statistics of the result computed.
    CStats CalcHistogram3(std::span<const double> minLimit) const;
    // Init(maxCount, False), then the values newValues[0] .. newValues[maxIndex - 1] that pass the
    // filter `mode`, in order.
    void InitFromArray(std::span<const double> newValues, int32_t mode, double limit, int32_t maxIndex,
                       int32_t maxCount);
    // A new series of the values that pass the filter, in insertion order.
    CStats Clone(int32_t mode, double limit) const;
    double Median() const;
    // The most frequent value or values, ascending, each once. An empty series gives an empty one.
    CStats Mode() const;
    // Outlier fences: factor 1.5 (outlier) and 3 (extreme) times the interquartile range beyond
    // the quartiles, kept within Min and Max; Min and Max themselves for fewer than 10 values.
    double OutlierLowerTail() const;
    double ExtremeOutlierLowerTail() const;
    double ExtremeOutlierUpperTail() const;
    double OutlierUpperTail() const;
    double Q1() const;
    double Q3() const;
    double Q5() const;
    double Q95() const;
    void CalcStats();
    void CalcStatsQuick();
    // Empties the series and sizes it to newMaxSize positions.
    void Init(int32_t newMaxSize, bool useDefinedOrder);
    // The i-th value in the current order; 0 where there is none.
    double ValueAtIndex(int32_t i) const;
    // As ValueAtIndex, and whether position i holds a value (value is 0 where it does not).
    bool ValueAtIndexDefined(int32_t i, double& value) const;
    // The i-th smallest value, found without sorting or reordering the series.
    double ValueAtPosition(int32_t i) const;
    // The values from rangeStartLong up to rangeEnd + 0.5 (rangeStartLong + 0.5 without
    // rangeEnd): for whole numbers, those equal to rangeStartLong or lying up to rangeEnd.
    int32_t ValueCount(int32_t rangeStartLong, std::optional<double> rangeEnd = std::nullopt) const;
    // Equal-count bin bounds: element 0 is Min, element k the value at the sorted position
    // nearest to k * (Count - 1) / sets + 1.
    std::vector<double> CalcHistogram(int32_t sets) const;
    // Shares of the values in blocks of blockSize from minValue on, the blocks above the maxQ
    // quantile merged into the last one. Block bounds are fixed-point with four decimals, as
    // blockSize itself. Statistics of the result computed.
    CStats CalcHistogram2(double minValue, double blockSize, float maxQ, int16_t minBlocks) const;
    // Switches the current order (0 the base order, 3 as added, 1 ascending, -1 descending, 2
    // defined) and returns the previous one. The sorted orders hold the values added before the
    // first sort after Init.
    int32_t Sort(int32_t direction);
    // The insertion number of the value at an index of the current order (in a defined-order
    // series: its position).
    int32_t GetOriginalIndex(int32_t currentIndex) const;
    int32_t ValueCountRange(double rangeMin, double rangeMax) const;         // min <= v <= max
    int32_t ValueCountRangeOpenMax(double rangeMin, double rangeMax) const;  // min <= v < max

    // Raw values at the stream's current position, little-endian, leaving the stream behind
    // them. Save writes positions 1 to the capacity as Doubles. The loaders make the series
    // hold exactly numberOfValues values (Doubles, 32-bit and 16-bit signed integers, unsigned
    // bytes); a value the stream ends before is 0 and no failure. False only when the stream
    // fails. The caller checks numberOfValues against the data it holds.
    bool Save(std::ostream& file) const;
    bool Load(std::istream& file, int32_t numberOfValues);
    bool LoadLong(std::istream& file, int32_t numberOfValues);
    bool LoadInt(std::istream& file, int32_t numberOfValues);
    bool LoadByte(std::istream& file, int32_t numberOfValues);

    // One result per position 1 to the capacity, the operand read in its current order.
    CStats Operate(int32_t operation, const CStats& operand) const;
    CStats OperateConstant(int32_t operation, double value2) const;
    // Least-squares line y = a + b x of yStats against this series over the positions where both
    // hold a value, with the means as last computed; False (a = b = r = 0) for fewer than 3 pairs
    // or no spread. Both series are read in their base order and keep their current orders.
    bool Regression(CStats& yStats, double& a, double& b, double& r, int32_t& n);

  private:
    enum class LoadKind { Double, Long, Int, Byte };
    bool LoadValues(std::istream& file, int32_t numberOfValues, LoadKind kind);
    void Resize(int64_t newSize);
    // The value at an array position; 0 outside the allocated positions.
    double At(int64_t position) const {
        return position >= 1 && position <= capacity_ ? values_[static_cast<size_t>(position)] : 0.0;
    }
    int32_t SortIndexEntries() const {
        return sortIndex_.empty() ? 0 : static_cast<int32_t>(sortIndex_.size()) - 1;
    }
    int32_t SortIndexEntry(int64_t index) const;
    int32_t PositionEntry(int64_t position) const;
    void BuildSortIndex();
    void InvalidateCaches();
    void ComputeQuartiles() const;
    double OrderStatistic(int64_t position) const { return ValueAtPosition(static_cast<int32_t>(position)); }
    double LowerFence(double factor) const;
    double UpperFence(double factor) const;
    bool PositionDefined(int32_t i) const;
    // The insertion number at index i of a sorted or defined order; 0 or below where none is.
    int32_t InsertionAt(int32_t i) const;
    CStats OperateWith(int32_t operation, const std::function<double(int32_t)>& operandAt) const;

    double sum_ = 0, mean_ = 0, stdDev_ = 0, min_ = 0, max_ = 0, skew_ = 0, kurtosis_ = 0;
    int32_t count_ = 0, datatype_ = 0, theorMin_ = 0, theorMax_ = 0;
    double theorMinValue_ = 0, theorMaxValue_ = 0;

    std::vector<double> values_;  // positions 1 to the capacity; entry 0 unused
    int32_t capacity_ = 0;
    int32_t order_ = kOrderAsAdded;
    int32_t baseOrder_ = kOrderAsAdded;
    // Insertion numbers in ascending order of value (a defined-order series: the empty
    // positions negated first); entry 0 unused.
    std::vector<int32_t> sortIndex_;
    bool sortIndexBuilt_ = false;
    // Defined order: entry p holds the insertion number of the value at position p, 0 none.
    std::vector<int32_t> positions_;

    // Caches of the order statistics and of the position of each insertion number.
    mutable double median_ = 0, q1_ = 0, q3_ = 0, q5_ = 0, q95_ = 0;
    mutable bool medianValid_ = false, quartilesValid_ = false, q5Valid_ = false, q95Valid_ = false;
    mutable std::vector<int32_t> positionOf_;
    mutable bool positionOfValid_ = false;
    // The pivots of ValueAtPosition; a fixed seed makes every run the same.
    mutable uint64_t random_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace codrovan

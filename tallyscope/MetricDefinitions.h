#pragma once
// What the viewer knows of every metric identifier a metrics database can hold: its texts, its
// class of items, its display format, its theoretical range and, for a derived metric, how it is
// computed from other metrics. A database stores identifiers only, so every text the viewer shows
// of a metric comes from here. Each user creates its own instance; all answer alike.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

// The definition of a derived metric: a formula over up to ten operand series, or an aggregate
// (sum or maximum) of one metric of a lower class.
struct MetricFormula {
    uint8_t OpCount = 0;                 // number of tokens
    std::array<int32_t, 10> Operands{};  // in the order the evaluation consumes them; 0 after the last
    std::array<int32_t, 10> Tokens{};    // the token codes below
    bool Additive = false;               // every token adds, subtracts or doubles; true for aggregates
    int32_t AliasId = 0;                 // aggregate: the metric of the lower class
    int32_t AliasKind = 0;               // aggregate: 0 sum over all items, 1 maximum
};

// Token codes of a formula: 0 to 3 combine two series (the operation codes of CStats::Operate),
// 4 and 5 open and close a group, 6 to 8 act on one series.
namespace MetricToken {
inline constexpr int32_t kAdd = 0;
inline constexpr int32_t kMultiply = 1;
inline constexpr int32_t kDivide = 2;
inline constexpr int32_t kSubtract = 3;
inline constexpr int32_t kOpenGroup = 4;
inline constexpr int32_t kCloseGroup = 5;
inline constexpr int32_t kSquare = 6;
inline constexpr int32_t kDouble = 7;
inline constexpr int32_t kSquareRoot = 8;
}  // namespace MetricToken

class MetricDefinitions {
  public:
    // NameType 0 abbreviation, 1 name, 2 description (with "abbreviation=formula" after it when
    // the row has a formula), 3 formula text; empty for an unknown identifier or another type.
    std::u16string GetMetricName(int32_t metricId, int32_t nameType) const;
    // "Project", "File", "Class", "Procedure", "Variable" (short: "proj" ... "var"); empty for
    // another class.
    static std::u16string GetMetricClassName(int32_t metricClass, bool shortName);
    // 0 project (below 2000), 1 file, 2 class, 3 procedure, 4 variable (5000 and above).
    static int32_t GetMetricClass(int32_t metricId);
    // Identifiers from 1000 to 5101 that have a name.
    bool MetricSupported(int32_t metricId);
    // The display format for a use: 0 values, 1 averages, 2 spreads.
    static int32_t GetMetricUseFormat(int32_t metricId, int32_t use);
    // The database writer's value class of the identifier (the same codes).
    static int32_t GetMetricFormat(int32_t metricId);
    static void GetMetricRange(int32_t metricId, int32_t& theorMin, double& theorMinValue, int32_t& theorMax,
                               double& theorMaxValue);
    // Fills a record the caller cleared; true when the identifier is derived. Additive is set to
    // true in any case.
    static bool GetMetricFormula(int32_t metricId, MetricFormula& formula);

  private:
    // One flag per identifier from 1000 to 5101, filled on first use.
    std::vector<bool> supported_;
};

}  // namespace codrovan

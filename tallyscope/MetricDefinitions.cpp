/*
 * Answers questions about a metric by its number: its texts, class, display format, theoretical
 * range and the formula that derives it from other metrics. The texts come from a table built at
 * compile time and searched by number, the formulas from two further tables and a switch, and the
 * basic format from MetricData. MetricSupported caches its answers in a member on its first call,
 * using the name lookup to fill it.
 */
#include "tallyscope/MetricDefinitions.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "tables/metricdata/MetricData.h"

namespace codrovan {
namespace {

struct Row {
    int32_t id;
    std::string_view abbreviation, name, formula, description;
};

// The rows must stand in ascending order of id, because FindRow searches by halving; a misplaced
// row could make existing metrics look unknown.
constexpr Row kRows[] = {
#define CODROVAN_METRIC(id, abbreviation, name, formula, description) \
    {id, abbreviation, name, formula, description},
#include "tallyscope/MetricDefinitions.def"
};

// Bounds of the cache in MetricSupported. A metric added to the table outside them would have a
// name but still be reported as unsupported.
constexpr int32_t kFirstSupported = 1000;
constexpr int32_t kLastSupported = 5101;

const Row* FindRow(int32_t id) {
    const auto row = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                      [](const Row& r, int32_t wanted) { return r.id < wanted; });
    // For an id in a gap the search stops at the next larger row, so the id has to be compared
    // again.
    return row != std::end(kRows) && row->id == id ? row : nullptr;
}

std::u16string Ascii(std::string_view text) {
    // Widens byte by byte without decoding, so the table texts must stay plain ASCII.
    return std::u16string(text.begin(), text.end());
}

struct Formula {
    int32_t id;
    // These lists do not own their elements. Brace-initialising kFormulas at namespace scope keeps
    // the arrays alive for the whole run; a copy of a temporary Formula would refer to arrays
    // already gone.
    std::initializer_list<int32_t> operands, tokens;
};

// The formulas whose operands are fixed identifiers.
const Formula kFormulas[] = {
    {1008, {1009, 1010, 1011}, {0, 0}},
    {1012, {1009, 1008}, {2}},
    {1013, {1010, 1008}, {2}},
    {1014, {1011, 1008}, {2}},
    {1016, {1015, 1009}, {2}},
    {1017, {1009, 1015}, {2}},
    {1102, {1100, 1101}, {3}},
    {1104, {1102, 1103}, {3}},
    {1110, {1102, 1100}, {2}},
    {1111, {1103, 1102}, {2}},
    {1112, {1100, 1009}, {2}},
    {1230, {1221, 1222, 1223, 1201, 1202, 1203}, {0, 0, 4, 0, 0, 5, 2}},
    {1280, {1206, 1205}, {2}},
    {1285, {1206, 1206, 1203}, {4, 0, 5, 2}},
    {1321, {1320, 1009}, {2}},
    {1406, {1400, 1405}, {3}},
    {1420, {1400, 1402, 1400}, {3, 2}},
    {1421, {1400, 1401, 1400, 1402}, {3, 4, 3, 5, 2}},
    {1602, {1600, 1601}, {0}},
    {1603, {1602, 1009}, {2}},
    {1622, {1620, 1621, 1620}, {4, 0, 5, 2}},
    {2015, {2012, 2011}, {2}},
    {2016, {2013, 2011}, {2}},
    {2017, {2014, 2011}, {2}},
    {2021, {2020, 2012}, {2}},
    {3217, {3001, 3212}, {0}},
    {3218, {3210, 3213}, {0}},
    {4082, {4080, 4081}, {0}},
    {4102, {4100, 4101}, {1}},
    {4103, {4102, 4012}, {1}},
    {4160, {4201}, {6}},
    {4162, {4160, 4161}, {0}},
    {5010, {5001, 5002}, {0}},
    {5011, {5002, 5001, 5010}, {3, 2}},
    {5012, {5002, 5001}, {7, 0}},
    {5013, {5001, 5002}, {1}},
};

// Ties a project metric to a metric of a narrower class that supplies its value: 1600 is class 0,
// its alias 5001 is class 4.
struct Aggregate {
    int32_t id, aliasId, aliasKind;
};
constexpr Aggregate kAggregates[] = {
    {1100, 2100, 0}, {1101, 2101, 0}, {1103, 2103, 0}, {1208, 4035, 0}, {1325, 4142, 1},
    {1326, 4143, 1}, {1600, 5001, 0}, {1601, 5002, 0}, {1620, 4080, 0}, {1621, 4081, 0},
};

void SetFormula(MetricFormula& formula, std::initializer_list<int32_t> operands,
                std::initializer_list<int32_t> tokens) {
    // The target arrays need room for the longest formula, 1230 with six operands and seven
    // tokens. Entries past the copied ones keep their old content, and OpCount counts tokens, not
    // operands.
    std::copy(operands.begin(), operands.end(), formula.Operands.begin());
    std::copy(tokens.begin(), tokens.end(), formula.Tokens.begin());
    formula.OpCount = static_cast<uint8_t>(tokens.size());
    // A single token other than these three makes the whole formula non-additive.
    formula.Additive = std::all_of(tokens.begin(), tokens.end(), [](int32_t t) {
        return t == MetricToken::kAdd || t == MetricToken::kSubtract || t == MetricToken::kDouble;
    });
}

}  // namespace

std::u16string MetricDefinitions::GetMetricName(int32_t metricId, int32_t nameType) const {
    const Row* row = FindRow(metricId);
    if (row == nullptr) return {};
    switch (nameType) {
        case 0:
            return Ascii(row->abbreviation);
        case 1:
            return Ascii(row->name);
        case 3:
            return Ascii(row->formula);
        case 2: {
            // With an empty description the text would start with the joining blank, so leading
            // blanks are cut. Without a formula the trailing blank stays.
            std::u16string text = Ascii(row->description) + u" ";
            if (!row->formula.empty()) text += Ascii(row->abbreviation) + u"=" + Ascii(row->formula);
            const size_t first = text.find_first_not_of(u' ');
            return first == std::u16string::npos ? std::u16string() : text.substr(first);
        }
        default:
            return {};
    }
}

std::u16string MetricDefinitions::GetMetricClassName(int32_t metricClass, bool shortName) {
    static constexpr std::u16string_view kLong[] = {u"Project", u"File", u"Class", u"Procedure", u"Variable"};
    static constexpr std::u16string_view kShort[] = {u"proj", u"file", u"cls", u"proc", u"var"};
    if (metricClass < 0 || metricClass > 4) return {};
    return std::u16string(shortName ? kShort[metricClass] : kLong[metricClass]);
}

int32_t MetricDefinitions::GetMetricClass(int32_t metricId) {
    if (metricId < 2000) return 0;
    if (metricId < 3000) return 1;
    if (metricId < 4000) return 2;
    if (metricId < 5000) return 3;
    return 4;
}

bool MetricDefinitions::MetricSupported(int32_t metricId) {
    // An empty vector means not filled yet. The range test must come before the indexing below,
    // since ids outside the bounds have no entry.
    if (supported_.empty()) {
        supported_.resize(kLastSupported - kFirstSupported + 1);
        for (int32_t id = kFirstSupported; id <= kLastSupported; ++id)
            supported_[static_cast<size_t>(id - kFirstSupported)] = !GetMetricName(id, 1).empty();
    }
    if (metricId < kFirstSupported || metricId > kLastSupported) return false;
    return supported_[static_cast<size_t>(metricId - kFirstSupported)];
}

int32_t MetricDefinitions::GetMetricUseFormat(int32_t metricId, int32_t use) {
    const int32_t format = GetMetricFormat(metricId);
    // Format 9 lies outside the range mapped below, so it needs its own test. The mapping is
    // applied once: 2 becomes 1 and is not carried on to 7.
    if (use == 2 && format == 9) return 1;
    if (use != 0 && format >= 0 && format <= 7) {
        switch (format) {
            case 0:
            case 1:
                return 7;
            case 2:
                return 1;
            case 7:
                return 8;
            default:
                return format;
        }
    }
    return format;
}

int32_t MetricDefinitions::GetMetricFormat(int32_t metricId) {
    return MetricData::GetMetricFormat(metricId);
}

void MetricDefinitions::GetMetricRange(int32_t metricId, int32_t& theorMin, double& theorMinValue,
                                       int32_t& theorMax, double& theorMaxValue) {
    // Kind 0 remains where no bound is known; the value 0 beside it is then no limit.
    theorMin = theorMax = 0;
    theorMinValue = theorMaxValue = 0;
    auto lower = [&](int32_t kind, double value) {
        theorMin = kind;
        theorMinValue = value;
    };
    auto upper = [&](int32_t kind, double value) {
        theorMax = kind;
        theorMaxValue = value;
    };
    switch (metricId) {
        case 1230:
        case 1285:
        case 3011:
            lower(1, 0), upper(1, 1);
            return;
        case 1240:
        case 1241:
        case 1242:
        case 1243:
        case 1280:
        case 1421:
        case 4001:
        case 4011:
        case 4012:
        case 4120:
        case 4121:
        case 4122:
        case 4180:
        case 5100:
            lower(1, 1);
            return;
        case 1244:
            lower(2, 0), upper(1, 1);
            return;
        case 1330:
            lower(1, 0), upper(2, 1);
            return;
        case 1340:
        case 3013:
            lower(1, 0);
            return;
        case 3012:
            lower(1, 0), upper(1, 2);
            return;
        case 4050:
        case 4051:
            lower(1, 2);
            return;
        case 5011:
            lower(1, -1), upper(1, 1);
            return;
        default:
            break;
    }
    const int32_t format = GetMetricFormat(metricId);
    // Reached only by metrics without a case above, so special bounds win, such as the upper 2 of
    // 3012. The comma keeps both calls under the if.
    if (format == 5 || format == 6) lower(1, 0), upper(1, 1);
}

bool MetricDefinitions::GetMetricFormula(int32_t metricId, MetricFormula& formula) {
    // The other fields are not reset, so a formula left from an earlier call could keep its alias;
    // pass a fresh one. An alias leaves Additive true, and so does a return of false.
    formula.Additive = true;
    for (const Aggregate& aggregate : kAggregates)
        if (aggregate.id == metricId) {
            formula.AliasId = aggregate.aliasId;
            formula.AliasKind = aggregate.aliasKind;
            return true;
        }
    for (const Formula& f : kFormulas)
        if (f.id == metricId) {
            SetFormula(formula, f.operands, f.tokens);
            return true;
        }
    // The formulas repeated in the file, class and procedure classes, by their place in the class.
    const int32_t id = metricId;
    switch (id) {
        case 2011:
        case 3111:
        case 4011:
            SetFormula(formula, {id + 1, id + 2, id + 3}, {0, 0});
            return true;
        case 2102:
        case 3152:
        case 4052:
        case 2104:
        case 3154:
        case 4054:
            // Operands may be derived themselves: 2104 uses 2102 and 2103, and 2102 in turn uses
            // 2100 and 2101.
            SetFormula(formula, {id - 2, id - 1}, {3});
            return true;
        case 2110:
        case 3160:
        case 4060:
            // For 2110 this gives 2102 and 2100, the same pattern as 1110 in the table.
            SetFormula(formula, {id - 8, id - 10}, {2});
            return true;
        case 2111:
        case 3161:
        case 4061:
            SetFormula(formula, {id - 8, id - 9}, {2});
            return true;
        default:
            return false;
    }
}

}  // namespace codrovan

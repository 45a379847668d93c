/*
 * Pairs metric identifiers with their abbreviations; OfClass gathers the supported identifiers of
 * one class and hands them to the constructor, which drops those with an empty caption.
 */
#include "tallyscope/DefinedMetricList.h"

#include "tallyscope/MetricDefinitions.h"

namespace codrovan {

DefinedMetricList::DefinedMetricList(const std::vector<int32_t>& metricIds) {
    MetricDefinitions definitions;
    for (int32_t id : metricIds) {
        std::u16string caption = definitions.GetMetricName(id, 0);
        if (!caption.empty()) entries_.push_back({id, std::move(caption)});
    }
}

DefinedMetricList DefinedMetricList::OfClass(int32_t metricClass) {
    MetricDefinitions definitions;
    std::vector<int32_t> ids;
    // Counting upwards gives the ascending order; 5101 itself is included.
    for (int32_t id = 1000; id <= 5101; ++id)
        if (MetricDefinitions::GetMetricClass(id) == metricClass && definitions.MetricSupported(id))
            ids.push_back(id);
    return DefinedMetricList(ids);
}

}  // namespace codrovan

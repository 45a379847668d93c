#pragma once
// The metric lists of the regression analysis window from the metric definitions alone: the
// given metrics, or every metric of one class, captioned with their abbreviations. It stands in
// for the main window's own list of its current page where no main window is at hand.
#include <cstdint>
#include <vector>

#include "tallyscope/charts/CorrelationWindowModel.h"

namespace codrovan {

class DefinedMetricList final : public CorrelationMetricList {
  public:
    // The metrics in the given order; those without a definition are left out.
    explicit DefinedMetricList(const std::vector<int32_t>& metricIds);
    // Every metric of the class (0 project to 4 variable) that has a definition, by identifier.
    static DefinedMetricList OfClass(int32_t metricClass);

    std::vector<MetricListEntry> PageMetrics() const override { return entries_; }

  private:
    std::vector<MetricListEntry> entries_;
};

}  // namespace codrovan

#pragma once
// The logic of the metrics window without its widgets: the texts of each classic metric, the
// minima of one program run, and the list of procedures or files whose value reaches the minimum,
// largest first, with statistics over all candidates. The window in ui/ shows what it builds.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/metricdata/CStats.h"

namespace codrovan {

// One listed item. Procedure numbers exceed 16 bits in large analyses, so the number is 32-bit.
struct MetricListItem {
    int32_t Nr = 0;  // a procedure number or a file number
    std::u16string Text;
    int32_t Value = 0;
};

// The minima of the metrics 1 to 12 for one program run: read from the settings when a metrics
// window first loads, kept while the program runs. The main window owns them, so that closing the
// metrics window keeps them.
class MetricLimits {
  public:
    static constexpr const char16_t* kSection = u"Options\\Metric limits";

    // Reads every minimum from the settings (defaults where none is stored); only the first call
    // of a run reads.
    void Load();
    // The minimum of the metric; 0 outside 1 to 12.
    int32_t Minimum(int32_t metric) const;
    void SetMinimum(int32_t metric, int32_t minimum);
    // Stores the minimum's text under the metric's number, for the next runs.
    static void Store(int32_t metric, std::u16string_view text);

  private:
    std::array<int32_t, 13> minimum_{};
    bool loaded_ = false;
};

// The labels around the minimum box and what the metric estimates.
struct MetricTexts {
    int32_t metric;
    const char16_t* minLabel1;
    const char16_t* minLabel2;
    const char16_t* estimates;
};

class MetricsListLogic {
  public:
    explicit MetricsListLogic(MetricLimits& limits) : limits_(limits) {}

    // The texts of the metric; null for one with none.
    static const MetricTexts* TextsOf(int32_t metric);
    // Values descending; among equal values the order of a selection sort that swaps the first
    // largest entry into each position in turn (not stable: 5, 5, 7 gives 7, the second 5, the
    // first 5), found in n log n.
    static void SortItems(std::vector<MetricListItem>& items);

    // Reads the run's minima from the settings, the first time of the run.
    void LoadLimits() { limits_.Load(); }
    // Chooses the metric: 10 to 12 list files, the others procedures.
    void Select(int32_t metric);
    int32_t Metric() const { return metric_; }
    bool FileList() const { return fileList_; }
    // The minimum of the chosen metric this run.
    int32_t StoredMinimum() const { return limits_.Minimum(metric_); }
    // Builds the list with the typed minimum, read as VB reads a number and kept within 1 to 32000;
    // the minimum becomes the metric's minimum of the run.
    void Compute(std::u16string_view typedMinimum);
    // Stores the typed minimum in the settings under the chosen metric.
    void StoreMinimum(std::u16string_view typedMinimum) const { MetricLimits::Store(metric_, typedMinimum); }

    int32_t Minimum() const { return minimum_; }
    const std::vector<MetricListItem>& Items() const { return items_; }
    const CStats& Statistics() const { return stats_; }
    // "listed / candidates procedures" (or files).
    std::u16string CountText() const;

  private:
    void AddProcItem(int32_t procNr, int32_t value);
    void AddFileItem(int32_t fileNr, int32_t value);

    MetricLimits& limits_;
    int32_t metric_ = 1;
    bool fileList_ = false;
    std::vector<MetricListItem> items_;
    int32_t minimum_ = 1;
    int32_t candidates_ = 0;
    CStats stats_;
};

}  // namespace codrovan

#pragma once
// Values and counting phrases of one metrics database for the report sentences, optionally with
// a comparison database's value after each in a grey span: "12.5 <SPAN CLASS="alt">(vs. 9.0)</SPAN>",
// "There are 3 procedures that exceed", "1 file has", "no files". A metric a database lacks reads
// "N/A", never fails.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricRead.h"

namespace codrovan {

class MetricRetriever {
  public:
    // The databases are numbers of this catalogue (the main window's).
    explicit MetricRetriever(MetricRead::Services Catalogue = {});
    ~MetricRetriever();
    MetricRetriever(const MetricRetriever&) = delete;
    MetricRetriever& operator=(const MetricRetriever&) = delete;

    // The number of values in [RangeMin, RangeMax] (OpenMax: [RangeMin, RangeMax)) as a phrase
    // with the noun and verb inflected for that count; AsSentence puts "There is" or "There are"
    // in front, Capitalize makes the first letter a capital. The comparison count follows the
    // first count; the noun and verb keep the form of the first.
    std::u16string GetRangeCount(int32_t MetricId, double RangeMin, double RangeMax, bool OpenMax,
                                 std::u16string_view Noun, bool AsSentence, std::u16string_view Verb,
                                 bool Capitalize);
    MetricRead* GetReader() const { return reader_.get(); }
    // Null without a comparison.
    MetricRead* GetReader2() const { return reader2_.get(); }
    // The value (the project's, or the average over the items) in display format Format, 0 for the
    // metric's own (an average's format for item metrics).
    std::u16string GetValue(int32_t MetricId, int32_t Format);
    // Opens the databases; Database2 0 means no comparison. False when either cannot be opened.
    bool Initialize(int32_t Database, int32_t Database2);

  private:
    static int32_t CountInRange(MetricRead& Reader, int32_t MetricId, double RangeMin, double RangeMax,
                                bool OpenMax);
    std::u16string FormatMetricValue(MetricRead& Reader, int32_t MetricId, int32_t Format);

    MetricRead::Services catalogue_;
    std::unique_ptr<MetricRead> reader_;
    std::unique_ptr<MetricRead> reader2_;
    MetricDefinitions definitions_;
};

}  // namespace codrovan

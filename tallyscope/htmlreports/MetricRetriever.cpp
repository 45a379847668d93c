/*
 * Turns the metrics of one or two open databases into short report texts: formatted values and
 * counting phrases. Until Initialize has opened the first database, both kinds of text show N/A in
 * place of a figure. Each text is built from the first reader, and the second reader's figure is
 * added in a span by AltSpan. A metric's availability is checked in each database separately, so
 * one side can show N/A beside a real figure.
 */
#include "tallyscope/htmlreports/MetricRetriever.h"

#include "tables/metricdata/CStats.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "vbruntime/English.h"

namespace codrovan {
namespace {

std::u16string AltSpan(std::u16string_view value) {
    return u" <SPAN CLASS=\"alt\">(vs. " + std::u16string(value) + u")</SPAN>";
}

}  // namespace

MetricRetriever::MetricRetriever(MetricRead::Services Catalogue) : catalogue_(std::move(Catalogue)) {}

MetricRetriever::~MetricRetriever() = default;

// 0 is free to mean no comparison because OpenDatabase accepts numbers from 1 up. If only the
// second database fails, the result is false while the first reader stays set.
bool MetricRetriever::Initialize(int32_t Database, int32_t Database2) {
    reader_ = ReportMetrics::OpenDatabase(catalogue_, Database);
    if (reader_ == nullptr) return false;
    if (Database2 != 0) {
        reader2_ = ReportMetrics::OpenDatabase(catalogue_, Database2);
        if (reader2_ == nullptr) return false;
    }
    return true;
}

std::u16string MetricRetriever::FormatMetricValue(MetricRead& Reader, int32_t MetricId, int32_t Format) {
    if (!Reader.MetricAvailable(MetricId)) return u"N/A";
    const double value = Reader.GetSingleValue(MetricId);
    // Format 0 is resolved from the metric alone, so a value and its comparison get the same
    // display format.
    if (Format == 0)
        Format = MetricDefinitions::GetMetricClass(MetricId) == 0
                     ? MetricDefinitions::GetMetricFormat(MetricId)
                     : MetricDefinitions::GetMetricUseFormat(MetricId, 1);
    std::u16string text;
    FormatMetric::FormatShortValueTo(Format, value, text);
    return text;
}

std::u16string MetricRetriever::GetValue(int32_t MetricId, int32_t Format) {
    if (reader_ == nullptr) return u"N/A";
    std::u16string text = FormatMetricValue(*reader_, MetricId, Format);
    if (reader2_ != nullptr) text += AltSpan(FormatMetricValue(*reader2_, MetricId, Format));
    return text;
}

// With OpenMax, neighbouring ranges can share a limit without counting a value twice: for 10 to 20
// and 20 to 30, a value of 20 counts in the second only.
int32_t MetricRetriever::CountInRange(MetricRead& Reader, int32_t MetricId, double RangeMin, double RangeMax,
                                      bool OpenMax) {
    const CStats series = Reader.GetValues(MetricId);
    if (series.Count() == 0) return 0;
    return OpenMax ? series.ValueCountRangeOpenMax(RangeMin, RangeMax)
                   : series.ValueCountRange(RangeMin, RangeMax);
}

std::u16string MetricRetriever::GetRangeCount(int32_t MetricId, double RangeMin, double RangeMax,
                                              bool OpenMax, std::u16string_view Noun, bool AsSentence,
                                              std::u16string_view Verb, bool Capitalize) {
    const std::u16string sep = Verb.empty() ? u"" : u" ";
    const std::u16string noun(Noun), verb(Verb);
    // "There are no files", "no moderate risk procedures", but "no file has".
    const bool pluralNo = AsSentence || (Verb.empty() && !Capitalize);
    // The # holds the place right after the figure, where the comparison goes once the noun and
    // verb are in their final form.
    std::u16string phrase;
    int32_t count = 0;
    if (reader_ == nullptr || !reader_->MetricAvailable(MetricId)) {
        phrase = u"N/A# " + English::Plural(noun) + sep + verb;
    } else {
        count = CountInRange(*reader_, MetricId, RangeMin, RangeMax, OpenMax);
        if (count == 0)
            phrase = pluralNo ? u"no# " + English::Plural(noun) + sep + verb
                              : u"no# " + noun + sep + English::VerbThirdPerson(verb);
        else if (count == 1)
            phrase = u"1# " + noun + sep + English::VerbThirdPerson(verb);
        else
            phrase = FormatMetric::FormatShortValue(1, count) + u"# " + English::Plural(noun) + sep + verb;
    }
    // The count is still 0 for an unavailable metric, so N/A takes "There are", as does any figure
    // but 1.
    if (AsSentence) phrase = (count == 1 ? u"There is " : u"There are ") + phrase;
    std::u16string comparison;
    if (reader2_ != nullptr)
        comparison = AltSpan(reader2_->MetricAvailable(MetricId)
                                 ? FormatMetric::FormatShortValue(
                                       1, CountInRange(*reader2_, MetricId, RangeMin, RangeMax, OpenMax))
                                 : std::u16string(u"N/A"));
    // Each branch above writes a #, so the search succeeds; replace would throw on a missing one.
    // The first # is the right one even if the noun contains another. Without a second reader the
    // mark is replaced by nothing.
    const size_t marker = phrase.find(u'#');
    phrase.replace(marker, 1, comparison);
    // In effect this turns "no" into "No"; a digit, N/A or the capital of "There" stays as it is.
    if (Capitalize && !phrase.empty() && phrase[0] >= u'a' && phrase[0] <= u'z')
        phrase[0] = static_cast<char16_t>(phrase[0] - (u'a' - u'A'));
    return phrase;
}

}  // namespace codrovan

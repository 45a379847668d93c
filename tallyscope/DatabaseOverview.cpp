/*
 * Turns a stored database into texts ready for display. Load opens it through a reader, copies the
 * title, project file and dates, then makes a row for each metric that has a series header, with
 * FormatMean writing the mean. The series headers are read before the rows are built, and the
 * reader is closed afterwards.
 */
#include "tallyscope/DatabaseOverview.h"

#include <cmath>
#include <cstdio>

#include "platform/Utf.h"
#include "tallyscope/General.h"
#include "tallyscope/MTXRead.h"
#include "vbruntime/TextView.h"

namespace codrovan {

std::u16string FormatMean(double value) {
    char buffer[64];
    // So 12 gives "12" and 12.5 gives "12.50"; whole values from 1e15 on take the two-decimal
    // form.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return FromUtf8(buffer);
}

std::vector<std::u16string> DatabaseOverview::HeaderLines() const {
    return {u"Title: " + Title, u"Project file: " + ProjectFile, u"Saved: " + SaveDate,
            u"Analysed: " + AnalysisDate};
}

DatabaseOverview DatabaseOverview::Load(const std::u16string& path, std::u16string& errorText) {
    DatabaseOverview overview;
    overview.Caption = General::MainWindowCaption();
    overview.Path = path;
    MTXRead reader;
    if (!reader.Open(path, errorText)) return overview;
    reader.ReadSeriesHeaders();
    const MtxHeader& header = reader.Header();
    // Set once the open has succeeded; after a failure the caller still gets the caption and path.
    overview.Opened = true;
    overview.Title = reader.Title();
    overview.ProjectFile = reader.DazavazFilename();
    overview.SaveDate = reader.GetSaveDate();
    overview.AnalysisDate = std::u16string(header.AnalysisDate.begin(), header.AnalysisDate.end());
    MetricDefinitions definitions;
    for (int32_t c = 0; c <= 4; ++c) {
        const auto& ids = reader.MetricIds(c);
        const auto& headers = reader.SeriesHeaders(c);
        // Stops at the shorter list, so an identifier without a header gives no row.
        for (size_t j = 0; j < ids.size() && j < headers.size(); ++j) {
            Row row;
            row.MetricClass = c;
            row.MetricId = ids[j];
            row.Abbreviation = definitions.GetMetricName(ids[j], 0);
            row.Name = definitions.GetMetricName(ids[j], 1);
            if (row.Abbreviation.empty()) row.Abbreviation = TextView::Number(ids[j]);
            row.Count = TextView::Number(headers[j].Count);
            row.Mean = FormatMean(headers[j].Mean);
            overview.Rows.push_back(std::move(row));
        }
    }
    reader.CloseFile();
    return overview;
}

}  // namespace codrovan

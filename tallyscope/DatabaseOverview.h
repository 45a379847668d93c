#pragma once
// What the viewer's stand-in window shows of an open database: its title, project file and
// dates, and per class its stored metrics with their counts and means. Free of Qt; the window
// (tallyscope/ui) only lays it out.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

struct DatabaseOverview {
    struct Row {
        int32_t MetricClass = 0;
        int32_t MetricId = 0;
        std::u16string Abbreviation, Name;
        std::u16string Count, Mean;  // display texts
    };
    bool Opened = false;
    std::u16string Caption;
    std::u16string Path, Title, ProjectFile, SaveDate, AnalysisDate;
    std::vector<Row> Rows;

    // The header lines, one "Label: value" per line.
    std::vector<std::u16string> HeaderLines() const;
    // Opens the database at path; a failure leaves Opened false and errorText set (the header
    // checks have already shown their warning).
    static DatabaseOverview Load(const std::u16string& path, std::u16string& errorText);
};

// The compact text of a mean: a whole number as it is, anything else with two decimals.
std::u16string FormatMean(double value);

}  // namespace codrovan

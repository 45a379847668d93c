#pragma once
// The runs a Formatter reports, recorded, and the checks every run of any text must pass: the
// formatter's tests and its fuzz target share them.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "devices/formats/Formatter.h"
#include "platform/Utf.h"

namespace codrovan {

struct FormatRun {
    std::u16string text;
    int32_t column = 0;
    int32_t line = 0;
    int32_t runClass = 0;
    bool operator==(const FormatRun&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const FormatRun& run) {
    return os << "(\"" << ToUtf8(run.text) << "\", " << run.column << ", " << run.line << ", " << run.runClass
              << ")";
}

class RunRecorder final : public FormatterEvents {
  public:
    void Format(std::u16string_view text, int32_t column, int32_t lineNr, int32_t runClass) override {
        runs.push_back({std::u16string(text), column, lineNr, runClass});
    }
    std::vector<FormatRun> runs;
};

enum class FormatKind { INI, SLN, Tagged };

inline std::vector<FormatRun> FormatRuns(FormatKind kind, std::u16string_view text) {
    RunRecorder recorder;
    Formatter formatter(recorder);
    switch (kind) {
        case FormatKind::INI:
            formatter.AnalyzeINI(text);
            break;
        case FormatKind::SLN:
            formatter.AnalyzeSLN(text);
            break;
        case FormatKind::Tagged:
            formatter.AnalyzeTagged(text);
            break;
    }
    return recorder.runs;
}

// What is wrong with the runs of `text` (empty when nothing): a run that is empty, of an unknown
// class, outside its line or not equal to the text there, or one that starts before the end of the
// run before it (overlap, or not in text order). Lines are split here on their own, at CR LF.
inline std::string CheckFormatRuns(std::u16string_view text, const std::vector<FormatRun>& runs) {
    std::vector<std::u16string_view> lines;
    for (size_t start = 0;;) {
        const size_t end = text.find(u"\r\n", start);
        lines.push_back(
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    int32_t lastLine = 0;
    size_t lastEnd = 0;
    for (size_t n = 0; n < runs.size(); ++n) {
        const FormatRun& run = runs[n];
        const std::string where = "run " + std::to_string(n + 1) + " (line " + std::to_string(run.line) +
                                  ", column " + std::to_string(run.column) + "): ";
        switch (run.runClass) {
            case 1:
            case 4:
            case 11:
            case 23:
            case 24:
            case 25:
                break;
            default:
                return where + "unknown class " + std::to_string(run.runClass);
        }
        if (run.text.empty()) return where + "empty";
        if (run.line < 1 || static_cast<size_t>(run.line) > lines.size()) return where + "no such line";
        const std::u16string_view line = lines[static_cast<size_t>(run.line) - 1];
        if (run.column < 1 || static_cast<size_t>(run.column) - 1 + run.text.size() > line.size())
            return where + "outside its line";
        if (line.substr(static_cast<size_t>(run.column) - 1, run.text.size()) != run.text)
            return where + "text differs from the line";
        if (run.line < lastLine || (run.line == lastLine && static_cast<size_t>(run.column) - 1 < lastEnd))
            return where + "overlaps or precedes the run before it";
        lastLine = run.line;
        lastEnd = static_cast<size_t>(run.column) - 1 + run.text.size();
    }
    return {};
}

}  // namespace codrovan

#pragma once
// Metrics databases written field by field over the format library's packers, in a folder that a
// catalogue of its own searches, and the checks the report tests share: the pages' HTML read by
// html5lib and the files the recording launcher was asked to open.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/TempFile.h"

namespace codrovan::testing {

struct MtxSeries {
    int32_t metricId = 0;
    std::vector<double> values;
};

struct MtxClass {
    int16_t level = 0;  // 0 project, 1 file, 2 class, 3 procedure
    std::vector<std::string> names;
    std::vector<MtxSeries> series;
};

// A version 3.0 database of the project "Name.vbp" titled Name, analysed on date (yyyy-mm-dd).
inline std::string BuildMtx(const std::string& name, const std::string& date,
                            const std::vector<MtxClass>& classes) {
    MtxHeader header;
    std::memcpy(header.Magic.data(), MtxFormat::kMagic.data(), 8);
    header.Version = MtxFormat::kVersion;
    header.Flags = MtxFormat::kFlagUtf8Texts;
    header.Title = MtxFormat::Utf8TextField(FromUtf8(name));
    header.DazavazName = MtxFormat::Utf8TextField(FromUtf8(name + ".vbp"));
    MtxFormat::SetCharacters(header.Generator, u"Builder 1.0");
    MtxFormat::SetCharacters(header.SaveDate, FromUtf8(date));
    MtxFormat::SetCharacters(header.AnalysisDate, FromUtf8(date));
    std::string stamp = date.substr(0, 4) + date.substr(5, 2) + date.substr(8, 2) + "120000";
    MtxFormat::SetCharacters(header.AnalysisDateTime, FromUtf8(stamp));
    header.ClassCount = static_cast<int16_t>(classes.size());
    std::vector<uint8_t> out;
    const auto append = [&out](const auto& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); };
    for (const MtxClass& c : classes)
        append(MtxFormat::PackClass(TMTXMetricClass{c.level, static_cast<int16_t>(c.series.size()),
                                                    static_cast<int32_t>(c.names.size())}));
    for (const MtxClass& c : classes)
        for (const MtxSeries& s : c.series) MtxFormat::AppendLong(out, s.metricId);
    for (const MtxClass& c : classes) {
        std::string names;
        for (size_t i = 0; i < c.names.size(); ++i)
            names += (i ? std::string(1, '\0') : std::string()) + c.names[i];
        append(MtxFormat::PackNameBlockHeader(static_cast<int32_t>(names.size()), MtxFormat::kNamesUtf8));
        append(names);
    }
    for (const MtxClass& c : classes)
        for (const MtxSeries& s : c.series) {
            MtxSeriesHeader head;
            head.Count = static_cast<int32_t>(s.values.size());
            double sum = 0, low = s.values.empty() ? 0 : s.values[0], high = low;
            for (double v : s.values) {
                sum += v;
                low = std::min(low, v);
                high = std::max(high, v);
            }
            head.Mean = s.values.empty() ? 0 : sum / static_cast<double>(s.values.size());
            head.Min = low;
            head.Max = high;
            head.Kind = MtxValueKind::Double;
            head.BytesPerValue = 0;
            append(MtxFormat::PackSeriesHeader(head));
            for (double v : s.values) MtxFormat::AppendDouble(out, v);
        }
    // The catalogue reads only databases whose digest matches.
    header.Digest = MtxFormat::ComputeDigest(header, MtxFormat::kHeaderSize + out.size());
    const auto headerBytes = MtxFormat::PackHeader(header);
    out.insert(out.begin(), headerBytes.begin(), headerBytes.end());
    return std::string(out.begin(), out.end());
}

// A folder of databases with the catalogue that searches it.
class ReportCatalogue {
  public:
    ReportCatalogue() : settings_(scratch_.Native("settings.ini")) {
        scratch_.MakeDir("db");
        scratch_.MakeDir("cwd");
        scratch_.MakeDir("program");
        settings_.Write(u"Databases", u"Path1", scratch_.U16("db"));
    }
    void Add(const std::string& file, const std::string& bytes) { scratch_.Write("db/" + file, bytes); }
    MetricRead::Services Services() {
        MetricRead::Services services;
        services.settings = &settings_;
        services.currentFolder = scratch_.U16("cwd");
        services.programFolder = scratch_.U16("program");
        return services;
    }
    SettingsStore& Settings() { return settings_; }
    const ScratchDir& Scratch() const { return scratch_; }

  private:
    ScratchDir scratch_;
    SettingsStore settings_;
};

// html5lib's parse errors of a page, one a line, the missing DOCTYPE aside (the viewer's pages
// start with HTML as they always did); "" when it parses cleanly.
inline std::string Html5libErrors(const std::string& path) {
    const ProgramRun run =
        RunProgram({"/usr/bin/python3", "-c",
                    "import html5lib,sys; p=html5lib.HTMLParser(); p.parse(open(sys.argv[1],'rb'));"
                    " [print(e) for e in p.errors if e[1] != 'expected-doctype-but-got-start-tag']",
                    path},
                   {.errors = RunOptions::Errors::WithOutput});
    return run.Ok() ? run.output : run.output + "(python3 failed)";
}

// The tests' reports go to "Tallyscope reports" in the test's temporary folder: made where
// "Save report as" opens, and emptied so that each test starts with its plain names.
inline void ClearReportFolder() {
    const std::string folder = ToUtf8(TempFile::GetTempDirectory()) + "Tallyscope reports";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    ReportMetrics::ReportFolder() = FromUtf8(folder);
}

// The documents the launcher was asked to open, in order.
inline std::vector<std::string> OpenedDocuments(const RecordingLauncher& launcher) {
    std::vector<std::string> opened;
    for (const RecordingLauncher::Call& call : launcher.Calls())
        if (call.argv.size() == 2 && call.argv[0] == "xdg-open") opened.push_back(call.argv[1]);
    return opened;
}

}  // namespace codrovan::testing

#pragma once
// A real analysis of one of the small projects beside these tests, and a report device that
// records what the reports write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/Symbols.h"

namespace codrovan {

class CodeAnalysisTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        Symbols::InitSymbols(1252);
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    // Analyses a project below windows/code/tests/fixtures completely.
    void Analyze(const std::string& rel) {
        ScriptedPrompts prompts;
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(
                      FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/windows/code/tests/fixtures/" + rel),
                      false, host),
                  AnalysisStartResult::Completed);
        calls.clear();
    }
    // The recorded calls that make up the text: table rows, headings, lines and parts.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (const std::string& call : calls)
            for (const char* start :
                 {"TablePrint(", "Title(", "Heading(", "PrintLine(", "PrintPart(", "Color("})
                if (call.starts_with(start)) out.push_back(call);
        return out;
    }
    bool Has(const std::string& row) const {
        const std::vector<std::string> rows = Rows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    // The rows under a heading, up to the next heading.
    std::vector<std::string> Section(const std::string& heading) const {
        const std::vector<std::string> rows = Rows();
        auto at = std::find(rows.begin(), rows.end(), "Heading(2|" + heading + ")");
        std::vector<std::string> out;
        if (at == rows.end()) return out;
        for (++at; at != rows.end() && !at->starts_with("Heading(2|"); ++at) out.push_back(*at);
        return out;
    }
    std::vector<std::string> calls;
};

}  // namespace codrovan

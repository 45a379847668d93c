#pragma once
// The fixture of the metrics reports' tests: tables built by hand, the report written to a
// recording device through the real facade and compared with a committed golden text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/metrics/values/tests/MetricsTables.h"

namespace codrovan {

using testing::MetricsTables;

class MetricsReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
    }
    // The recorded calls from StartDoc on, without the facade's own set-up.
    std::string Recorded() const {
        std::string text;
        bool started = false;
        for (const std::string& call : calls) {
            started = started || call.rfind("Title(", 0) == 0;
            if (started) text += call + "\n";
        }
        return text;
    }
    // A committed golden text; with CODROVAN_UPDATE_GOLDEN set, the recorded text replaces it.
    std::string Golden(const std::string& name) const {
        const std::string path = CODROVAN_FIXTURES "/reports/" + name;
        if (std::getenv("CODROVAN_UPDATE_GOLDEN")) std::ofstream(path, std::ios::binary) << Recorded();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    MetricsTables tb;
};

}  // namespace codrovan

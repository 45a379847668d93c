#pragma once
// Writing metrics databases in tests and reading them back with the independent reader
// (passes/metrics/tests/mtxdump.py, run with python3).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "passes/metrics/MetricSave.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "testsupport/RunProgram.h"
#include "vbruntime/DateFunc.h"

namespace codrovan::testing {

struct MtxMetric {
    int32_t id = 0;
    std::vector<double> values;  // one per item, in the order of the class's names
};

struct MtxClass {
    int32_t classNr = 0;
    std::vector<std::u16string> names;
    std::vector<MtxMetric> metrics;
};

inline double Serial(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateFunc::DateToSerial(DateTimeParts{year, month, day, hour, minute, second}).value();
}

// Declares the classes and writes their series, in the calling order the writer expects.
inline void WriteClasses(MetricSave& writer, const std::vector<MtxClass>& classes) {
    for (const MtxClass& c : classes) {
        const std::vector<int16_t> fileNrs(c.names.size(), 1);
        writer.AddClass(c.classNr, static_cast<int32_t>(c.names.size()), c.names, fileNrs);
        for (const MtxMetric& m : c.metrics) writer.AddMetricToClass(m.id);
        writer.ClassDone();
    }
    writer.SaveClasses();
    for (const MtxClass& c : classes)
        for (const MtxMetric& m : c.metrics) {
            CStats stats;
            stats.Init(static_cast<int32_t>(m.values.size()), false);
            for (double v : m.values) stats.AddValue(v);
            writer.SaveSeries(stats);
        }
}

// Runs the independent reader on a database: 0 when the dump contains `expectedJson`, 1 when it
// differs (the difference is printed), 2 when the file is cut short.
inline int ReadBack(const std::string& file, const std::string& expectedJson) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string expectFile =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/mtx-expected-" + std::to_string(::getpid()) + ".json";
    std::ofstream(expectFile, std::ios::binary) << expectedJson;
    const ProgramRun run =
        RunProgram({"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/passes/metrics/tests/mtxdump.py", file,
                    "--expect", "@" + expectFile});
    std::fputs(run.output.c_str(), stdout);
    std::remove(expectFile.c_str());
    return run.status;
}

}  // namespace codrovan::testing

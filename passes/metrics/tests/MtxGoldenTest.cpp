// The committed databases in tests/fixtures are what the writer makes of two fixed analyses, with
// a fixed clock and generator; their JSON dumps (mtxdump.py) serve the viewer's reader tests.
// CODROVAN_WRITE_FIXTURES=FOLDER writes them anew into FOLDER instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// One database to write: the arguments of SaveDatabase and the classes for WriteClasses. Values
// belong to names by position, so each metric needs as many values as its class has names.
struct Golden {
    const char* file;
    std::u16string title, name;
    double date;
    std::vector<MtxClass> classes;
};

// The first case has a class without items, whose one metric gets an empty series. The second has
// values that do not fit 16 bits, such as -40000 and 70000, and a title of 6 + 1 + 120 = 127
// UTF-16 units. Changing any data here calls for writing the fixtures anew.
std::vector<Golden> Goldens() {
    // Serial dates count days, so saved - 1.25 below is 30 hours earlier: 29 April 2024, 11:05.
    const double saved = Serial(2024, 4, 30, 17, 5, 0);
    return {
        {"sample.mtx",
         u"Sample v1.0.0",
         u"Sample.vbp",
         Serial(2024, 5, 6, 13, 45, 30),
         {{0, {u""}, {{1002, {1234}}, {1009, {3}}, {1021, {saved}}, {1300, {2.75}}, {1400, {0}}}},
          {1,
           {u"Module1.bas", u"Form1.frm", u"Caf\u00e9.cls"},
           {{2001, {120, 48, 310}},
            {2015, {12.5, 0, 33.3}},
            {2031, {saved, saved - 1.25, saved}},
            {2100, {1, 1, 1}}}},
          {3,
           {u"Form1.cmdOK_Click", u"Module1.Main", u"Caf\u00e9.Total [Get]", u"Caf\u00e9.Total [Let]",
            u"Module1._Init"},
           {{4001, {12, 30, 4, 5, 2}}, {4012, {1, 3, 1, 1, 1}}, {4161, {0.5, 2.5, 1.5, -0.5, 1}}}},
          {4, {}, {{5001, {}}}}}},
        {"wide.mtx",
         u"\u041f\u0440\u043e\u0435\u043a\u0442 " + std::u16string(120, u'\u00fc'),
         u"Gruppe.vbg",
         Serial(1999, 12, 31, 23, 59, 59),
         {{0, {u""}, {{1002, {70000}}}},
          {2,
           {u"\u0424\u043e\u0440\u043c\u0430", u"zeta", u"Alpha", u"_hidden"},
           {{3001, {-40000, 5, 70000, 2147483647}},
            {3003, {-3, 300, 7, 0}},
            {3011, {1, 2, 3, 4}},
            {3012, {0.25, 0.25, 0.25, 0.25}}}}}},
    };
}

TEST(MtxGolden, WriterMakesTheCommittedFiles) {
    testing::ScratchDir dir;
    SettingsStore settings(dir.Native("settings.ini"));
    ScriptedPrompts prompts;
    const char* writeTo = std::getenv("CODROVAN_WRITE_FIXTURES");
    for (const Golden& g : Goldens()) {
        MetricSave::Services services;
        services.settings = &settings;
        // The clock is fixed because the files are compared byte for byte; the time of the run
        // must not reach them.
        services.now = [] { return Serial(2024, 5, 7, 9, 30, 0); };
        services.generator = u"Codrovan v10.3.02";
        const std::string file = writeTo ? std::string(writeTo) + "/" + g.file : dir.Native(g.file);
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(FromUtf8(file), g.title, g.name, g.date));
        testing::WriteClasses(writer, g.classes);
        // The file is compared only after Close has succeeded, when the writer is done with it.
        ASSERT_TRUE(writer.Close());
        if (writeTo) continue;
        std::ifstream golden(std::string(CODROVAN_FIXTURES) + "/" + g.file, std::ios::binary);
        ASSERT_TRUE(golden) << g.file;
        // EXPECT instead of ASSERT lets the loop go on, so a difference in sample.mtx does not
        // hide one in wide.mtx.
        EXPECT_EQ(dir.Read(g.file), std::string(std::istreambuf_iterator<char>(golden), {})) << g.file;
    }
}

}  // namespace
}  // namespace codrovan

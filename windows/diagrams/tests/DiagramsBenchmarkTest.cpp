// Speed of the diagram window's model on a generated project of 100,000 procedures (10,000
// modules of 10, each procedure calling the next one of its module and one of the next module):
// the build of "Procedure calls" with its Available items list, "Add all", "Remove all", and a
// link search of indefinite levels from one item. Prints the seconds of each step; run it from a
// Release build for real figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tables/ProcModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/BenchmarkClock.h"
#include "windows/diagrams/DiagramsModel.h"

namespace codrovan {
namespace {

struct QuietSite final : DiagramsSite {
    void Changed() override {}
    void SetFocus(DiagramList) override {}
    void ShowHourglass() override {}
    void RestoreMousePointer() override {}
    void LayOut() override {}
    void PrintPreview(const std::u16string&, const StdPicture&, const std::u16string&) override {}
};

std::u16string Number(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

TEST(DiagramsBenchmark, ProcedureCallsOfAHundredThousandProcedures) {
    constexpr int kModules = 10000, kProcsPerModule = 10;
    testing::TableBuilder tb;
    const std::int32_t proj = tb.Project(u"Large", u"/src/Large.vbp");
    std::vector<std::vector<std::int32_t>> procs(kModules);
    for (int m = 0; m < kModules; ++m) {
        const std::int32_t file = tb.File(u"/src/Module" + Number(m) + u".bas", FileKind::Module, proj);
        const std::int32_t module = tb.Module(u"Module" + Number(m), file);
        tb.Declarations(module);
        for (int p = 0; p < kProcsPerModule; ++p)
            procs[m].push_back(testing::TableBuilder::Proc(module, u"Proc" + Number(p)));
    }
    modLogModule::BuildLogModules();
    for (int m = 0; m < kModules; ++m)
        for (int p = 0; p < kProcsPerModule; ++p)
            Procs()[procs[m][p]].Callees = {procs[m][(p + 1) % kProcsPerModule],
                                            procs[(m + 1) % kModules][p]};
    ProcModule::BuildCallerLists();

    QuietSite site;
    TablesDiagramAnalysis analysis;
    DiagramsModel model(site, analysis);
    model.Load();
    auto start = testing::BenchmarkClock::now();
    model.ChangeStyle(11);
    const double built = testing::SecondsSince(start);
    ASSERT_EQ(model.Available().Count(), kModules * kProcsPerModule);
    start = testing::BenchmarkClock::now();
    model.AddAllItems();
    const double added = testing::SecondsSince(start);
    ASSERT_EQ(model.Selected().Count(), kModules * kProcsPerModule);
    const std::u16string links = model.EdgesText();
    start = testing::BenchmarkClock::now();
    model.RemoveAllItems();
    const double removed = testing::SecondsSince(start);
    model.Available().SetSelected(0, true);
    model.AddSelectedItems();
    model.Selected().SetSelected(0, true);
    model.SetLevelsIndex(5);
    start = testing::BenchmarkClock::now();
    model.FindLinks(2);
    const double searched = testing::SecondsSince(start);
    EXPECT_EQ(model.Linked().Count(), kModules * kProcsPerModule - 1);
    std::printf(
        "style 11, %d procedures (%s): build and list %.2f s, add all %.2f s, remove all %.2f s, "
        "indefinite link search %.2f s\n",
        kModules * kProcsPerModule, std::string(links.begin(), links.end()).c_str(), built, added, removed,
        searched);
}

}  // namespace
}  // namespace codrovan

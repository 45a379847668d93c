// Speed of the styles and the DOT text on a generated project of 2,000 modules with 10 procedures
// each: style 12 (one cluster block per logical module) with every procedure in the diagram, each
// procedure calling the next one of its module and one procedure of the next module. Prints the
// seconds of building the graph and of writing the text, and the text's length; run it from a
// Release build for real figures. Then the layout and rendering of a diagram of 1000 links (the
// size at which the diagram window asks "Diagram too large?") through Graphviz, on the calling
// thread as the window does it, and its export as a Visio XML drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "windows/diagrams/DiagramStyles.h"
#include "windows/diagrams/VisioExport.h"
#include "windows/diagrams/WGVSaver.h"
#include "windows/diagrams/WGVSupport_Config.h"

namespace codrovan {
namespace {

struct NoLists final : DiagramLists {
    void ClearItemLists() override {}
    void FillItemList(const clsDepGraph&) override {}
    void UpdateCounts(std::int32_t, std::int32_t) override {}
    void ShowWarning(std::u16string_view) override {}
    void ClearStartList() override {}
    void AddStartEntry(std::u16string_view, std::int32_t) override {}
};

std::u16string Number(int value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// Modules of procedures, each calling the next one of its module and the one of the same place in
// the next module (two links a procedure), and the diagram of style 12 with every procedure in it.
struct CallsProject {
    testing::TableBuilder tb;
    TablesDiagramAnalysis analysis;
    EnterpriseDiagram diagram{analysis};
    NoLists lists;
    double built = 0;
    CallsProject(int kModules, int kProcsPerModule) {
        const std::int32_t proj = tb.Project(u"Large", u"/src/Large.vbp");
        std::vector<std::vector<std::int32_t>> procs(kModules);
        for (int m = 0; m < kModules; ++m) {
            const std::int32_t file = tb.File(u"/src/Module" + Number(m) + u".bas", FileKind::Module, proj);
            const std::int32_t module = tb.Module(u"Module" + Number(m), file);
            tb.Declarations(module);
            for (int p = 0; p < kProcsPerModule; ++p) {
                procs[m].push_back(testing::TableBuilder::Proc(module, u"Proc" + Number(p)));
            }
        }
        modLogModule::BuildLogModules();
        for (int m = 0; m < kModules; ++m) {
            for (int p = 0; p < kProcsPerModule; ++p) {
                Procs()[procs[m][p]].Callees = {procs[m][(p + 1) % kProcsPerModule],
                                                procs[(m + 1) % kModules][p]};
            }
        }
        ProcModule::BuildCallerLists();
        DiagramStyles styles(diagram, lists);
        diagram.StyleIndex = 12;
        const auto start = testing::BenchmarkClock::now();
        styles.BuildStyleGraph();
        built = testing::SecondsSince(start);
        for (const NodeRef& node : diagram.DiagramGraph.Nodes) node->flag = true;
    }
};

TEST(DiagramBenchmark, LayoutAndRenderingOfAThousandLinks) {
    CallsProject project(50, 10);
    const std::u16string text = project.diagram.MakeDotText(false);
    std::int32_t nodes = 0, links = 0;
    project.diagram.CountSelection(nodes, links);
    ASSERT_EQ(links, 1000);
    auto start = testing::BenchmarkClock::now();
    StdPicture picture = WGVSupport_Config::RenderDotPicture(text);
    const double pictured = testing::SecondsSince(start);
    ASSERT_NE(picture, nullptr);
    std::int32_t width = 0, height = 0;
    picture->GetPixelSize(width, height);
    start = testing::BenchmarkClock::now();
    std::vector<std::uint8_t> xdot;
    ASSERT_TRUE(WGVSupport_Config::GetDOT()->Render(ToUtf8(text), "xdot", xdot));
    const double laidOut = testing::SecondsSince(start);
    std::printf(
        "style 12: %d procedures, %d links, 50 blocks: layout and PNG picture %.2f s (%d x %d pixels), "
        "layout and xdot %.2f s\n",
        nodes, links, pictured, width, height, laidOut);
}

// Saving the diagram of 1000 links in each picture format (each a layout and a rendering of its own).
TEST(DiagramBenchmark, SavingAThousandLinksInEveryFormat) {
    testing_qt::App();  // the metafile's fonts
    CallsProject project(50, 10);
    const char* const kExtensions[] = {"bmp", "png", "gif", "emf", "wmf", "ps", "dot"};
    for (int16_t format = 0; format <= 6; ++format) {
        const std::u16string text = project.diagram.MakeDotText(format == 5);
        const std::string path = testing::TestTempPath(std::string("thousand.") + kExtensions[format]);
        const auto start = testing::BenchmarkClock::now();
        ASSERT_TRUE(WGVSaver().Save(text, FromUtf8(path), format, u"Calls", u"Calls", u"Codrovan v10.3.02"))
            << format;
        const double seconds = testing::SecondsSince(start);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::fseek(file, 0, SEEK_END);
        const long bytes = std::ftell(file);
        std::fclose(file);
        std::printf("style 12, 1000 links, saved as %s: %.2f s, %ld bytes\n", kExtensions[format], seconds,
                    bytes);
    }
}

// The Visio export of the diagram of 1000 links: the shapes, connectors and glue, the dot layout
// of the positions and the Visio XML file.
TEST(DiagramBenchmark, VisioExportOfAThousandLinks) {
    CallsProject project(50, 10);
    VisioExport visio(project.diagram);
    visio.TemplatePath = FromUtf8(CODROVAN_SOURCE_ROOT "/windows/diagrams/EntDiag1.vtx");
    const std::string path = testing::TestTempPath("thousand.vdx");
    GaugeFormLogic progress;
    const auto start = testing::BenchmarkClock::now();
    ASSERT_TRUE(visio.RunVisioExport(FromUtf8(path), progress));
    const double seconds = testing::SecondsSince(start);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_END);
    const long bytes = std::ftell(file);
    std::fclose(file);
    std::printf("style 12, 500 procedures, 1000 links, exported to Visio XML: %.2f s, %ld bytes\n", seconds,
                bytes);
}

TEST(DiagramBenchmark, ProcedureCallsGroupedByModule) {
    constexpr int kModules = 2000;
    constexpr int kProcsPerModule = 10;
    testing::TableBuilder tb;
    const std::int32_t proj = tb.Project(u"Large", u"/src/Large.vbp");
    std::vector<std::vector<std::int32_t>> procs(kModules);
    for (int m = 0; m < kModules; ++m) {
        const std::int32_t file = tb.File(u"/src/Module" + Number(m) + u".bas", FileKind::Module, proj);
        const std::int32_t module = tb.Module(u"Module" + Number(m), file);
        tb.Declarations(module);
        for (int p = 0; p < kProcsPerModule; ++p) {
            procs[m].push_back(testing::TableBuilder::Proc(module, u"Proc" + Number(p)));
        }
    }
    modLogModule::BuildLogModules();
    for (int m = 0; m < kModules; ++m) {
        for (int p = 0; p < kProcsPerModule; ++p) {
            Procs()[procs[m][p]].Callees = {procs[m][(p + 1) % kProcsPerModule],
                                            procs[(m + 1) % kModules][p]};
        }
    }
    ProcModule::BuildCallerLists();

    TablesDiagramAnalysis analysis;
    EnterpriseDiagram diagram(analysis);
    NoLists lists;
    DiagramStyles styles(diagram, lists);
    diagram.StyleIndex = 12;
    const auto start = testing::BenchmarkClock::now();
    styles.BuildStyleGraph();
    const double built = testing::SecondsSince(start);
    for (const NodeRef& node : diagram.DiagramGraph.Nodes) node->flag = true;
    const auto writeStart = testing::BenchmarkClock::now();
    const std::u16string text = diagram.MakeDotText(false);
    const double written = testing::SecondsSince(writeStart);
    std::int32_t nodes = 0, links = 0;
    diagram.CountSelection(nodes, links);
    std::printf(
        "style 12: %d procedures, %d links, %d blocks: graph %.3f s, DOT text %.3f s, %zu characters\n",
        nodes, links, analysis.LogModuleCount(), built, written, text.size());
    EXPECT_EQ(nodes, kModules * kProcsPerModule);
    EXPECT_EQ(links, 2 * kModules * kProcsPerModule);
}

}  // namespace
}  // namespace codrovan

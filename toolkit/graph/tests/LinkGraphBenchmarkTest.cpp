// Paints the graph window's largest graph, 1001 nodes with 3000 links, on the widget offscreen,
// and reports the time of one paint and the node visits it made.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "testsupport/QtTestApp.h"
#include "toolkit/graph/ui/LinkGraphWidget.h"
#include "toolkit/widgets/Screens.h"

namespace codrovan {
namespace {

TEST(LinkGraphBenchmark, PaintOf1001NodesAnd3000Links) {
    testing_qt::App();
    Screens::InstallScreenValues();
    LinkGraphWidget widget;
    widget.resize(1200, 900);
    LinkGraph& graph = widget.Graph();
    std::mt19937 random(7);
    const auto build0 = std::chrono::steady_clock::now();
    graph.DisablePaint();
    std::vector<LinkGraphNodePtr> nodes;
    for (int i = 0; i < 1001; ++i)
        nodes.push_back(graph.AddNode(u"Module" + std::u16string(1, char16_t(u'A' + i % 26))));
    // A tree from the centre node (1000 links), then 2000 more between random nodes.
    for (size_t i = 1; i < nodes.size(); ++i) nodes[(i - 1) / 4]->AddLink(nodes[i]);
    int links = 1000;
    while (links < 3000) {
        auto& from = nodes[random() % nodes.size()];
        auto& to = nodes[random() % nodes.size()];
        if (from == to || from->FindLink(to)) continue;
        from->AddLink(to);
        ++links;
    }
    graph.EnablePaint();
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build0).count();

    const int runs = 20;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) graph.Refresh();
    const double paintMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / runs;
    std::printf(
        "graph build (DisablePaint..EnablePaint): %.1f ms; one paint: %.2f ms; node visits per paint: %llu "
        "(%.1f per node)\n",
        buildMs, paintMs, (unsigned long long)graph.PaintNodeVisits(),
        double(graph.PaintNodeVisits()) / double(nodes.size()));
    EXPECT_EQ(graph.PaintNodeVisits(), 7u * nodes.size());
}

}  // namespace
}  // namespace codrovan

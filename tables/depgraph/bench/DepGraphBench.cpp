// Throughput of the directed-graph algorithms on two kinds of large graph: a chain (each node
// calls the next, the deepest path there is) and a random graph of two edges per node. Each is
// measured at a size and at twice that size, so the ratio shows whether the time grows linearly.
//
//   diagrams-bench [EDGES]    (default 1000000: the larger graphs have about EDGES edges)
//
// Times are the best of several rounds, so that other work on a shared machine disturbs them
// less. Run it from a Release build.
//
// Each graph is also read once in the plainest way, every edge's neighbour in both lists, which
// is linear by construction. On a random graph every step lands somewhere else in memory, and a
// read costs more the more memory the graph spans, so the plain pass shows how much of a ratio
// above 2 comes from the machine rather than from the algorithms.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tables/depgraph/clsDepGraph.h"

namespace codrovan {
namespace {

using Clock = std::chrono::steady_clock;

// Keeps the plain pass from being optimised away.
volatile std::int64_t plainPassSum = 0;

struct Shape {
    const char* name;
    std::int32_t nodes;
    std::int64_t edges;
    std::function<void(clsDepGraph&)> build;
};

clsDepGraph Nodes(std::int32_t count, std::vector<NodeRef>& nodes) {
    clsDepGraph graph;
    nodes.clear();
    nodes.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) nodes.push_back(graph.AddNode(u""));
    return graph;
}

Shape Chain(std::int32_t count) {
    return {"chain", count, count - 1, [count](clsDepGraph& graph) {
                std::vector<NodeRef> nodes;
                graph = Nodes(count, nodes);
                for (std::int32_t i = 0; i + 1 < count; ++i) graph.AddEdge(nodes[i], nodes[i + 1]);
            }};
}

Shape Random(std::int32_t count, std::int64_t edges) {
    return {"random", count, edges, [count, edges](clsDepGraph& graph) {
                std::vector<NodeRef> nodes;
                graph = Nodes(count, nodes);
                std::mt19937_64 random(20240527);
                std::uniform_int_distribution<std::int32_t> pick(0, count - 1);
                for (std::int64_t e = 0; e < edges; ++e) {
                    const std::int32_t from = pick(random), to = pick(random);
                    graph.AddEdge(nodes[static_cast<std::size_t>(from)], nodes[static_cast<std::size_t>(to)]);
                }
            }};
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Times {
    double build = 1e9, plain = 1e9, components = 1e9, groups = 1e9, strongOnly = 1e9, levels = 1e9,
           release = 1e9;
    double Algorithms() const { return components + groups + strongOnly + levels; }
};

Times Measure(const Shape& shape, int rounds) {
    Times best;
    for (int round = 0; round < rounds; ++round) {
        auto graph = std::make_unique<clsDepGraph>();
        auto t0 = Clock::now();
        shape.build(*graph);
        auto t1 = Clock::now();
        std::int64_t sum = 0;
        for (const NodeRef& node : graph->Nodes) {
            for (const NodeRef& target : node->EdgeTo) sum += target->ID;
            for (const NodeRef& source : node->EdgeFrom) sum += source->ID;
        }
        auto plain = Clock::now();
        plainPassSum = sum;
        best.plain = std::min(best.plain, Seconds(plain - t1));
        t1 = Clock::now();
        const std::int32_t components = graph->CountConnectedComponents();
        auto t2 = Clock::now();
        std::int32_t groups = 0;
        {
            clsDepGraph condensed = graph->StronglyConnected(false);
            groups = condensed.Nodes.Count();
        }
        auto t3 = Clock::now();
        std::int32_t cycles = 0;
        {
            clsDepGraph strong = graph->StronglyConnected(true);
            cycles = strong.Nodes.Count();
        }
        auto t4 = Clock::now();
        const std::int32_t highest = graph->CalculateDependencyLevels(false);
        auto t5 = Clock::now();
        graph.reset();
        auto t6 = Clock::now();
        if (round == 0)
            std::printf("  %s %d nodes %lld edges: %d components, %d groups, %d cyclic groups, %d levels\n",
                        shape.name, shape.nodes, static_cast<long long>(shape.edges), components, groups,
                        cycles, highest);
        best.build = std::min(best.build, Seconds(t1 - t0));
        best.components = std::min(best.components, Seconds(t2 - t1));
        best.groups = std::min(best.groups, Seconds(t3 - t2));
        best.strongOnly = std::min(best.strongOnly, Seconds(t4 - t3));
        best.levels = std::min(best.levels, Seconds(t5 - t4));
        best.release = std::min(best.release, Seconds(t6 - t5));
    }
    return best;
}

void Report(const Shape& shape, const Times& t) {
    auto rate = [](double count, double seconds) { return seconds > 0 ? count / seconds / 1e6 : 0.0; };
    std::printf(
        "  %-6s %8d nodes %8lld edges | build %.3f s | plain pass %.3f s | components %.3f s | "
        "strong groups %.3f s | cyclic only %.3f s | levels %.3f s | release %.3f s\n",
        shape.name, shape.nodes, static_cast<long long>(shape.edges), t.build, t.plain, t.components,
        t.groups, t.strongOnly, t.levels, t.release);
    const double algorithms = t.Algorithms();
    std::printf(
        "         all four algorithms %.3f s: %.2f M nodes/s, %.2f M edges/s "
        "(strong groups alone: %.2f M nodes/s, %.2f M edges/s)\n",
        algorithms, rate(shape.nodes, algorithms), rate(static_cast<double>(shape.edges), algorithms),
        rate(shape.nodes, t.groups), rate(static_cast<double>(shape.edges), t.groups));
}

}  // namespace
}  // namespace codrovan

int main(int argc, char** argv) {
    using namespace codrovan;
    const std::int64_t edges = argc > 1 ? std::atoll(argv[1]) : 1000000;
    if (edges < 1000 || edges > 100000000) {
        std::fprintf(stderr, "usage: diagrams-bench [EDGES between 1000 and 100000000]\n");
        return 2;
    }
    const int rounds = 5;
    const auto half = static_cast<std::int32_t>(edges / 2);
    const Shape shapes[2][2] = {
        {Chain(half + 1), Chain(static_cast<std::int32_t>(edges) + 1)},
        {Random(half / 2, half), Random(static_cast<std::int32_t>(edges / 2), edges)},
    };
    std::printf("Directed graph algorithms, best of %d rounds\n", rounds);
    for (const auto& pair : shapes) {
        const Times small = Measure(pair[0], rounds);
        const Times large = Measure(pair[1], rounds);
        Report(pair[0], small);
        Report(pair[1], large);
        const double algorithms = large.Algorithms() / small.Algorithms(), plain = large.plain / small.plain;
        std::printf(
            "  %s, twice the edges: algorithms %.2fx the time, building %.2fx, the plain pass %.2fx;\n"
            "    measured in plain passes, the algorithms take %.1f and %.1f: %.2fx\n\n",
            pair[0].name, algorithms, large.build / small.build, plain, small.Algorithms() / small.plain,
            large.Algorithms() / large.plain, algorithms / plain * 2);
    }
    return 0;
}

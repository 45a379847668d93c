#pragma once
// Helpers of the graph tests. Small graphs are written as text: Build("ABCD", "AB BC CA CD") adds
// the nodes A, B, C, D in that order (AddNode with an empty key, so IDs 1, 2, 3 ...), each named
// after its letter, then the edges A to B, B to C, C to A and C to D in that order.
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/depgraph/clsDepGraph.h"

namespace codrovan::testing {

// The number of the error an action raises; 0 when it raises none.
inline int ErrorNumber(const std::function<void()>& action) {
    try {
        action();
    } catch (const VBError& e) {
        return e.Number();
    }
    return 0;
}

struct BuiltGraph {
    clsDepGraph graph;
    std::map<char, NodeRef> node;
    const NodeRef& operator[](char name) const { return node.at(name); }
};

// nodes: every node in the order it is added (nodes of the edges that are not listed come
// after); edges: "XY" pairs separated by blanks.
inline BuiltGraph Build(const std::string& nodes, const std::string& edges) {
    BuiltGraph built;
    auto add = [&](char name) {
        if (built.node.count(name)) return;
        NodeRef node = built.graph.AddNode(u"");
        node->Name = std::u16string(1, static_cast<char16_t>(name));
        built.node[name] = node;
    };
    for (char c : nodes) add(c);
    std::istringstream in(edges);
    std::string edge;
    while (in >> edge) {
        add(edge[0]);
        add(edge[1]);
        built.graph.AddEdge(built.node[edge[0]], built.node[edge[1]]);
    }
    return built;
}

// Appends an item to a text of items separated by a blank (or another separator).
inline void Append(std::string& text, const std::string& item, char separator = ' ') {
    if (!text.empty()) text += separator;
    text += item;
}

// The names of a list's nodes, separated by blanks.
inline std::string Names(const NodeList& list) {
    std::string text;
    for (const NodeRef& node : list) Append(text, ToUtf8(node->Name));
    return text;
}

// The groups of a result graph, "|" between groups: "D|C B A".
inline std::string Groups(const clsDepGraph& result) {
    std::string text;
    for (const NodeRef& group : result.Nodes) Append(text, Names(group->ContainedNodes), '|');
    return text;
}

// The edges of a graph by node name, in node order and each node's EdgeTo order: "2>1 3>1".
inline std::string Edges(const clsDepGraph& graph) {
    std::string text;
    for (const NodeRef& node : graph.Nodes)
        for (const NodeRef& target : node->EdgeTo)
            Append(text, ToUtf8(node->Name) + ">" + ToUtf8(target->Name));
    return text;
}

// Each node's Cluster, in node order: "1 2 2".
inline std::string Clusters(const clsDepGraph& graph) {
    std::string text;
    for (const NodeRef& node : graph.Nodes) Append(text, std::to_string(node->Cluster));
    return text;
}

}  // namespace codrovan::testing

#include "platform/graphviz/GraphvizRead.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace codrovan {
namespace {

// Names get even identifiers in the order they are first met; anonymous objects odd ones, as the
// library's own scheme has it.
struct NameIds {
    explicit NameIds(Agraph_t* graph) : graph(graph) {}
    // The library takes a printed name for a string of the graph's own pool: it reads the mark of
    // an HTML string from before the text, and a writer interns the name again in that pool and
    // lets it go, which frees a string the pool did not hold yet. So each name is kept there. A
    // name kept in a std::string had whatever lay before it taken for that mark, and the plain
    // layout written now and again named the nodes "<1>", so that no place was found for them.
    Agraph_t* graph;
    std::unordered_map<std::string, IDTYPE> ids;
    std::vector<char*> names;
    IDTYPE nextAnonymous = 1;
};

void* OpenIds(Agraph_t* graph, Agdisc_t*) {
    return new NameIds(graph);
}

long MapId(void* state, int, char* name, IDTYPE* id, int create) {
    auto& ids = *static_cast<NameIds*>(state);
    if (name == nullptr) {
        *id = ids.nextAnonymous;
        ids.nextAnonymous += 2;
        return 1;
    }
    if (const auto found = ids.ids.find(name); found != ids.ids.end()) {
        *id = found->second;
        return 1;
    }
    if (!create) {
        // As the library's scheme answers a name it never met: no object has identifier 0.
        *id = 0;
        return 1;
    }
    ids.names.push_back(agstrdup(ids.graph, name));
    *id = static_cast<IDTYPE>(2 * ids.names.size());
    ids.ids.emplace(name, *id);
    return 1;
}

long AllocId(void*, int, IDTYPE) {
    return 1;
}

void FreeId(void*, int, IDTYPE) {}

char* PrintId(void* state, int, IDTYPE id) {
    auto& ids = *static_cast<NameIds*>(state);
    if (id % 2 != 0 || id == 0 || id / 2 > ids.names.size()) return nullptr;
    return ids.names[static_cast<size_t>(id / 2 - 1)];
}

void CloseIds(void* state) {
    auto* ids = static_cast<NameIds*>(state);
    for (char* name : ids->names) agstrfree(ids->graph, name);
    delete ids;
}

void RegisterId(void*, int, void*) {}

Agiddisc_t kTextOrderIds = {OpenIds, MapId, AllocId, FreeId, PrintId, CloseIds, RegisterId};

}  // namespace

Agraph_t* ReadGraphInTextOrder(const std::string& text) {
    FILE* in = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (in == nullptr) return nullptr;
    Agdisc_t discipline = {&AgMemDisc, &kTextOrderIds, &AgIoDisc};
    // The reader counts lines on from the last text it read; each text starts at its first line.
    agreadline(1);
    Agraph_t* graph = agread(in, &discipline);
    std::fclose(in);
    return graph;
}

}  // namespace codrovan

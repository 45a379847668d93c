#include "platform/graphviz/GraphvizRead.h"

#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>

namespace codrovan {
namespace {

// Names get even identifiers in the order they are first met; anonymous objects odd ones, as the
// library's own scheme has it.
struct NameIds {
    std::unordered_map<std::string, IDTYPE> ids;
    std::deque<std::string> names;  // a deque keeps the texts in place for print
    IDTYPE nextAnonymous = 1;
};

void* OpenIds(Agraph_t*, Agdisc_t*) {
    return new NameIds;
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
    ids.names.emplace_back(name);
    *id = static_cast<IDTYPE>(2 * ids.names.size());
    ids.ids.emplace(ids.names.back(), *id);
    return 1;
}

long AllocId(void*, int, IDTYPE) {
    return 1;
}

void FreeId(void*, int, IDTYPE) {}

char* PrintId(void* state, int, IDTYPE id) {
    auto& ids = *static_cast<NameIds*>(state);
    if (id % 2 != 0 || id == 0 || id / 2 > ids.names.size()) return nullptr;
    return ids.names[static_cast<size_t>(id / 2 - 1)].data();
}

void CloseIds(void* state) {
    delete static_cast<NameIds*>(state);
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

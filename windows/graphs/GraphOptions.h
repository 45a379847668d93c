#pragma once
// The graph options every graph build shares for as long as the program runs: they survive
// closing the graph window and are not stored.
#include <cstdint>

namespace codrovan {

struct GraphOptions {
    bool HidePrivateProcs = false;
    bool HidePropertyProcs = false;
    bool HideBinaries = false;
    // 0 backward links only ("called-by"), 1 both directions, 2 forward links only ("calls").
    uint8_t LinkDirection = 1;

    static GraphOptions& Current();
};

}  // namespace codrovan

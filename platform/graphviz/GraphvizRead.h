#pragma once
// Reading a graph's text with identifiers in the order the names first appear. The library's own
// reader makes a named object's identifier from where its interned name lies in memory, and keeps
// subgraphs (and so the order they are laid out, written and drawn in) in identifier order: one
// diagram laid out twice came out in two ways. Only this library's sources use it.
#include <graphviz/cgraph.h>

#include <string>

namespace codrovan {

// The graph of a DOT text, or null when it cannot be read (the library's messages say why).
Agraph_t* ReadGraphInTextOrder(const std::string& text);

}  // namespace codrovan

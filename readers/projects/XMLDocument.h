#pragma once
// An XML document read into memory: the whole line-break-normalised text once, and a tree of
// nodes holding positions into it. Queries take slash paths ("/Project/ItemGroup[2]").
#include <memory>
#include <string>
#include <string_view>

#include "readers/projects/XMLNodes.h"
#include "readers/projects/xmlNode.h"

namespace codrovan {

class XMLDocument : public std::enable_shared_from_this<XMLDocument> {
  public:
    XMLDocument() = default;
    ~XMLDocument();
    XMLDocument(const XMLDocument&) = delete;
    XMLDocument& operator=(const XMLDocument&) = delete;

    // True when any top-level node reports Changed(true).
    bool Changed() const;
    // Releases the tree; nodes still held elsewhere lose children, attributes and document.
    void Delete();
    // A new detached element node with an empty name, linked to this document.
    xmlNodePtr GetEmptyNode();
    // First node of GetNodes, or a new empty node; never null.
    xmlNodePtr GetNode(std::u16string_view xPath);
    std::u16string GetNodeAttribute(std::u16string_view xPathToNode, std::u16string_view attributeName);
    // "\" counts as "/"; "/*" is the root alone; leading slashes are dropped; the path is then
    // evaluated on the top-level nodes.
    XMLNodes GetNodes(std::u16string_view xPath);

    xmlNodePtr Root;
    XMLNodes Nodes;
    std::u16string XML;
};

}  // namespace codrovan

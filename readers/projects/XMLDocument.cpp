/*
 * Holds the tree of a parsed document and answers path queries on it. GetNodeAttribute rests on
 * GetNode, and GetNode on GetNodes, which hands the cleaned path to a temporary node placed above
 * the top-level ones. In GetNode a query without a match ends in an empty node, so callers can
 * chain calls without a null check.
 */
#include "readers/projects/XMLDocument.h"

namespace codrovan {

XMLDocument::~XMLDocument() {
    Delete();
}

bool XMLDocument::Changed() const {
    for (const auto& node : Nodes)
        if (node->Changed(true)) return true;
    return false;
}

void XMLDocument::Delete() {
    for (const auto& node : Nodes) node->Delete();
    Nodes.clear();
    // XMLReader puts the root in Nodes as well, so for such a document its Delete runs twice here.
    if (Root) Root->Delete();
    Root.reset();
}

xmlNodePtr XMLDocument::GetEmptyNode() {
    auto node = std::make_shared<xmlNode>();
    std::shared_ptr<XMLDocument> self = weak_from_this().lock();
    node->Init(u"", self, XMLNodeType::Element, nullptr);
    return node;
}

xmlNodePtr XMLDocument::GetNode(std::u16string_view xPath) {
    XMLNodes nodes = GetNodes(xPath);
    return nodes.empty() ? GetEmptyNode() : nodes.First();
}

std::u16string XMLDocument::GetNodeAttribute(std::u16string_view xPathToNode,
                                             std::u16string_view attributeName) {
    return GetNode(xPathToNode)->Attributes().Value(attributeName);
}

XMLNodes XMLDocument::GetNodes(std::u16string_view xPath) {
    std::u16string path(xPath);
    for (char16_t& c : path)
        if (c == u'\\') c = u'/';
    std::u16string_view rest = path;
    while (true) {
        if (rest == u"/*") {
            XMLNodes result;
            if (Root) result.Add(Root);
            return result;
        }
        if (rest.empty() || rest[0] != u'/') break;
        rest.remove_prefix(1);
    }
    // A temporary parent that holds the top-level nodes only while the path is evaluated.
    auto top = std::make_shared<xmlNode>();
    top->SetChildren(Nodes);
    XMLNodes result = top->GetNodes(rest);
    top->SetChildren(XMLNodes());
    return result;
}

}  // namespace codrovan

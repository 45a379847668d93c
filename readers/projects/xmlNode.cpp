/*
 * Implements a tree node that cuts its texts out of the document's XML string by 1-based,
 * inclusive positions. Children are held by shared pointers, while parent and document are weak
 * links, so the tree has no ownership cycles and the texts come back empty once the document is
 * gone. Changed attributes do not alter that string; only OpenTagSerialized() shows them. Walks
 * over whole subtrees use an explicit stack instead of recursion.
 */
#include "readers/projects/xmlNode.h"

#include <vector>

#include "readers/projects/XMLDocument.h"
#include "readers/projects/XMLSupport.h"

namespace codrovan {

xmlNode::~xmlNode() {
    // Only a subtree needs taking apart (without recursion); a leaf's fields go with it.
    if (!children_.empty()) Delete();
}

// The node's own attributes are tested first, so the subtree is walked only when they are
// unchanged. The walk stops at the first changed descendant.
bool xmlNode::Changed(bool recursive) const {
    if (attributes_.Changed) return true;
    if (!recursive) return false;
    std::vector<const xmlNode*> pending;
    for (const auto& child : children_) pending.push_back(child.get());
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (node->attributes_.Changed) return true;
        for (const auto& child : node->children_) pending.push_back(child.get());
    }
    return false;
}

void xmlNode::Delete() {
    parent_.reset();
    document_.reset();
    attributes_.Clear();
    // Taken apart without recursion, so that deeply nested input cannot exhaust the stack.
    std::vector<xmlNodePtr> pending = children_.Take();
    while (!pending.empty()) {
        xmlNodePtr node = std::move(pending.back());
        pending.pop_back();
        // The children are moved out before the node is released, so its destructor finds none and
        // does not start another Delete().
        for (xmlNodePtr& child : node->children_.Take()) pending.push_back(std::move(child));
        // Someone else may still hold this node, so its links are cleared explicitly and not left
        // to destruction.
        node->parent_.reset();
        node->document_.reset();
        node->attributes_.Clear();
    }
}

xmlNodePtr xmlNode::GetNode(std::u16string_view xPath) {
    XMLNodes nodes = GetNodes(xPath);
    if (!nodes.empty()) return nodes.First();
    if (auto document = document_.lock()) return document->GetEmptyNode();
    // With no document left, the result is a detached node whose positions are all 0, so its texts
    // are empty and the caller need not test for null.
    return std::make_shared<xmlNode>();
}

bool xmlNode::NodeExists(std::u16string_view xPath) {
    return !GetNodes(xPath).empty();
}

XMLNodes xmlNode::GetNodes(std::u16string_view xPath) {
    return ToXMLNodes().GetNodes(xPath);
}

// Sets only the upward links; the node is not added to the parent's children here.
void xmlNode::Init(std::u16string_view name, const std::shared_ptr<XMLDocument>& document, XMLNodeType type,
                   const xmlNodePtr& parent) {
    name_ = std::u16string(name);
    document_ = document;
    nodeType_ = type;
    parent_ = parent;
}

namespace {

// The text between two 1-based positions of a document's text, cut to its end.
std::u16string_view SliceOf(const std::u16string& xml, long from, long to) {
    // For "<a>x</a>", positions 4 to 4 give "x", and 5 to 20 is cut to 8 and gives "</a>". The
    // view points into xml and must not outlive it.
    if (from < 1 || to < from || static_cast<size_t>(from) > xml.size()) return {};
    size_t last = std::min(static_cast<size_t>(to), xml.size());
    return std::u16string_view(xml).substr(static_cast<size_t>(from) - 1,
                                           last - static_cast<size_t>(from) + 1);
}

}  // namespace

std::u16string xmlNode::Slice(long from, long to) const {
    auto document = document_.lock();
    if (!document) return {};
    return std::u16string(SliceOf(document->XML, from, to));
}

std::u16string xmlNode::innerXML() const {
    // Position 0 means not set, as real positions start at 1. An end before the start is an
    // element with nothing inside.
    if (innerXMLStartPos == 0 || innerXMLEndPos < innerXMLStartPos) return {};
    return Slice(innerXMLStartPos, innerXMLEndPos);
}

std::u16string xmlNode::OpenTagSerialized() const {
    if (!attributes_.Changed) return Slice(openTagStartPos, openTagEndPos);
    switch (nodeType_) {
        case XMLNodeType::ProcessingInstruction:
            return u"<?" + name_ + u" " + attributes_.Serialized() + u"?>";
        case XMLNodeType::Element:
            // A closeTagEndPos of 0 means no closing tag was recorded, so the rebuilt tag closes
            // itself.
            return u"<" + name_ + u" " + attributes_.Serialized() + (closeTagEndPos != 0 ? u">" : u"/>");
        default:
            return attributes_.Serialized();
    }
}

std::u16string xmlNode::outerXML() const {
    if (openTagStartPos == 0) return {};
    // "<a>x</a>" has its open tag at 1 to 3 and its close tag ending at 8, so 1 to 8 is cut.
    // "<b/>" has no close position and falls back to the open tag, 1 to 4.
    if (closeTagEndPos >= openTagStartPos) return Slice(openTagStartPos, closeTagEndPos);
    if (openTagEndPos >= openTagStartPos) return Slice(openTagStartPos, openTagEndPos);
    return {};
}

std::u16string xmlNode::Text() const {
    // A leaf, or an element of one leaf (a property, an item's metadata), is that leaf's text,
    // read without a copy of the slice.
    const xmlNode* leaf = children_.empty() ? this : nullptr;
    if (children_.Count() == 1 && (*children_.begin())->children_.empty()) leaf = children_.begin()->get();
    if (leaf != nullptr) {
        if (leaf->openTagStartPos == 0 || leaf->openTagEndPos < leaf->openTagStartPos) return {};
        if (leaf->nodeType_ == XMLNodeType::Element) return {};
        auto document = leaf->document_.lock();
        if (!document) return {};
        const std::u16string_view slice = SliceOf(document->XML, leaf->openTagStartPos, leaf->openTagEndPos);
        // Only text nodes are decoded; comments and other markup come back as written.
        return leaf->nodeType_ == XMLNodeType::Text ? XMLSupport::DecodeText(slice) : std::u16string(slice);
    }
    std::u16string out;
    // Depth first, in document order; a node with children contributes only theirs.
    std::vector<const xmlNode*> pending{this};
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (!node->children_.empty()) {
            // Pushed last to first, because the stack hands back the latest entry: children a, b,
            // c go in as c, b, a and come out in document order.
            for (auto it = node->children_.end(); it != node->children_.begin();)
                pending.push_back((--it)->get());
            continue;
        }
        if (node->openTagStartPos == 0 || node->openTagEndPos < node->openTagStartPos) continue;
        if (node->nodeType_ == XMLNodeType::Text)
            out += XMLSupport::DecodeText(node->Slice(node->openTagStartPos, node->openTagEndPos));
        else if (node->nodeType_ != XMLNodeType::Element)
            out += node->Slice(node->openTagStartPos, node->openTagEndPos);
    }
    return out;
}

XMLNodes xmlNode::ToXMLNodes() {
    XMLNodes nodes;
    // The node must already be owned by a shared_ptr, otherwise shared_from_this() throws. The
    // same holds for GetNodes(), GetNode() and NodeExists(), which start here.
    nodes.Add(shared_from_this());
    return nodes;
}

}  // namespace codrovan

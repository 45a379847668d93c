/*
 * Keeps each link in two collections under one key: the outgoing one of its start node and the
 * incoming one of its end node. AddLink fills both, and DeleteLink clears both by way of the end
 * node's DeleteComingLink, so neither side may be changed alone. DeleteLinks drops the collections
 * themselves, after which the node can no longer be linked. Changes to text, tag, column,
 * suppressed counts and links are reported through NotifyChanged to the control behind the anchor.
 */
#include "toolkit/graph/LinkGraphNode.h"

#include "platform/VBError.h"
#include "toolkit/graph/LinkGraph.h"
#include "vbruntime/Text.h"

namespace codrovan {

namespace {

std::u16string Decimal(int32_t n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

// Writes each UTF-16 unit as one to three UTF-8 bytes, for the narrow error description: 0xE9
// becomes 0xC3 0xA9.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace

LinkGraphNode::LinkGraphNode()
    : links_(std::make_unique<LinkCollection>(kSource)),
      comingLinks_(std::make_unique<LinkCollection>(kSource)) {}

// A node is only released when nothing refers to it, and a link refers to both its ends: a node
// with links cannot get here, so there is nothing left to delete.
LinkGraphNode::~LinkGraphNode() = default;

void LinkGraphNode::SetText(std::u16string text) {
    text_ = std::move(text);
    NotifyChanged();
}

void LinkGraphNode::SetTag(std::any tag) {
    tag_ = std::move(tag);
    NotifyChanged();
}

void LinkGraphNode::SetSuppressedComingLinks(int16_t count) {
    suppressedComing_ = count;
    NotifyChanged();
}

void LinkGraphNode::SetSuppressedLinks(int16_t count) {
    suppressed_ = count;
    NotifyChanged();
}

void LinkGraphNode::SetParent(std::shared_ptr<LinkGraphAnchor> anchor, std::u16string storeKey) {
    anchor_ = std::move(anchor);
    storeKey_ = std::move(storeKey);
}

void LinkGraphNode::SetX(int32_t x) {
    x_ = x;
    NotifyChanged();
}

void LinkGraphNode::AddComingLink(const LinkGraphLinkPtr& link) {
    // The collection is gone once DeleteLinks has run; error 91 is raised instead of using a null
    // pointer.
    if (!comingLinks_) RaiseCollectionError(91, kSource);
    comingLinks_->Add(link->Key(), link);
}

void LinkGraphNode::SetScreenRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    screenLeft_ = left;
    screenRight_ = left + width;
    screenTop_ = top;
    screenBottom_ = top + height;
}

void LinkGraphNode::SetMetaRect(int32_t left, int32_t top, int32_t width, int32_t height) {
    metaLeft_ = left;
    metaRight_ = left + width;
    metaTop_ = top;
    metaBottom_ = top + height;
}

void LinkGraphNode::NotifyChanged() {
    // Without an anchor, or after the control has emptied it, this does nothing, so the setters
    // also work on a node that belongs to no control.
    if (LinkGraph* parent = Parent()) parent->NotifyNodeChanged(*this);
}

void LinkGraphNode::RaiseNodeError(int number, const std::string& description) const {
    throw VBError(number, kSource, description);
}

// Only a reference that is neither a node, nothing nor another object needs the control's lookup;
// without a control it resolves to null.
LinkGraphNodePtr LinkGraphNode::ResolveNode(const GraphArg& ref) {
    switch (ref.kind) {
        case GraphArg::Kind::Node:
            return ref.node;
        case GraphArg::Kind::Nothing:
            return nullptr;
        case GraphArg::Kind::Object:
            RaiseNodeError(13, "Cannot convert type " + ref.typeName + " to LinkGraphNode");
        default:
            return Parent() ? Parent()->Node(ref) : nullptr;
    }
}

LinkGraphLinkPtr LinkGraphNode::FindLink(const GraphArg& toNode) {
    LinkGraphNodePtr target = ResolveNode(toNode);
    if (!target || !links_) return nullptr;
    // Ends are compared by identity, not by key, because a node's key can be reassigned.
    for (const auto& entry : *links_)
        if (entry.item->ToNode() == target) return entry.item;
    return nullptr;
}

LinkGraphLinkPtr LinkGraphNode::AddLink(const GraphArg& toNode) {
    LinkGraphNodePtr target = ResolveNode(toNode);
    if (target.get() == this)
        RaiseNodeError(10000, "LinkGraphNode \"" + Narrow(text_) + "\" cannot create a link to itself");
    // A key naming no node, or none, has no target: nothing is made, so no half-made link remains.
    if (!target) return nullptr;
    // A deleted node has no link collections; a link to or from it would tie it into a cycle that
    // nothing breaks any more, so it fails as VB fails on the missing collection.
    if (!links_ || !target->comingLinks_) RaiseCollectionError(91, kSource);
    LinkGraphLinkPtr link = FindLink(target);
    if (!link) {
        link = std::make_shared<LinkGraphLink>();
        ++linkCounter_;
        // The counter only goes up, so a deleted link's number does not come back. The third link
        // made by node "A", going to "B", gets the key "ALink3ToB". The key must be set before the
        // link is stored, as both collections file it under that key.
        link->SetKey(key_ + u"Link" + Decimal(linkCounter_) + u"To" + target->Key());
        links_->Add(link->Key(), link);
        link->SetFromNode(shared_from_this());
        link->SetToNode(target);
        target->AddComingLink(link);
    }
    // Runs for a link that already existed as well; asking twice for the same target returns the
    // first link and makes no second one.
    if (LinkGraph* parent = Parent()) parent->RequestXCheck(shared_from_this());
    NotifyChanged();
    return link;
}

bool LinkGraphNode::DeleteLink(const GraphArg& toNode) {
    LinkGraphLinkPtr link = FindLink(toNode);
    if (!link) {
        NotifyChanged();
        return false;
    }
    // The link may hold the last references to either node: keep this one alive to the end.
    LinkGraphNodePtr self = shared_from_this();
    // Emptying the link drops its hold on the target, so the local pointer keeps that node alive
    // during the call. The link's key survives Empty and still serves for the removal below.
    if (LinkGraphNodePtr target = link->ToNode()) target->DeleteComingLink(link->Key());
    links_->Remove(link->Key());
    link->Empty();
    NotifyChanged();
    return true;
}

// Handles the end node's side only: the start node's collection keeps its entry until DeleteLink
// removes it. The key must name a link held here.
void LinkGraphNode::DeleteComingLink(std::u16string_view linkKey) {
    if (!comingLinks_) RaiseCollectionError(91, kSource);
    LinkGraphLinkPtr link = comingLinks_->Get(linkKey);
    link->Empty();
    comingLinks_->Remove(linkKey);
}

void LinkGraphNode::DeleteLinks() {
    LinkGraphNodePtr self = shared_from_this();
    if (links_) {
        for (const LinkGraphLinkPtr& link : links_->Items())
            if (link->ToNode()) DeleteLink(link->ToNode());
        // Reset only after the loop, since DeleteLink searches this collection for every link.
        links_.reset();
    }
    if (comingLinks_) {
        for (const LinkGraphLinkPtr& link : comingLinks_->Items()) {
            LinkGraphNodePtr from = link->FromNode();
            // The start node's DeleteLink calls back into this node's DeleteComingLink, so
            // comingLinks_ has to exist until the loop is done.
            if (from) from->DeleteLink(self);
        }
        comingLinks_.reset();
    }
    NotifyChanged();
}

void LinkGraphNode::EnsureVisible() {
    if (LinkGraph* parent = Parent()) parent->ShowNode(shared_from_this());
}

void LinkGraphNode::ShowPopupMenu(const std::any& menu, const std::any& defaultItem) {
    if (LinkGraph* parent = Parent())
        parent->PopupMenu(menu, 2, float(screenLeft_), float(screenBottom_), defaultItem);
}

}  // namespace codrovan

/*
 * Stores a link's colour and direction and then has the control of one of its ends recompute its
 * scroll ranges.
 */
#include "toolkit/graph/LinkGraphLink.h"

#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/LinkGraphNode.h"

namespace codrovan {

void LinkGraphLink::SetForeColor(int32_t color) {
    foreColor_ = color;
    NotifyParent();
}

void LinkGraphLink::SetDirection(int32_t direction) {
    direction_ = direction;
    NotifyParent();
}

void LinkGraphLink::NotifyParent() {
    // An emptied link has neither end, so nothing is told.
    const LinkGraphNode* end = to_ ? to_.get() : from_.get();
    if (end && end->Parent()) end->Parent()->RecomputeScrollRanges();
}

}  // namespace codrovan

/*
 * Holds an ordered list of nodes and evaluates slash paths on it. GetNodes cuts the path at its
 * slashes and passes the result of each SelectStep to the next, so a step works on the merged
 * matches of the one before. Sets of node addresses keep a child from being gathered twice, while
 * the vector keeps the order.
 */
#include "readers/projects/XMLNodes.h"

#include <unordered_set>

#include "platform/VBError.h"
#include "readers/projects/xmlNode.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The index of a step when it is a whole number ("2", "+2", "2.0"); nothing otherwise.
bool WholeNumber(std::u16string_view text, long& value) {
    text = TextView::Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }
    size_t digits = 0;
    long long v = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') {
        // Once v reaches 1000000000000, further digits are read but no longer added, so v cannot
        // overflow; the clamp below then makes it 2147483647.
        if (v < 1000000000000LL) v = v * 10 + (text[digits] - u'0');
        ++digits;
    }
    if (digits == 0) return false;
    if (digits < text.size()) {
        if (text[digits] != u'.') return false;
        // Only zeros may follow the point: "2.0" and "2." give 2, while "2.5" is no whole number.
        for (size_t k = digits + 1; k < text.size(); ++k)
            if (text[k] != u'0') return false;
    }
    if (negative) v = -v;
    value = v > 2147483647LL ? 2147483647L : (v < -2147483647LL ? -2147483647L : static_cast<long>(v));
    return true;
}

}  // namespace

const xmlNodePtr& XMLNodes::Add(xmlNodePtr newNode) {
    items_.push_back(std::move(newNode));
    return items_.back();
}

xmlNodePtr XMLNodes::Item(long index) const {
    if (index < 1 || index > Count()) throw VBError(9, "XMLNodes.Item", "Subscript out of range");
    return items_[static_cast<size_t>(index) - 1];
}

// The nodes already in the list stay as they are, and joining a list to itself adds nothing.
void XMLNodes::Join(const XMLNodes& newNodes) {
    std::unordered_set<const xmlNode*> present;
    present.reserve(items_.size() + newNodes.items_.size());
    for (const auto& node : items_) present.insert(node.get());
    for (const auto& node : newNodes.items_)
        if (present.insert(node.get()).second) items_.push_back(node);
}

void XMLNodes::Remove(long index) {
    if (index < 1 || index > Count()) throw VBError(9, "XMLNodes.Remove", "Subscript out of range");
    items_.erase(items_.begin() + (index - 1));
}

XMLNodes XMLNodes::ChildNodes() const {
    XMLNodes result;
    std::unordered_set<const xmlNode*> present;
    for (const auto& node : items_)
        for (const auto& child : node->Children())
            if (present.insert(child.get()).second) result.items_.push_back(child);
    return result;
}

XMLNodes XMLNodes::SelectStep(std::u16string_view step) const {
    std::u16string_view nameTest = step;
    std::u16string_view index;
    bool hasIndex = false;
    size_t bracket = step.find(u'[');
    if (bracket != std::u16string_view::npos) {
        nameTest = step.substr(0, bracket);
        index = step.substr(bracket + 1);
        if (!index.empty() && index.back() == u']') index.remove_suffix(1);
        hasIndex = true;
    }
    XMLNodes result;
    // An empty step keeps the set as it is, so "a//b" selects the same nodes as "a/b".
    if (nameTest.empty() || nameTest == u".") {
        result = *this;
    } else if (nameTest == u"*") {
        // Takes children of every type, text and comments included, while a name test accepts
        // elements only.
        result = ChildNodes();
    } else {
        std::unordered_set<const xmlNode*> present;
        for (const auto& node : items_)
            for (const auto& child : node->Children())
                if (child->NodeType() == XMLNodeType::Element && child->Name() == nameTest &&
                    present.insert(child.get()).second)
                    result.items_.push_back(child);
    }
    long n = 0;
    // The index counts through the matches of all parents together: with two ItemGroup nodes of
    // three Compile children each, "ItemGroup/Compile[4]" is the first Compile of the second
    // group. Zero, a negative index or one past the end gives an empty list, not an error as in
    // Item.
    if (hasIndex && WholeNumber(index, n)) {
        XMLNodes one;
        if (n >= 1 && n <= result.Count()) one.items_.push_back(result.items_[static_cast<size_t>(n) - 1]);
        return one;
    }
    return result;
}

XMLNodes XMLNodes::GetNodes(std::u16string_view xPath) const {
    XMLNodes current = *this;
    while (true) {
        size_t slash = xPath.find(u'/');
        if (slash == std::u16string_view::npos) return current.SelectStep(xPath);
        current = current.SelectStep(xPath.substr(0, slash));
        xPath.remove_prefix(slash + 1);
    }
}

}  // namespace codrovan

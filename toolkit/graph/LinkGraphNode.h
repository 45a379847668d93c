#pragma once
// A node of the graph control: a text box in a column. Nodes are shared with the host: the
// control holds them in its collection, a node holds the links that start and end at it, a link
// holds both its ends. Those cycles are broken where the control deletes links and nodes, clears,
// and is destroyed; the back reference to the control is an anchor that the control empties when
// it goes, so a node the host keeps never points at a destroyed control.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/graph/GraphArg.h"
#include "toolkit/graph/KeyedCollection.h"
#include "toolkit/graph/LinkGraphLink.h"

namespace codrovan {

class LinkGraph;
using LinkCollection = KeyedCollection<LinkGraphLink>;
using LinkGraphNodePtr = std::shared_ptr<LinkGraphNode>;
using LinkGraphLinkPtr = std::shared_ptr<LinkGraphLink>;

// The control a node belongs to, while that control lives.
struct LinkGraphAnchor {
    LinkGraph* graph = nullptr;
};

class LinkGraphNode : public std::enable_shared_from_this<LinkGraphNode> {
  public:
    static constexpr const char* kSource = "Nodeweave.LinkGraphNode";
    LinkGraphNode();
    ~LinkGraphNode();

    const std::u16string& Text() const { return text_; }
    void SetText(std::u16string text);
    // Reassigning the key changes what the node reports, not the key it is stored under.
    const std::u16string& Key() const { return key_; }
    void SetKey(std::u16string key) { key_ = std::move(key); }
    // The key the control's collection holds the node under.
    const std::u16string& StoreKey() const { return storeKey_; }
    int32_t x() const { return x_; }
    LinkGraph* Parent() const { return anchor_ ? anchor_->graph : nullptr; }
    const std::any& Tag() const { return tag_; }
    void SetTag(std::any tag);
    int16_t SuppressedComingLinks() const { return suppressedComing_; }
    void SetSuppressedComingLinks(int16_t count);
    int16_t SuppressedLinks() const { return suppressed_; }
    void SetSuppressedLinks(int16_t count);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color) { backColor_ = color; }
    bool Displayed() const { return displayed_; }
    int32_t LinkCounter() const { return linkCounter_; }

    // The links that start here and those that end here; null after DeleteLinks.
    const LinkCollection* GetLinks() const { return links_.get(); }
    const LinkCollection* GetComingLinks() const { return comingLinks_.get(); }

    LinkGraphLinkPtr AddLink(const GraphArg& toNode);
    LinkGraphLinkPtr FindLink(const GraphArg& toNode);
    bool DeleteLink(const GraphArg& toNode);
    void DeleteComingLink(std::u16string_view linkKey);
    void DeleteLinks();
    void EnsureVisible();
    // Shows menu through the control's PopupMenu at the bottom-left corner of the box.
    void ShowPopupMenu(const std::any& menu, const std::any& defaultItem = {});

    // The rectangle of the last screen paint, twips.
    int32_t ScreenLeft() const { return screenLeft_; }
    int32_t ScreenRight() const { return screenRight_; }
    int32_t ScreenTop() const { return screenTop_; }
    int32_t ScreenBottom() const { return screenBottom_; }
    int32_t MetaLeft() const { return metaLeft_; }
    int32_t MetaRight() const { return metaRight_; }
    int32_t MetaTop() const { return metaTop_; }
    int32_t MetaBottom() const { return metaBottom_; }

    // Internal operations of the control.
    LinkGraphNodePtr ResolveNode(const GraphArg& ref);
    void SetParent(std::shared_ptr<LinkGraphAnchor> anchor, std::u16string storeKey);
    void SetX(int32_t x);
    bool XVisited() const { return xVisited_; }
    void SetXVisited(bool visited) { xVisited_ = visited; }
    void AddComingLink(const LinkGraphLinkPtr& link);
    void SetDisplayed(bool displayed) { displayed_ = displayed; }
    bool Deleting() const { return deleting_; }
    void SetDeleting(bool deleting) { deleting_ = deleting; }
    bool MetaDisplayed() const { return metaDisplayed_; }
    void SetMetaDisplayed(bool displayed) { metaDisplayed_ = displayed; }
    // Stores the rectangle only; the control draws the box.
    void SetScreenRect(int32_t left, int32_t top, int32_t width, int32_t height);
    void SetMetaRect(int32_t left, int32_t top, int32_t width, int32_t height);
    bool HitTest(int32_t x, int32_t y) const {
        return displayed_ && screenLeft_ <= x && x <= screenRight_ && screenTop_ <= y && y <= screenBottom_;
    }
    void NotifyChanged();
    [[noreturn]] void RaiseNodeError(int number, const std::string& description) const;

  private:
    std::u16string text_, key_, storeKey_;
    std::unique_ptr<LinkCollection> links_, comingLinks_;
    int32_t x_ = 0;
    std::shared_ptr<LinkGraphAnchor> anchor_;
    std::any tag_;
    bool xVisited_ = false;
    int16_t suppressedComing_ = 0, suppressed_ = 0;
    int32_t backColor_ = 0;
    int32_t screenLeft_ = 0, screenRight_ = 0, screenTop_ = 0, screenBottom_ = 0;
    int32_t metaLeft_ = 0, metaRight_ = 0, metaTop_ = 0, metaBottom_ = 0;
    bool displayed_ = false, metaDisplayed_ = false, deleting_ = false;
    int32_t linkCounter_ = 0;
};

}  // namespace codrovan

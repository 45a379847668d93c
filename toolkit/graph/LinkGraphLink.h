#pragma once
// A link of the graph control: a line from one node to another. Its ends and key are set only by
// the node operations; an emptied link (deleted) has no ends and stays a valid object for a host
// that still holds it.
#include <cstdint>
#include <memory>
#include <string>

namespace codrovan {

class LinkGraphNode;

class LinkGraphLink {
  public:
    // The colour that stands for the control's ForeColor.
    static constexpr int32_t kControlForeColor = int32_t(0x80BBBBBBu);

    const std::shared_ptr<LinkGraphNode>& FromNode() const { return from_; }
    const std::shared_ptr<LinkGraphNode>& ToNode() const { return to_; }
    const std::u16string& Key() const { return key_; }
    int32_t ForeColor() const { return foreColor_; }
    int32_t Direction() const { return direction_; }
    uint8_t Width() const { return width_; }
    // Colour and direction repaint the control of ToNode (of FromNode when ToNode is none).
    void SetForeColor(int32_t color);
    void SetDirection(int32_t direction);
    void SetWidth(uint8_t width) { width_ = width; }

    // Internal setters of the node operations.
    void SetFromNode(std::shared_ptr<LinkGraphNode> node) { from_ = std::move(node); }
    void SetToNode(std::shared_ptr<LinkGraphNode> node) { to_ = std::move(node); }
    void SetKey(std::u16string key) { key_ = std::move(key); }
    // Drops both ends: the references that made the link part of a cycle.
    void Empty() {
        from_.reset();
        to_.reset();
    }

  private:
    void NotifyParent();

    std::shared_ptr<LinkGraphNode> from_, to_;
    std::u16string key_;
    int32_t foreColor_ = kControlForeColor;
    int32_t direction_ = 1;
    uint8_t width_ = 1;
};

}  // namespace codrovan

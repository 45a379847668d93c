#pragma once
// The hyperlink control without a widget: where its caption goes, and what a click does (raise
// Click, then open the URL when there is one, telling the user when it cannot be opened).
#include <functional>
#include <string>

namespace codrovan {

class LinkLabelLogic {
  public:
    std::function<void()> OnClick;
    // The address opened by a click; empty opens nothing.
    std::u16string URL;
    // 0 left, 1 right, 2 centre.
    int Alignment = 0;

    // The caption's left and top edge inside the control (pixels, to the nearest, halves to
    // even): by the alignment across, centred down. A caption wider than the control gets a
    // negative left edge.
    int LabelLeft(int innerWidth, int labelWidth) const;
    static int LabelTop(int innerHeight, int labelHeight);

    // A click on the caption: Click, then the URL is opened with the desktop's program; when that
    // fails the user is told why.
    void ClickLabel();
    // The context menu's "&Open": Click only.
    void ChooseOpen();
};

}  // namespace codrovan

#pragma once
// The sizable dialog that picks two different metrics databases, a main project and one to
// compare it with ("Select 2 projects"). The caller fills both lists, shows it and reads the tag:
// "OK" after the OK button, empty otherwise. This holds its rules: when OK may be pressed and
// where the controls go, in twips of the client area.
#include <cstdint>
#include <string>

#include "toolkit/logic/TwipRect.h"

namespace codrovan {

class ProjectPairPicker {
  public:
    // The smallest window, in twips; it may grow without limit.
    static constexpr double kMinWidth = 4000, kMinHeight = 3000;
    // The client area the controls were placed in.
    static constexpr double kClientWidth = 7245, kClientHeight = 5205;

    struct Layout {
        TwipRect Label1{120, 60, 915, 195};
        TwipRect List0{120, 300, 3460, 4320};
        TwipRect CompareTo{3720, 60, 1380, 195};
        TwipRect List1{3660, 300, 3460, 4320};
        TwipRect Ok{2100, 4740, 1440, 375};
        TwipRect Cancel{3720, 4740, 1440, 375};
        bool operator==(const Layout&) const = default;
    };

    const Layout& GetLayout() const { return layout_; }
    // Places the controls for a client area; a minimised window keeps them where they are.
    void Resize(double scaleWidth, double scaleHeight, bool minimized);

    // After a click in either list, with each list's chosen item data (0 when none): a database
    // is not compared with itself.
    void ListClicked(int32_t mainData, int32_t compareData) { okEnabled_ = mainData != compareData; }
    bool OkEnabled() const { return okEnabled_; }

    void Ok() { tag_ = u"OK"; }
    void Cancel() {}
    const std::u16string& Tag() const { return tag_; }

  private:
    Layout layout_;
    bool okEnabled_ = true;
    std::u16string tag_;
};

}  // namespace codrovan

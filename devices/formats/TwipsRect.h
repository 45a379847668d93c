#pragma once
// A rectangle in twips, as the print set-up and the metrics window lay out their parts.

namespace codrovan {

struct TwipsRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TwipsRect&) const = default;
};

}  // namespace codrovan

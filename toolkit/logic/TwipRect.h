#pragma once
// A rectangle in twips, as the window layouts compute them.

namespace codrovan {

struct TwipRect {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    bool operator==(const TwipRect&) const = default;
};

}  // namespace codrovan

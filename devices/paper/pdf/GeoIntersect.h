#pragma once
// Whether a straight segment crosses or lies in an axis-aligned rectangle (y grows downward).

namespace codrovan::GeoIntersect {

inline bool SegmentMeetsRect(double x1, double y1, double x2, double y2, double left, double top,
                             double right, double bottom) {
    // The side of the segment's line on which a point lies.
    auto side = [&](double px, double py) {
        double f = (y2 - y1) * px + (x1 - x2) * py + (y1 * x2 - y2 * x1);
        return f > 0 ? 1 : f < 0 ? -1 : 0;
    };
    int a = side(left, top), b = side(left, bottom), c = side(right, top), d = side(right, bottom);
    // Every corner strictly on one side: the line passes by the rectangle.
    if (a != 0 && a == b && a == c && a == d) return false;
    if ((x1 > right && x2 > right) || (x1 < left && x2 < left)) return false;
    if ((y1 > bottom && y2 > bottom) || (y1 < top && y2 < top)) return false;
    return true;
}

}  // namespace codrovan::GeoIntersect

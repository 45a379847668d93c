#pragma once
// Images the program draws itself instead of loading them from files.
#include <QPixmap>
#include <array>

namespace codrovan {

// Images 1 to 4 show the severities Info, Warning, Critical and Limitation (image n is
// Images[n - 1]); every image is Size × Size pixels.
struct ProblemImageList {
    int Size = 0;
    std::array<QPixmap, 4> Images;
};

namespace Resources {
// The severity icons for an icon size in pixels: 44 above 43, 30 from 30, 22 above 21, 15 above
// 14, 13 for 13 and 14, 10 below 13. One list per size lives as long as the program, so callers
// may tell lists apart by address.
const ProblemImageList& GetProblemImages(int size);
}  // namespace Resources

}  // namespace codrovan

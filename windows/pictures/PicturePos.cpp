/*
 * Tries start offsets of a picture on a grid of pages and keeps the one with the lowest score.
 * Position2 stores the sizes, takes the pixels and runs Search over a coarse grid, then in some
 * cases again around the winner. Search has Score rate each offset, and Score asks Inked about the
 * pixels beside the page borders. Best offset and score stay in members between the two runs, so
 * the second competes with the result of the first.
 */
#include "windows/pictures/PicturePos.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace codrovan {

void PicturePos::Position2(const StdPicture& picture, int32_t PictWidth, int32_t PictHeight,
                           int32_t PageWidth, int32_t PageHeight, int32_t NumPagesX, int32_t NumPagesY) {
    pictW_ = PictWidth;
    pictH_ = PictHeight;
    pageW_ = PageWidth;
    pageH_ = PageHeight;
    pagesX_ = NumPagesX;
    pagesY_ = NumPagesY;
    int64_t freeX = int64_t{PageWidth} * NumPagesX - PictWidth;
    int64_t freeY = int64_t{PageHeight} * NumPagesY - PictHeight;
    // A picture larger than the grid, or a single page on an axis, leaves 0 as the only offset
    // there. Two pages of 800 with a picture of 1300 leave 300 free, so the coarse step is 30.
    if (freeX < 0 || NumPagesX == 1) freeX = 0;
    if (freeY < 0 || NumPagesY == 1) freeY = 0;
    const int32_t stepX = std::max<int32_t>(1, int32_t(freeX / 10));
    const int32_t stepY = std::max<int32_t>(1, int32_t(freeY / 10));
    // Without pixel data the previous best offset stays, which is 0,0 on a new object.
    if (!picture || !data_.GetData(picture, 0, 0)) return;
    if (NumPagesX == 1 && NumPagesY == 1) {
        bestX_ = int32_t(std::nearbyint((double(PageWidth) - PictWidth) / 2));
        bestY_ = int32_t(std::nearbyint((double(PageHeight) - PictHeight) / 2));
        return;
    }
    Search(0, int32_t(freeX), stepX, 0, int32_t(freeY), stepY);
    if ((NumPagesX > 3 && NumPagesY > 3) || (stepX == 1 && stepY == 1)) return;
    const int32_t bx = bestX_, by = bestY_;
    // Stays strictly between the neighbouring coarse offsets, which are already scored: best 120
    // with step 30 gives 91 to 149.
    int32_t x0 = std::max(bx - stepX + 1, 0), x1 = std::min<int64_t>(bx + stepX - 1, freeX);
    int32_t y0 = std::max(by - stepY + 1, 0), y1 = std::min<int64_t>(by + stepY - 1, freeY);
    if (NumPagesX > 3) {
        x0 = x1 = bx;
    } else if (NumPagesY > 3) {
        y0 = y1 = by;
    }
    Search(x0, x1, std::min(stepX, 2), y0, y1, std::min(stepY, 2));
}

void PicturePos::Search(int32_t x0, int32_t x1, int32_t stepX, int32_t y0, int32_t y1, int32_t stepY) {
    // The offset stays below one page, or the first sheet would be left blank.
    x0 = std::clamp(x0, 0, std::max(0, pageW_ - 1));
    x1 = std::clamp(x1, 0, std::max(0, pageW_ - 1));
    y0 = std::clamp(y0, 0, std::max(0, pageH_ - 1));
    y1 = std::clamp(y1, 0, std::max(0, pageH_ - 1));
    for (int32_t x = x0; x <= x1; x += stepX) {
        for (int32_t y = y0; y <= y1; y += stepY) {
            const int32_t score = Score(x, y);
            // The offset 0,0 is taken whatever its score, which replaces a score left by an
            // earlier call. On a tie the earlier candidate stays.
            if ((x == 0 && y == 0) || score < bestScore_) {
                bestX_ = x;
                bestY_ = y;
                bestScore_ = score;
            }
        }
    }
}

bool PicturePos::Inked(int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= pictW_ || y >= pictH_) return false;
    ++reads_;
    const int32_t v = data_.GetPixel(x, y);
    return v != -1 && (v & 0xFFFFFF) != 0xFFFFFF;
}

int32_t PicturePos::Score(int32_t ox, int32_t oy) {
    ++candidates_;
    int64_t count = 0;
    std::vector<char> marked(size_t(std::max(0, pagesX_)) * size_t(std::max(0, pagesY_)), 0);
    auto mark = [&](int32_t i, int32_t j) { marked[size_t(j - 1) * pagesX_ + (i - 1)] = 1; };
    auto span = [](int32_t k, int32_t pages, int32_t page, int32_t picture, int32_t offset, int32_t& first,
                   int32_t& end, int32_t& b1, int32_t& b2) {
        // Page k covers the picture pixels from first up to, but not including, end; b1 and b2 are
        // the lines either side of its far border. With pages of 800 and offset 100, page 1 is 0
        // to 699 and the lines are 699 and 700.
        first = k == 1 ? 0 : (k - 1) * page - offset;
        end = k == pages ? picture - offset : k * page - offset;
        b1 = end - 1;
        b2 = end;
        if (end - 1 >= picture - 1) b1 = b2 = picture - 1;
    };
    for (int32_t i = 1; i <= pagesX_; ++i) {
        int32_t c0, c1, bc1, bc2;
        span(i, pagesX_, pageW_, pictW_, ox, c0, c1, bc1, bc2);
        for (int32_t j = 1; j <= pagesY_; ++j) {
            int32_t r0, r1, br1, br2;
            span(j, pagesY_, pageH_, pictH_, oy, r0, r1, br1, br2);
            if (i < pagesX_) {
                int64_t found = 0;
                for (int32_t y = std::max(r0, 0); y < std::min(r1, pictH_); ++y)
                    found += Inked(bc1, y) + Inked(bc2, y);
                if (found) {
                    count += found;
                    mark(i, j);
                    mark(i + 1, j);
                }
            }
            if (j < pagesY_) {
                int64_t found = 0;
                for (int32_t x = std::max(c0, 0); x < std::min(c1, pictW_); ++x)
                    found += Inked(x, br1) + Inked(x, br2);
                if (found) {
                    count += found;
                    mark(i, j);
                    mark(i, j + 1);
                }
            }
        }
    }
    // A page adds its 10000 once, however many of its borders cut the drawing.
    for (char m : marked) count += m ? 10000 : 0;
    return int32_t(std::min<int64_t>(count, 0x7FFFFFFF));
}

}  // namespace codrovan

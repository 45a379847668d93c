#pragma once
// Where a bitmap picture starts inside a grid of printer pages so that as little of its drawing as
// possible lies on the page borders, where the sheets are cut: offsets on a coarse grid, then a
// refinement around the best one, each scored by the non-white pixels on the two lines either side
// of every border plus 10000 for every page a border cuts through the drawing. All values are
// pixels of the picture handed in.
#include <cstdint>

#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/Picture.h"

namespace codrovan {

class PicturePos {
  public:
    void GetBestOffset(int32_t& OffsetX, int32_t& OffsetY) const {
        OffsetX = bestX_;
        OffsetY = bestY_;
    }
    int32_t GetBestPixels() const { return bestScore_; }
    void Position2(const StdPicture& picture, int32_t PictWidth, int32_t PictHeight, int32_t PageWidth,
                   int32_t PageHeight, int32_t NumPagesX, int32_t NumPagesY);

    // What the search cost: candidates scored and pixels read.
    int64_t Candidates() const { return candidates_; }
    int64_t PixelReads() const { return reads_; }

  private:
    void Search(int32_t x0, int32_t x1, int32_t stepX, int32_t y0, int32_t y1, int32_t stepY);
    int32_t Score(int32_t ox, int32_t oy);
    bool Inked(int32_t x, int32_t y);

    BitmapData data_;
    int32_t bestX_ = 0, bestY_ = 0, bestScore_ = 0;
    int32_t pagesX_ = 0, pagesY_ = 0, pageW_ = 0, pageH_ = 0, pictW_ = 0, pictH_ = 0;
    int64_t candidates_ = 0, reads_ = 0;
};

}  // namespace codrovan

#include "zoomlet/ZoomletResample.h"

#include <algorithm>
#include <cstring>

namespace codrovan::Zoomlet {

std::vector<Weight> BuildWeightTable(int32_t n, int32_t m) {
    std::vector<Weight> table(static_cast<size_t>(n));
    const int32_t full = (m * 4096) / n;
    int32_t acc = 0;  // how much of the current destination pixel is filled, n being all of it
    for (int32_t i = 0; i < n; ++i) {
        Weight& w = table[static_cast<size_t>(i)];
        int32_t e = acc + m;
        if (e > n) {
            w.w0 = ((n - acc) * 4096) / n;
            e -= n;
            w.w1 = (e * 4096) / n;
            // A spill too small to weigh anything still closes the current pixel: a 0 here would
            // keep every later source pixel one destination pixel behind and leave the last one
            // unwritten.
            if (w.w1 == 0) w.w1 = -1;
        } else {
            w.w0 = full;
            if (e == n) {
                w.w1 = -1;
                e = 0;
            }
        }
        acc = e;
    }
    return table;
}

int64_t RowStride(int32_t width, int32_t bytesPerPixel) {
    return ((static_cast<int64_t>(width) * bytesPerPixel * 8 + 31) & ~int64_t{31}) / 8;
}

void ResampleRows(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination,
                  int32_t destinationWidth, int32_t destinationHeight, int32_t bytesPerPixel) {
    const std::vector<Weight> x = BuildWeightTable(sourceWidth, destinationWidth);
    const std::vector<Weight> y = BuildWeightTable(sourceHeight, destinationHeight);
    const size_t P = static_cast<size_t>(bytesPerPixel);
    // Each row has room for the spill one pixel beyond its width.
    const size_t cells = 2 * static_cast<size_t>(destinationWidth) * P;
    std::vector<uint32_t> accumulators(2 * cells, 0);
    uint32_t* a = accumulators.data();
    uint32_t* b = a + cells;
    const size_t sourceStride = static_cast<size_t>(RowStride(sourceWidth, bytesPerPixel));
    const size_t destinationStride = static_cast<size_t>(RowStride(destinationWidth, bytesPerPixel));
    const size_t rowBytes = static_cast<size_t>(destinationWidth) * P;

    int32_t d = 0;
    const uint8_t* row = source;
    uint8_t* out = destination;
    for (int32_t r = 0; r < sourceHeight && d < destinationHeight; ++r, row += sourceStride) {
        const uint32_t yw0 = static_cast<uint32_t>(y[r].w0);
        const uint32_t yw1 = y[r].w1 > 0 ? static_cast<uint32_t>(y[r].w1) : 0;
        size_t c = 0;
        const uint8_t* pixel = row;
        for (int32_t i = 0; i < sourceWidth && c < static_cast<size_t>(destinationWidth); ++i, pixel += P) {
            const Weight& wx = x[static_cast<size_t>(i)];
            const uint32_t xw0 = static_cast<uint32_t>(wx.w0);
            const uint32_t xw1 = wx.w1 > 0 ? static_cast<uint32_t>(wx.w1) : 0;
            // Products of two weights stay at or below 2^24, so a cell never passes 255 x 2^24.
            const uint32_t a0 = xw0 * yw0, a1 = xw1 * yw0, b0 = xw0 * yw1, b1 = xw1 * yw1;
            uint32_t* here = a + c * P;
            uint32_t* below = b + c * P;
            // Most source pixels lie inside one destination pixel: only those at its edges spill.
            if ((xw1 | yw1) == 0) {
                for (size_t k = 0; k < P; ++k) here[k] += pixel[k] * a0;
            } else {
                for (size_t k = 0; k < P; ++k) {
                    const uint32_t v = pixel[k];
                    here[k] += v * a0;
                    here[P + k] += v * a1;
                    below[k] += v * b0;
                    below[P + k] += v * b1;
                }
            }
            if (wx.w1 != 0) ++c;
        }
        if (y[r].w1 != 0) {
            for (size_t j = 0; j < rowBytes; ++j) out[j] = static_cast<uint8_t>(a[j] >> 24);
            std::swap(a, b);
            std::fill(b, b + cells, 0u);
            ++d;
            out += destinationStride;
        }
    }
}

}  // namespace codrovan::Zoomlet

#pragma once
// The arithmetic of the bitmap scaling library: area averaging of bottom-up rows of 3- or 4-byte
// pixels (4-byte strides) in fixed point, 4096 being a whole destination pixel on each axis, one
// pass over the source rows with two accumulator rows. Plain C++ over memory, no bitmap handles.
#include <cstdint>
#include <vector>

namespace codrovan::Zoomlet {

// Weights of one source pixel, in 1/4096 of a destination pixel: w0 goes to the current one;
// w1 > 0 spills into the next, w1 = -1 closes the current one with nothing to spill, w1 = 0 leaves
// it open. Any non-zero w1 moves on to the next destination pixel.
struct Weight {
    int32_t w0 = 0;
    int32_t w1 = 0;
};

// The weights of an axis of n source pixels scaled to m (0 < m <= n <= 65535), one per source pixel.
std::vector<Weight> BuildWeightTable(int32_t n, int32_t m);

// Bytes of one row: rows are padded to a multiple of 4 bytes.
int64_t RowStride(int32_t width, int32_t bytesPerPixel);

// Fills the destination rows (padding not written) with the area mean of the source rows, each of
// `bytesPerPixel` (3 or 4) bytes averaged alone and truncated. The destination is no larger than
// the source on either axis. Throws std::bad_alloc when the tables cannot be had.
void ResampleRows(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination,
                  int32_t destinationWidth, int32_t destinationHeight, int32_t bytesPerPixel);

}  // namespace codrovan::Zoomlet

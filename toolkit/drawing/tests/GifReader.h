/*
 * Parses a GIF held in memory in one forward pass: header, optional colour table, then blocks
 * until the trailer, accepting one image at most. ReadGif fills a GifFile as it goes and returns
 * at the first fault with the error set, so fields read by then stay filled and a test should look
 * at error first. Extensions and image data share one sub-block walk; the image's joined bytes are
 * then decoded to pixels, which rowOrder puts in their picture rows.
 */
#pragma once
// A GIF reader of the tests' own, written from the format's published description, that tells
// everything a test checks: the version, the screen and colour table, each extension with its
// sub-block sizes, the image data's sub-blocks, and the LZW stream decoded code by code (clear
// codes counted, the code widths seen), the rows put back in picture order when interlaced.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan::imaging_test {

struct GifExtension {
    uint8_t label = 0;
    std::vector<size_t> blocks;  // sub-block sizes
    std::vector<uint8_t> data;   // the sub-blocks' bytes joined
};

struct GifFile {
    std::string error;  // empty when the file was read to its trailer
    std::string version;
    int width = 0, height = 0;
    uint8_t packed = 0;
    std::vector<uint32_t> colorTable;      // 0xRRGGBB
    std::vector<GifExtension> extensions;  // in file order, before and after the image
    int extensionsBeforeImage = 0;
    int imageWidth = 0, imageHeight = 0;
    uint8_t imagePacked = 0;
    int minimumCodeSize = 0;
    std::vector<size_t> dataBlocks;
    std::vector<uint16_t> codes;  // every code read, clear and end codes included
    int clearCodes = 0;
    int maxWidth = 0;
    std::vector<uint8_t> indices;  // width x height, rows from the top in picture order
    std::vector<int> rowOrder;     // picture row of each stored row
    std::vector<std::string> comments;
};

inline GifFile ReadGif(const std::vector<uint8_t>& f) {
    GifFile g;
    size_t at = 0;
    // Asks whether n more bytes remain at the cursor. It has to come before each read, as indexing
    // the vector checks nothing.
    auto need = [&](size_t n) { return at + n <= f.size(); };
    // Low byte first, at an absolute position: 0x2C then 0x01 gives 44 + 256 = 300.
    auto u16 = [&](size_t p) { return f[p] | f[p + 1] << 8; };
    // The comma expression stores the message and then yields g, so one statement both records and
    // returns the fault.
    if (!need(13)) return g.error = "short header", g;
    g.version.assign(f.begin(), f.begin() + 6);
    g.width = u16(6);
    g.height = u16(8);
    g.packed = f[10];
    at = 13;
    if (g.packed & 0x80) {
        // The low three bits hold the exponent less one: 7 gives 256 entries, 768 bytes.
        size_t n = size_t{1} << ((g.packed & 7) + 1);
        if (!need(3 * n)) return g.error = "short table", g;
        for (size_t i = 0; i < n; ++i)
            g.colorTable.push_back(f[at + 3 * i] << 16 | f[at + 3 * i + 1] << 8 | f[at + 3 * i + 2]);
        at += 3 * n;
    }
    // Appends to both vectors and moves the shared cursor past the zero size byte, which is not
    // recorded. True only when that zero was reached; data that runs out first gives false.
    auto subBlocks = [&](std::vector<size_t>& sizes, std::vector<uint8_t>& data) {
        while (need(1)) {
            size_t n = f[at++];
            if (n == 0) return true;
            if (!need(n)) return false;
            sizes.push_back(n);
            data.insert(data.end(), f.begin() + static_cast<long>(at), f.begin() + static_cast<long>(at + n));
            at += n;
        }
        return false;
    };
    bool image = false;
    while (true) {
        if (!need(1)) return g.error = "no trailer", g;
        uint8_t b = f[at++];
        if (b == 0x3B) break;
        if (b == 0x21) {
            if (!need(1)) return g.error = "short extension", g;
            GifExtension e;
            e.label = f[at++];
            if (!subBlocks(e.blocks, e.data)) return g.error = "bad extension", g;
            if (e.label == 0xFE) g.comments.emplace_back(e.data.begin(), e.data.end());
            g.extensions.push_back(e);
            if (!image) ++g.extensionsBeforeImage;
        } else if (b == 0x2C) {
            if (image) return g.error = "second image", g;
            image = true;
            // Nine descriptor bytes after the separator, plus the minimum code size. The first
            // four, the image's position, are skipped.
            if (!need(10)) return g.error = "short descriptor", g;
            g.imageWidth = u16(at + 4);
            g.imageHeight = u16(at + 6);
            g.imagePacked = f[at + 8];
            g.minimumCodeSize = f[at + 9];
            at += 10;
            std::vector<uint8_t> data;
            if (!subBlocks(g.dataBlocks, data)) return g.error = "bad image data", g;
            // LZW, least significant bit first.
            const int clear = 1 << g.minimumCodeSize, end = clear + 1;
            int width = g.minimumCodeSize + 1, next = clear + 2, prev = -1;
            std::vector<std::vector<uint8_t>> table(4096);
            // Entries above the end code are left in place; they cannot be reached, since a code
            // must be below next to be looked up.
            auto reset = [&] {
                for (int i = 0; i < clear; ++i) table[i] = {static_cast<uint8_t>(i)};
                width = g.minimumCodeSize + 1;
                next = clear + 2;
                prev = -1;
            };
            reset();
            size_t bit = 0;
            std::vector<uint8_t> pixels;
            bool ended = false;
            // Stops when fewer bits remain than one code needs; unless the end code came first,
            // that is reported below.
            while (bit + width <= data.size() * 8) {
                int code = 0;
                // Codes cross byte borders: the first 9-bit code takes all of byte 0 and the
                // lowest bit of byte 1.
                for (int i = 0; i < width; ++i, ++bit) code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
                g.codes.push_back(static_cast<uint16_t>(code));
                g.maxWidth = std::max(g.maxWidth, width);
                if (code == clear) {
                    ++g.clearCodes;
                    reset();
                    continue;
                }
                if (code == end) {
                    ended = true;
                    break;
                }
                std::vector<uint8_t> entry;
                if (code < next && (code < clear || code > end)) {
                    entry = table[code];
                } else if (code == next && prev >= 0) {
                    // The code names the entry about to be added, which must be the previous
                    // string plus its own first value. Codes 5, 258 after a clear at 8 bits: 258
                    // equals next, so it yields 5, 5.
                    entry = table[prev];
                    entry.push_back(table[prev][0]);
                } else {
                    return g.error = "bad code " + std::to_string(code), g;
                }
                pixels.insert(pixels.end(), entry.begin(), entry.end());
                // The first code after a clear has no predecessor to extend, and a full table of
                // 4096 stops growing until the next clear.
                if (prev >= 0 && next < 4096) {
                    table[next] = table[prev];
                    table[next].push_back(entry[0]);
                    ++next;
                }
                // Once next reaches 512, the following code is read with 10 bits; 12 is the
                // ceiling.
                if (next == (1 << width) && width < 12) ++width;
                prev = code;
            }
            if (!ended) return g.error = "no end code", g;
            const size_t w = static_cast<size_t>(g.imageWidth), h = static_cast<size_t>(g.imageHeight);
            if (pixels.size() != w * h) return g.error = "pixel count " + std::to_string(pixels.size()), g;
            if (g.imagePacked & 0x40) {
                // Four passes that together visit each row once: a height of 10 gives 0, 8, 4, 2,
                // 6, 1, 3, 5, 7, 9.
                for (int start : {0, 4, 2, 1}) {
                    const int step = start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2;
                    for (size_t r = static_cast<size_t>(start); r < h; r += static_cast<size_t>(step))
                        g.rowOrder.push_back(static_cast<int>(r));
                }
            } else {
                for (size_t r = 0; r < h; ++r) g.rowOrder.push_back(static_cast<int>(r));
            }
            g.indices.assign(w * h, 0);
            for (size_t i = 0; i < h; ++i) {
                // Stored row i lands in picture row rowOrder[i]; in that example stored row 2 goes
                // to row 4.
                std::copy_n(pixels.begin() + static_cast<long>(i * w), w,
                            g.indices.begin() + static_cast<long>(g.rowOrder[i] * w));
            }
        } else {
            return g.error = "unknown block", g;
        }
    }
    if (at != f.size()) g.error = "bytes after the trailer";
    return g;
}

}  // namespace codrovan::imaging_test

#pragma once
// A picture file as an independent reader decodes it, pixel by pixel: ImageMagick converts it to a
// binary PPM, which this parses. The tests of our picture writers compare what they meant to draw
// with this, not only the format and size a header claims (a reader that misdecodes a valid file,
// or a writer whose header is right and whose rows are not, would pass a size check).
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "testsupport/RunProgram.h"

namespace codrovan::testing {

struct ReadBackPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
    std::string error;             // empty when the reader decoded the file

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    size_t Count(uint32_t rgb) const {
        size_t n = 0;
        for (uint32_t p : pixels) n += p == rgb;
        return n;
    }
};

inline ReadBackPicture ReadBackPixels(const std::string& path) {
    ReadBackPicture picture;
    // [0] takes the first frame of a file that may hold several; -depth 8 keeps one byte a sample.
    const ProgramRun run = RunProgram({"convert", path + "[0]", "-depth", "8", "ppm:-"},
                                      {.errors = RunOptions::Errors::WithOutput});
    if (run.status == -1) {
        picture.error = "cannot start convert";
        return picture;
    }
    const std::string& out = run.output;
    if (run.status != 0 || out.rfind("P6", 0) != 0) {
        picture.error = "convert failed: " + out.substr(0, 300);
        return picture;
    }
    // The header: "P6", width, height, maximum, each separated by white space (comments allowed),
    // then one white-space byte before the samples.
    size_t at = 2;
    auto number = [&]() -> long {
        for (;;) {
            while (at < out.size() && std::isspace(static_cast<unsigned char>(out[at]))) ++at;
            if (at < out.size() && out[at] == '#') {
                while (at < out.size() && out[at] != '\n') ++at;
                continue;
            }
            break;
        }
        long value = -1;
        if (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at]))) value = 0;
        while (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at])))
            value = value * 10 + (out[at++] - '0');
        return value;
    };
    const long width = number(), height = number(), maximum = number();
    ++at;
    if (width <= 0 || height <= 0 || maximum != 255 ||
        out.size() - at != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        picture.error = "unexpected PPM from convert";
        return picture;
    }
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const auto* samples = reinterpret_cast<const unsigned char*>(out.data() + at);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            (uint32_t{samples[3 * i]} << 16) | (uint32_t{samples[3 * i + 1]} << 8) | samples[3 * i + 2];
    return picture;
}

}  // namespace codrovan::testing

#pragma once
// A PNG or GIF file's picture: decoded into a 24-bit bitmap picture sized at the screen's 96 dpi (the
// form in which rendered diagrams reach the picture viewer, the print preview and BMP files).
#include <cstdint>
#include <vector>

#include "toolkit/drawing/Picture.h"

namespace codrovan::PngPicture {

// The picture of the PNG data; null when the data are no PNG or cannot be decoded. Transparent
// parts become white, as on the paper the picture is printed on.
StdPicture Decode(const std::vector<std::uint8_t>& png);
// The same for GIF data (the first image of the file), as an 8-bit palette bitmap of the colours the
// picture shows (a 24-bit one in the rare case of more than 256 with white for transparency).
StdPicture DecodeGif(const std::vector<std::uint8_t>& gif);
// The same for BMP and JPEG data (a 24-bit bitmap); null when the signature or the data are wrong.
StdPicture DecodeBmp(const std::vector<std::uint8_t>& bmp);
StdPicture DecodeJpeg(const std::vector<std::uint8_t>& jpeg);

}  // namespace codrovan::PngPicture

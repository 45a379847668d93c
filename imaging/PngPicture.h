#pragma once
// A PNG file's picture: decoded into a 24-bit bitmap picture sized at the screen's 96 dpi (the form
// in which rendered diagrams reach the picture viewer and the print preview).
#include <cstdint>
#include <vector>

#include "imaging/Picture.h"

namespace codrovan::PngPicture {

// The picture of the PNG data; null when the data are no PNG or cannot be decoded. Transparent
// parts become white, as on the paper the picture is printed on.
StdPicture Decode(const std::vector<std::uint8_t>& png);

}  // namespace codrovan::PngPicture

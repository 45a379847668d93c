#pragma once
// The pictures the program carries by type and number, as Windows programs keep resources: the
// GIF report pictures are built in (101-104 the problem severities, 107 the 48 x 48 logo); a
// later layer adds its own (the paper device its JPEG logo) at start. No Qt: report devices write
// the bytes as they are.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::PictureResources {

// The bytes of a picture; empty when the program has none of that type and number. The type is
// compared without regard to case ("GIF", "JPEG").
std::string_view Get(std::u16string_view Type, int32_t Number);
// Adds or replaces a picture; the bytes must live as long as the program.
void Register(std::u16string_view Type, int32_t Number, std::string_view Bytes);
// The built-in GIF pictures.
std::string_view BuiltInGIF(int32_t number);

}  // namespace codrovan::PictureResources

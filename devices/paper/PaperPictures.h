#pragma once
// The JPEG pictures the page printers draw (107: the 48 x 48 logo of a report's first page; 101 to
// 104: the problem icons by severity), added to the program's pictures as type "JPG".
#include <cstdint>
#include <string_view>

namespace codrovan::PaperPictures {

inline constexpr int32_t kLogo = 107;
inline constexpr int32_t kFirstProblemIcon = 101;

// Adds the built-in JPEG pictures to PictureResources; once is enough, again does nothing.
void Register();
std::string_view BuiltInJPG(int32_t number);

}  // namespace codrovan::PaperPictures

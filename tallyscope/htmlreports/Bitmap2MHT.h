#pragma once
// Pictures embedded in an MHT archive: a bitmap as a Base64 part of type "image/bmp" whose
// location is the bare name the page's IMG element names.
#include <string_view>

namespace codrovan {

class Bitmap;
class MHTSaver;

namespace Bitmap2MHT {

// True when the picture was added; false, with nothing added, for no picture, one that cannot be
// encoded, or a failed write.
bool AddBitmap(Bitmap* Picture, MHTSaver& Archive, std::u16string_view Name);

}  // namespace Bitmap2MHT
}  // namespace codrovan

#pragma once
// A picture file of any type the program shows (BMP, GIF, PNG, JPEG, ICO, EMF, WMF) as a picture
// object. Such files come from analysed projects, so the type is taken from the bytes, not the
// name, and every reader checks what it reads.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/drawing/Picture.h"

namespace codrovan::PictureLoad {

// Throws VBError 53 "File not found" (or the system's error for an unreadable file), 7 "Out of
// memory" for a file beyond 256 MB and 481 "Invalid picture" for bytes no reader accepts.
StdPicture LoadPicture(const std::u16string& path);
// The picture of a file's bytes, its type taken from them; null when no reader accepts them.
StdPicture FromBytes(std::vector<uint8_t> bytes);

}  // namespace codrovan::PictureLoad

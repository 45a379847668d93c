#pragma once
// Saving a picture under a name the user picks in a Save As dialog.
#include "toolkit/drawing/Picture.h"

namespace codrovan::StdPictSave {

// Asks for the file (a filter and extension by the picture's type), saves the picture in its own
// format and tells the user how it went. Nothing for no picture or a cancelled dialog.
void SavePictureAs(const StdPicture& picture);

}  // namespace codrovan::StdPictSave

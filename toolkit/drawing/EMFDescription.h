#pragma once
// The description text of an enhanced metafile, as the GIF writer takes it for its comment.
#include <string>

#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan::EMFDescription {

// Application text and title separated by one NUL, without the two final NULs; empty when the
// metafile has no description (or no metafile is given).
std::u16string GetEMFDescription(const EnhMetafileHandle& hEMF);

}  // namespace codrovan::EMFDescription

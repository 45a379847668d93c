#pragma once
// Enhanced metafiles to files and scaled copies, for any metafile (the diagram window's picture
// saving, picture scaling), not only drawings of the metafile surface.
#include <cstdint>
#include <string>

#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan::EMF {

// Writes the metafile re-recorded with a new description (Application NUL Title NUL NUL, none when
// both are empty) and bounds and frame multiplied by Scale. Failures are shown; False then.
bool SaveEMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName, const std::u16string& Application,
             const std::u16string& Title, double Scale);

// A copy that shows the same picture at a physical size multiplied by the scale: the frame scaled
// (Margin, in 0.01 mm, added to its right and bottom first) and the reference device divided by
// it; bounds and records unchanged. Null on failure.
EnhMetafileHandle ScaleEMF(const EnhMetafileHandle& hEMF, float ScaleX, float ScaleY, int32_t Margin);

}  // namespace codrovan::EMF

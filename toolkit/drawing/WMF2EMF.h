#pragma once
// Windows metafiles turned into enhanced metafiles (SetWinMetaFileBits with an anisotropic picture
// of a given size), for playing, scaling and printing them as any other drawing. Failures are
// silent: no metafile results.
#include <cstdint>

#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/Picture.h"
#include "toolkit/drawing/WinMetafile.h"

namespace codrovan {
class DeviceContext;
}

namespace codrovan::WMF2EMF {

// The metafile's window stretched over a picture of xExt x yExt (0.01 mm) on the reference device
// (null: the screen). A size that is not positive takes the placeable header's; null without one.
EnhMetafileHandle ConvertWMFToEMF(const WinMetafileHandle& hWMF, DeviceContext* hReferenceDC, int32_t xExt,
                                  int32_t yExt);
// A Windows-metafile picture as an enhanced-metafile picture of the same size; Nothing otherwise.
StdPicture ConvertPicture(const StdPicture& picture);

}  // namespace codrovan::WMF2EMF

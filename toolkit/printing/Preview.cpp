#include "toolkit/printing/Preview.h"

#include "vbruntime/WinVersion.h"

namespace codrovan::Preview {

void SetStretchMode(PrinterContext& context) {
    // At most two colours: bits per pixel times colour planes of at most one.
    const DeviceCaps& caps = context.Caps();
    const bool monochrome = static_cast<int64_t>(caps.BitsPerPixel) * caps.Planes <= 1;
    const bool beforeWindows2000 = WinVersion::GetWindowsVersion() < 6;
    context.SetStretchMode(monochrome || beforeWindows2000 ? StretchMode::BlackOnWhite
                                                           : StretchMode::Halftone);
}

}  // namespace codrovan::Preview

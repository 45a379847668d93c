#pragma once
// The placeable Windows metafile file: a 22-byte header giving the picture's size in physical units
// (key, box in units per inch, units per inch, checksum), followed by the Windows metafile.
#include <array>
#include <cstdint>
#include <string>

#include "toolkit/drawing/EnhMetafile.h"

namespace codrovan {
class DeviceContext;
}

namespace codrovan::EMF2WMF {

using PlaceableHeader = std::array<uint8_t, 22>;

// XOR of the ten 16-bit words before the checksum.
uint16_t PlaceableChecksum(const PlaceableHeader& header);
// Halves `units` until value × units / 2540 × scale fits 16 bits; 0 when even 1 does not. A product
// value × units beyond 32 bits is an overflow (VBError 6).
int16_t FitUnitsPerInch(int32_t value, int16_t units, float scale);
// The header for a metafile of this frame (0.01 mm) at these scales; a scale not above 0 is 1.0.
// Failures are shown (the picture too large for the format, an overflow); False then.
bool BuildPlaceableHeader(const EmfRect32& frame, float ScaleX, float ScaleY, PlaceableHeader& header);

// Writes the header and the metafile converted through the reference context (null: the screen).
// The old file goes to the Trash and the new one is written to a temporary file and renamed when
// complete. Failures are shown; False then.
bool SavePlaceableWMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName,
                      DeviceContext* hReferenceDC, const PlaceableHeader& header);
bool SaveEMFHandletoPlaceableWMF_Scale(const EnhMetafileHandle& hEMF, const std::u16string& FileName,
                                       float ScaleX, float ScaleY, DeviceContext* hReferenceDC);
bool SaveEMFHandletoPlaceableWMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName, float Scale,
                                 DeviceContext* hReferenceDC);

}  // namespace codrovan::EMF2WMF

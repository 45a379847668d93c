#include "tallyscope/htmlreports/Bitmap2MHT.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/base64.h"

namespace codrovan::Bitmap2MHT {

bool AddBitmap(Bitmap* Picture, MHTSaver& Archive, std::u16string_view Name) {
    if (Picture == nullptr) return false;
    // The BMP is made in memory: a temporary file per picture, moved to the Trash afterwards,
    // would fill the user's Trash with every report.
    std::vector<uint8_t> bytes;
    try {
        if (!Picture->GetFileBytes(bytes)) return false;
    } catch (const VBError&) {
        return false;
    }
    const std::string encoded =
        base64::EncodeBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return Archive.SaveBase64(encoded, u"image/bmp", Name);
}

}  // namespace codrovan::Bitmap2MHT

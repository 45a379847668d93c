/*
 * Offers two ways to resize a metafile. SaveEMF plays the picture into a new recorder and writes
 * the result, while ScaleEMF leaves the records alone and patches header fields in a copy of the
 * bytes. Neither changes the metafile it is given.
 */
#include "toolkit/drawing/EMF.h"

#include <cstring>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/Rounding.h"

namespace codrovan::EMF {

namespace {

// Copies through memcpy because the offset in a byte vector need not suit a direct int32_t read.
// There is no range check: the caller must ensure that at + 4 lies within the vector.
int32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return static_cast<int32_t>(v);
}

void Put32(std::vector<uint8_t>& b, size_t at, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    std::memcpy(b.data() + at, &v, 4);
}

// Each edge is rounded by itself, so a width can differ from the scaled width: edges 1 and 2 at
// scale 1.4 become 1 and 3.
EmfRect32 Scaled(const EmfRect32& r, double scale) {
    return {NearestInt(r.left * scale), NearestInt(r.top * scale), NearestInt(r.right * scale),
            NearestInt(r.bottom * scale)};
}

}  // namespace

bool SaveEMF(const EnhMetafileHandle& hEMF, const std::u16string& FileName, const std::u16string& Application,
             const std::u16string& Title, double Scale) {
    if (!hEMF) {
        PictureFile::Warn(u"Failed to save EMF file: No EMF handle.");
        return false;
    }
    const EmfHeader& header = hEMF->Header();
    std::u16string description;
    // The NULs are appended as single characters because a literal would end at the first one.
    // "App" and "Plan" give 3 + 1 + 4 + 2 = 10 units.
    if (!Application.empty() || !Title.empty()) description = Application + u'\0' + Title + u'\0' + u'\0';
    EmfRect32 bounds = Scaled(header.bounds, Scale);
    EmfRect32 frame = Scaled(header.frame, Scale);
    EmfRecorder recorder(EmfRecorder::ReferenceScreen(), frame, description);
    // Playing into the scaled bounds is what resizes the picture; the frame given to the recorder
    // states its physical size.
    hEMF->Play(recorder,
               {double(bounds.left), double(bounds.top), double(bounds.right), double(bounds.bottom)});
    EnhMetafileHandle copy = recorder.Close();
    if (!copy) return false;
    // Mended: the platform replaced an existing file in place, bypassing the Trash, and a failed
    // write left a partial file where the old one was.
    try {
        return PictureFile::WriteReplacing(FileName, {}, copy->Bytes(), "EMF.SaveEMF");
    } catch (const VBError& e) {
        PictureFile::Warn(u"Error #" + FromUtf8(std::to_string(e.Number())) + u" in EMF.SaveEMF:\r\n" +
                          FromUtf8(e.Description()));
        return false;
    }
}

EnhMetafileHandle ScaleEMF(const EnhMetafileHandle& hEMF, float ScaleX, float ScaleY, int32_t Margin) {
    // 88 bytes is the basic enhanced metafile header, which covers the fields patched below, the
    // last ending at byte 80.
    if (!hEMF || hEMF->Bytes().size() < 88) return nullptr;
    std::vector<uint8_t> bytes = hEMF->Bytes();
    const double sx = ScaleX, sy = ScaleY;
    Put32(bytes, 24, NearestInt(sx * Get32(bytes, 24)));
    Put32(bytes, 28, NearestInt(sy * Get32(bytes, 28)));
    // The margin is added before scaling, so it grows too: right edge 1000, margin 50 and scale 2
    // give 2100. Adding in double avoids a 32-bit overflow.
    Put32(bytes, 32, NearestInt(sx * (double(Get32(bytes, 32)) + Margin)));
    Put32(bytes, 36, NearestInt(sy * (double(Get32(bytes, 36)) + Margin)));
    // Bytes 72 and 76 hold the reference device's size in pixels. Its size in millimetres stays,
    // so at scale 2 a width of 1920 becomes 960 and each pixel counts as twice as wide, in step
    // with the frame.
    Put32(bytes, 72, NearestInt(Get32(bytes, 72) / sx));
    Put32(bytes, 76, NearestInt(Get32(bytes, 76) / sy));
    return EnhMetafile::FromBytes(std::move(bytes));
}

}  // namespace codrovan::EMF

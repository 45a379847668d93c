/*
 * Wraps handles in picture objects, measures them in pixels, and hands them to the clipboard or to
 * a file. Both outputs branch on the picture's type, because each type has its own file bytes.
 * SavePicture reports failure by throwing VBError and writes through PictureFile::Replace.
 * SavePictureFile sits on top of it: it tries a compressed bitmap first, falls back to
 * SavePicture, and turns a VBError into False.
 */
#include "toolkit/drawing/StdPict.h"

#include <cmath>

#include "platform/Clipboard.h"
#include "platform/DeviceCaps.h"
#include "platform/Host.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/PictureFile.h"
#include "toolkit/drawing/StdPictInfo.h"

namespace codrovan::StdPict {

namespace {

constexpr const char* kSource = "StdPict.SavePictureFile";

// HIMETRIC is hundredths of a millimetre, so 2540 units make an inch: 1000 units at 96 per inch
// give 37.8, rounded to 38.
int32_t ToPixels(int32_t himetric, int32_t perInch) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(himetric) * (1.0 / 2540) * perInch));
}

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

StdPicture BitmapToPicture(BitmapHandle bitmap, int32_t) {
    return Picture::FromBitmap(std::move(bitmap));
}

StdPicture EMFToPicture(EnhMetafileHandle metafile) {
    return Picture::FromEnhMetafile(std::move(metafile));
}

StdPicture IconToPicture(IconHandle icon) {
    return Picture::FromIcon(std::move(icon));
}

void GetPixelSize(const StdPicture& picture, int32_t& width, int32_t& height) {
    // Zeroed before the test, so that no picture yields 0 x 0 instead of the caller's old values.
    width = height = 0;
    if (!picture) return;
    const DeviceCaps screen = DeviceCaps::Screen(1, 1);
    width = ToPixels(picture->Width(), screen.LogPixelsX);
    height = ToPixels(picture->Height(), screen.LogPixelsY);
}

void CopyToClipboard(const StdPicture& picture) {
    if (!picture) return;
    StdPicture shown = picture;
    if (picture->Type() == PictureType::Icon) shown = Ico2Bmp::IconToPicture(picture, 0xFFFFFF);
    // The icon conversion can yield nothing; the clipboard then keeps its content.
    if (!shown) return;
    if (shown->Type() == PictureType::Bitmap && shown->Bitmap()) {
        TheHost().TheClipboard().SetItems({{"image/bmp", Bytes(BmpFile(*shown->Bitmap()))}});
    } else if (shown->Type() == PictureType::EnhMetafile && shown->EnhMetafile()) {
        TheHost().TheClipboard().SetItems({{"image/x-emf", Bytes(shown->EnhMetafile()->Bytes())}});
    } else if (shown->Type() == PictureType::Metafile && shown->WinMetafile()) {
        TheHost().TheClipboard().SetItems({{"image/x-wmf", Bytes(shown->WinMetafile()->Bytes())}});
    }
}

void SavePicture(const StdPicture& picture, const std::u16string& path) {
    if (!picture || !picture->Handle()) throw VBError(481, kSource, "Invalid picture");
    switch (picture->Type()) {
        case PictureType::Bitmap: {
            std::vector<uint8_t> file = BmpFile(*picture->Bitmap());
            // Checked before Replace is called, so a bitmap that gives no file bytes leaves an
            // existing file at the path alone.
            if (file.empty()) throw VBError(481, kSource, "Invalid picture");
            PictureFile::Replace(path, {}, file, kSource);
            return;
        }
        case PictureType::Icon:
            PictureFile::Replace(path, {}, picture->Icon()->IcoFile(), kSource);
            return;
        case PictureType::EnhMetafile:
            PictureFile::Replace(path, {}, picture->EnhMetafile()->Bytes(), kSource);
            return;
        case PictureType::Metafile: {
            // A placeable file: the header gives the picture's size, which the metafile alone lacks.
            EMF2WMF::PlaceableHeader header{};
            // The bounds are the picture's HIMETRIC size. The header is built before Replace for
            // the same reason as above, and goes in as a separate block ahead of the metafile's
            // own bytes.
            if (!EMF2WMF::BuildPlaceableHeader({0, 0, picture->Width(), picture->Height()}, 1, 1, header)) {
                throw VBError(481, kSource, "Invalid picture");
            }
            PictureFile::Replace(path, std::vector<uint8_t>(header.begin(), header.end()),
                                 picture->WinMetafile()->Bytes(), kSource);
            return;
        }
        default:
            throw VBError(481, kSource, "Invalid picture");
    }
}

bool SavePictureFile(const StdPicture& picture, const std::u16string& path) {
    if (picture && picture->Type() == PictureType::Bitmap) {
        StdPictInfo info;
        info.SetPicture(picture);
        int32_t colors = info.UniqueColorCount();
        // The count picks the mode: 16 colours give -4, 17 give -8, while 300 give 0. A count of
        // 0, meaning no colours could be read, also gives 0 and skips the compressed attempt.
        int32_t mode = colors >= 1 && colors <= 16 ? -4 : colors >= 17 && colors <= 256 ? -8 : 0;
        if (mode != 0) {
            try {
                Bitmap bitmap;
                // A False from either call and a VBError end the same way, in the plain save
                // below.
                if (bitmap.CreateFromStdPicture(picture, mode, 0, 0, nullptr, false, 0xFFFFFF) &&
                    bitmap.Save(path)) {
                    return true;
                }
            } catch (const VBError&) {
                // Falls back to the picture's own format, as below.
            }
        }
    }
    try {
        SavePicture(picture, path);
        return true;
    } catch (const VBError&) {
        return false;
    }
}

}  // namespace codrovan::StdPict

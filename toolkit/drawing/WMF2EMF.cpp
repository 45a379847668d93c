/*
 * Converts a Windows metafile to an enhanced one by playing its records into an EmfRecorder and
 * closing that. ConvertPicture wraps this for picture objects, passing on their HIMETRIC size.
 */
#include "toolkit/drawing/WMF2EMF.h"

#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/Rounding.h"
#include "toolkit/drawing/StdPict.h"

namespace codrovan::WMF2EMF {

EnhMetafileHandle ConvertWMFToEMF(const WinMetafileHandle& hWMF, DeviceContext* hReferenceDC, int32_t xExt,
                                  int32_t yExt) {
    if (!hWMF || hWMF->Bytes().empty()) return nullptr;
    // Without a usable size from the caller, both extents are replaced by the metafile's own.
    if (xExt <= 0 || yExt <= 0) {
        StdPicture sized = Picture::FromWinMetafile(hWMF);
        xExt = sized->Width();
        yExt = sized->Height();
        if (xExt <= 0 || yExt <= 0) return nullptr;
    }
    EmfRecorder recorder(hReferenceDC ? hReferenceDC->Caps() : EmfRecorder::ReferenceScreen(),
                         {0, 0, xExt, yExt}, u"");
    // The picture's anisotropic mapping: the metafile's window (its own records set it) on a
    // viewport of the picture's size in the reference device's pixels.
    const Mapping& m = recorder.GetMapping();
    // The mode comes first, since GDI ignores viewport extents in fixed-scale modes. Dividing by
    // 100 turns HIMETRIC into millimetres: 2540 units at 4 pixels per millimetre give 101.6,
    // rounded to 102.
    recorder.SetMapMode(MapModes::Anisotropic);
    recorder.SetViewportOrg(0, 0);
    recorder.SetViewportExt(NearestInt(xExt * m.pixelsPerMMX / 100), NearestInt(yExt * m.pixelsPerMMY / 100));
    hWMF->Play(recorder);
    return recorder.Close();
}

StdPicture ConvertPicture(const StdPicture& picture) {
    if (!picture || !picture->WinMetafile()) return nullptr;
    EnhMetafileHandle emf =
        ConvertWMFToEMF(picture->WinMetafile(), nullptr, picture->Width(), picture->Height());
    return emf ? StdPict::EMFToPicture(emf) : nullptr;
}

}  // namespace codrovan::WMF2EMF

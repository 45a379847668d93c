// Reads any bytes as a Windows metafile, converts it to an enhanced metafile and plays that into a
// small raster context: pictures of forms come from outside, and a hostile metafile must never
// read past its bytes, allocate without bound or run away.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "testsupport/FuzzSupport.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/drawing/WinMetafile.h"

// Fontconfig keeps the patterns of each new font request in caches of its own that it never frees;
// they are not the reader's, and the leak check must not stop at them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    codrovan::WinMetafileHandle wmf =
        codrovan::WinMetafile::FromBytes(std::vector<uint8_t>(data, data + size));
    if (!wmf) return 0;
    codrovan::EnhMetafileHandle emf = codrovan::WMF2EMF::ConvertWMFToEMF(wmf, nullptr, 2000, 1500);
    if (!emf) return 0;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    codrovan::RasterContext dc(image, codrovan::RasterContext::ImageCaps(image));
    emf->Play(dc, {0, 0, 64, 48});
    return 0;
}

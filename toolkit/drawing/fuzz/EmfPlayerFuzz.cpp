// Plays any bytes as an enhanced metafile into a small raster context: hostile metafiles (pictures
// of forms come from outside) must never read past their bytes or allocate without bound.
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "testsupport/FuzzSupport.h"
#include "toolkit/drawing/EnhMetafile.h"
#include "toolkit/drawing/RasterContext.h"

// Fontconfig keeps the patterns of each new font request in caches of its own that it never frees;
// they are not the player's, and the leak check must not stop at them.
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
    auto emf = codrovan::EnhMetafile::FromBytes(std::vector<uint8_t>(data, data + size));
    if (!emf) return 0;
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    codrovan::RasterContext dc(image, codrovan::RasterContext::ImageCaps(image));
    emf->Play(dc, {0, 0, 64, 48});
    return 0;
}

// Reads any bytes as an icon file and draws the icon: icons come with forms of analysed projects,
// and a hostile file must never read past its bytes or allocate without bound.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "testsupport/FuzzSupport.h"
#include "toolkit/drawing/Icon.h"
#include "toolkit/drawing/MemoryContext.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    const std::vector<uint8_t> bytes(data, data + size);
    for (int32_t wanted : {16, 32}) {
        codrovan::IconHandle icon = codrovan::Icon::FromFile(bytes, wanted);
        if (!icon) continue;
        codrovan::BitmapInfo info;
        info.header.biWidth = 40;
        info.header.biHeight = 40;
        info.header.biBitCount = wanted == 16 ? 8 : 32;
        codrovan::MemoryContext dc;
        dc.SelectBitmap(codrovan::DibSection::Create(info));
        codrovan::DrawIconEx(dc, -3, 5, *icon);
        (void)icon->IcoFile();
    }
    return 0;
}

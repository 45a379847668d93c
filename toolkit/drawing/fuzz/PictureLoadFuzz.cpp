// Reads any bytes as a picture file of the type they claim: the picture viewer opens files of
// analysed projects, and a hostile file must never read past its bytes or allocate without bound.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "testsupport/FuzzSupport.h"
#include "toolkit/drawing/LoadPicture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    // A GIF of a few bytes may declare a canvas of millions of pixels, which is a valid picture:
    // decoding it is linear work that the instrumented build takes tens of seconds for, so such
    // inputs are left out here (their bounds are the allocation limit's, not this target's).
    if (size >= 10 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F') {
        const uint32_t width = data[6] | (data[7] << 8), height = data[8] | (data[9] << 8);
        if (uint64_t{width} * height > 4'000'000) return 0;
    }
    codrovan::StdPicture picture = codrovan::PictureLoad::FromBytes(std::vector<uint8_t>(data, data + size));
    if (picture) (void)picture->Handle();
    return 0;
}

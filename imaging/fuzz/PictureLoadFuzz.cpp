// Reads any bytes as a picture file of the type they claim: the picture viewer opens files of
// analysed projects, and a hostile file must never read past its bytes or allocate without bound.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "imaging/LoadPicture.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::StdPicture picture = codrovan::PictureLoad::FromBytes(std::vector<uint8_t>(data, data + size));
    if (picture) (void)picture->Handle();
    return 0;
}

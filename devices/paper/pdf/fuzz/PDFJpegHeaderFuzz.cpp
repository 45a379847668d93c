// libFuzzer target: arbitrary bytes read as the JPEG image of a PDF: its headers give the size
// and colour space. Data that ends inside a segment header is error 9; nothing may read past the
// data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devices/paper/pdf/PDFWriter.h"
#include "platform/VBError.h"
#include "testsupport/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    codrovan::fuzz::BindFuzzHost();
    using namespace codrovan;
    PDFWriter::PDFImage image;
    try {
        if (PDFWriter::ReadJPEGHeader(std::string_view(reinterpret_cast<const char*>(data), size), image)) {
            // An accepted image has a size to place it by and a colour space to write.
            if (image.Width <= 0 || image.Height <= 0 || image.ColorSpace.empty()) __builtin_trap();
        }
    } catch (const VBError&) {
    }
    return 0;
}

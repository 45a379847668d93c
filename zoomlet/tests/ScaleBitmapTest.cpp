// The built libzoomlet.so, loaded by its full path as picture scaling loads it, from a program
// that exports the handle layer's calls.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/ScalePict.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/Zoomlet.h"
#include "toolkit/drawing/ZoomletHost.h"
#include "zoomlet/ZoomletResample.h"
#include "zoomlet/library/GdiCalls.h"

namespace codrovan {
namespace {

// The library's view of the records agrees with the handle layer's (the calls themselves are
// declared by both headers, which the compiler holds to one signature).
static_assert(sizeof(Zoomlet::BitmapRecord) == sizeof(BitmapAttributes));
// Equal sizes alone would not show two fields in a different order. The library reads bmWidth from
// a record the handle layer filled, so these offsets must match as well as the total.
static_assert(offsetof(Zoomlet::BitmapRecord, bmWidth) == offsetof(BitmapAttributes, bmWidth));
static_assert(offsetof(Zoomlet::BitmapRecord, bmBits) == offsetof(BitmapAttributes, bmBits));
static_assert(sizeof(Zoomlet::BitmapInfoHeader) == sizeof(BitmapInfoHeader));
static_assert(offsetof(Zoomlet::BitmapInfoHeader, biSizeImage) == offsetof(BitmapInfoHeader, biSizeImage));

// Loads the library on the first call and keeps the function in a static, so later calls return
// the same pointer. The handle is not closed here, which keeps the code behind that pointer
// mapped. RTLD_NOW resolves the handle layer's calls at load time: if the test program did not
// export one, dlopen would fail here with a message instead of at the first scaling.
ScaleBitmapFunction Library() {
    static ScaleBitmapFunction function = [] {
        void* handle = ::dlopen(ZOOMLET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!handle) ADD_FAILURE() << ::dlerror();
        return handle ? reinterpret_cast<ScaleBitmapFunction>(::dlsym(handle, Zoomlet::kEntryPoint))
                      : nullptr;
    }();
    return function;
}

// A bottom-up section (positive height) with repeatable noise in it: the same size, depth and seed
// give the same bytes. Null when the section cannot be created.
BitmapHandle Section(int32_t width, int32_t height, uint16_t bits, uint32_t seed = 1) {
    BitmapInfo info;
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biBitCount = bits;
    BitmapHandle section = DibSection::Create(info);
    if (!section) return nullptr;
    // Random bytes, repeated from a block of a size prime to every stride, from a place the seed picks.
    static const std::vector<uint8_t> block = [] {
        std::vector<uint8_t> bytes(65521);
        std::minstd_rand random(166);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random() >> 7);
        return bytes;
    }();
    size_t from = seed % block.size();
    // The first copy runs from the seed's place to the end of the block, the later ones from its
    // start. With seed 1 and an image of 160,000 bytes the copies are 65,520, 65,521 and 28,959
    // bytes.
    for (size_t at = 0; at < section->ImageSize();) {
        const size_t n = std::min(section->ImageSize() - at, block.size() - from);
        std::memcpy(section->Bits() + at, block.data() + from, n);
        at += n;
        from = 0;
    }
    return section;
}

// Calls the library; the result, owned.
std::unique_ptr<BitmapHandle> Scale(const BitmapHandle& source, int32_t width, int32_t height, int32_t bits) {
    // What crosses the library's boundary as a bitmap is the address of a BitmapHandle, in both
    // directions. The returned one is taken over here and deleted with the unique_ptr; a null
    // answer becomes an empty pointer, which the refusal tests compare with nullptr.
    return std::unique_ptr<BitmapHandle>(static_cast<BitmapHandle*>(
        Library()(&source, static_cast<uint16_t>(width), static_cast<uint16_t>(height), bits)));
}

TEST(ScaleBitmap, TheLibraryLoadsAndExportsOnlyScaleBitmap) {
    ASSERT_NE(Library(), nullptr);
    // RTLD_NOLOAD only finds a library that is already loaded, so the call to Library() has to
    // come first. The reference it adds is given back by the dlclose below, while the one
    // Library() took remains.
    void* handle = ::dlopen(ZOOMLET_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    // The mangled name of BuildWeightTable(int, int). The test program has its own copy of that
    // function, but a lookup through this handle covers the library and its dependencies only, so
    // null means the library does not export it.
    EXPECT_EQ(::dlsym(handle, "_ZN8codrovan7Zoomlet16BuildWeightTableEii"), nullptr);
    ::dlclose(handle);
}

TEST(ScaleBitmap, RefusalsGiveNullAndNoNewHandle) {
    struct Case {
        const char* what;
        int32_t width, height, bits, newWidth, newHeight, depth;
    };
    // Each case is meant to trip one check. 4375 is exactly 70,000 / 16, so the reduction is still
    // allowed and only the limit on the side refuses it. 64 to 3 fails because 64 > 16 x 3 = 48,
    // where 4 would pass. A new width of 0 is caught by the same check, as 40 > 16 x 0.
    const std::vector<Case> cases = {
        {"wider", 40, 30, 24, 41, 20, 24},          {"higher", 40, 30, 24, 20, 31, 32},
        {"16 bits", 40, 30, 24, 20, 15, 16},        {"8 bits", 40, 30, 24, 20, 15, 8},
        {"70,000 wide", 70000, 1, 24, 4375, 1, 24}, {"64 -> 3", 64, 64, 32, 3, 64, 32},
        {"64 -> 3 high", 64, 64, 32, 64, 3, 24},    {"no width", 40, 30, 24, 0, 30, 24},
    };
    for (const Case& c : cases) {
        BitmapHandle source = Section(c.width, c.height, static_cast<uint16_t>(c.bits));
        ASSERT_TRUE(source) << c.what;
        const std::vector<uint8_t> before(source->Bits(), source->Bits() + source->ImageSize());
        // Counted after the source was made, so a section the library created and kept on a
        // refused call would show as a difference.
        const int64_t live = ZoomletHost::LiveSections();
        EXPECT_EQ(Scale(source, c.newWidth, c.newHeight, c.depth), nullptr) << c.what;
        EXPECT_EQ(ZoomletHost::LiveSections(), live) << c.what;
        EXPECT_EQ(before, std::vector<uint8_t>(source->Bits(), source->Bits() + source->ImageSize()))
            << c.what;
    }
    // Two kinds of nothing: the address of a handle that holds no section, and no address at all.
    BitmapHandle empty;
    EXPECT_EQ(Scale(empty, 1, 1, 24), nullptr);
    EXPECT_EQ(Library()(nullptr, 1, 1, 24), nullptr);
}

TEST(ScaleBitmap, FailuresInTheHandleLayerGiveNullAndNoNewHandle) {
    BitmapHandle source = Section(40, 30, 24);
    // Fault 0 makes the creation of the section fail. Fault 1 throws from the flush, when the
    // section already exists: CreateTargetSection has to delete it before the exception goes on to
    // ScaleBitmap, which turns it into null.
    for (int fault : {0, 1}) {
        ZoomletHost::Faults().createFails = fault == 0;
        ZoomletHost::Faults().flushThrows = fault == 1;
        const int64_t live = ZoomletHost::LiveSections();
        EXPECT_EQ(Scale(source, 20, 15, 24), nullptr) << fault;
        EXPECT_EQ(ZoomletHost::LiveSections(), live) << fault;
    }
    // The faults are shared by the whole program and would make later tests fail if left set. The
    // loop uses EXPECT, so a failed check in it still gets here.
    ZoomletHost::Faults() = {};
}

TEST(ScaleBitmap, ResultsAreBottomUpSectionsOfTheAskedSizeAndDepth) {
    BitmapHandle source = Section(7, 5, 24);
    // The depth asked for is independent of the source's own: the 24-bit source is also read and
    // scaled as 32-bit pixels.
    for (int32_t bits : {24, 32}) {
        std::unique_ptr<BitmapHandle> result = Scale(source, 5, 4, bits);
        ASSERT_TRUE(result && *result);
        EXPECT_EQ((*result)->Width(), 5);
        EXPECT_EQ((*result)->Height(), 4);
        EXPECT_FALSE((*result)->TopDown());
        EXPECT_EQ((*result)->BitsPerPixel(), bits);
        // Five pixels take 15 bytes at 24 bits, padded to 16, and 20 bytes at 32 bits, which need
        // no padding.
        EXPECT_EQ((*result)->Stride(), bits == 24 ? 16 : 20);
    }
}

TEST(ScaleBitmap, SameSizeIsAnExactCopyAndWhiteThreeToTwoIs254) {
    for (uint16_t bits : {24, 32}) {
        BitmapHandle source = Section(9, 7, bits, 7);
        std::unique_ptr<BitmapHandle> copy = Scale(source, 9, 7, bits);
        ASSERT_TRUE(copy && *copy);
        for (int32_t line = 0; line < 7; ++line) {
            // Only pixel bytes are compared, since the scaling does not write the padding: at 24
            // bits a row has 27 of them in a stride of 28.
            for (int32_t j = 0; j < 9 * bits / 8; ++j) {
                ASSERT_EQ((*copy)->Bits()[line * (*copy)->Stride() + j],
                          source->Bits()[line * source->Stride() + j]);
            }
        }
        // Three pixels to two give the weights 2730, 1365 + 1365 and 2730, so each destination
        // pixel collects 4095 of 4096 per axis. 255 x 4095 x 4095 / 2^24 is about 254.88, which is
        // truncated to 254.
        BitmapHandle white = Section(3, 3, bits);
        std::fill_n(white->Bits(), white->ImageSize(), uint8_t{255});
        std::unique_ptr<BitmapHandle> small = Scale(white, 2, 2, bits);
        ASSERT_TRUE(small && *small);
        for (int32_t line = 0; line < 2; ++line) {
            for (int32_t j = 0; j < 2 * bits / 8; ++j)
                EXPECT_EQ((*small)->Bits()[line * (*small)->Stride() + j], 254);
        }
    }
}

// Picture scaling binds the library from its folder by the full path and gets its result.
TEST(ScaleBitmap, PictureScalingBindsTheBuiltLibrary) {
    ScalePict::SetLibraryFolder(std::filesystem::path(ZOOMLET_LIBRARY).parent_path().string());
    // Starts from a fresh state, so that libraryUnusable, read below, tells about this call.
    ScalePict::State() = {};
    BitmapHandle source = Section(40, 30, 32);
    StdPicture picture = ScalePict::CallScaleBitmap(source, 20, 15);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Bitmap()->Width(), 20);
    EXPECT_EQ(picture->Bitmap()->Height(), 15);
    EXPECT_FALSE(ScalePict::State().libraryUnusable);
    ScalePict::SetLibraryFolder(std::nullopt);
}

// Random sizes up to 2000 x 2000 (the sanitizers watch every access); each result matches the
// arithmetic run directly over the pixels the handle layer hands out.
TEST(ScaleBitmap, RandomSizesRunClean) {
    // A fixed seed, so every run of the test goes through the same sizes.
    std::mt19937 random(166);
    for (int run = 0; run < 200; ++run) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 2000);
        const int32_t height = 1 + static_cast<int32_t>(random() % 2000);
        // From the smallest width the library accepts, a sixteenth rounded up, to the full width.
        // For a width of 100 that is 7 to 100: 16 x 7 = 112 covers it, 16 x 6 = 96 would be
        // refused.
        const int32_t newWidth =
            (width + 15) / 16 + static_cast<int32_t>(random() % (width - (width + 15) / 16 + 1));
        const int32_t newHeight =
            (height + 15) / 16 + static_cast<int32_t>(random() % (height - (height + 15) / 16 + 1));
        const int32_t bits = random() % 2 ? 24 : 32;
        BitmapHandle source = Section(width, height, static_cast<uint16_t>(bits), static_cast<uint32_t>(run));
        std::unique_ptr<BitmapHandle> result = Scale(source, newWidth, newHeight, bits);
        ASSERT_TRUE(result && *result) << width << "x" << height << " -> " << newWidth << "x" << newHeight;
        ASSERT_EQ((*result)->Width(), newWidth);
        if (run % 20 == 0) {
            // Starts as zeros, and ResampleRows leaves the padding alone. The comparison below
            // takes in whole strides, so it also expects zeros in the padding of the library's
            // section.
            std::vector<uint8_t> expected(
                static_cast<size_t>(Zoomlet::RowStride(newWidth, bits / 8) * newHeight));
            Zoomlet::ResampleRows(source->Bits(), width, height, expected.data(), newWidth, newHeight,
                                  bits / 8);
            EXPECT_EQ(expected,
                      std::vector<uint8_t>((*result)->Bits(), (*result)->Bits() + (*result)->ImageSize()));
        }
    }
}

BitmapHandle LoadBmp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 54) return nullptr;
    // The pixel offset is stored little-endian at byte 10. The top byte is widened to unsigned
    // first, because shifting it by 24 as an int could reach the sign bit.
    const uint32_t offset = file[10] | file[11] << 8 | file[12] << 16 | uint32_t{file[13]} << 24;
    const size_t infoSize = PackedDibInfoSize(file.data() + 14, file.size() - 14);
    // The check on the offset keeps the subtraction in the next line from wrapping round to a huge
    // size.
    if (infoSize == 0 || offset > file.size()) return nullptr;
    return DibFromPacked(file.data() + 14, infoSize, file.data() + offset, file.size() - offset);
}

// The logo and a noisy gradient, at 24 and 32 bits, scaled to four sizes and saved as BMP files;
// an independent script recomputes every byte and compares it with the exact area mean.
TEST(ScaleBitmap, RealImagesMatchAnIndependentComputation) {
    // The process number keeps test programs running at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zoomlet-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string tests = std::string(CODROVAN_SOURCE_ROOT) + "/zoomlet/tests/";
    ASSERT_EQ(testing::RunStatus({"/usr/bin/python3", tests + "make-images.py", folder.string()}), 0);
    for (std::string name : {"logo24", "logo32", "noise24", "noise32"}) {
        const int32_t bits = name.ends_with("32") ? 32 : 24;
        BitmapHandle source = LoadBmp((folder / (name + ".bmp")).string());
        ASSERT_TRUE(source) << name;
        ASSERT_EQ(source->Width(), 640);
        ASSERT_EQ(source->BitsPerPixel(), bits);
        std::vector<std::string> check{"/usr/bin/python3", tests + "check-scaled.py",
                                       (folder / (name + ".bmp")).string()};
        // 40 is the largest reduction allowed, 640 / 16. At 639 the pixel borders drift by one
        // part in 640 per pixel, so all source columns but the first and the last spill into the
        // next destination pixel.
        for (auto [w, h] :
             std::vector<std::pair<int32_t, int32_t>>{{427, 320}, {213, 160}, {40, 30}, {639, 479}}) {
            std::unique_ptr<BitmapHandle> result = Scale(source, w, h, bits);
            ASSERT_TRUE(result && *result) << name << " " << w;
            Bitmap bitmap;
            ASSERT_TRUE(bitmap.Create(w, h, bits));
            const std::vector<uint8_t> data((*result)->Bits(), (*result)->Bits() + (*result)->ImageSize());
            ASSERT_TRUE(bitmap.SetBits(data, (*result)->Stride()));
            const std::filesystem::path out = folder / (name + "-" + std::to_string(w) + ".bmp");
            ASSERT_TRUE(bitmap.Save(FromUtf8(out.string()))) << out;
            // The script runs once per source image, with the source's path first and then its
            // four scaled files.
            check.push_back(out.string());
        }
        EXPECT_EQ(testing::RunStatus(check), 0) << name;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan

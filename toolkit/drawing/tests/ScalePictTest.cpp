#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/ProgramPath.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/ScalePict.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "toolkit/logic/Memory.h"
#include "vbruntime/Colors.h"
#include "vbruntime/WinVersion.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using ScalePict::StretchCall;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

// A section's colour (0x00RRGGBB) at (x, y from the top).
uint32_t At(const StdPicture& picture, int32_t x, int32_t y) {
    const DibSection& s = *picture->Bitmap();
    return s.PixelRgb(x, s.MemoryLine(y));
}

// A 24-bit picture whose pixels the function gives (0x00RRGGBB, y from the top).
StdPicture TrueColor(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& pixel) {
    Bitmap b;
    b.Create(w, h, 24);
    DibSection& s = *b.hDC()->Bitmap();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) s.SetPixelRgb(x, s.MemoryLine(y), pixel(x, y));
    }
    return b.GetStdPicture();
}

// An 8-bit picture of 256 greys whose pixels the function gives as grey levels.
StdPicture Grey(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& level) {
    Bitmap b;
    b.Create(w, h, 8, nullptr, true);
    DibSection& s = *b.hDC()->Bitmap();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) s.SetRaw(x, s.MemoryLine(y), level(x, y));
    }
    return b.GetStdPicture();
}

// Mostly white, mostly black and photographic (every pixel a colour of its own) content.
uint32_t MostlyWhite(int32_t x, int32_t y) {
    return (x + y) % 10 == 0 ? kBlack : kWhite;
}
uint32_t MostlyBlack(int32_t x, int32_t y) {
    return (x + y) % 10 == 0 ? kWhite : kBlack;
}
uint32_t Photo(int32_t x, int32_t y) {
    return static_cast<uint32_t>((x * 7 % 200 + 20) << 16 | (y * 5 % 200 + 30) << 8 | 90);
}
uint32_t GreyOf(uint32_t rgb) {
    return rgb & 0xFF;
}

// An enhanced metafile picture of the pixel size: a red rectangle over its left half.
StdPicture Drawing(int32_t w, int32_t h) {
    EmfRecorder rec(EmfRecorder::ReferenceScreen(),
                    {0, 0, Picture::PixelsToHimetric(w), Picture::PixelsToHimetric(h)}, u"");
    rec.SelectObject(rec.CreateBrush({BrushStyle::Solid, 0x0000FF}));
    rec.SelectObject(DeviceContext::GetStockObject(StockObject::NullPen));
    rec.Rectangle(0, 0, w / 2, h);
    return Picture::FromEnhMetafile(rec.Close());
}

std::string StubFolder(const char* name) {
    return std::string(ZOOMLET_STUB_FOLDERS) + "/" + name;
}

std::string EmptyFolder(const std::string& name) {
    const std::string folder = testing::TestTempPath(name);
    fs::create_directories(folder);
    return folder;
}

class ScalePictTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ScalePict::Reset();
        ScalePict::SeedRandom(7);
        // Plenty of memory unless a test says otherwise; no library beside the tests.
        Memory::SetAvailableMemory(int64_t{1} << 40);
        ScalePict::SetLibraryFolder(EmptyFolder("no-library"));
        ScalePict::SetStretchHook([this](const StretchCall& call) {
            calls.push_back(call);
            return fault ? fault(call) : 0;
        });
    }
    void TearDown() override {
        ScalePict::Reset();
        ScalePict::SetLibraryFolder(std::nullopt);
        Memory::SetAvailableMemory(std::nullopt);
        WinVersion::SetWindowsVersion(std::nullopt);
    }
    std::vector<int> Depths() const {
        std::vector<int> depths;
        for (const StretchCall& c : calls) depths.push_back(c.depth);
        return depths;
    }

    std::vector<StretchCall> calls;
    std::function<int(const StretchCall&)> fault;
};

TEST(StretchModes, MergeTheSourcePixelsByTheMode) {
    struct Case {
        std::vector<uint32_t> line;
        int32_t width;
        StretchMode mode;
        std::vector<uint32_t> expected;
    };
    const uint32_t grey191 = 0xBFBFBF;
    const Case cases[] = {
        {{kBlack, kWhite, kWhite, kWhite}, 1, StretchMode::BlackOnWhite, {kBlack}},
        {{kBlack, kWhite, kWhite, kWhite}, 1, StretchMode::WhiteOnBlack, {kWhite}},
        {{kBlack, kWhite, kWhite, kWhite}, 1, StretchMode::Halftone, {grey191}},
        {{kBlack, kWhite, kWhite, kWhite}, 1, StretchMode::ColorOnColor, {kWhite}},
        {{kWhite, kBlack, kBlack, kBlack}, 1, StretchMode::ColorOnColor, {kBlack}},
        {{kBlack, kWhite, kWhite, kWhite}, 2, StretchMode::BlackOnWhite, {kBlack, kWhite}},
        {{kBlack, kWhite, kWhite, kBlack}, 2, StretchMode::WhiteOnBlack, {kWhite, kWhite}},
        {{kBlack, kWhite, kWhite, kBlack}, 2, StretchMode::Halftone, {0x808080, 0x808080}},
        // Colours merge bitwise: red AND yellow is red, red OR blue is magenta.
        {{0xFF0000, 0xFFFF00}, 1, StretchMode::BlackOnWhite, {0xFF0000}},
        {{0xFF0000, 0x0000FF}, 1, StretchMode::WhiteOnBlack, {0xFF00FF}},
        // Enlarged, every mode repeats the pixels.
        {{kBlack, kWhite}, 4, StretchMode::BlackOnWhite, {kBlack, kBlack, kWhite, kWhite}},
        {{kBlack, kWhite}, 4, StretchMode::WhiteOnBlack, {kBlack, kBlack, kWhite, kWhite}},
        {{kBlack, kWhite}, 4, StretchMode::ColorOnColor, {kBlack, kBlack, kWhite, kWhite}},
        {{kBlack, kWhite}, 4, StretchMode::Halftone, {kBlack, kBlack, kWhite, kWhite}},
    };
    for (const Case& c : cases) {
        StdPicture source =
            TrueColor(static_cast<int32_t>(c.line.size()), 1, [&](int32_t x, int32_t) { return c.line[x]; });
        MemoryContext from;
        ASSERT_TRUE(from.SelectBitmap(source->Bitmap()));
        Bitmap target;
        target.Create(c.width, 1, 24);
        EXPECT_EQ(target.hDC()->SetStretchBltMode(c.mode), StretchMode::BlackOnWhite);
        ASSERT_TRUE(StretchBlt(*target.hDC(), 0, 0, c.width, 1, from, 0, 0,
                               static_cast<int32_t>(c.line.size()), 1, kSrcCopy));
        for (int32_t x = 0; x < c.width; ++x) {
            const uint32_t got = target.hDC()->Bitmap()->PixelRgb(x, 0);
            if (c.mode == StretchMode::Halftone && c.expected[x] == grey191) {
                EXPECT_NEAR(static_cast<int>(got & 0xFF), 191, 1);
                EXPECT_EQ(got, (got & 0xFF) * 0x010101) << "a grey";
            } else {
                EXPECT_EQ(got, c.expected[x])
                    << "mode " << static_cast<int>(c.mode) << " width " << c.width << " x " << x;
            }
        }
    }
}

TEST(StretchModes, TheContextKeepsItsModeAndGetPixelAnswersInvalidOutside) {
    Bitmap b;
    b.Create(3, 2, 24);
    MemoryContext& dc = *b.hDC();
    EXPECT_EQ(dc.GetStretchBltMode(), StretchMode::BlackOnWhite);
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode{0}), StretchMode{0});
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode{5}), StretchMode{0});
    EXPECT_EQ(dc.GetStretchBltMode(), StretchMode::BlackOnWhite);
    dc.SaveDC();
    EXPECT_EQ(dc.SetStretchBltMode(StretchMode::Halftone), StretchMode::BlackOnWhite);
    dc.RestoreDC(-1);
    EXPECT_EQ(dc.GetStretchBltMode(), StretchMode::BlackOnWhite);

    dc.Bitmap()->SetPixelRgb(2, dc.Bitmap()->MemoryLine(1), 0xFF0000);  // red, bottom right
    EXPECT_EQ(GetPixel(dc, 2, 1), 0x0000FFu) << "red lowest";
    EXPECT_EQ(GetPixel(dc, 0, 0), 0u);
    for (auto [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {100000, 100000}})
        EXPECT_EQ(GetPixel(dc, x, y), kClrInvalid) << x << "," << y;
}

TEST_F(ScalePictTest, FactorsOfMetafilesAndBitmaps) {
    struct Case {
        float factor;
        int32_t intermediateWidth, intermediateHeight, width, height;
    };
    // A metafile shrunk below half is rendered at 1.5 (at a tenth or less, 2) times the target first.
    const Case cases[] = {
        {0.25f, 375, 300, 250, 200},
        {0.1f, 200, 160, 100, 80},
        {0.11f, 165, 132, 110, 88},
    };
    StdPicture drawing = Drawing(1000, 800);
    int32_t w = 0, h = 0;
    StdPict::GetPixelSize(drawing, w, h);
    ASSERT_EQ(w, 1000);
    ASSERT_EQ(h, 800);
    for (const Case& c : cases) {
        calls.clear();
        StdPicture r = ScalePict::ScaleByFactor(drawing, c.factor, nullptr, 0, 0);
        ASSERT_TRUE(r);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].width, c.intermediateWidth) << c.factor;
        EXPECT_EQ(calls[0].height, c.intermediateHeight) << c.factor;
        EXPECT_EQ(r->Type(), PictureType::Bitmap);
        EXPECT_EQ(r->Bitmap()->Width(), c.width) << c.factor;
        EXPECT_EQ(r->Bitmap()->Height(), c.height) << c.factor;
        EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
    }

    // Half and more: rendered directly; the red half stays red, the rest white.
    calls.clear();
    StdPicture half = ScalePict::ScaleByFactor(drawing, 0.5f, nullptr, 0, 0);
    ASSERT_TRUE(half);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(half->Bitmap()->Width(), 500);
    EXPECT_EQ(At(half, 100, 200), 0xFF0000u);
    EXPECT_EQ(At(half, 400, 200), kWhite);

    // Larger than 5000 pixels: a metafile whose frame doubled.
    StdPicture large = Drawing(4000, 3000);
    StdPicture twice = ScalePict::ScaleByFactor(large, 2.0f, nullptr, 0, 0);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->Type(), PictureType::EnhMetafile);
    EXPECT_NEAR(twice->Width(), 2 * large->Width(), 1);
    EXPECT_NEAR(twice->Height(), 2 * large->Height(), 1);
    // A metafile that cannot be rescaled comes back as it was.
    StdPicture empty = Picture::OfType(PictureType::EnhMetafile, 200000, 200000);
    EXPECT_EQ(ScalePict::ScaleByFactor(empty, 2.0f, nullptr, 0, 0), empty);

    // A bitmap never shrinks below one pixel.
    StdPicture tiny = ScalePict::ScaleByFactor(TrueColor(50, 40, Photo), 0.001f, nullptr, 0, 0);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->Bitmap()->Width(), 1);
    EXPECT_EQ(tiny->Bitmap()->Height(), 1);

    EXPECT_FALSE(ScalePict::ScaleByFactor(nullptr, 1.0f, nullptr, 0, 0));
    EXPECT_FALSE(ScalePict::ScalePicture(nullptr, 10, 10, nullptr, 0, 0));
    EXPECT_FALSE(ScalePict::ScalePicture(tiny, 0, 10, nullptr, 0, 0));
    EXPECT_FALSE(ScalePict::ScalePicture(tiny, 10, 0, nullptr, 0, 0));
}

TEST_F(ScalePictTest, TheDepthFitsTheFreeMemory) {
    struct Case {
        int64_t available;  // bytes, for a 100 x 50 target
        bool grey;
        int colorMode;
        int depth;
    };
    const int64_t pixels = 100 * 50;
    const Case cases[] = {
        {pixels * 3, false, 0, 24},
        {pixels * 3 - 1, false, 0, 16},
        {pixels * 2, false, 0, 16},
        {pixels * 2 - 1, false, 0, 8},
        {pixels / 2, false, 0, 4},
        {pixels / 2 - 1, false, 0, 1},
        {0, false, 0, 1},
        // A grey source never gets 24 bits.
        {pixels * 3, true, 0, 16},
        {pixels * 2 - 1, true, 0, 8},
        // The colour mode is the floor.
        {pixels * 3, false, 1, 16},
        {pixels * 3, false, 3, 4},
        {pixels * 3, false, 4, 1},
        {pixels, false, 3, 4},
    };
    StdPicture colour = TrueColor(200, 100, Photo);
    StdPicture grey = Grey(200, 100, [](int32_t x, int32_t y) { return GreyOf(Photo(x, y)); });
    for (const Case& c : cases) {
        Memory::SetAvailableMemory(c.available);
        StdPicture r = ScalePict::ScalePicture(c.grey ? grey : colour, 100, 50, nullptr, 0, c.colorMode);
        ASSERT_TRUE(r) << c.available;
        EXPECT_EQ(r->Bitmap()->BitsPerPixel(), c.depth)
            << c.available << " grey " << c.grey << " mode " << c.colorMode;
        EXPECT_EQ(ScalePict::State().lastDepth, c.depth);
    }
}

TEST_F(ScalePictTest, TheOneBitDestinationEndsWhiteAndBlack) {
    Memory::SetAvailableMemory(0);
    // Left half black, right half white.
    StdPicture source = TrueColor(40, 20, [](int32_t x, int32_t) { return x < 20 ? kBlack : kWhite; });
    StdPicture r = ScalePict::ScalePicture(source, 20, 10, nullptr, 0, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 1);
    EXPECT_TRUE(ScalePict::State().twoColorDestination);
    EXPECT_EQ(r->Bitmap()->ColorTable(), (std::vector<RgbQuad>{0xFFFFFF, 0}));
    EXPECT_EQ(At(r, 2, 5), kBlack);
    EXPECT_EQ(At(r, 17, 5), kWhite);
}

TEST_F(ScalePictTest, EightBitDestinationsGetTheSourcesPalette) {
    // Four colours (the rest of the table repeats the first).
    ColorCollection four;
    for (int32_t c :
         {Colors::RGB(255, 0, 0), Colors::RGB(0, 128, 0), Colors::RGB(0, 0, 255), Colors::RGB(10, 20, 30)})
        four.Add(c);
    Bitmap b;
    b.Create(8, 8, 4, &four);
    auto palette = ScalePict::BuildPalette(*b.hDC());
    ASSERT_TRUE(palette);
    // 4 colours, 31 greys, then 256 \ 36 = 7 rounds of tints.
    ASSERT_EQ(palette->Count(), 4 + 31 + 7 * 4);
    for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(palette->Item(i), four.Item(i));
    EXPECT_EQ(palette->Item(5), Colors::RGB(8, 8, 8));         // 1/32 of 255 = 7.97
    EXPECT_EQ(palette->Item(8), Colors::RGB(32, 32, 32));      // 4/32 of 255 = 31.875
    EXPECT_EQ(palette->Item(20), Colors::RGB(128, 128, 128));  // 16/32 of 255 = 127.5, halves to even
    EXPECT_EQ(palette->Item(35), Colors::RGB(247, 247, 247));
    // The first tint: red one part to white seven parts; the last round: seven parts to one.
    EXPECT_EQ(palette->Item(36), Colors::RGB(255, 223, 223));
    EXPECT_EQ(palette->Item(37), Colors::BlendColorsWeighted(four.Item(2), 1, 0xFFFFFF, 7));
    EXPECT_EQ(palette->Item(60), Colors::RGB(255, 32, 32));
    EXPECT_EQ(palette->Item(63), Colors::BlendColorsWeighted(four.Item(4), 7, 0xFFFFFF, 1));

    // A true-colour source has no table: no palette, the default 8-bit table.
    Bitmap trueColor;
    trueColor.Create(4, 4, 24);
    EXPECT_FALSE(ScalePict::BuildPalette(*trueColor.hDC()));
    StdPicture r = ScalePict::ScalePicture(TrueColor(20, 20, Photo), 10, 10, nullptr, 0, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->ColorTable(), Bitmap::DefaultTable(8, nullptr, false));
    // A palette source gives its palette to the destination.
    StdPicture indexed = b.GetStdPicture();
    StdPicture r2 = ScalePict::ScalePicture(indexed, 4, 4, nullptr, 0, 2);
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->Bitmap()->ColorTable()[1], DIBColorInfo::ToEntry(four.Item(2)));
    EXPECT_EQ(r2->Bitmap()->ColorTable()[62], DIBColorInfo::ToEntry(palette->Item(63)));
}

TEST_F(ScalePictTest, StretchModeTable) {
    using enum StretchMode;
    struct Case {
        int version, depth;
        bool grey;
        uint32_t (*content)(int32_t, int32_t);
        int choice;
        StretchMode expected;
    };
    const Case cases[] = {
        // 2000 and later.
        {15, 24, false, Photo, 0, Halftone},
        {15, 16, false, Photo, 1, Halftone},
        {6, 16, true, Photo, 0, Halftone},
        {15, 8, true, Photo, 0, Halftone},
        {15, 8, false, Photo, 0, Halftone},
        {15, 4, false, Photo, 0, BlackOnWhite},
        {15, 4, true, Photo, 2, BlackOnWhite},
        {15, 1, true, MostlyWhite, 1, WhiteOnBlack},
        {15, 1, true, MostlyBlack, 1, BlackOnWhite},  // a grey source is sampled whatever the choice
        {15, 1, false, MostlyBlack, 1, WhiteOnBlack},
        {15, 1, false, MostlyBlack, 2, Halftone},
        {15, 1, false, MostlyBlack, 0, BlackOnWhite},
        {15, 1, false, Photo, 0, Halftone},
        // 95.
        {1, 24, false, Photo, 1, WhiteOnBlack},
        {1, 24, false, Photo, 2, ColorOnColor},
        {1, 24, true, Photo, 0, WhiteOnBlack},
        {1, 24, false, Photo, 0, ColorOnColor},
        // The other versions before 2000 sample the tone for choice 0.
        {5, 24, false, MostlyWhite, 0, WhiteOnBlack},
        {2, 24, false, MostlyBlack, 0, BlackOnWhite},
        {5, 24, false, Photo, 0, ColorOnColor},
        {5, 24, false, MostlyWhite, 1, BlackOnWhite},
        {5, 24, false, MostlyWhite, 2, ColorOnColor},
        {5, 24, false, MostlyWhite, 3, Halftone},  // unchanged: the context's mode below
    };
    for (const Case& c : cases) {
        WinVersion::SetWindowsVersion(c.version);
        StdPicture source = c.grey
                                ? Grey(60, 40, [&](int32_t x, int32_t y) { return GreyOf(c.content(x, y)); })
                                : TrueColor(60, 40, c.content);
        MemoryContext sourceDC;
        ASSERT_TRUE(sourceDC.SelectBitmap(source->Bitmap()));
        ScalePict::State().lastDepth = c.depth;
        MemoryContext destination;
        destination.SetStretchBltMode(Halftone);
        ScalePict::SetStretchMode(destination, sourceDC, source, c.choice);
        EXPECT_EQ(destination.GetStretchBltMode(), c.expected)
            << "version " << c.version << " depth " << c.depth << " grey " << c.grey << " choice "
            << c.choice;
    }
    // The override wins everywhere.
    ScalePict::State().stretchModeOverride = static_cast<uint8_t>(BlackOnWhite);
    ScalePict::State().lastDepth = 24;
    WinVersion::SetWindowsVersion(15);
    StdPicture source = TrueColor(4, 4, Photo);
    MemoryContext sourceDC;
    ASSERT_TRUE(sourceDC.SelectBitmap(source->Bitmap()));
    MemoryContext destination;
    destination.SetStretchBltMode(Halftone);
    ScalePict::SetStretchMode(destination, sourceDC, source, 0);
    EXPECT_EQ(destination.GetStretchBltMode(), BlackOnWhite);
}

TEST_F(ScalePictTest, ToneSamplingOfPictures) {
    struct Case {
        uint32_t (*content)(int32_t, int32_t);
        int tone;
        StretchMode mono;
    };
    const Case cases[] = {
        {MostlyWhite, 1, StretchMode::WhiteOnBlack},
        {MostlyBlack, 2, StretchMode::BlackOnWhite},
        {Photo, 3, StretchMode::Halftone},
    };
    for (const Case& c : cases) {
        StdPicture source = TrueColor(120, 90, c.content);
        MemoryContext dc;
        ASSERT_TRUE(dc.SelectBitmap(source->Bitmap()));
        EXPECT_EQ(ScalePict::DetectTone(dc, 120, 90), c.tone);
        EXPECT_EQ(ScalePict::DetectMonoStretchMode(dc, 120, 90), c.mono);
        // A size larger than the bitmap narrows to where the pixels are.
        EXPECT_EQ(ScalePict::DetectTone(dc, 5000, 5000), c.tone);
        EXPECT_EQ(ScalePict::DetectMonoStretchMode(dc, 5000, 5000), c.mono);
    }
    // Nothing readable: the answers of no samples.
    MemoryContext dc;
    EXPECT_EQ(ScalePict::DetectTone(dc, 0, 0), 3);
    EXPECT_EQ(ScalePict::DetectMonoStretchMode(dc, 0, 0), StretchMode::Halftone);
    // A third grey, the rest white: other pixels above a fifth of the black and white ones give
    // halftone, though white outnumbers the rest.
    StdPicture fifth =
        TrueColor(100, 100, [](int32_t x, int32_t y) { return (x + y) % 3 == 0 ? 0x808080u : kWhite; });
    MemoryContext fifthDC;
    ASSERT_TRUE(fifthDC.SelectBitmap(fifth->Bitmap()));
    EXPECT_EQ(ScalePict::DetectMonoStretchMode(fifthDC, 100, 100), StretchMode::Halftone);
    EXPECT_EQ(ScalePict::DetectTone(fifthDC, 100, 100), 1);
}

TEST_F(ScalePictTest, OutOfMemoryRetries) {
    fault = [](const StretchCall& c) { return c.depth == 8 ? 8 : 0; };
    // A colour picture at 8 bits: again at 16 bits with the cheapest stretch.
    StdPicture r = ScalePict::ScalePicture(TrueColor(40, 30, Photo), 20, 15, nullptr, 0, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 16);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].depth, 16);
    EXPECT_EQ(calls[1].mode, StretchMode::BlackOnWhite);
    EXPECT_EQ(ScalePict::State().stretchModeOverride, static_cast<uint8_t>(StretchMode::BlackOnWhite));

    // A grey one: the next lower depth.
    calls.clear();
    StdPicture grey = Grey(40, 30, [](int32_t x, int32_t y) { return GreyOf(Photo(x, y)); });
    r = ScalePict::ScalePicture(grey, 20, 15, nullptr, 0, 2);
    ASSERT_TRUE(r);
    EXPECT_EQ(Depths(), (std::vector<int>{8, 4}));
    EXPECT_EQ(ScalePict::State().stretchModeOverride, 0) << "cleared by the new run";

    // Out of memory everywhere: every depth once, 8 and 16 bits twice, then Nothing.
    calls.clear();
    fault = [](const StretchCall&) { return 8; };
    EXPECT_FALSE(ScalePict::ScalePicture(TrueColor(40, 30, Photo), 20, 15, nullptr, 0, 0));
    EXPECT_EQ(Depths(), (std::vector<int>{24, 16, 8, 16, 8, 4, 1}));
    EXPECT_TRUE(ScalePict::State().stretchFailed);
    EXPECT_EQ(ScalePict::State().stretchError, 8);
}

TEST_F(ScalePictTest, OtherFailuresSplitIntoTwoPassesOnlyOn95To98) {
    StdPicture source = TrueColor(40, 30, Photo);
    // Windows 98: the first stretch fails; then to (20, own height) and from there to (20, 10).
    WinVersion::SetWindowsVersion(2);
    int failures = 1;
    fault = [&failures](const StretchCall&) { return failures-- > 0 ? 5 : 0; };
    StdPicture r = ScalePict::ScalePicture(source, 20, 10, nullptr, 0, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->Width(), 20);
    EXPECT_EQ(r->Bitmap()->Height(), 10);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ((std::pair{calls[1].width, calls[1].height}), (std::pair{20, 30}));
    EXPECT_EQ((std::pair{calls[2].width, calls[2].height}), (std::pair{20, 10}));

    // A failure that persists: the passes do not split again.
    calls.clear();
    fault = [](const StretchCall&) { return 5; };
    EXPECT_FALSE(ScalePict::ScalePicture(source, 20, 10, nullptr, 0, 0));
    EXPECT_EQ(calls.size(), 2u);

    // Later versions give up at once.
    WinVersion::SetWindowsVersion(15);
    calls.clear();
    EXPECT_FALSE(ScalePict::ScalePicture(source, 20, 10, nullptr, 0, 0));
    EXPECT_EQ(calls.size(), 1u);
    // An icon has no bitmap to stretch from.
    EXPECT_FALSE(
        ScalePict::ScalePicture(Picture::OfType(PictureType::Icon, 846, 846), 20, 10, nullptr, 0, 0));
}

TEST_F(ScalePictTest, TheScalingLibraryBeforeWindows2000) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    WinVersion::SetWindowsVersion(5);
    const std::string start = fs::current_path();
    StdPicture source = TrueColor(40, 30, Photo);

    // The stub's result comes back as it made it: 32 bits of its marker colour.
    ScalePict::SetLibraryFolder(StubFolder("zoomlet_stub"));
    StdPicture r = ScalePict::ScalePicture(source, 20, 15, nullptr, 0, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 32);
    EXPECT_EQ(At(r, 3, 3), 0x123456u);
    EXPECT_TRUE(calls.empty());
    // It only shrinks; an enlargement is ours. The library stays bound.
    r = ScalePict::ScalePicture(source, 80, 60, nullptr, 0, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
    // Sizes that do not fit 16 bits never reach it, silently.
    EXPECT_TRUE(ScalePict::ScalePicture(source, 70000, 1, nullptr, 0, 0));
    EXPECT_EQ(ScalePict::LibraryOpenCount(), 1);
    EXPECT_FALSE(ScalePict::State().libraryUnusable);

    // After a fall-back to the cheapest stretch, the next scaling skips the library once.
    fault = [](const StretchCall& c) { return c.depth == 8 ? 8 : 0; };
    ASSERT_TRUE(ScalePict::ScalePicture(source, 80, 60, nullptr, 0, 2));
    EXPECT_EQ(ScalePict::State().stretchModeOverride, static_cast<uint8_t>(StretchMode::BlackOnWhite));
    fault = nullptr;
    r = ScalePict::ScalePicture(source, 20, 15, nullptr, 0, 0);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24) << "ours";
    r = ScalePict::ScalePicture(source, 20, 15, nullptr, 0, 0);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 32) << "the library's again";

    // Missing (53) and without its entry point (453): unusable from the first scaling on,
    // silently, with our result; later scalings do not try to load it.
    for (const std::string& folder : {EmptyFolder("missing"), StubFolder("zoomlet_without_entry")}) {
        ScalePict::Reset();
        ScalePict::SetLibraryFolder(folder);
        for (int i = 0; i < 3; ++i) {
            r = ScalePict::ScalePicture(source, 20, 15, nullptr, 0, 0);
            ASSERT_TRUE(r) << folder;
            EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
        }
        EXPECT_TRUE(ScalePict::State().libraryUnusable) << folder;
        EXPECT_EQ(ScalePict::LibraryOpenCount(), 1) << folder;
    }
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_EQ(fs::current_path(), start);

    // Windows 2000 and later never ask it.
    ScalePict::Reset();
    ScalePict::SetLibraryFolder(StubFolder("zoomlet_stub"));
    WinVersion::SetWindowsVersion(6);
    r = ScalePict::ScalePicture(source, 20, 15, nullptr, 0, 0);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
    EXPECT_EQ(ScalePict::LibraryOpenCount(), 0);
}

TEST_F(ScalePictTest, TheLibraryLoadsOnlyFromTheProgramsFolder) {
    ScalePict::SetLibraryFolder(std::nullopt);
    EXPECT_EQ(ScalePict::LibraryPath(), ProgramPath::Folder() + "/libzoomlet.so");
    // A library in the current folder is not the program's.
    const std::string planted = EmptyFolder("planted");
    fs::copy_file(StubFolder("zoomlet_stub") + "/libzoomlet.so", planted + "/libzoomlet.so",
                  fs::copy_options::overwrite_existing);
    const fs::path start = fs::current_path();
    fs::current_path(planted);
    WinVersion::SetWindowsVersion(5);
    ScalePict::SetLibraryFolder(EmptyFolder("program"));
    StdPicture r = ScalePict::ScalePicture(TrueColor(40, 30, Photo), 20, 15, nullptr, 0, 0);
    EXPECT_EQ(fs::current_path(), fs::path(planted));
    fs::current_path(start);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Bitmap()->BitsPerPixel(), 24);
    EXPECT_TRUE(ScalePict::State().libraryUnusable);
}

}  // namespace
}  // namespace codrovan

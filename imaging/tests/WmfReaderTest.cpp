#include <gtest/gtest.h>

#include <cstring>

#include "imaging/Bitmap.h"
#include "imaging/BitmapData.h"
#include "imaging/EMF2WMF.h"
#include "imaging/EmfRecorder.h"
#include "imaging/MemoryContext.h"
#include "imaging/Metafile.h"
#include "imaging/StdPict.h"
#include "imaging/WMF2EMF.h"
#include "imaging/WinMetafile.h"
#include "imaging/WmfRecorder.h"
#include "imaging/tests/ImagingTestSupport.h"
#include "platform/Clipboard.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

using namespace imaging_test;

constexpr int32_t kRed = 0x0000FF, kGreen = 0x008000, kWhite = 0xFFFFFF;

std::string Temp(const std::string& name) { return testing::TestTempPath(name); }

std::vector<uint8_t> Shapes() { return ReadBytes(std::string(CODROVAN_FIXTURES) + "/uemf/shapes.wmf"); }

// The picture played into a 24-bit bitmap of the size on white.
StdPicture Played(const StdPicture& picture, int32_t width, int32_t height) {
    Bitmap b;
    if (!b.CreateFromStdPicture(picture, 24, width, height, nullptr, false, kWhite)) return nullptr;
    return b.GetStdPicture();
}

int32_t PixelOf(const StdPicture& picture, int32_t x, int32_t y) {
    BitmapData data;
    return data.GetData(picture) ? data.GetPixel(x, y) : -2;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A metafile of the given records (function, parameter words), with a header of `objects` slots.
std::vector<uint8_t> Wmf(const std::vector<std::pair<uint16_t, std::vector<uint16_t>>>& records, uint16_t objects = 4) {
    std::vector<uint8_t> out;
    for (uint16_t w : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0}) Put16(out, w);
    out[10] = static_cast<uint8_t>(objects);
    for (const auto& [function, words] : records) {
        uint32_t size = static_cast<uint32_t>(3 + words.size());
        Put16(out, static_cast<uint16_t>(size));
        Put16(out, static_cast<uint16_t>(size >> 16));
        Put16(out, function);
        for (uint16_t w : words) Put16(out, w);
    }
    return out;
}

TEST(WmfReaderTest, ForeignMetafilePlaysIntoABitmap) {
    WinMetafileHandle wmf = WinMetafile::FromBytes(Shapes());
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->UnitsPerInch(), 72);
    StdPicture picture = Picture::FromWinMetafile(wmf);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type(), PictureType::Metafile);
    EXPECT_EQ(picture->Width(), 7056);  // 200 / 72 inches
    EXPECT_EQ(picture->Height(), 5292);
    // The window of 200 x 150 units over a bitmap of 200 x 150 pixels: every unit a pixel.
    StdPicture shown = Played(picture, 200, 150);
    ASSERT_NE(shown, nullptr);
    const struct {
        int x, y;
        int32_t color;
    } pixels[] = {{100, 10, kRed},   {35, 30, kRed},    {60, 45, kRed},    {120, 40, kGreen},
                  {150, 110, kGreen}, {150, 80, kRed}, {5, 140, kWhite}, {190, 60, kWhite}};
    for (const auto& p : pixels) EXPECT_EQ(PixelOf(shown, p.x, p.y), p.color) << p.x << "," << p.y;
    // The enhanced metafile keeps the picture's size and is a file another reader converts.
    StdPicture emf = WMF2EMF::ConvertPicture(picture);
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->Type(), PictureType::EnhMetafile);
    EXPECT_EQ(emf->Width(), 7056);
    std::string file = Temp("shapes.emf");
    WriteBytes(file, emf->EnhMetafile()->Bytes());
    RunResult svg = RunCommand("emf2svg-conv -i '" + file + "' -o '" + file + ".svg' 2>&1");
    EXPECT_EQ(svg.status, 0) << svg.out;
    EXPECT_EQ(WMF2EMF::ConvertPicture(emf), nullptr);
    EXPECT_EQ(WMF2EMF::ConvertWMFToEMF(nullptr, nullptr, 100, 100), nullptr);
}

TEST(WmfReaderTest, OwnMetafilesComeBackAsDrawn) {
    Metafile m;
    ASSERT_TRUE(m.Create(40, 20, false, u"App", u"Title", 3));
    const EmfRect32& a = m.DrawingArea();
    m.DrawBox(float(a.left), float(a.top), float((a.left + a.right) / 2), float(a.bottom), 0x0000FF, true);
    m.Ready();
    std::vector<uint8_t> bytes = WmfRecorder::FromEnhMetafile(*m.Drawing(), EmfRecorder::ReferenceScreen());
    WinMetafileHandle wmf = WinMetafile::FromBytes(bytes);
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->UnitsPerInch(), 0);
    StdPicture shown = Played(Picture::FromWinMetafile(wmf, 4000, 2000), 80, 40);
    EXPECT_EQ(PixelOf(shown, 10, 20), kRed);
    EXPECT_EQ(PixelOf(shown, 70, 20), kWhite);
    // Without a size, and without a placeable header to give one, there is nothing to convert.
    EXPECT_EQ(WMF2EMF::ConvertWMFToEMF(wmf, nullptr, 0, 0), nullptr);
}

TEST(WmfReaderTest, PlayingLeavesTheContextAsItWas) {
    BitmapInfo info;
    info.header.biWidth = 20;
    info.header.biHeight = 20;
    info.header.biBitCount = 24;
    MemoryContext dc;
    dc.SelectBitmap(DibSection::Create(info));
    GdiHandle pen = dc.CurrentPen(), brush = dc.CurrentBrush();
    // A pen and a brush selected and deleted while selected, a state saved and never restored.
    std::vector<uint8_t> bytes = Wmf({{0x02FA, {0, 1, 0, 0xFF, 0}},
                                      {0x012D, {0}},
                                      {0x02FC, {0, 0xFF00, 0, 0}},
                                      {0x012D, {1}},
                                      {0x001E, {}},
                                      {0x041B, {15, 15, 5, 5}},
                                      {0x01F0, {0}},
                                      {0x01F0, {1}},
                                      {0x0000, {}}});
    WinMetafileHandle wmf = WinMetafile::FromBytes(bytes);
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->Play(dc), 9u);
    EXPECT_EQ(dc.CurrentPen(), pen);
    EXPECT_EQ(dc.CurrentBrush(), brush);
    EXPECT_EQ(dc.Bitmap()->PixelRgb(10, dc.Bitmap()->MemoryLine(10)), 0x00FF00u);
    // The pen and the brush of the metafile were deleted once deselected.
    GdiObject leftover;
    EXPECT_FALSE(dc.GetObject(1, leftover));
    EXPECT_FALSE(dc.GetObject(2, leftover));
}

// A line record whose size word says 0.
std::vector<uint8_t> SizeZero() {
    std::vector<uint8_t> bytes = Wmf({{0x0213, {1, 1}}});
    std::memset(bytes.data() + 18, 0, 4);
    return bytes;
}

TEST(WmfReaderTest, BrokenMetafilesStopCleanly) {
    std::vector<uint8_t> shapes = Shapes();
    // Headers that are no metafile's.
    EXPECT_EQ(WinMetafile::FromBytes({}), nullptr);
    EXPECT_EQ(WinMetafile::FromBytes(std::vector<uint8_t>(shapes.begin(), shapes.begin() + 30)), nullptr);
    std::vector<uint8_t> wrong = shapes;
    wrong[22] = 7;
    EXPECT_EQ(WinMetafile::FromBytes(wrong), nullptr);

    EmfRecorder recorder(EmfRecorder::ReferenceScreen(), {0, 0, 1000, 1000}, u"");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        size_t played;
    };
    std::vector<uint8_t> cut(shapes.begin(), shapes.end() - 30);
    const Case cases[] = {
        {"record of size 0", SizeZero(), 0},
        {"cut inside the ellipse", cut, 10},
        {"polygon of 65535 points in 2", Wmf({{0x0324, {0xFFFF, 1, 1}}, {0x0213, {5, 5}}}), 2},
        {"polypolygon of 65535 polygons", Wmf({{0x0538, {0xFFFF, 3, 0, 0}}}), 1},
        {"text longer than its record", Wmf({{0x0521, {0xFFFF, 0x4141}}, {0x0A32, {0, 0, 0x7FFF, 6, 0}}}), 2},
        {"objects beyond the table", Wmf({{0x02FA, {0, 1, 0, 0, 0}}, {0x012D, {0xFFFF}}, {0x01F0, {9}}}, 0), 3},
        {"deep saves", Wmf(std::vector<std::pair<uint16_t, std::vector<uint16_t>>>(3000, {0x001E, {}})), 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinMetafileHandle wmf = WinMetafile::FromBytes(c.bytes);
        ASSERT_NE(wmf, nullptr);
        EXPECT_EQ(wmf->Play(recorder), c.played);
    }
    EXPECT_NE(recorder.Close(), nullptr);
}

TEST(WmfReaderTest, MetafilePicturesSaveAsPlaceableFilesAndCopy) {
    StdPicture picture = Picture::FromWinMetafile(WinMetafile::FromBytes(Shapes()));
    std::string file = Temp("saved.wmf");
    ASSERT_TRUE(StdPict::SavePictureFile(picture, FromUtf8(file)));
    RunResult r = RunCommand("/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + file +
                             "'); print(im.format, im.info.get('wmf_bbox'))\" 2>&1");
    // 200 x 150 pixels at 72 dpi are 4000 x 3000 twips.
    EXPECT_EQ(r.out, "WMF (0, 0, 4000, 3000)\n");
    std::vector<uint8_t> saved = ReadBytes(file);
    ASSERT_GT(saved.size(), 22u);
    EXPECT_EQ(saved[14] | saved[15] << 8, 1440);
    std::vector<uint8_t> body(saved.begin() + 22, saved.end());
    EXPECT_EQ(body, picture->WinMetafile()->Bytes());
    ExpectWmf2svgReads(file);

    MemoryClipboard clipboard;
    ScopedClipboard scope(clipboard);
    StdPict::CopyToClipboard(picture);
    ASSERT_EQ(clipboard.Items().size(), 1u);
    EXPECT_EQ(clipboard.Items()[0].mimeType, "image/x-wmf");
    EXPECT_EQ(clipboard.Items()[0].data.size(), body.size());
}

}  // namespace
}  // namespace codrovan

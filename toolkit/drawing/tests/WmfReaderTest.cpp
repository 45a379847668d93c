/*
 * Plays Windows metafiles, from fixture files and built word by word in the tests, and checks the
 * result by single pixels, by the number of records played and by feeding saved or converted files
 * to outside readers. Wmf wraps record words in a header, WinMetafile::FromBytes parses the bytes,
 * and Play sends the records to a device context or an enhanced metafile recorder. The picture
 * route goes through Played and PixelOf instead, and BothWays runs one record list down both
 * routes. Expected colours are COLORREF values, with red in the low byte. Temp files, fixtures and
 * the external converters come from the imaging test helpers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedServices.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/MemoryContext.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/drawing/WinMetafile.h"
#include "toolkit/drawing/WmfRecorder.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

using namespace imaging_test;

// The byte order is blue, green, red from the high byte down, so 0x0000FF is red and 0xFF0000 is
// blue. kGreen has a green byte of 0x80, not 0xFF; test bitmaps that should match it store 128.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x008000, kWhite = 0xFFFFFF, kBlue = 0xFF0000, kYellow = 0x00FFFF,
                  kFuchsia = 0xFF00FF, kBlack = 0;

std::string Temp(const std::string& name) {
    return testing::TestTempPath(name);
}

// Reads the file anew on every call, so a test may cut or alter the bytes it gets. The data begins
// with a 22-byte placeable header, and the metafile's own header follows at offset 22.
std::vector<uint8_t> Shapes() {
    return ReadBytes(std::string(CODROVAN_FIXTURES) + "/uemf/shapes.wmf");
}

// The picture played into a 24-bit bitmap of the size on white.
StdPicture Played(const StdPicture& picture, int32_t width, int32_t height) {
    Bitmap b;
    // A failed conversion gives a null picture. The white ground is what lets the pixel checks
    // tell an area that no record touched.
    if (!b.CreateFromStdPicture(picture, 24, width, height, nullptr, false, kWhite)) return nullptr;
    return b.GetStdPicture();
}

// Gives the COLORREF at (x, y), or -2 if the picture's pixels can't be read. No colour from 0 to
// 0xFFFFFF equals -2, so such a failure can't pass for an expected pixel.
int32_t PixelOf(const StdPicture& picture, int32_t x, int32_t y) {
    BitmapData data;
    return data.GetData(picture) ? data.GetPixel(x, y) : -2;
}

// Metafile words are little-endian: 0x0300 goes out as 0x00, 0x03.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// A metafile of the given records (function, parameter words), with a header of `objects` slots.
std::vector<uint8_t> Wmf(const std::vector<std::pair<uint16_t, std::vector<uint16_t>>>& records,
                         uint16_t objects = 4) {
    std::vector<uint8_t> out;
    // Nine header words, 18 bytes: type 1, header size 9 words, version 0x0300, then the file
    // size, object count, largest record and a last unused word. The file size and largest record
    // stay 0, so metafiles built here load only as long as the reader doesn't insist on them.
    for (uint16_t w : {1, 9, 0x0300, 0, 0, 0, 0, 0, 0}) Put16(out, w);
    // Byte 10 is the low byte of the object count, the sixth word. The high byte stays 0, so
    // counts above 255 would be cut.
    out[10] = static_cast<uint8_t>(objects);
    for (const auto& [function, words] : records) {
        // A record's size is counted in words and includes its own two size words and the function
        // word. A rectangle with 4 parameters has size 7. No end record is added; a list that
        // wants one must contain {0x0000, {}}.
        uint32_t size = static_cast<uint32_t>(3 + words.size());
        Put16(out, static_cast<uint16_t>(size));
        Put16(out, static_cast<uint16_t>(size >> 16));
        Put16(out, function);
        for (uint16_t w : words) Put16(out, w);
    }
    return out;
}

// Follows one placeable file through loading, drawing and conversion. The 72 units per inch come
// from the placeable header, and the picture's size is in hundredths of a millimetre: 200 / 72 *
// 2540 rounds to 7056, and 150 / 72 * 2540 to 5292.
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
    // The points lie well inside the shapes or on bare ground, away from edges where rounding by
    // one pixel would change the colour.
    const struct {
        int x, y;
        int32_t color;
    } pixels[] = {{100, 10, kRed},    {35, 30, kRed},  {60, 45, kRed},   {120, 40, kGreen},
                  {150, 110, kGreen}, {150, 80, kRed}, {5, 140, kWhite}, {190, 60, kWhite}};
    for (const auto& p : pixels) EXPECT_EQ(PixelOf(shown, p.x, p.y), p.color) << p.x << "," << p.y;
    // The enhanced metafile keeps the picture's size and is a file another reader converts.
    StdPicture emf = WMF2EMF::ConvertPicture(picture);
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->Type(), PictureType::EnhMetafile);
    EXPECT_EQ(emf->Width(), 7056);
    std::string file = Temp("shapes.emf");
    WriteBytes(file, emf->EnhMetafile()->Bytes());
    RunResult svg = EmfToSvg(file);
    EXPECT_EQ(svg.status, 0) << svg.out;
    // Only a Windows metafile is converted: a picture that is already enhanced, and a null handle
    // even with a size given, both yield null.
    EXPECT_EQ(WMF2EMF::ConvertPicture(emf), nullptr);
    EXPECT_EQ(WMF2EMF::ConvertWMFToEMF(nullptr, nullptr, 100, 100), nullptr);
}

// Round trip: a box is drawn with Metafile, its enhanced recording is turned into Windows metafile
// bytes, and those are read back. The bytes carry no placeable header, hence 0 units per inch, and
// the caller has to supply the picture size.
TEST(WmfReaderTest, OwnMetafilesComeBackAsDrawn) {
    Metafile m;
    ASSERT_TRUE(m.Create(40, 20, false, u"App", u"Title", 3));
    const EmfRect32& a = m.DrawingArea();
    // The box covers the left half of the drawing area. In the 80 pixel wide result the border
    // falls near x = 40, so x = 10 is red and x = 70 stays white.
    m.DrawBox(float(a.left), float(a.top), float((a.left + a.right) / 2), float(a.bottom), 0x0000FF, true);
    m.Ready();
    std::vector<uint8_t> bytes = WmfRecorder::FromEnhMetafile(*m.Drawing(), EmfRecorder::ReferenceScreen());
    WinMetafileHandle wmf = WinMetafile::FromBytes(bytes);
    ASSERT_NE(wmf, nullptr);
    EXPECT_EQ(wmf->UnitsPerInch(), 0);
    // 4000 x 2000 has the same 2:1 shape as the 80 x 40 bitmap, so the drawing fills it without
    // distortion.
    StdPicture shown = Played(Picture::FromWinMetafile(wmf, 4000, 2000), 80, 40);
    EXPECT_EQ(PixelOf(shown, 10, 20), kRed);
    EXPECT_EQ(PixelOf(shown, 70, 20), kWhite);
    // Without a size, and without a placeable header to give one, there is nothing to convert.
    EXPECT_EQ(WMF2EMF::ConvertWMFToEMF(wmf, nullptr, 0, 0), nullptr);
}

// Play must hand the context back with its earlier pen and brush, even if the metafile leaves its
// own objects selected and a saved state open. Creation records fill the lowest free slot, so the
// pen here is object 0 and the brush object 1, and the select and delete records name them by
// those numbers.
TEST(WmfReaderTest, PlayingLeavesTheContextAsItWas) {
    BitmapInfo info;
    info.header.biWidth = 20;
    info.header.biHeight = 20;
    info.header.biBitCount = 24;
    MemoryContext dc;
    dc.SelectBitmap(DibSection::Create(info));
    // Taken before playing, to be compared with the handles found afterwards.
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
    // The count covers all nine records, the closing 0x0000 record among them.
    EXPECT_EQ(wmf->Play(dc), 9u);
    EXPECT_EQ(dc.CurrentPen(), pen);
    EXPECT_EQ(dc.CurrentBrush(), brush);
    // The centre of the rectangle from (5, 5) to (15, 15) has the green of the metafile's brush,
    // which shows that the brush was really in use before its deletion.
    EXPECT_EQ(dc.Bitmap()->PixelRgb(10, dc.Bitmap()->MemoryLine(10)), 0x00FF00u);
    // The pen and the brush of the metafile were deleted once deselected.
    GdiObject leftover;
    EXPECT_FALSE(dc.GetObject(1, leftover));
    EXPECT_FALSE(dc.GetObject(2, leftover));
}

using Records = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;

// Puts bytes behind parameter words, as bitmap records need. Two bytes make one word, low byte
// first, so {0, 0, 255, 0} becomes 0x0000, 0x00FF. An odd last byte is padded with a zero high
// byte, because records consist of whole words.
std::vector<uint16_t> Words(std::initializer_list<uint16_t> head, const std::vector<uint8_t>& tail) {
    std::vector<uint16_t> out(head);
    for (size_t i = 0; i < tail.size(); i += 2) {
        out.push_back(static_cast<uint16_t>(tail[i] | (i + 1 < tail.size() ? tail[i + 1] << 8 : 0)));
    }
    return out;
}

// A packed bitmap: the 40-byte header, the table (r, g, b), the pixel bytes.
std::vector<uint8_t> PackedBitmap(int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                                  const std::vector<uint32_t>& table, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The header fields go out in their fixed order: size, width, height, planes, bits,
    // compression, image size, two resolutions, colours used, important colours. A positive height
    // means that the pixel lines are stored bottom line first.
    put32(40), put32(static_cast<uint32_t>(width)), put32(static_cast<uint32_t>(height));
    Put16(out, 1), Put16(out, bits);
    put32(compression), put32(static_cast<uint32_t>(pixels.size())), put32(0), put32(0);
    // The table's length becomes the number of colours used, at bytes 32 to 35. An entry
    // 0x00RRGGBB written low byte first gives blue, green, red, 0, the order a bitmap's colour
    // table has.
    put32(static_cast<uint32_t>(table.size())), put32(0);
    for (uint32_t rgb : table) put32(rgb);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// 0x00RRGGBB colours as COLORREF words.
std::vector<uint16_t> ColorWords(uint32_t bgr) {
    // Splits the value low word first without swapping channels: 0x0000FF gives {0x00FF, 0x0000},
    // which a record reads as red.
    return {static_cast<uint16_t>(bgr & 0xFFFF), static_cast<uint16_t>(bgr >> 16)};
}

// The first list is taken by value and extended, so the caller's vector stays as it was.
std::vector<uint16_t> Join(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WmfReaderTest, BitmapRegionClippingAndArcRecordsPlay) {
    // records.wmf (make-records.py beside it) draws every kind of record once.
    std::vector<uint8_t> bytes = ReadBytes(std::string(CODROVAN_FIXTURES) + "/wmf/records.wmf");
    WinMetafileHandle wmf = WinMetafile::FromBytes(bytes);
    ASSERT_NE(wmf, nullptr);
    StdPicture picture = Picture::FromWinMetafile(wmf);
    StdPicture shown = Played(picture, 200, 150);
    ASSERT_NE(shown, nullptr);
    // Many points come in pairs, one where a record must paint and one just outside where it must
    // not. The second kind catches clipping, arc filling or region spans that reach too far.
    const struct {
        const char* what;
        int x, y;
        int32_t color;
    } pixels[] = {
        {"rounded rectangle", 35, 30, kBlue},
        {"rounded corner", 11, 11, kWhite},
        {"arc top", 100, 10, kRed},
        {"arc not filled", 100, 40, kWhite},
        {"arc lower half", 100, 69, kWhite},
        {"chord", 165, 25, kGreen},
        {"below the chord", 165, 50, kWhite},
        {"bitmap top left", 20, 80, kBlue},
        {"bitmap top right", 40, 80, kYellow},
        {"bitmap bottom left", 20, 100, kRed},
        {"bitmap bottom right", 40, 100, kGreen},
        {"block transfer left", 70, 80, kBlack},
        {"block transfer right", 90, 80, kFuchsia},
        {"region left", 135, 90, kRed},
        {"between the spans", 155, 90, kWhite},
        {"region right", 175, 90, kRed},
        {"inside the clip", 30, 130, kGreen},
        {"left of the clip", 5, 130, kWhite},
        {"right of the clip", 80, 130, kWhite},
        {"above the clip", 30, 117, kWhite},
        {"outside the exclusion", 155, 130, kBlue},
        {"excluded", 170, 130, kWhite},
        {"clip gone after restore", 185, 137, kBlue},
    };
    for (const auto& p : pixels) EXPECT_EQ(PixelOf(shown, p.x, p.y), p.color) << p.what;
    // Both readers of other programs take the files: the fixture and the converted picture.
    std::string file = Temp("records.wmf");
    WriteBytes(file, bytes);
    ExpectWmf2svgReads(file);
    // The conversion starts from the picture, not from the bitmap it was played into, so the
    // records themselves go through the enhanced metafile.
    StdPicture emf = WMF2EMF::ConvertPicture(picture);
    ASSERT_NE(emf, nullptr);
    std::string emfFile = Temp("records.emf");
    WriteBytes(emfFile, emf->EnhMetafile()->Bytes());
    RunResult svg = EmfToSvg(emfFile);
    EXPECT_EQ(svg.status, 0) << svg.out;
}

// The pixel of a 20 x 20 unit drawing at (x, y), played straight into a bitmap's context and
// through the enhanced metafile of the conversion; both must agree.
std::pair<int32_t, int32_t> BothWays(const Records& records, int x, int y) {
    // Sets the window origin to (0, 0) and its extent to 20 x 20 ahead of the case's own records,
    // so that the converted picture maps one unit to one pixel of the 20 x 20 bitmap. These two
    // records create no objects, so the slot numbers in a case still start at 0.
    Records all = {{0x020B, {0, 0}}, {0x020C, {20, 20}}};
    all.insert(all.end(), records.begin(), records.end());
    std::vector<uint8_t> bytes = Wmf(all, 8);
    WinMetafileHandle wmf = WinMetafile::FromBytes(bytes);
    // -3 is neither a colour nor the -2 of PixelOf, so a metafile that fails to load can be told
    // from unreadable pixels.
    if (!wmf) return {-3, -3};
    BitmapInfo info;
    info.header.biWidth = 20;
    info.header.biHeight = 20;
    info.header.biBitCount = 24;
    MemoryContext dc;
    dc.SelectBitmap(DibSection::Create(info));
    // The direct route needs its own white ground, as Played gives one to the converted route.
    // Without it, untouched pixels and the records that invert the destination would differ
    // between the two.
    FillRect(dc, {0, 0, 20, 20}, DeviceContext::GetStockObject(StockObject::WhiteBrush));
    wmf->Play(dc);
    int32_t rgb = static_cast<int32_t>(dc.Bitmap()->PixelRgb(x, dc.Bitmap()->MemoryLine(y)));
    // PixelRgb has red in the high byte, while PixelOf gives a COLORREF with red in the low byte.
    // Red and blue change places here, 0xFF0000 becoming 0x0000FF, so that both results compare
    // with the same constant.
    int32_t direct = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
    // The size of 2000 x 2000 is square like the bitmap and has to be given, since Wmf writes no
    // placeable header.
    return {direct, PixelOf(Played(Picture::FromWinMetafile(wmf, 2000, 2000), 20, 20), x, y)};
}

TEST(WmfReaderTest, EachNewRecordDrawsTheSameDirectlyAndConverted) {
    // Brush parameters are style 0 (solid), the two colour words and a hatch word: {0, 0x00FF, 0,
    // 0}.
    const std::vector<uint16_t> redBrush = Join({0}, Join(ColorWords(0x0000FF), {0}));
    // Style 5 is the null pen. It keeps the rectangle's outline from painting pixels that a
    // clipping case inspects.
    const std::vector<uint16_t> nullPen = Join({5, 0, 0}, ColorWords(0));
    // A region of one rectangle (left, top, right, bottom) as one scan.
    auto region = [](uint16_t l, uint16_t t, uint16_t r, uint16_t b) {
        // The words are a region object's header (type 6, size 34 bytes, 1 scan, at most 2 values
        // in a scan), the bounding rectangle, then the scan: value count, top, bottom, left, right
        // and the count again. That makes 17 words, matching the 34 bytes. Right and bottom are
        // exclusive.
        return std::vector<uint16_t>{0, 6, 0, 0, 34, 1, 2, l, t, r, b, 2, t, b, l, r, 2};
    };
    // One line of a 24-bit bitmap is padded to 4 bytes: blue 0, green 0, red 255 and a padding
    // byte.
    const std::vector<uint8_t> red1x1 = PackedBitmap(1, 1, 24, 0, {}, {0, 0, 255, 0});
    // The bottom line comes first: red, green, then two padding bytes; the top line is blue,
    // yellow. Drawn at (4, 4), the pixel there is therefore blue, and (5, 5), the bottom right
    // one, is green.
    const std::vector<uint8_t> twoByTwo =
        PackedBitmap(2, 2, 24, 0, {}, {0, 0, 255, 0, 128, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0});
    // One record list and one pixel to look at. A list is repeated with another point where both
    // the painted and the unpainted side matter. For the clip moved by (10, 10), the area 0 to 5
    // becomes 10 to 15, so (12, 12) is red and (2, 2) white.
    const struct Case {
        const char* name;
        // Parameters stand in the reverse order of the drawing call, so a rectangle is bottom,
        // right, top, left. Raster operations are the exception in looks only: two words, low word
        // first, so {0x0020, 0x00CC} is 0x00CC0020, a plain copy. Object numbers follow the order
        // of creation: after a pen and a brush, a region is object 2.
        Records records;
        // Points are worked out from the record. The run-length bitmap holds two pixels of entry 0
        // and two of entry 1, stretched from 4 to 20 wide, so x = 15 falls in source pixel 3 and
        // is blue. In the 1-bit bitmap, 0x00F0 stores the byte 0xF0 first: pixels 0 to 3 are
        // white, 4 to 7 black.
        int x, y;
        int32_t color;
    } cases[] = {
        {"offset clipping region",
         {{0x02FA, nullPen},
          {0x012D, {0}},
          {0x02FC, redBrush},
          {0x012D, {1}},
          {0x0416, {5, 5, 0, 0}},
          {0x0220, {10, 10}},
          {0x041B, {20, 20, 0, 0}}},
         12,
         12,
         kRed},
        {"offset clipping region leaves its old place",
         {{0x02FA, nullPen},
          {0x012D, {0}},
          {0x02FC, redBrush},
          {0x012D, {1}},
          {0x0416, {5, 5, 0, 0}},
          {0x0220, {10, 10}},
          {0x041B, {20, 20, 0, 0}}},
         2,
         2,
         kWhite},
        {"selected clipping region",
         {{0x02FA, nullPen},
          {0x012D, {0}},
          {0x02FC, redBrush},
          {0x012D, {1}},
          {0x06FF, region(5, 5, 10, 10)},
          {0x012C, {2}},
          {0x041B, {20, 20, 0, 0}}},
         15,
         15,
         kWhite},
        {"region selected as an object clips",
         {{0x02FA, nullPen},
          {0x012D, {0}},
          {0x02FC, redBrush},
          {0x012D, {1}},
          {0x06FF, region(5, 5, 10, 10)},
          {0x012D, {2}},
          {0x041B, {20, 20, 0, 0}}},
         7,
         7,
         kRed},
        {"inverted region", {{0x06FF, region(0, 0, 10, 20)}, {0x012A, {0}}}, 5, 5, kBlack},
        {"painted region",
         {{0x02FC, redBrush}, {0x012D, {0}}, {0x06FF, region(0, 0, 10, 20)}, {0x012B, {1}}},
         5,
         5,
         kRed},
        {"framed region edge",
         {{0x02FC, redBrush}, {0x06FF, region(2, 2, 18, 18)}, {0x0429, {1, 0, 2, 2}}},
         17,
         10,
         kRed},
        {"framed region inside",
         {{0x02FC, redBrush}, {0x06FF, region(2, 2, 18, 18)}, {0x0429, {1, 0, 2, 2}}},
         10,
         10,
         kWhite},
        {"pattern copy",
         {{0x02FC, redBrush}, {0x012D, {0}}, {0x061D, {0x0021, 0x00F0, 10, 10, 5, 5}}},
         7,
         7,
         kRed},
        {"blackness without a bitmap",
         {{0x0B23, {0x0042, 0x0000, 4, 4, 0, 0, 0, 10, 10, 5, 5}}},
         7,
         7,
         kBlack},
        {"inverted destination", {{0x0940, {0x0009, 0x0055, 0, 0, 0, 10, 10, 5, 5}}}, 7, 7, kBlack},
        {"bitmap block transfer draws the bitmap's size only",
         {{0x0940, Words({0x0020, 0x00CC, 0, 0, 20, 20, 0, 0}, red1x1)}},
         0,
         0,
         kRed},
        {"bitmap block transfer beyond the bitmap",
         {{0x0940, Words({0x0020, 0x00CC, 0, 0, 20, 20, 0, 0}, red1x1)}},
         5,
         5,
         kWhite},
        {"bitmap to device", {{0x0D33, Words({0, 2, 0, 0, 0, 2, 2, 4, 4}, twoByTwo)}}, 4, 4, kBlue},
        {"bitmap to device bottom line",
         {{0x0D33, Words({0, 2, 0, 0, 0, 2, 2, 4, 4}, twoByTwo)}},
         5,
         5,
         kGreen},
        {"inverted stretched bitmap",
         {{0x0F43, Words({0x0008, 0x0033, 0, 1, 1, 0, 0, 20, 20, 0, 0}, red1x1)}},
         10,
         10,
         0xFFFF00},
        {"1-bit device bitmap",
         {{0x0922, {0x0020, 0x00CC, 0, 0, 2, 8, 0, 0, 1, 8, 2, 2, 0x0101, 0x00F0, 0x000F}}},
         1,
         0,
         kWhite},
        {"1-bit device bitmap, black bit",
         {{0x0922, {0x0020, 0x00CC, 0, 0, 2, 8, 0, 0, 1, 8, 2, 2, 0x0101, 0x00F0, 0x000F}}},
         6,
         0,
         kBlack},
        {"1-bit device bitmap, second line",
         {{0x0922, {0x0020, 0x00CC, 0, 0, 2, 8, 0, 0, 1, 8, 2, 2, 0x0101, 0x00F0, 0x000F}}},
         1,
         1,
         kBlack},
        {"RLE8 bitmap",
         {{0x0B41, Words({0x0020, 0x00CC, 1, 4, 0, 0, 10, 20, 0, 0},
                         PackedBitmap(4, 1, 8, 1, {0xFF0000, 0x0000FF}, {2, 0, 2, 1, 0, 1}))}},
         15,
         5,
         kBlue},
        {"pixel", {{0x041F, {0x00FF, 0x0000, 7, 7}}}, 7, 7, kRed},
        {"beside the pixel", {{0x041F, {0x00FF, 0x0000, 7, 7}}}, 8, 7, kWhite},
        {"rounded rectangle corner",
         {{0x02FC, redBrush}, {0x012D, {0}}, {0x061C, {10, 10, 20, 20, 0, 0}}},
         0,
         0,
         kWhite},
        {"rounded rectangle middle",
         {{0x02FC, redBrush}, {0x012D, {0}}, {0x061C, {10, 10, 20, 20, 0, 0}}},
         10,
         1,
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [direct, converted] = BothWays(c.records, c.x, c.y);
        // Each route is compared with the expected colour separately, so a failure shows which one
        // differs, and two equal but wrong results don't pass.
        EXPECT_EQ(direct, c.color);
        EXPECT_EQ(converted, c.color);
    }
}

// A line record whose size word says 0.
std::vector<uint8_t> SizeZero() {
    std::vector<uint8_t> bytes = Wmf({{0x0213, {1, 1}}});
    // Offset 18 is just past the header, where the first record's 4-byte size stands. No record
    // can be shorter than 3 words, and a size of 0 would never move the reader forward.
    std::memset(bytes.data() + 18, 0, 4);
    return bytes;
}

// Covers two kinds of bad input. A header that isn't valid makes FromBytes return null. Records
// that claim more than they hold still load, and the expected count tells whether Play stops there
// or goes on to the next record.
TEST(WmfReaderTest, BrokenMetafilesStopCleanly) {
    std::vector<uint8_t> shapes = Shapes();
    // Headers that are no metafile's.
    EXPECT_EQ(WinMetafile::FromBytes({}), nullptr);
    // 30 bytes hold the 22-byte placeable header and only 8 of the 18 bytes of the metafile
    // header.
    EXPECT_EQ(WinMetafile::FromBytes(std::vector<uint8_t>(shapes.begin(), shapes.begin() + 30)), nullptr);
    std::vector<uint8_t> wrong = shapes;
    // Offset 22 is the first byte behind the placeable header, the metafile type, for which 7
    // isn't a valid value.
    wrong[22] = 7;
    EXPECT_EQ(WinMetafile::FromBytes(wrong), nullptr);

    // One recorder takes the output of every case in turn, so whatever an earlier case recorded is
    // still there when the recording is closed and played below.
    EmfRecorder recorder(EmfRecorder::ReferenceScreen(), {0, 0, 1000, 1000}, u"");
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // The number of records Play must report. A record counts when its own size fits the data,
        // even if its contents overrun: the polygon claiming 65535 points is counted and the line
        // after it too, giving 2. A record that is itself cut off or has size 0 ends the playing
        // and isn't counted.
        size_t played;
    };
    // Removing 30 bytes from the end leaves the ellipse record incomplete; the 10 records before
    // it still play.
    std::vector<uint8_t> cut(shapes.begin(), shapes.end() - 30);
    const Case cases[] = {
        {"record of size 0", SizeZero(), 0},
        {"cut inside the ellipse", cut, 10},
        {"polygon of 65535 points in 2", Wmf({{0x0324, {0xFFFF, 1, 1}}, {0x0213, {5, 5}}}), 2},
        {"polypolygon of 65535 polygons", Wmf({{0x0538, {0xFFFF, 3, 0, 0}}}), 1},
        {"text longer than its record", Wmf({{0x0521, {0xFFFF, 0x4141}}, {0x0A32, {0, 0, 0x7FFF, 6, 0}}}), 2},
        {"objects beyond the table", Wmf({{0x02FA, {0, 1, 0, 0, 0}}, {0x012D, {0xFFFF}}, {0x01F0, {9}}}, 0),
         3},
        {"deep saves", Wmf(std::vector<std::pair<uint16_t, std::vector<uint16_t>>>(3000, {0x001E, {}})),
         3000},
        {"region of 65535 scans in 2 words",
         Wmf({{0x06FF, {0, 6, 0, 0, 34, 0xFFFF, 4, 0, 0, 9, 9, 0xFFFF, 0, 9}},
              {0x0228, {0, 0}},
              {0x012C, {0}}}),
         3},
        {"bitmap of 30000 x 30000 pixels in 4 bytes",
         Wmf({{0x0F43, Words({0x0020, 0x00CC, 0, 1, 1, 0, 0, 9, 9, 0, 0},
                             PackedBitmap(30000, 30000, 24, 0, {}, {1, 2, 3, 4}))}}),
         1},
        {"run-length bitmap of 2^30 pixels in 2 bytes",
         Wmf({{0x0B41, Words({0x0020, 0x00CC, 1, 1, 0, 0, 9, 9, 0, 0},
                             PackedBitmap(32768, 32768, 8, 1, {}, {0, 1}))}}),
         1},
        {"colour table of 2^31 entries",
         Wmf({{0x0940, Words({0x0020, 0x00CC, 0, 0, 1, 1, 0, 0},
                             [] {
                                 std::vector<uint8_t> b = PackedBitmap(1, 1, 8, 0, {}, {0, 0, 0, 0});
                                 // Bytes 32 to 35 are the header's count of colours used.
                                 // Little-endian 0, 0, 0, 0x80 is 0x80000000, or 2^31, while the
                                 // record holds no table at all.
                                 b[32] = 0, b[33] = 0, b[34] = 0, b[35] = 0x80;
                                 return b;
                             }())}}),
         1},
        {"device bitmap larger than its record",
         Wmf({{0x0922, {0x0020, 0x00CC, 0, 0, 2, 8, 0, 0, 0, 0x7FFF, 0x7FFF, 0x1000, 0x1801}}}), 1},
        {"framed region of a huge stroke",
         Wmf({{0x02FC, {0, 0, 0, 0}},
              {0x06FF, {0, 6, 0, 0, 34, 1, 2, 0, 0, 9, 9, 2, 0, 9, 0, 9, 2}},
              {0x0429, {1, 0, 0x7FFF, 0x7FFF}}}),
         3},
        {"exclusions at the far coordinates",
         Wmf({{0x0415, {0x7FFF, 0x7FFF, 0x8000, 0x8000}},
              {0x0220, {0x7FFF, 0x7FFF}},
              {0x0416, {0x7FFF, 0x7FFF, 0x8000, 0x8000}}}),
         3},
        {"arcs of no size",
         Wmf({{0x0817, {0, 0, 0, 0, 0, 0, 0, 0}},
              {0x0830, {0, 0, 0, 0, 5, 5, 5, 5}},
              {0x061C, {0x7FFF, 0x7FFF, 0, 0, 0, 0}}}),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WinMetafileHandle wmf = WinMetafile::FromBytes(c.bytes);
        ASSERT_NE(wmf, nullptr);
        EXPECT_EQ(wmf->Play(recorder), c.played);
    }
    EnhMetafileHandle closed = recorder.Close();
    ASSERT_NE(closed, nullptr);
    // What was recorded of them plays into a bitmap without harm.
    QImage image(40, 30, QImage::Format_RGB32);
    RasterContext raster(image, RasterContext::ImageCaps(image));
    closed->Play(raster, {0, 0, 40, 30});
}

TEST(WmfReaderTest, MetafilePicturesSaveAsPlaceableFilesAndCopy) {
    StdPicture picture = Picture::FromWinMetafile(WinMetafile::FromBytes(Shapes()));
    std::string file = Temp("saved.wmf");
    ASSERT_TRUE(StdPict::SavePictureFile(picture, FromUtf8(file)));
    // The status is filled in as 0 and carries no information here; the check rests on the text
    // the script prints.
    RunResult r{0, Python("import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                          "print(im.format, im.info.get('wmf_bbox'))",
                          {file})};
    // 200 x 150 pixels at 72 dpi are 4000 x 3000 twips.
    EXPECT_EQ(r.out, "WMF (0, 0, 4000, 3000)\n");
    std::vector<uint8_t> saved = ReadBytes(file);
    ASSERT_GT(saved.size(), 22u);
    // Bytes 14 and 15 of the placeable header are the units per inch. The saved file uses 1440,
    // twips, in place of the fixture's 72, which is why 200 units turn into 200 / 72 * 1440 =
    // 4000.
    EXPECT_EQ(saved[14] | saved[15] << 8, 1440);
    // Behind the new 22-byte header the metafile must follow byte for byte, which also shows that
    // Bytes() leaves the placeable header out.
    std::vector<uint8_t> body(saved.begin() + 22, saved.end());
    EXPECT_EQ(body, picture->WinMetafile()->Bytes());
    ExpectWmf2svgReads(file);

    MemoryClipboard clipboard;
    // Puts the in-memory clipboard in place for this scope, since CopyToClipboard takes no
    // clipboard as an argument. It is declared after the clipboard it refers to and so is
    // destroyed before it.
    ScopedClipboard scope(clipboard);
    StdPict::CopyToClipboard(picture);
    ASSERT_EQ(clipboard.Items().size(), 1u);
    EXPECT_EQ(clipboard.Items()[0].mimeType, "image/x-wmf");
    // The clipboard gets the metafile without the placeable header, so its size equals that of the
    // body and not that of the saved file.
    EXPECT_EQ(clipboard.Items()[0].data.size(), body.size());
}

}  // namespace
}  // namespace codrovan

/*
 * Creates bitmaps in each supported depth, draws on them through their device context and checks
 * the pixels both in memory and in the files written from them. Saved files go to Pillow, and the
 * RLE ones also to ImageMagick, so the saver is judged by decoders that share no code with it.
 * Colours passed to drawing calls hold red in the lowest byte, while colour table entries and
 * pixel bytes hold blue there. Failures are provoked through the global Faults() settings, which a
 * test must put back before its next assertion can leave it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/DIBColorInfo.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

using namespace imaging_test;
namespace fs = std::filesystem;

// What Pillow reads of a BMP file: format, size, compression and the RGB of the given pixels
// (x, y from the top).
std::string Pillow(const std::string& file, const std::vector<std::pair<int, int>>& points) {
    // The points become the text of a Python list, so {0, 0} and {3, 2} give "(0,0),(3,2),".
    // Python accepts the trailing comma.
    std::string list;
    for (auto [x, y] : points) list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    RunResult r =
        RunCommand({"/usr/bin/python3", "-c",
                    "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                    "print(im.format, im.size, im.info.get('compression')); im = im.convert('RGB'); "
                    "print(*[im.getpixel(p) for p in [" +
                        list + "]])",
                    file},
                   true);
    // The output has two lines: format, size and compression first, then the pixels separated by
    // spaces. The tests compare it whole, so a failed run of Python shows up as a mismatch.
    return r.out;
}

// Reads the table through the context, so it is the one drawing uses. Must not be called after
// GetHandle has taken the section away.
std::vector<RgbQuad> TableOf(Bitmap& b) {
    std::vector<int32_t> t;
    DIBColorInfo::GetColorTable(*b.hDC(), t);
    return std::vector<RgbQuad>(t.begin(), t.end());
}

// The right and bottom edges stay unpainted: 3, 2, 9, 6 fills x 3 to 8 and y 2 to 5. The brush
// belongs to this function and is deleted once the fill is done.
void Rectangle(Bitmap& b, int32_t color, double x1, double y1, double x2, double y2) {
    GdiHandle brush = b.hDC()->CreateBrush(LogBrush{BrushStyle::Solid, static_cast<uint32_t>(color)});
    FillRect(*b.hDC(), {x1, y1, x2, y2}, brush);
    b.hDC()->DeleteObject(brush);
}

std::string Temp(const std::string& name) {
    return testing::TestTempPath(name);
}

TEST(BitmapTest, UnsupportedModesNameTheMode) {
    // A mode is a depth in bits, negative for RLE. 2 and 33 are no depths of a bitmap here, and -1
    // shows that the sign alone does not make a valid RLE mode.
    for (int mode : {0, 2, -1, 33}) {
        Bitmap b;
        try {
            b.Create(10, 10, mode);
            // Reached only if Create returned instead of raising; without it a missing error would
            // pass unnoticed.
            ADD_FAILURE() << mode;
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number(), 14344);
            EXPECT_EQ(e.Source(), "Bitmap");
            EXPECT_EQ(e.Description(), "Unsupported Mode (" + std::to_string(mode) + ") in Bitmap.Create");
        }
    }
}

TEST(BitmapTest, RleModesSaveCompressedFilesReadersDecode) {
    struct Case {
        int mode;
        int compression;
        const char* identify;
    };
    // The BMP header numbers RLE8 as 1 and RLE4 as 2. The width of 21 is odd, so a 4-bit line ends
    // in the middle of a byte: 21 x 4 bits are 10.5 bytes.
    for (Case c : {Case{-4, 2, "RLE"}, Case{-8, 1, "RLE"}}) {
        SCOPED_TRACE(c.mode);
        Bitmap b;
        ASSERT_TRUE(b.Create(21, 10, c.mode));
        EXPECT_EQ(b.Mode(), c.mode);
        b.DrawBackColor(0xFFFFFF);
        Rectangle(b, 0x0000FF, 3, 2, 9, 6);
        Rectangle(b, 0xFF0000, 12, 5, 20, 10);
        std::string file = Temp("rle" + std::to_string(-c.mode) + ".bmp");
        ASSERT_TRUE(b.Save(FromUtf8(file)));
        // A filled rectangle leaves out its right and bottom edges.
        EXPECT_EQ(Pillow(file, {{0, 0}, {3, 2}, {8, 5}, {9, 6}, {12, 5}, {19, 9}, {20, 9}, {11, 9}}),
                  "BMP (21, 10) " + std::to_string(c.compression) +
                      "\n(255, 255, 255) (255, 0, 0) (255, 0, 0) (255, 255, 255) (0, 0, 255) (0, 0, 255) "
                      "(255, 255, 255) (255, 255, 255)\n");
        // A second decoder reads the same file, so an encoding that only Pillow tolerates would
        // still fail. The points are the first pixel of the red box, the last of the blue one and
        // its right neighbour.
        RunResult id = RunCommand({"/usr/bin/identify", "-format",
                                   "%[compression] %[pixel:p{3,2}] %[pixel:p{19,9}] %[pixel:p{20,9}]", file});
        EXPECT_EQ(id.status, 0);
        EXPECT_EQ(id.out, std::string(c.identify) + " srgb(255,0,0) srgb(0,0,255) srgb(255,255,255)");
    }
}

TEST(BitmapTest, NegativeHeightIsTopDown) {
    Bitmap b;
    ASSERT_TRUE(b.Create(4, -3, 24));
    // The sign of the height only chooses the line order; the bitmap reports the height without
    // it.
    EXPECT_EQ(b.Height(), 3);
    b.DrawBackColor(0xFFFFFF);
    Rectangle(b, 0x000000, 0, 0, 1, 1);
    // The top-left pixel is the first in memory.
    EXPECT_EQ(b.GetBitsPointer()[0], 0);
    // A line of 4 pixels at 24 bits takes 12 bytes and needs no padding, so byte 24 starts the
    // third and last line, the white bottom one.
    EXPECT_EQ(b.GetBitsPointer()[12 * 2], 0xFF);
    std::string file = Temp("topdown.bmp");
    ASSERT_TRUE(b.Save(FromUtf8(file)));
    EXPECT_EQ(Pillow(file, {{0, 0}, {0, 2}}), "BMP (4, 3) 0\n(0, 0, 0) (255, 255, 255)\n");
}

TEST(BitmapTest, DefaultColourTables) {
    Bitmap one;
    one.Create(8, 1, 1);
    // At 1 bit the default table runs from white to black, so index 0 is white.
    EXPECT_EQ(TableOf(one), (std::vector<RgbQuad>{0xFFFFFF, 0}));
    Bitmap grey;
    grey.Create(8, 1, 4, nullptr, true);
    std::vector<RgbQuad> g = TableOf(grey);
    ASSERT_EQ(g.size(), 16u);
    // 17 spreads 16 steps over 0 to 255, and 0x010101 copies the value to all three channels:
    // entry 1 is 0x111111, entry 15 is 0xFFFFFF.
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(g[i], 17 * i * 0x010101u);
    Bitmap eight;
    eight.Create(8, 1, 8);
    std::vector<RgbQuad> e = TableOf(eight);
    ASSERT_EQ(e.size(), 256u);
    // Entries 16 to 231 are 216, or 6 x 6 x 6, and step by 51 from black to white. The checks pin
    // both ends and the first step; the 24 entries after them must be black.
    EXPECT_EQ(e[16], 0u);
    EXPECT_EQ(e[17], 51u);  // 0, 0, 51: blue is the low byte of an entry
    EXPECT_EQ(e[231], 0xFFFFFFu);
    for (size_t i = 232; i < 256; ++i) EXPECT_EQ(e[i], 0u);
    EXPECT_EQ(e[12], 0xFF0000u);  // red
    // An empty collection is not the same as none at all: it gives a black table instead of the
    // default one.
    ColorCollection none;
    Bitmap black;
    black.Create(8, 1, 4, &none);
    EXPECT_EQ(TableOf(black), std::vector<RgbQuad>(16, 0));
    ColorCollection two;
    two.Add(0x0000FF);  // red
    two.Add(0x00FF00);  // green
    Bitmap repeat;
    repeat.Create(8, 1, 4, &two);
    std::vector<RgbQuad> r = TableOf(repeat);
    EXPECT_EQ(r[0], 0xFF0000u);
    EXPECT_EQ(r[1], 0x00FF00u);
    // With fewer colours than entries the first colour fills the rest, here entries 2 to 15.
    for (size_t i = 2; i < 16; ++i) EXPECT_EQ(r[i], 0xFF0000u);
}

TEST(BitmapTest, DrawnPixelsReadBackInTheSectionsFormat) {
    Bitmap eight;
    ASSERT_TRUE(eight.Create(10, 10, 8));
    eight.DrawBackColor(0xFFFFFF);
    Rectangle(eight, 0x0000FF, 2, 2, 8, 8);
    std::vector<uint8_t> data;
    eight.GetBits(data);
    EXPECT_EQ(data[5 * 12 + 5], 12);  // the first entry of the table that is red
    EXPECT_EQ(data[0], 15);           // white
    // A red that no entry holds lands on the nearest one.
    Rectangle(eight, 0x1010F0, 0, 0, 1, 1);
    eight.GetBits(data);
    // Byte 9 x 12 = 108 starts the last line in memory, which is the top row where the single
    // pixel was drawn.
    EXPECT_EQ(data[9 * 12], 12);

    Bitmap sixteen;
    ASSERT_TRUE(sixteen.Create(4, 4, 16));
    Rectangle(sixteen, 0x0000FF, 0, 0, 4, 4);
    sixteen.GetBits(data);
    // 16 bits hold five per channel with red on top: 0x1F shifted up by 10 is 0x7C00. The two
    // bytes are joined low byte first.
    EXPECT_EQ(data[0] | data[1] << 8, 0x7C00);
}

TEST(BitmapTest, GetBitsLineLengthsAndHandOver) {
    Bitmap b;
    ASSERT_TRUE(b.Create(5, 3, 24));
    std::vector<uint8_t> data;
    // Five pixels take 15 bytes. Padded to a multiple of four they are 16, so three lines make 48
    // bytes; unpadded they make 45.
    EXPECT_EQ(b.GetBits(data, true), 16);
    EXPECT_EQ(data.size(), 48u);
    EXPECT_EQ(b.GetBits(data, false), 15);
    EXPECT_EQ(data.size(), 45u);
    ByteArray2D two;
    EXPECT_EQ(b.GetBits2(two, false), 15);
    EXPECT_EQ(two.height, 3);
    // GetHandle hands the section over to the caller. From then on the bitmap has no pixel
    // pointer, so GetBits raises and SetBits returns false.
    BitmapHandle handle = b.GetHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(b.GetBitsPointer(), nullptr);
    try {
        b.GetBits(data);
        ADD_FAILURE();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 481);
        EXPECT_EQ(e.Description(), "GetBits: No pointer to bitmap data");
    }
    EXPECT_FALSE(b.SetBits(data, 0));
}

TEST(BitmapTest, SetBitsChecksTheData) {
    Bitmap b;
    // Two pixels take 6 bytes, padded to 8, so the whole section holds 16 bytes and an array of 17
    // is one too many.
    ASSERT_TRUE(b.Create(2, 2, 24));  // stride 8
    try {
        b.SetBits(std::vector<uint8_t>(17, 1), 0);
        ADD_FAILURE();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 5);
        EXPECT_EQ(e.Description(), "Too much data to set to bitmap");
    }
    // Lines of 10 bytes: each line's first 8 are taken.
    std::vector<uint8_t> wide(20);
    for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint8_t>(i);
    // The source lines may be longer than the section's own. Bytes 8, 9, 18 and 19 are the surplus
    // ends of the two lines and must not appear below.
    EXPECT_TRUE(b.SetBits(wide, 10));
    std::vector<uint8_t> data;
    b.GetBits(data);
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17}));
    // Mended: an array shorter than its lines claim is refused and nothing is copied.
    EXPECT_FALSE(b.SetBits(std::vector<uint8_t>(19, 9), 10));
    // A copy that had started before the length check would have left a 9 here.
    b.GetBits(data);
    EXPECT_EQ(data[0], 0);
}

TEST(BitmapTest, SaveRefusesRelativePathsAndTrashesTheOldFile) {
    Bitmap b;
    ASSERT_TRUE(b.Create(3, 3, 24));
    b.DrawBackColor(0x00FF00);
    fs::path cwd = fs::current_path();
    // The working folder moves to the temporary one so that a relative path, if it were accepted,
    // would land where the next check looks. It is set back right after, as it holds for the whole
    // process.
    fs::current_path(testing::TestTempFolder());
    EXPECT_FALSE(b.Save(u"relative.bmp"));
    EXPECT_FALSE(fs::exists(fs::path(testing::TestTempFolder()) / "relative.bmp"));
    fs::current_path(cwd);

    std::string file = Temp("old.bmp");
    // The file must exist before the save: what was there under the name is expected in the Trash,
    // unchanged, and not overwritten.
    WriteBytes(file, {'o', 'l', 'd'});
    ASSERT_TRUE(b.Save(FromUtf8(file)));
    EXPECT_EQ(Pillow(file, {{1, 1}}), "BMP (3, 3) 0\n(0, 255, 0)\n");
    const char* data = std::getenv("XDG_DATA_HOME");
    // Building a string from a null pointer is undefined, so the test stops here if the variable
    // is not set.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ReadBytes(std::string(data) + "/Trash/files/old.bmp"), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

TEST(BitmapTest, RleQueryWithoutMemoryWritesUncompressed) {
    Bitmap b;
    ASSERT_TRUE(b.Create(8, 4, -8));
    b.DrawBackColor(0x0000FF);
    Faults().rleQueryErrno = ENOMEM;
    std::string file = Temp("nomem.bmp");
    bool saved = b.Save(FromUtf8(file));
    // Reset before the assertion, since a failing ASSERT returns at once and would leave the fault
    // on for the tests that follow.
    Faults().rleQueryErrno = 0;
    ASSERT_TRUE(saved);
    // Compression 0 although the mode is -8: when the encoder cannot be queried the picture is
    // still saved, only uncompressed.
    EXPECT_EQ(Pillow(file, {{7, 3}}), "BMP (8, 4) 0\n(255, 0, 0)\n");
}

TEST(BitmapTest, FailedWriteKeepsTheOldFileAndLeavesNoPartOne) {
    ScriptedPrompts prompts;
    // The failing save shows a message box, so its answer has to be queued before Save is called.
    prompts.Answer(MsgBoxResult::vbOK);
    Bitmap b;
    ASSERT_TRUE(b.Create(300, 300, 24));
    // A folder of its own makes the count below exact: one entry means the old file alone, with no
    // partly written one beside it.
    fs::path folder = fs::path(testing::TestTempFolder()) / "full";
    fs::create_directories(folder);
    std::string file = (folder / "keep.bmp").string();
    WriteBytes(file, {'o', 'l', 'd'});
    Faults().writeFailsAfter = 1000;
    bool saved = b.Save(FromUtf8(file));
    Faults().writeFailsAfter = -1;
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].title, u"Codrovan");
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbExclamation);
    EXPECT_EQ(prompts.Prompts()[0].text.substr(0, 11), u"Error #61 s");
    // Checks the text only up to the colon after the file name and leaves open what explanation
    // follows.
    EXPECT_NE(prompts.Prompts()[0].text.find(u" saving bitmap " + FromUtf8(file) + u": "),
              std::u16string::npos);
}

TEST(BitmapTest, EveryDepthSavesWhatPillowReads) {
    // A width of 13 needs padding at each depth but 32. At 1 bit a line is 13 bits in 4 bytes, at
    // 24 bits 39 bytes in 40.
    for (int mode : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(mode);
        Bitmap b;
        ASSERT_TRUE(b.Create(13, 7, mode));
        b.DrawBackColor(0xFFFFFF);
        Rectangle(b, 0, 0, 0, 5, 3);
        std::string file = Temp("depth" + std::to_string(mode) + ".bmp");
        ASSERT_TRUE(b.Save(FromUtf8(file)));
        // (4, 2) is the last pixel inside the black box and (5, 3) the first one diagonally
        // outside it, so a shift by one pixel in either direction fails.
        EXPECT_EQ(Pillow(file, {{0, 0}, {4, 2}, {5, 3}, {12, 6}}),
                  "BMP (13, 7) 0\n(0, 0, 0) (0, 0, 0) (255, 255, 255) (255, 255, 255)\n");
    }
}

// The Bitmap ends with this function, so each caller also relies on the picture keeping the pixels
// by itself.
StdPicture PictureOf(int width, int height, int mode, int32_t color) {
    Bitmap b;
    b.Create(width, height, mode);
    b.DrawBackColor(color);
    return b.GetStdPicture();
}

TEST(BitmapTest, CreateFromStdPictureSizesAndSources) {
    Bitmap none;
    EXPECT_FALSE(none.CreateFromStdPicture(nullptr));
    EXPECT_FALSE(none.CreateFromStdPicture(Picture::OfType(PictureType::Icon, 100, 100)));

    StdPicture picture = PictureOf(40, 30, 24, 0x00FF00);
    ASSERT_NE(picture, nullptr);
    Bitmap wide;
    // Zero means "as in the picture": the depth stays 24 and the height 30, and only the width
    // changes, from 40 to 100.
    ASSERT_TRUE(wide.CreateFromStdPicture(picture, 0, 100, 0));
    EXPECT_EQ(wide.Width(), 100);
    EXPECT_EQ(wide.Height(), 30);
    EXPECT_EQ(wide.Mode(), 24);
    std::vector<uint8_t> data;
    wide.GetBits(data);
    EXPECT_EQ(data[3 * 99 + 1], 0xFF);  // stretched green reaches the last column

    // An 8-bit picture keeps its depth with RLE and its own distinct colours.
    StdPicture eight = PictureOf(8, 8, 8, 0x0000FF);
    Bitmap copy;
    ASSERT_TRUE(copy.CreateFromStdPicture(eight));
    EXPECT_EQ(copy.Mode(), -8);

    Metafile m;
    ASSERT_TRUE(m.Create(20, 10, false, u"A", u"T", 2));
    m.DrawBox(0, 0, 100, -50, 0x0000FF, false);
    m.Ready();
    StdPicture drawing = Picture::FromEnhMetafile(m.TakeDrawing());
    Bitmap played;
    ASSERT_TRUE(played.CreateFromStdPicture(drawing, 0, 0, 0, nullptr, false, 0x00FF00));
    EXPECT_EQ(played.Mode(), 24);
    // The width of 20 given to Create is in millimetres, which is 2000 in the hundredths of a
    // millimetre that pictures are measured in.
    EXPECT_EQ(played.Width(), Picture::HimetricToPixels(2000));
    played.GetBits(data);
    // Bottom-up: the first line in memory is the bottom one, on the back colour; the top left is red.
    EXPECT_EQ(data[0], 0x00);
    EXPECT_EQ(data[1], 0xFF);
    // The start of the last line in memory, the top row. The line length is rounded up to a
    // multiple of four: 5 pixels would give (15 + 3) / 4 * 4 = 16.
    size_t top = static_cast<size_t>(played.Height() - 1) * ((played.Width() * 3 + 3) / 4 * 4);
    EXPECT_EQ(data[top + 2], 0xFF);
    EXPECT_EQ(data[top + 1], 0x00);
}

TEST(BitmapTest, PictureKeepsPixelsAfterTheBitmapEnds) {
    StdPicture picture = PictureOf(6, 6, 24, 0x123456);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Type(), PictureType::Bitmap);
    // The colour has red lowest, so 0x123456 is red 0x56, green 0x34 and blue 0x12; PixelRgb puts
    // red highest, which gives 0x563412.
    EXPECT_EQ(picture->Bitmap()->PixelRgb(5, 5), 0x563412u);
    EXPECT_EQ(picture->Width(), Picture::PixelsToHimetric(6));
}

TEST(BitmapTest, CopyToClipboardPutsBmpPillowOpens) {
    MemoryClipboard clipboard;
    ScopedClipboard scope(clipboard);
    Bitmap b;
    ASSERT_TRUE(b.Create(9, 5, -4));
    b.DrawBackColor(0xFFFFFF);
    Rectangle(b, 0xFF0000, 0, 0, 3, 2);
    b.CopyToClipboard();
    ASSERT_EQ(clipboard.Items().size(), 1u);
    EXPECT_EQ(clipboard.Items()[0].mimeType, "image/bmp");
    std::string file = Temp("clip.bmp");
    const std::string bytes = clipboard.Items()[0].data;
    WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The compression is 0 although the bitmap's mode is -4: the clipboard gets an uncompressed
    // copy.
    EXPECT_EQ(Pillow(file, {{0, 0}, {8, 4}}), "BMP (9, 5) 0\n(0, 0, 255) (255, 255, 255)\n");

    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    Faults().createBitmapErrno = ENOMEM;
    b.CopyToClipboard();
    Faults().createBitmapErrno = 0;
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Cannot clone bitmap to copy to clipboard.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // Still the one put from the first copy, so a failed clone leaves the clipboard's content
    // alone.
    EXPECT_EQ(clipboard.Puts(), 1);
}

}  // namespace
}  // namespace codrovan

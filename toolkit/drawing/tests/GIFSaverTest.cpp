/*
 * Builds pictures with known pixels, saves them as GIF and takes the files apart again. Saved runs
 * the saver and parses the result with the tests' own GifReader, which exposes header, codes and
 * blocks, while Pillow decodes the same file on its own and must arrive at the same colours.
 * Source colours hold red in the lowest byte; decoded ones are 0xRRGGBB, and Rgb converts between
 * them. Further tests cover the saver's state: calls during a save, errors that raise and errors
 * that only return false.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "testsupport/RunProgram.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EmfRecorder.h"
#include "toolkit/drawing/GIFSaver.h"
#include "toolkit/drawing/tests/GifReader.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using Colors::RGB;
using namespace imaging_test;

// The same name gives the same path, which is how a test finds the file that Saved has just
// written.
std::string Out(const std::string& name) {
    return testing::TestTempPath(name);
}

// An 8-bit picture with the colour table given, the indices line by line from the top.
StdPicture IndexedPicture(int32_t w, int32_t h, const std::vector<int32_t>& table,
                          const std::vector<uint8_t>& indices) {
    ColorCollection colors;
    for (int32_t c : table) colors.Add(c);
    Bitmap b;
    EXPECT_TRUE(b.Create(w, h, 8, &colors));
    // From here on the section is reached through the handle; the Bitmap has given it up and may
    // end.
    BitmapHandle handle = b.GetHandle();
    // The indices come from the top down, but the section may be stored bottom-up. MemoryLine
    // turns the row into the line it has in memory.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            handle->SetRaw(x, handle->MemoryLine(y), indices[static_cast<size_t>(y * w + x)]);
    }
    return Picture::FromBitmap(handle);
}

// A 24-bit picture, colour values (red lowest) line by line from the top.
StdPicture TrueColourPicture(int32_t w, int32_t h, const std::vector<int32_t>& pixels) {
    Bitmap b;
    EXPECT_TRUE(b.Create(w, h, 24));
    BitmapHandle handle = b.GetHandle();
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int r, g, bl;
            // The value is taken apart and put together the other way round: RGB(1, 2, 3) is
            // 0x030201 and goes into the section as 0x010203.
            Colors::SplitRGB(pixels[static_cast<size_t>(y * w + x)], r, g, bl);
            handle->SetRaw(x, handle->MemoryLine(y), static_cast<uint32_t>(r << 16 | g << 8 | bl));
        }
    }
    return Picture::FromBitmap(handle);
}

GifFile Saved(const StdPicture& picture, const std::string& name, const std::u16string& comment = u"",
              ColorCollection* colors = nullptr, std::optional<int32_t> transparent = std::nullopt) {
    // Each call has a new saver, as one that has raised an error refuses further work.
    GIFSaver saver;
    EXPECT_TRUE(saver.Save(picture, FromUtf8(Out(name)), 8, comment, colors, transparent)) << name;
    GifFile gif = ReadGif(ReadBytes(Out(name)));
    EXPECT_EQ(gif.error, "") << name;
    return gif;
}

// The picture as Pillow decodes it: 0xRRGGBB per pixel from the top left.
std::vector<uint32_t> PillowPixels(const std::string& path) {
    RunResult r = RunCommand({"/usr/bin/python3", "-c",
                              "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                              "print(im.convert('RGB').tobytes().hex())",
                              path});
    std::vector<uint32_t> out;
    // Six hex digits make a pixel, so "ff0000" becomes 0xFF0000. The loop ends at the line break,
    // and empty output gives no pixels, which then fails the comparison instead of throwing.
    for (size_t i = 0; i + 6 <= r.out.size() && r.out[i] != '\n'; i += 6) {
        out.push_back(static_cast<uint32_t>(std::stoul(r.out.substr(i, 6), nullptr, 16)));
    }
    return out;
}

std::vector<uint32_t> DecodedColours(const GifFile& gif) {
    std::vector<uint32_t> out;
    // at() throws for an index beyond the colour table, so a wrong index cannot read past it.
    for (uint8_t i : gif.indices) out.push_back(gif.colorTable.at(i));
    return out;
}

uint32_t Rgb(int32_t colour) {
    int r, g, b;
    Colors::SplitRGB(colour, r, g, b);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

TEST(GIFSaverTest, InterlacedRowOrder) {
    std::vector<int32_t> rows;
    // The step counts from 1 and the row from 0. GIF sends four passes: each eighth row from 0,
    // each eighth from 4, each fourth from 2 and each second from 1. Five rows thus come as 0,
    // then 4, then 2, then 1 and 3.
    for (int32_t i = 1; i <= 5; ++i) rows.push_back(InterlacedRow(i, 5));
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 4, 2, 1, 3}));
    rows.clear();
    for (int32_t i = 1; i <= 20; ++i) rows.push_back(InterlacedRow(i, 20));
    EXPECT_EQ(rows,
              (std::vector<int32_t>{0, 8, 16, 4, 12, 2, 6, 10, 14, 18, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19}));
    EXPECT_EQ(InterlacedRow(1, 1), 0);
}

TEST(GIFSaverTest, TwoColoursAreOneBitCodedAsTwo) {
    std::vector<uint8_t> indices(16 * 4);
    // Runs of unequal length, starting 0, 0, 0, 1, 1, 1, 0, so that the encoder meets both repeats
    // and changes.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = (i * 7 / 3) % 2;
    const GifFile gif = Saved(IndexedPicture(16, 4, {RGB(255, 0, 0), RGB(0, 0, 255)}, indices), "two.gif");
    EXPECT_EQ(gif.version, "GIF87a");
    // The low three bits hold the table size as a power: 0 stands for 2 to the power 0 + 1, or two
    // entries.
    EXPECT_EQ(gif.packed, 0xF0);
    EXPECT_EQ(gif.colorTable.size(), 2u);
    // GIF does not allow a code size of 1, so two colours are coded as if there were four. That
    // makes 4 the clear code, which must come first, and 5 the end code, which must come last.
    EXPECT_EQ(gif.minimumCodeSize, 2);
    ASSERT_GE(gif.codes.size(), 3u);
    EXPECT_EQ(gif.codes.front(), 4);
    EXPECT_EQ(gif.codes.back(), 5);
    // Bit 0x40 marks the rows as interlaced. Bit 0x80 is off: the image has no table of its own
    // and uses the global one.
    EXPECT_EQ(gif.imagePacked, 0x47);
    EXPECT_EQ(PillowPixels(Out("two.gif")), DecodedColours(gif));
    std::vector<uint32_t> expected;
    for (uint8_t i : indices) expected.push_back(i ? 0x0000FF : 0xFF0000);
    EXPECT_EQ(DecodedColours(gif), expected);
}

TEST(GIFSaverTest, FiveColoursTakeThreeBitsAndRepeatTheFirst) {
    const std::vector<int32_t> table{RGB(10, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(250, 250, 0),
                                     RGB(90, 90, 90)};
    std::vector<uint8_t> indices(10 * 3);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i % 5);
    const GifFile gif = Saved(IndexedPicture(10, 3, table, indices), "five.gif");
    // The low bits are 2, so the table has 2 to the power 3 = 8 entries. Five colours leave 5, 6
    // and 7 over, and these repeat entry 0.
    EXPECT_EQ(gif.packed, 0xF2);
    ASSERT_EQ(gif.colorTable.size(), 8u);
    EXPECT_EQ(gif.minimumCodeSize, 3);
    EXPECT_EQ(gif.colorTable[5], gif.colorTable[0]);
    EXPECT_EQ(gif.colorTable[6], gif.colorTable[0]);
    EXPECT_EQ(gif.colorTable[7], gif.colorTable[0]);
    std::vector<uint32_t> expected;
    for (uint8_t i : indices) expected.push_back(Rgb(table[i]));
    // Compares colours and not indices, so the test does not depend on the order in which the
    // saver arranges its table.
    EXPECT_EQ(DecodedColours(gif), expected);
    EXPECT_EQ(PillowPixels(Out("five.gif")), expected);
}

TEST(GIFSaverTest, PillowDecodesEveryShape) {
    struct Case {
        const char* name;
        int32_t w, h;
        bool noisy;
    };
    // 64 x 40 of a full 8-bit table; a noisy true-colour 200 x 200 that runs the table full; the
    // smallest shapes.
    for (const Case& c :
         {Case{"table64x40.gif", 64, 40, false}, Case{"noisy200.gif", 200, 200, true},
          Case{"one.gif", 1, 1, false}, Case{"row.gif", 37, 1, false}, Case{"rows5.gif", 6, 5, false}}) {
        StdPicture picture;
        std::vector<uint32_t> expected;
        uint32_t seed = 99;
        if (c.noisy) {
            std::vector<int32_t> pixels(static_cast<size_t>(c.w * c.h));
            for (int32_t& p : pixels) {
                // A fixed seed makes the same noise in each run; the higher bits are used because
                // the low ones of such a generator repeat quickly.
                seed = seed * 1103515245u + 12345u;
                p = static_cast<int32_t>(seed >> 8) & 0xFFFFFF;
            }
            picture = TrueColourPicture(c.w, c.h, pixels);
        } else {
            std::vector<int32_t> table;
            for (int i = 0; i < 256; ++i) table.push_back(RGB(i, 255 - i, (i * 37) % 256));
            std::vector<uint8_t> indices(static_cast<size_t>(c.w * c.h));
            for (size_t i = 0; i < indices.size(); ++i) {
                seed = seed * 1103515245u + 12345u;
                // In the 6 x 5 picture i / 6 is the row, so the rows have the indices 0, 40, 80,
                // 120 and 160. Each has a colour of its own, and a row in the wrong place is
                // noticed.
                indices[i] = c.h == 5 ? static_cast<uint8_t>(i / 6 * 40) : static_cast<uint8_t>(seed >> 16);
                expected.push_back(Rgb(table[indices[i]]));
            }
            picture = IndexedPicture(c.w, c.h, table, indices);
        }
        const GifFile gif = Saved(picture, c.name);
        // For the noisy picture this is the only check of the pixels: its 40000 random values have
        // to be reduced to 256 colours, so the source cannot be compared.
        EXPECT_EQ(PillowPixels(Out(c.name)), DecodedColours(gif)) << c.name;
        if (!c.noisy) {
            EXPECT_EQ(DecodedColours(gif), expected) << c.name;
        }
        if (c.noisy) {
            // More than the one clear code at the start means that the code table filled up and
            // was begun anew; the widest code GIF allows is 12 bits.
            EXPECT_GT(gif.clearCodes, 1);
            EXPECT_EQ(gif.maxWidth, 12);
            EXPECT_EQ(gif.colorTable.size(), 256u);
        }
        if (c.h == 5) {
            EXPECT_EQ(gif.rowOrder, (std::vector<int>{0, 4, 2, 1, 3}));
        }
    }
}

// A metafile picture with a red box on a black outline.
StdPicture Drawing(const std::u16string& description) {
    EmfRecorder rec(EmfRecorder::ReferenceScreen(), {0, 0, 1057, 793}, description);
    rec.SelectObject(rec.CreateBrush({BrushStyle::Solid, 0x0000FF}));
    rec.Rectangle(5, 5, 30, 20);
    // Close ends the recording and gives up the finished metafile, so it has to come after the
    // last drawing call.
    return Picture::FromEnhMetafile(rec.Close());
}

TEST(GIFSaverTest, MetafileColoursGetTheBackgroundFirst) {
    ColorCollection colors;
    for (int32_t c : {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)}) colors.Add(c);
    GifFile gif = Saved(Drawing(u""), "drawing.gif", u"", &colors);
    // The saver changes the caller's collection: the white background moves to the front, the
    // second red is dropped and the rest keep their order.
    EXPECT_EQ(colors.Items(), (std::vector<int32_t>{RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 0)}));
    EXPECT_EQ(gif.version, "GIF87a");  // no description, no comment, no transparency
    EXPECT_TRUE(gif.comments.empty());
    // Three colours need two bits, so the table is rounded up to four entries.
    EXPECT_EQ(gif.colorTable.size(), 4u);
    const std::vector<uint32_t> pixels = PillowPixels(Out("drawing.gif"));
    EXPECT_EQ(pixels, DecodedColours(gif));
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), 0xFF0000u), pixels.end());
    EXPECT_EQ(pixels.front(), 0xFFFFFFu);

    ColorCollection again;
    again.Add(RGB(255, 0, 0));
    // The length of 18 keeps the zeros inside the description: 8 + 1 + 7 + 2.
    gif = Saved(Drawing(std::u16string(u"Codrovan\0Diagram\0\0", 18)), "transparent.gif", u"", &again,
                RGB(0, 255, 0));
    // A transparent colour takes the place of white as the background, and is added although the
    // collection did not contain it.
    EXPECT_EQ(again.Items(), (std::vector<int32_t>{RGB(0, 255, 0), RGB(255, 0, 0)}));
    EXPECT_EQ(gif.version, "GIF89a");
    ASSERT_GE(gif.extensions.size(), 2u);
    EXPECT_EQ(gif.extensions[0].label, 0xF9);
    // 0x09 joins the transparency flag 0x01 with disposal method 2, which is 0x08. The delay of
    // two zero bytes follows, then the transparent index, looked up here because its place in the
    // table is not fixed.
    EXPECT_EQ(gif.extensions[0].data,
              (std::vector<uint8_t>{
                  0x09, 0, 0,
                  static_cast<uint8_t>(std::find(gif.colorTable.begin(), gif.colorTable.end(), 0x00FF00u) -
                                       gif.colorTable.begin())}));
    // With no comment given, the metafile's description is used: its two parts become two lines
    // and the closing zeros are left out.
    EXPECT_EQ(gif.comments, std::vector<std::string>{"Codrovan\r\nDiagram"});
}

TEST(GIFSaverTest, HeaderFollowsTransparencyAndComment) {
    const StdPicture picture =
        IndexedPicture(4, 2, {RGB(0, 0, 0), RGB(0, 128, 255)}, {0, 1, 1, 0, 1, 0, 0, 1});
    GifFile gif = Saved(picture, "plain.gif");
    EXPECT_EQ(gif.version, "GIF87a");
    EXPECT_TRUE(gif.extensions.empty());
    gif = Saved(picture, "comment.gif", u"Fa\u00e7ade");
    EXPECT_EQ(gif.version, "GIF89a");
    // The comment is written in plain ASCII, so the c with a cedilla loses its mark.
    EXPECT_EQ(gif.comments, std::vector<std::string>{"Facade"});
    // The comment is in the file but not ahead of the image, so it follows the image data.
    EXPECT_EQ(gif.extensionsBeforeImage, 0);
    gif = Saved(picture, "matched.gif", u"", nullptr, RGB(0, 128, 255));
    EXPECT_EQ(gif.version, "GIF89a");
    ASSERT_EQ(gif.extensions.size(), 1u);
    EXPECT_EQ(gif.extensions[0].label, 0xF9);
    EXPECT_EQ(gif.extensions[0].data, (std::vector<uint8_t>{0x09, 0, 0, 1}));
    // A transparent colour that the picture's table does not hold is ignored, and with no
    // extension left the file falls back to the older version.
    gif = Saved(picture, "unmatched.gif", u"", nullptr, RGB(1, 2, 3));
    EXPECT_EQ(gif.version, "GIF87a");
    EXPECT_TRUE(gif.extensions.empty());

    gif = Saved(picture, "long.gif", std::u16string(300, u'c'));
    ASSERT_EQ(gif.extensions.size(), 1u);
    // 300 characters are split into 254 and 46, one less per block than the 255 that a GIF
    // sub-block can hold.
    EXPECT_EQ(gif.extensions[0].blocks, (std::vector<size_t>{254, 46}));
    // giftext is one more independent reader; it must find the comment and reach the regular end
    // of the file.
    RunResult text = RunCommand({"giftext", Out("long.gif")}, true);
    EXPECT_NE(text.out.find("GIF89 comment"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("cccccccccccccccc"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("terminated normally"), std::string::npos) << text.out;
}

TEST(GIFSaverTest, DataOfExactly255BytesMakeOneSubBlock) {
    // Two-colour noise whose image data come to exactly 255 bytes (found by trying sizes).
    const int32_t w = 34, h = 45;
    std::vector<uint8_t> noise(40 * h), indices;
    uint32_t seed = 5;
    for (uint8_t& i : noise) {
        seed = seed * 1103515245u + 12345u;
        i = static_cast<uint8_t>(seed >> 16 & 1);
    }
    // The noise is made 40 wide and only the first 34 of each row are used, so the size of the
    // picture can change without changing the noise.
    for (int32_t y = 0; y < h; ++y)
        indices.insert(indices.end(), noise.begin() + y * 40, noise.begin() + y * 40 + w);
    const GifFile gif = Saved(IndexedPicture(w, h, {0, 0xFFFFFF}, indices), "exact.gif");
    // 255 is the most a sub-block's length byte can say. The full block must be written once and
    // not be followed by a second data block.
    EXPECT_EQ(gif.dataBlocks, std::vector<size_t>{255});
    EXPECT_EQ(PillowPixels(Out("exact.gif")), DecodedColours(gif));
}

std::vector<std::string> TempFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Recognises the saver's unfinished files by the start of their name alone.
        if (name.rfind(".~pic-", 0) == 0) names.push_back(name);
    }
    return names;
}

TEST(GIFSaverTest, ProgressAndSaveWhileBusy) {
    std::vector<uint8_t> indices(3 * 25, 1);
    const StdPicture picture = IndexedPicture(3, 25, {0, 0xFFFFFF}, indices);
    GIFSaver saver;
    std::vector<int16_t> seen;
    // Starts as true, so that a false at the end proves that the nested call was made and refused.
    bool nested = true;
    saver.Progress = [&](int16_t percents) {
        seen.push_back(percents);
        nested = saver.Save(picture, FromUtf8(Out("nested.gif")), 8, u"", nullptr);
    };
    EXPECT_TRUE(saver.Save(picture, FromUtf8(Out("outer.gif")), 8, u"", nullptr));
    // Reports come every ten rows: 10 of 25 is 40 percent and 20 of 25 is 80. The end of the
    // picture is not reported.
    EXPECT_EQ(seen, (std::vector<int16_t>{40, 80}));
    EXPECT_FALSE(nested);
    EXPECT_FALSE(std::filesystem::exists(Out("nested.gif")));
    EXPECT_EQ(ReadGif(ReadBytes(Out("outer.gif"))).error, "");
}

TEST(GIFSaverTest, FailuresBeforeTheFirstRowRaise) {
    // Twelve rows are enough for one progress report, so the check that none came shows that the
    // error was raised before the tenth row.
    const StdPicture picture = IndexedPicture(2, 12, {0, 0xFFFFFF}, std::vector<uint8_t>(24, 0));
    for (const StdPicture& bad : {Picture::OfType(PictureType::Icon, 100, 100),
                                  Picture::OfType(PictureType::None, 0, 0), StdPicture()}) {
        GIFSaver saver;
        EXPECT_THROW(saver.Save(bad, FromUtf8(Out("bad.gif")), 8, u"", nullptr), VBError);
        EXPECT_FALSE(saver.Save(picture, FromUtf8(Out("bad.gif")), 8, u"", nullptr));  // spent
    }
    GIFSaver saver;
    bool progressed = false;
    saver.Progress = [&](int16_t) { progressed = true; };
    try {
        saver.Save(picture, FromUtf8(Out("no-such-folder/x.gif")), 8, u"", nullptr);
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        // 76 is the Visual Basic number for a path that was not found.
        EXPECT_EQ(e.Number(), 76);
    }
    EXPECT_FALSE(progressed);
    EXPECT_FALSE(std::filesystem::exists(Out("bad.gif")));
}

TEST(GIFSaverTest, WriteErrorKeepsTheOldFile) {
    const std::string path = Out("kept.gif");
    WriteBytes(path, {'o', 'l', 'd'});
    std::vector<uint8_t> indices(100 * 100);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 31 % 7);
    const StdPicture picture = IndexedPicture(100, 100, {1, 2, 3, 4, 5, 6, 7}, indices);
    // The fault strikes once writing has begun. Such an error does not raise as the earlier ones
    // do; Save returns false, and the same saver can be used again below.
    Faults().writeFailsAfter = 40;
    GIFSaver saver;
    const bool saved = saver.Save(picture, FromUtf8(path), 8, u"", nullptr);
    Faults().writeFailsAfter = -1;
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // The unfinished file must be gone as well, or failed saves would pile up in the user's
    // folder.
    EXPECT_TRUE(TempFilesIn(testing::TestTempFolder()).empty());
    // Without the fault the old file goes to the Trash and the new one takes its name.
    EXPECT_TRUE(saver.Save(picture, FromUtf8(path), 8, u"", nullptr));
    EXPECT_EQ(ReadGif(ReadBytes(path)).error, "");
}

TEST(GIFSaverTest, TableOperationsGrowLinearlyWithThePixels) {
    uint64_t operations[2] = {};
    for (int k = 0; k < 2; ++k) {
        const int32_t side = k == 0 ? 1000 : 2000;
        Bitmap b;
        ASSERT_TRUE(b.Create(side, side, 24));
        b.DrawBackColor(RGB(30, 60, 90));
        GIFSaver saver;
        ASSERT_TRUE(saver.Save(b.GetStdPicture(), FromUtf8(Out("plain.gif")), 8, u"", nullptr));
        operations[k] = saver.TableOperations();
    }
    // A plain picture: one lookup per pixel and a few per code written.
    EXPECT_LT(operations[1], 3u * 2000u * 2000u);
    // Twice the side is four times the pixels, so linear work grows about fourfold and stays below
    // five. Work growing with the square of the pixels would be 16 times as much.
    EXPECT_LT(operations[1], 5 * operations[0]);
}

}  // namespace
}  // namespace codrovan

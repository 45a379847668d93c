#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/BitmapData.h"
#include "toolkit/drawing/Ico2Bmp.h"
#include "toolkit/drawing/Icon.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/StdPict.h"
#include "toolkit/drawing/StdPictInfo.h"
#include "toolkit/drawing/StdPictSave.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using namespace imaging_test;
namespace fs = std::filesystem;

// Colours as the program writes them: red in the lowest byte.
constexpr int32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF, kWhite = 0xFFFFFF;

std::string Temp(const std::string& name) {
    return testing::TestTempPath(name);
}

StdPicture IconFixture(const std::string& name) {
    // No size is passed, so FromFile's default picks the entry; for colour.ico that is the
    // 32-pixel one.
    IconHandle icon = Icon::FromFile(ReadBytes(std::string(CODROVAN_FIXTURES) + "/icons/" + name));
    return StdPict::IconToPicture(icon);
}

// The colour (red lowest) of a pixel of a bitmap picture, y from the top.
int32_t PixelOf(const StdPicture& picture, int32_t x, int32_t y) {
    BitmapData data;
    // -2 marks a picture without readable pixels and stays distinct from the -1 GetPixel gives for
    // a point outside.
    if (!data.GetData(picture)) return -2;
    return data.GetPixel(x, y);
}

// A 24-bit picture of one line of the given colours.
StdPicture Line(const std::vector<int32_t>& colors) {
    Bitmap b;
    b.Create(static_cast<int32_t>(colors.size()), 1, 24);
    for (size_t x = 0; x < colors.size(); ++x) {
        int32_t c = colors[x];
        // SetPixelRgb takes red in the highest byte, so red and blue change places and green
        // stays: 0x0000FF becomes 0xFF0000.
        b.hDC()->Bitmap()->SetPixelRgb(
            static_cast<int32_t>(x), 0,
            static_cast<uint32_t>((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)));
    }
    return b.GetStdPicture();
}

std::string TrashFile(const std::string& name) {
    // The Trash of the desktop standard lies below XDG_DATA_HOME. Without that variable the name
    // is empty, so the check for a trashed file needs a run that sets it.
    const char* data = std::getenv("XDG_DATA_HOME");
    return data ? std::string(data) + "/Trash/files/" + name : std::string();
}

TEST(PictureObjectsTest, PixelSizeAtTheScreensResolution) {
    int32_t w = 0, h = 0;
    // 2540 units of 0.01 mm are one inch, so 96 pixels at 96 dpi; half of that gives 48.
    StdPict::GetPixelSize(Picture::OfType(PictureType::EnhMetafile, 2540, 1270), w, h);
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
    // w still holds 96 here, so this shows that a null picture sets the size to zero and doesn't
    // leave the old values.
    StdPict::GetPixelSize(nullptr, w, h);
    EXPECT_EQ(w, 0);
}

TEST(PictureObjectsTest, IconFilesGiveTheEntryNearestTheSize) {
    // size is what is asked for and width what the chosen entry has: palette.ico and mono.ico
    // answer 32 with a 16-pixel image. color tells whether there is a colour bitmap besides the
    // mask.
    struct Case {
        const char* file;
        int32_t size, width, depth;
        bool color;
    };
    const Case cases[] = {{"colour.ico", 32, 32, 32, true},
                          {"colour.ico", 16, 16, 32, true},
                          {"palette.ico", 32, 16, 4, true},
                          {"png.ico", 32, 32, 32, true},
                          {"mono.ico", 32, 16, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.size));
        IconHandle icon =
            Icon::FromFile(ReadBytes(std::string(CODROVAN_FIXTURES) + "/icons/" + c.file), c.size);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Width(), c.width);
        // The images are square, so width serves for the height as well.
        EXPECT_EQ(icon->Height(), c.width);
        BitmapHandle color, mask;
        ASSERT_TRUE(icon->GetIconInfo(color, mask));
        EXPECT_EQ(color != nullptr, c.color);
        if (color) {
            EXPECT_EQ(color->BitsPerPixel(), c.depth);
        }
        // Without a colour bitmap the mask holds two images on top of each other, the AND mask and
        // the XOR image, so a 16-pixel icon has a mask of 32 lines.
        EXPECT_EQ(mask->Height(), c.color ? c.width : 2 * c.width);
    }
    // Bytes that are no icon, or whose entry runs past the end, give no icon.
    std::vector<uint8_t> palette = ReadBytes(std::string(CODROVAN_FIXTURES) + "/icons/palette.ico");
    // Ten bytes less, so the image data ends before the length its directory entry states.
    std::vector<uint8_t> cut(palette.begin(), palette.end() - 10);
    std::vector<uint8_t> wide = palette;
    // The info header begins at 22, after the 6-byte file header and a single 16-byte directory
    // entry, and its width field lies 4 bytes in, lowest byte first. The pixel data stays as long
    // as it was for 16 pixels, too short for the new width.
    wide[22 + 4] = 0x01;  // the entry's info header claims a width of 257
    wide[22 + 5] = 0x01;
    // The second list is a bare header that announces 65535 entries with none following.
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>{}, std::vector<uint8_t>{0, 0, 1, 0, 0xFF, 0xFF}, cut, wide}) {
        EXPECT_EQ(Icon::FromFile(bad), nullptr);
    }
}

TEST(PictureObjectsTest, IconImagesAndMasks) {
    StdPicture mono = IconFixture("mono.ico");
    ASSERT_NE(mono, nullptr);
    // A monochrome icon has no colour image to give, so this call returns null, while IconImage
    // below falls back to the mask. Its result has 16 lines, the AND half alone, and not the
    // mask's 32.
    EXPECT_EQ(Ico2Bmp::GetIconImage(mono, false), nullptr);
    StdPicture image = Ico2Bmp::IconImage(mono);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->Type(), PictureType::Bitmap);
    EXPECT_EQ(image->Bitmap()->BitsPerPixel(), 1);
    EXPECT_EQ(image->Bitmap()->Width(), 16);
    EXPECT_EQ(image->Bitmap()->Height(), 16);
    // The inverted AND mask: the transparent frame black, the opaque square white.
    EXPECT_EQ(PixelOf(image, 0, 0), 0);
    EXPECT_EQ(PixelOf(image, 5, 5), kWhite);

    StdPicture palette = IconFixture("palette.ico");
    StdPicture mask = Ico2Bmp::IconMask(palette);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Bitmap()->BitsPerPixel(), 1);
    // Here the mask is not inverted: white marks the transparent pixels and black the opaque ones.
    EXPECT_EQ(PixelOf(mask, 1, 1), kWhite);
    EXPECT_EQ(PixelOf(mask, 2, 2), 0);
    // A bitmap picture has no icon mask, and a missing picture cannot be drawn; both give null.
    EXPECT_EQ(Ico2Bmp::IconMask(Line({kRed})), nullptr);
    EXPECT_EQ(Ico2Bmp::IconToPicture(nullptr, kRed), nullptr);
}

TEST(PictureObjectsTest, IconOverAColourShowsTheColourWhereTransparent) {
    // back is the colour drawn behind the icon and depth the bits per pixel expected both before
    // and after; pixels pairs points, counted from the top left, with their colours.
    struct Case {
        const char* file;
        int32_t back;
        int32_t depth;
        std::vector<std::pair<std::pair<int, int>, int32_t>> pixels;
    };
    const Case cases[] = {
        {"palette.ico", kRed, 4, {{{0, 0}, kRed}, {{3, 8}, kYellow}, {{12, 8}, kBlue}}},
        {"colour.ico", kGreen, 32, {{{0, 0}, kGreen}, {{31, 31}, kGreen}, {{16, 16}, kRed}}},
        {"png.ico", kBlue, 32, {{{0, 0}, kBlue}, {{7, 8}, kBlue}, {{8, 8}, kGreen}}},
        {"mono.ico", kWhite, 1, {{{0, 0}, kWhite}, {{5, 5}, 0}, {{7, 5}, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        StdPicture icon = IconFixture(c.file);
        StdPictInfo info;
        info.SetPicture(icon);
        EXPECT_EQ(info.ColorDepth(), c.depth);
        StdPicture drawn = Ico2Bmp::IconToPicture(icon, c.back);
        ASSERT_NE(drawn, nullptr);
        // The result keeps the icon's own depth, also at 4 and 1 bits, and the colour behind must
        // still come out exactly in the pixels checked next.
        EXPECT_EQ(drawn->Bitmap()->BitsPerPixel(), c.depth);
        for (auto [at, color] : c.pixels)
            EXPECT_EQ(PixelOf(drawn, at.first, at.second), color) << at.first << "," << at.second;
    }
    // The inspector describes the icon's colour image; a bitmap cannot be made from an icon.
    StdPictInfo info;
    info.SetPicture(IconFixture("palette.ico"));
    EXPECT_EQ(info.Width(), 16);
    EXPECT_EQ(info.Height(), 16);
    // A 4-bit image has room for 16 table colours, and here all of them differ.
    EXPECT_EQ(info.UniqueColorCount(), 16);
    Bitmap b;
    EXPECT_FALSE(b.CreateFromStdPicture(IconFixture("palette.ico")));
}

TEST(PictureObjectsTest, TintKeepsTheKeyColourAndSpreadsLightness) {
    const int32_t key = 0xFF00FF, grey = Colors::RGB(100, 100, 100), tint = Colors::RGB(40, 90, 200);
    // One pixel per case: both ends of the lightness scale, the key colour that must not be
    // tinted, and a grey in between.
    StdPicture line = Line({0, kWhite, key, grey});
    int16_t hue = 0;
    double saturation = 0, lightness = 0;
    Colors::RGBToHSL(tint, hue, saturation, lightness);
    // With an amount of 0 each pixel keeps its own lightness and takes hue and saturation from the
    // tint, so black stays at lightness 0 and white at 1.
    StdPicture flat = Ico2Bmp::TintPicture(line, key, tint, 0.0f);
    ASSERT_NE(flat, line);
    EXPECT_EQ(flat->Bitmap()->BitsPerPixel(), 32);
    EXPECT_EQ(PixelOf(flat, 0, 0), Colors::HSLToRGB(hue, saturation, 0));
    EXPECT_EQ(PixelOf(flat, 1, 0), Colors::HSLToRGB(hue, saturation, 1));
    EXPECT_EQ(PixelOf(flat, 2, 0), key);
    StdPicture washed = Ico2Bmp::TintPicture(line, key, tint, 0.5f);
    // The amount is added to the lightness and the sum scaled back to the range up to 1: grey has
    // 100 / 255 = 0.392, and (0.392 + 0.5) / 1.5 = 0.595. White would stay at 1 and black rise to
    // a third.
    EXPECT_EQ(PixelOf(washed, 3, 0), Colors::HSLToRGB(hue, saturation, (100 / 255.0f + 0.5f) / 1.5f));
    EXPECT_EQ(PixelOf(washed, 2, 0), key);
    // A picture without pixels to read comes back as it was.
    StdPicture metafile = Picture::OfType(PictureType::EnhMetafile, 100, 100);
    // Compares the pointers: the very same picture object is returned, not a copy.
    EXPECT_EQ(Ico2Bmp::TintPicture(metafile, key, tint, 0.5f), metafile);
}

TEST(PictureObjectsTest, SavePictureFileWritesEachFormat) {
    // Prints what Pillow reads from the file. Its compression value is the BMP header's code, 0
    // for plain, 1 for RLE8 and 2 for RLE4, and None for formats without one. The sizes come as a
    // set, so they are sorted to give a fixed order.
    auto pillow = [](const std::string& file) {
        return Python(
            "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
            "print(im.format, im.size, im.info.get('compression'), sorted(im.info.get('sizes', [])))",
            {file});
    };
    // 24 bits: a plain BMP; 8 bits with 200 table colours: RLE8; 4 bits with 16: RLE4.
    ColorCollection many;
    for (int i = 0; i < 200; ++i) many.Add(Colors::RGB(i, 255 - i, i / 2));
    ColorCollection sixteen;
    for (int i = 0; i < 16; ++i) sixteen.Add(Colors::RGB(16 * i, 0, 255 - 16 * i));
    struct Case {
        int mode;
        const ColorCollection* colors;
        const char* expected;
    };
    const Case cases[] = {{24, nullptr, "BMP (20, 10) 0 []\n"},
                          {8, &many, "BMP (20, 10) 1 []\n"},
                          {4, &sixteen, "BMP (20, 10) 2 []\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Bitmap b;
        ASSERT_TRUE(b.Create(20, 10, c.mode, c.colors));
        // Filling with a colour out of the table itself means no nearest match is needed, and one
        // colour throughout gives long runs to encode.
        b.DrawBackColor(c.colors ? c.colors->Item(5) : kRed);
        std::string file = Temp("save" + std::to_string(c.mode) + ".bmp");
        ASSERT_TRUE(StdPict::SavePictureFile(b.GetStdPicture(), FromUtf8(file)));
        EXPECT_EQ(pillow(file), c.expected);
    }
    // An icon in its own format, with every size of the file it came from; an old file of that name
    // goes to the Trash.
    std::string ico = Temp("saved.ico");
    // Puts a file in the way, so the save has something to move to the Trash; its three bytes are
    // looked for there afterwards.
    WriteBytes(ico, {'o', 'l', 'd'});
    ASSERT_TRUE(StdPict::SavePictureFile(IconFixture("colour.ico"), FromUtf8(ico)));
    EXPECT_EQ(pillow(ico), "ICO (32, 32) None [(16, 16), (32, 32)]\n");
    EXPECT_EQ(RunCommand({"identify", "-format", "%wx%h ", ico}).out, "16x16 32x32 ");
    EXPECT_EQ(ReadBytes(TrashFile("saved.ico")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // An icon made of images writes one entry of them.
    BitmapHandle color, mask;
    ASSERT_TRUE(IconFixture("palette.ico")->Icon()->GetIconInfo(color, mask));
    std::string made = Temp("made.ico");
    ASSERT_TRUE(
        StdPict::SavePictureFile(StdPict::IconToPicture(Icon::FromBitmaps(color, mask)), FromUtf8(made)));
    // Pixel (0, 0) must have alpha 0 and (3, 8) must be opaque yellow, as in the test that draws
    // this icon over red. That shows both the mask and the colour image reached the file.
    EXPECT_EQ(Python("import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGBA'); "
                     "print(im.size, im.getpixel((0, 0))[3], im.getpixel((3, 8)))",
                     {made}),
              "(16, 16) 0 (255, 255, 0, 255)\n");
    std::string mono = Temp("mono.ico");
    ASSERT_TRUE(IconFixture("mono.ico")->Icon()->GetIconInfo(color, mask));
    // A null colour bitmap makes a monochrome icon, with both of its images taken from the
    // double-height mask. The file must equal the fixture byte for byte, so headers and table
    // order count too.
    ASSERT_TRUE(
        StdPict::SavePictureFile(StdPict::IconToPicture(Icon::FromBitmaps(nullptr, mask)), FromUtf8(mono)));
    EXPECT_EQ(ReadBytes(mono), ReadBytes(std::string(CODROVAN_FIXTURES) + "/icons/mono.ico"));
    // An enhanced metafile as an EMF file.
    Metafile m;
    ASSERT_TRUE(m.Create(50, 30, false, u"App", u"Title", 3));
    m.DrawBox(0, 0, 100, 100, kBlue, false);
    m.Ready();
    std::string emf = Temp("saved.emf");
    ASSERT_TRUE(StdPict::SavePictureFile(StdPict::EMFToPicture(m.Drawing()), FromUtf8(emf)));
    // An outside converter has to accept the file; its output is shown if it fails.
    RunResult svg = EmfToSvg(emf);
    EXPECT_EQ(svg.status, 0) << svg.out;
    EXPECT_FALSE(StdPict::SavePictureFile(nullptr, FromUtf8(emf)));
}

TEST(PictureObjectsTest, SavePictureAsAsksAndTells) {
    // Answers are queued before each save and used in the order the prompts come up. ExpectPrompts
    // then compares the prompts shown since the last comparison.
    ScriptedPrompts prompts;
    // No picture type: the dialog has neither extension nor filter.
    prompts.AnswerFile(u"");
    StdPictSave::SavePictureAs(Picture::OfType(PictureType::None, 0, 0));
    ASSERT_EQ(prompts.Requests().size(), 1u);
    const auto& none = std::get<FileDialogRequest>(prompts.Requests()[0]);
    EXPECT_EQ(none.defaultExtension, u"");
    EXPECT_EQ(none.filter, u"");
    EXPECT_EQ(none.filterIndex, 0);
    EXPECT_EQ(static_cast<uint32_t>(none.flags), 0x8806u);
    prompts.ExpectPrompts({Prompt::Save(u"", u"")});
    // A cancelled dialog writes nothing.
    const fs::path folder = testing::TestTempFolder();
    // Counts the entries of the temp folder; an equal count before and after the cancelled dialog
    // shows that no file was added.
    const auto files = [&] {
        return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
    };
    const auto before = files();
    prompts.AnswerFile(u"");
    StdPictSave::SavePictureAs(IconFixture("png.ico"));
    // The filter follows the type of the picture: an icon offers *.ico, while the bitmap further
    // down offers *.bmp.
    prompts.ExpectPrompts({Prompt::Save(u"", u"Icon (*.ico)|*.ico")});
    EXPECT_EQ(files(), before);

    std::string ok = Temp("picked.ico");
    // Two answers, as a successful save asks twice: first for the file name, then for OK on the
    // message that names the file.
    prompts.AnswerFile(FromUtf8(ok)).Answer(MsgBoxResult::vbOK);
    StdPictSave::SavePictureAs(IconFixture("png.ico"));
    prompts.ExpectPrompts({Prompt::Save(u"", u"Icon (*.ico)|*.ico"),
                           Prompt::Message(u"Codrovan", u"Picture saved as " + FromUtf8(ok),
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // The icon is written from the data it was loaded from, so the copy matches the fixture
    // exactly.
    EXPECT_EQ(ReadBytes(ok), ReadBytes(std::string(CODROVAN_FIXTURES) + "/icons/png.ico"));

    // The folder does not exist, so opening the file fails. The path appears twice in the message,
    // once from the sentence around it and once at the start of the system's error text.
    const std::u16string missing = FromUtf8(Temp("no-folder/picked.bmp"));
    prompts.AnswerFile(missing).Answer(MsgBoxResult::vbOK);
    StdPictSave::SavePictureAs(Line({kRed}));
    prompts.ExpectPrompts({Prompt::Save(u"", u"Bitmap (*.bmp)|*.bmp"),
                           Prompt::Message(u"Codrovan",
                                           u"Error #53 saving picture to " + missing + u":\r\n" + missing +
                                               u": No such file or directory",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // No answer is queued here: a null picture is expected to return without a dialog.
    StdPictSave::SavePictureAs(nullptr);
}

TEST(PictureObjectsTest, ClipboardTakesIconsOverWhite) {
    // Locals are destroyed in reverse order, so scope ends before the clipboard it was given.
    MemoryClipboard clipboard;
    ScopedClipboard scope(clipboard);
    // The BMP placed on the clipboard is drawn over white, so the transparent corner has to read
    // back as (255, 255, 255) while (3, 8) keeps its yellow.
    StdPict::CopyToClipboard(IconFixture("palette.ico"));
    ASSERT_EQ(clipboard.Items().size(), 1u);
    EXPECT_EQ(clipboard.Items()[0].mimeType, "image/bmp");
    std::string file = Temp("clip.bmp");
    const std::string bytes = clipboard.Items()[0].data;
    WriteBytes(file, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(Python("import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
                     "print(im.size, im.getpixel((0, 0)), im.getpixel((3, 8)))",
                     {file}),
              "(16, 16) (255, 255, 255) (255, 255, 0)\n");
    StdPict::CopyToClipboard(nullptr);
    // Still the one put from the icon: copying a null picture leaves the clipboard's contents
    // alone.
    EXPECT_EQ(clipboard.Puts(), 1);
}

}  // namespace
}  // namespace codrovan

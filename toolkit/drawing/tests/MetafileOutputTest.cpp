/*
 * Checks what leaves a finished drawing: enhanced and placeable metafiles on disk, bitmaps, the
 * clipboard and a printed page. A drawing is recorded, closed with Ready and only then handed to a
 * writer; the result is read back as bytes or by outside readers such as Pillow. Failures show as
 * message boxes, which ScriptedPrompts answers and records in order, so a test queues an answer
 * for each box before the call that raises it. The write fault behind Faults() is shared state and
 * has to be switched off again after use.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Clipboard.h"
#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/drawing/EMF.h"
#include "toolkit/drawing/EMF2WMF.h"
#include "toolkit/drawing/EMFDescription.h"
#include "toolkit/drawing/Metafile.h"
#include "toolkit/drawing/PrintContext.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/DLLError.h"

namespace codrovan {
namespace {

using namespace imaging_test;
namespace fs = std::filesystem;

std::string Temp(const std::string& name) {
    return testing::TestTempPath(name);
}

// The box expected from a failing writer. Icon and button are part of the comparison, not just the
// text.
Prompt Warning(std::u16string text) {
    return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

// A finished drawing of the given size in millimetres: one red box over the whole area.
void Draw(Metafile& m, double widthMM, double heightMM, const std::u16string& application = u"App",
          const std::u16string& title = u"Title") {
    // A failed ASSERT here ends only this helper; the calling test goes on.
    ASSERT_TRUE(m.Create(widthMM, heightMM, false, application, title, 3));
    // The box comes from DrawingArea in the drawing's own units, so the same code fills a sheet of
    // any size.
    const EmfRect32& a = m.DrawingArea();
    m.DrawBox(float(a.left), float(a.top), float(a.right), float(a.bottom), 0x0000FF, false);
    m.Ready();
    ASSERT_NE(m.Drawing(), nullptr);
}

// The converter's output is added to the failure message, since the exit status alone does not
// tell what it disliked.
void ExpectEmfReadable(const std::string& file) {
    RunResult c = EmfToSvg(file);
    EXPECT_EQ(c.status, 0) << c.out;
}

// The trash folder of the freedesktop layout under XDG_DATA_HOME, or an empty path when the
// variable is not set. The file is looked up under its unchanged name, so the tests that use this
// give their files different names.
std::string TrashFile(const std::string& name) {
    const char* data = std::getenv("XDG_DATA_HOME");
    return data ? std::string(data) + "/Trash/files/" + name : std::string();
}

// Reads a 16-bit number stored low byte first: the bytes D7 CD give 0xCDD7.
uint16_t Word(const EMF2WMF::PlaceableHeader& h, size_t at) {
    return static_cast<uint16_t>(h[at] | h[at + 1] << 8);
}

TEST(MetafileOutputTest, PlaceableHeaderTable) {
    struct Case {
        EmfRect32 frame;
        float sx, sy;
        int16_t left, top, right, bottom;
        uint16_t units;
    };
    // Frames are in hundredths of a millimetre, results in units per inch. 10000 is 100 mm: 100 /
    // 25.4 * 1440 = 5669. 600 mm would need 34016 at 1440, above the 32767 of a signed 16-bit
    // number, so the units drop to 720 and give 17008. 200 mm at scale 1.5 is 300 mm, again 17008.
    // A frame of no width is widened by one unit (57 to 58), and the scales 0 and -1 give the same
    // result as 1.
    const Case cases[] = {
        {{0, 0, 10000, 10000}, 1, 1, 0, 0, 5669, 5669, 1440},
        {{0, 0, 60000, 10000}, 1, 1, 0, 0, 17008, 2835, 720},
        {{0, 0, 20000, 10000}, 1.5f, 1.5f, 0, 0, 17008, 8504, 1440},
        {{100, 0, 100, 10000}, 1, 1, 57, 0, 58, 5669, 1440},
        {{0, 0, 10000, 10000}, 0, -1, 0, 0, 5669, 5669, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.right);
        EMF2WMF::PlaceableHeader h{};
        ASSERT_TRUE(EMF2WMF::BuildPlaceableHeader(c.frame, c.sx, c.sy, h));
        // The format's key 0x9AC6CDD7, low byte first, checked byte by byte so that the order on
        // disk is fixed too.
        EXPECT_EQ(h[0], 0xD7);
        EXPECT_EQ(h[1], 0xCD);
        EXPECT_EQ(h[2], 0xC6);
        EXPECT_EQ(h[3], 0x9A);
        EXPECT_EQ(Word(h, 4), 0);
        EXPECT_EQ(int16_t(Word(h, 6)), c.left);
        EXPECT_EQ(int16_t(Word(h, 8)), c.top);
        EXPECT_EQ(int16_t(Word(h, 10)), c.right);
        EXPECT_EQ(int16_t(Word(h, 12)), c.bottom);
        EXPECT_EQ(Word(h, 14), c.units);
        EXPECT_EQ(Word(h, 16) | Word(h, 18), 0);
        // The checksum at byte 20 is the exclusive or of the ten words before it, so it must be
        // computed after all the other fields are set.
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2) sum ^= Word(h, i);
        EXPECT_EQ(Word(h, 20), sum);
    }
    // The same checksum against written-out constants rather than a sum over the header's own
    // words. The two 5669 cancel out, which leaves 0xCDD7 ^ 0x9AC6 ^ 1440 = 0x52B1.
    EXPECT_EQ(Word(
                  [] {
                      EMF2WMF::PlaceableHeader h{};
                      EMF2WMF::BuildPlaceableHeader({0, 0, 10000, 10000}, 1, 1, h);
                      return h;
                  }(),
                  20),
              0xCDD7 ^ 0x9AC6 ^ 5669 ^ 5669 ^ 1440);

    // One answer for each of the two refusals below; the table above must pass without a box.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EMF2WMF::PlaceableHeader h{};
    // The two refusals differ in kind. 1,000,000 * 1440 = 1,440,000,000 still fits in 32 bits, so
    // the frame scaled by 100 is refused for its size, with frame and scales in the message.
    // 2,000,000 * 1440 = 2,880,000,000 is above 2,147,483,647 and ends as error 6.
    EXPECT_FALSE(EMF2WMF::BuildPlaceableHeader({0, 0, 1000000, 10}, 100, 1, h));
    // A product beyond 32 bits is the arithmetic overflow of the format's integers.
    EXPECT_FALSE(EMF2WMF::BuildPlaceableHeader({0, 0, 2000000, 10}, 1, 1, h));
    prompts.ExpectPrompts({Warning(u"Cannot save placeable metafile. Image is too large for the file format. "
                                   u"(0,0)-(1000000,10),100,1"),
                           Warning(u"Error #6 saving placeable metafile: Overflow")});
}

TEST(MetafileOutputTest, DescriptionAndScaledCopies) {
    Metafile m;
    Draw(m, 100, 50);
    // The length is given because the text has a zero character inside: 3 + 1 + 5 = 9. Without it
    // the string would end after App.
    EXPECT_EQ(EMFDescription::GetEMFDescription(m.Drawing()), std::u16string(u"App\0Title", 9));
    EXPECT_EQ(EMFDescription::GetEMFDescription(nullptr), u"");

    // Scaling leaves the records alone. The bounds, which are in device units, stay the same,
    // while the frame doubles and the stated device width halves, rounded up; a reader then sees
    // the same pixels as twice the size.
    EnhMetafileHandle twice = EMF::ScaleEMF(m.Drawing(), 2, 2, 0);
    ASSERT_NE(twice, nullptr);
    const EmfHeader& a = m.Drawing()->Header();
    const EmfHeader& b = twice->Header();
    EXPECT_EQ(b.frame, (EmfRect32{0, 0, 2 * a.frame.right, 2 * a.frame.bottom}));
    EXPECT_EQ(b.deviceWidth, (a.deviceWidth + 1) / 2);
    EXPECT_EQ(b.bounds, a.bounds);

    // Empty application and title: no description at all.
    std::string file = Temp("plain.emf");
    ASSERT_TRUE(EMF::SaveEMF(m.Drawing(), FromUtf8(file), u"", u"", 1));
    // Read back from disk, so that the header checked is the one in the file and not the one in
    // memory.
    EnhMetafileHandle saved = EnhMetafile::FromBytes(ReadBytes(file));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->Header().description, u"");
    EXPECT_EQ(EMFDescription::GetEMFDescription(saved), u"");
    EXPECT_EQ(saved->Header().frame, a.frame);
    ExpectEmfReadable(file);

    std::string scaled = Temp("scaled.emf");
    ASSERT_TRUE(EMF::SaveEMF(m.Drawing(), FromUtf8(scaled), u"Prog 1.0", u"Pic", 1.5));
    EnhMetafileHandle s = EnhMetafile::FromBytes(ReadBytes(scaled));
    ASSERT_NE(s, nullptr);
    // 8 characters, the zero and 3 more make 12.
    EXPECT_EQ(EMFDescription::GetEMFDescription(s), std::u16string(u"Prog 1.0\0Pic", 12));
    // 100 mm times 1.5 is 150 mm, or 15000 hundredths.
    EXPECT_EQ(s->Header().frame.right, 15000);
    ExpectEmfReadable(scaled);

    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(EMF::SaveEMF(nullptr, FromUtf8(file), u"", u"", 1));
    prompts.ExpectPrompts({Warning(u"Failed to save EMF file: No EMF handle.")});
}

TEST(MetafileOutputTest, SizesAndPlaying) {
    Metafile m;
    Draw(m, 100, 50);
    struct Fit {
        int32_t w, h, ew, eh;
    };
    // GetSizeFit shrinks the given box in place to the 2:1 shape of the drawing. In 800 x 800 the
    // width decides and the height becomes 400; in 1000 x 100 the height decides and the width
    // becomes 200.
    for (const Fit& f : {Fit{800, 800, 800, 400}, Fit{100, 800, 100, 50}, Fit{1000, 100, 200, 100}}) {
        int32_t w = f.w, h = f.h;
        m.GetSizeFit(w, h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(f.ew, f.eh));
    }

    // Without stretching the 2:1 drawing keeps its proportions from the top left corner.
    Bitmap b;
    // 101 pixels, because the corners given to Play are inclusive: 0 to 100.
    ASSERT_TRUE(b.Create(101, 101, 24));
    b.DrawBackColor(0xFFFFFF);
    m.Play(*b.hDC(), 0, 0, 100, 100, false);
    std::string file = Temp("played.bmp");
    ASSERT_TRUE(b.Save(FromUtf8(file)));
    // getbbox finds the pixels that are not black, so the image is inverted to turn the white
    // ground black. Its right and bottom are exclusive: (0, 0, 101, 51) means columns 0 to 100 and
    // rows 0 to 50.
    RunResult r = RunCommand(
        {"/usr/bin/python3", "-c",
         "import sys; from PIL import Image, ImageOps; im = Image.open(sys.argv[1]).convert('RGB'); "
         "print(ImageOps.invert(im).getbbox())",
         file});
    EXPECT_EQ(r.out, "(0, 0, 101, 51)\n");

    // A height of 0 is worked out from the width: 200 at 2:1 gives 100.
    std::unique_ptr<Bitmap> made = m.MakeBitmap(200, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Width(), 200);
    EXPECT_EQ(made->Height(), 100);
    // The depth follows the colour list when none is given. White, there from Create, and the red
    // of the box make two colours, which fit in one bit.
    EXPECT_EQ(m.GetColors().Count(), 2);
    EXPECT_EQ(made->Mode(), 1);
    // A third colour no longer fits in one bit. The mode becomes -4 by default and 4 when the last
    // argument is false.
    m.GetColors().Add(0x00FF00);
    EXPECT_EQ(m.MakeBitmap(20, 0)->Mode(), -4);
    EXPECT_EQ(m.MakeBitmap(20, 0, 0, false)->Mode(), 4);
    // 297 more values bring the list to 300, beyond the 256 of a palette, so the mode is 16. i /
    // 256 in the low byte keeps the values distinct: i = 0 gives 0 and i = 256 gives 1.
    for (int i = 0; i < 297; ++i) m.GetColors().Add(0x010000 * (i % 256) + i / 256);
    EXPECT_EQ(m.MakeBitmap(20, 0)->Mode(), 16);

    int32_t w = 0, h = 0;
    ASSERT_TRUE(m.GetSize(w, h));
    // At 96 dpi, 100 mm is 377.95 pixels and 50 mm is 188.98, both rounded to the nearest.
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(378, 189));

    std::string bmp = Temp("drawing.bmp");
    ASSERT_TRUE(m.SaveBMP(FromUtf8(bmp), 0, 0, 24));
    r = RunCommand({"/usr/bin/python3", "-c",
                    "import sys; from PIL import Image; im = Image.open(sys.argv[1]).convert('RGB'); "
                    "print(im.size, im.getpixel((10, 10)))",
                    bmp});
    // Width and height 0 took the drawing's own size. Colours hold red in the low byte, so
    // 0x0000FF comes out as (255, 0, 0).
    EXPECT_EQ(r.out, "(378, 189) (255, 0, 0)\n");
}

TEST(MetafileOutputTest, SavingGoesThroughTheTrashAndNeverLeavesAPartialFile) {
    Metafile m;
    Draw(m, 40, 20);
    std::string file = Temp("old.emf");
    WriteBytes(file, {'o', 'l', 'd'});
    // The file in the way is moved to the trash with its content, not overwritten.
    ASSERT_TRUE(m.SaveEMF(FromUtf8(file)));
    EXPECT_EQ(ReadBytes(file), m.Drawing()->Bytes());
    EXPECT_EQ(ReadBytes(TrashFile("old.emf")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    ExpectEmfReadable(file);

    // EMF.SaveEMF clears the way in the same manner.
    std::string other = Temp("other.emf");
    WriteBytes(other, {'x'});
    ASSERT_TRUE(EMF::SaveEMF(m.Drawing(), FromUtf8(other), u"A", u"B", 1));
    EXPECT_EQ(ReadBytes(TrashFile("other.emf")), (std::vector<uint8_t>{'x'}));

    // Four boxes in this order: two relative names, the full disk, and the save without a drawing.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK)
        .Answer(MsgBoxResult::vbOK);
    // A file wrongly written under the relative name would land in the working folder, so that is
    // the test folder for a moment, where the check can find it. The old folder is put back
    // afterwards.
    fs::path cwd = fs::current_path();
    fs::current_path(testing::TestTempFolder());
    EXPECT_FALSE(m.SaveEMF(u"relative.emf"));
    EXPECT_FALSE(EMF::SaveEMF(m.Drawing(), u"relative.emf", u"", u"", 1));
    EXPECT_FALSE(fs::exists(fs::path(testing::TestTempFolder()) / "relative.emf"));
    fs::current_path(cwd);

    // A disk that fills up keeps the old file and leaves no temporary one.
    fs::path folder = fs::path(testing::TestTempFolder()) / "fullemf";
    fs::create_directories(folder);
    std::string keep = (folder / "keep.emf").string();
    WriteBytes(keep, {'o', 'l', 'd'});
    // Switched off again straight after the save and before the checks, since a failing check must
    // not leave the fault on for other tests. -1 means no fault.
    Faults().writeFailsAfter = 10;
    bool saved = m.SaveEMF(FromUtf8(keep));
    Faults().writeFailsAfter = -1;
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(keep), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // The picture takes the drawing away from the Metafile: Drawing() is null afterwards. This
    // step must therefore come after the saves that need it.
    StdPicture picture = m.GetStdPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Type(), PictureType::EnhMetafile);
    EXPECT_EQ(m.Drawing(), nullptr);
    // The last message ends with the system's error number, so a value left over from an earlier
    // call would change the text.
    errno = 0;
    EXPECT_FALSE(m.SaveEMF(FromUtf8(Temp("none.emf"))));
    const auto& p = prompts.Prompts();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].text, u"Cannot overwrite file relative.emf");
    EXPECT_EQ(p[1].text, u"Cannot overwrite file relative.emf");
    // Only the start is compared, as the rest depends on the error text: the fixed part has 32
    // characters, followed by the path.
    EXPECT_EQ(p[2].text.substr(0, 32 + keep.size()), u"Error #61 in Metafile.SaveEMF:\r\n" + FromUtf8(keep));
    EXPECT_EQ(p[3].text, u"Metafile.SaveEMF: Call to GetEnhMetaFileBits failed with error code 0");
    // The recorded list is compared with itself here; the texts were checked one by one above.
    prompts.ExpectPrompts(std::vector<Prompt>(p.begin(), p.end()));
}

// Each of the three metafile writers, on a disk that fills up: the old file stays as it was, no
// temporary file is left beside it, and the writer names itself in its message.
TEST(MetafileOutputTest, EveryMetafileWriterKeepsTheOldFileOnAWriteError) {
    Metafile m;
    Draw(m, 40, 20);
    struct Case {
        const char* name;
        const char16_t* source;
        std::function<bool(const std::u16string&)> save;
    };
    // All three cases write the same drawing, so a writer must leave it usable for the next one.
    // The lambdas hold m by reference and must not outlive it.
    const Case cases[] = {
        {"metafile.emf", u"Metafile.SaveEMF", [&](const std::u16string& f) { return m.SaveEMF(f); }},
        {"emf.emf", u"EMF.SaveEMF",
         [&](const std::u16string& f) { return EMF::SaveEMF(m.Drawing(), f, u"A", u"B", 1); }},
        {"placeable.wmf", u"EMF2WMF.SavePlaceableWMF",
         [&](const std::u16string& f) { return m.SavePlaceableWMF(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = fs::path(testing::TestTempFolder()) / (std::string("full-") + c.name);
        fs::create_directories(folder);
        const std::string file = (folder / c.name).string();
        WriteBytes(file, {'o', 'l', 'd'});
        // New for each case, so that the count of one box below belongs to this writer alone.
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        Faults().writeFailsAfter = 30;
        const bool saved = c.save(FromUtf8(file));
        Faults().writeFailsAfter = -1;
        EXPECT_FALSE(saved);
        EXPECT_EQ(ReadBytes(file), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
        const std::u16string start = u"Error #61 in " + std::u16string(c.source) + u":\r\n" + FromUtf8(file);
        // ASSERT, because the next line reads element 0.
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].text.substr(0, start.size()), start);
        prompts.ExpectPrompts(prompts.Prompts());
        // Without the fault the same call replaces the file.
        EXPECT_TRUE(c.save(FromUtf8(file)));
        // More than the 3 bytes of the old file, and more than the fault's limit of 30, so the
        // failed save above was cut off in the middle of the data.
        EXPECT_GT(fs::file_size(file), 30u);
    }
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// What Pillow reads of a placeable metafile, and our own walk of its records: every record size
// adds up to the file, the last record is EOF, and the functions in order.
std::string ReadPlaceable(const std::string& file) {
    // The 22 bytes of the placeable header are cut off first; what follows is the 18-byte metafile
    // header and the records. Sizes count 16-bit words, hence the factor 2. A record has at least
    // 3 words, two for its size and one for its function, and a size of 0 would keep the loop from
    // ever ending. The text is looked for as the bytes of code page 1252, where the euro sign is
    // 0x80.
    RunResult r =
        RunCommand({"/usr/bin/python3", "-c",
                    "import struct, sys\n"
                    "from PIL import Image\n"
                    "im = Image.open(sys.argv[1])\n"
                    "print(im.format, im.info.get('wmf_bbox'), getattr(im, '_inch', None), im.size)\n"
                    "b = open(sys.argv[1], 'rb').read()[22:]\n"
                    "t, hs, v, size, objs, maxr, _ = struct.unpack('<HHHIHIH', b[:18])\n"
                    "at, funcs = 18, []\n"
                    "while at < len(b):\n"
                    "    n, f = struct.unpack('<IH', b[at:at + 6])\n"
                    "    assert n >= 3 and n <= maxr, (n, maxr)\n"
                    "    funcs.append(f)\n"
                    "    at += 2 * n\n"
                    "print(size * 2 == len(b), at == len(b), funcs[-1] == 0, b'Gr\\xfc\\xdfe \\x80' in b, ' "
                    "'.join('%04X' % f for f in sorted(set(funcs))))\n",
                    file});
    return r.out;
}

TEST(MetafileOutputTest, PlaceableMetafileFilesReadersOpen) {
    Metafile m;
    // Mode 3 counts hundredths of a millimetre with y upwards, so the sheet is 10000 units wide
    // and runs down to -10000.
    ASSERT_TRUE(m.Create(100, 100, false, u"App", u"Title", 3));
    m.DrawBox(500, -500, 3000, -3000, 0x00FF00);
    m.DrawLine(0, 0, 9000, -9000, 0xFF0000, 2);
    m.DrawBezier({0, -5000, 2000, -1000, 4000, -9000, 6000, -5000}, 0xFF);
    m.DrawEllipse(5000, -5000, 8000, -8000, 1, 0xFFFF);
    m.DrawPieAngle(3000, -7000, 1000, 0, 90, 0x808080);
    // Umlaut, sharp s and euro sign show whether the conversion to the code page works; plain
    // ASCII would pass without it.
    m.PrintText(u"Grüße €", 100, -9500);
    m.Ready();
    std::string file = Temp("drawing.wmf");
    WriteBytes(file, {'o', 'l', 'd'});
    ASSERT_TRUE(m.SavePlaceableWMF(FromUtf8(file)));
    EXPECT_EQ(ReadBytes(TrashFile("drawing.wmf")), (std::vector<uint8_t>{'o', 'l', 'd'}));
    // Text in the ANSI code page; the Bézier flattened into a polyline.
    EXPECT_EQ(ReadPlaceable(file),
              "WMF (0, 0, 5669, 5669) 1440 (283, 283)\n"
              "True True True True 0000 001E 0102 0103 0106 0127 012D 012E 01F0 020B 020C 0213 "
              "0214 02FA 02FC 0324 0325 0418 081A 0A32\n");
    ExpectWmf2svgReads(file);

    // The diagram window's scale, and a relative name refused before anything is converted.
    std::string wide = Temp("wide.wmf");
    ASSERT_TRUE(EMF2WMF::SaveEMFHandletoPlaceableWMF(m.Drawing(), FromUtf8(wide), 1.5f, nullptr));
    // 100 mm at 1.5 is 8504 units. The 29 characters end before the size in pixels.
    EXPECT_EQ(ReadPlaceable(wide).substr(0, 29), "WMF (0, 0, 8504, 8504) 1440 (");
    ExpectWmf2svgReads(wide);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(m.SavePlaceableWMF(u"relative.wmf"));
    // Without a drawing the message names the inner function that does the scaling, not the one
    // called here.
    EXPECT_FALSE(EMF2WMF::SaveEMFHandletoPlaceableWMF(nullptr, FromUtf8(wide), 1, nullptr));
    prompts.ExpectPrompts(
        {Warning(u"Cannot overwrite file relative.wmf"),
         Warning(u"Call to GetEnhMetaFileHeader failed in EMF2WMF.SaveEMFHandletoPlaceableWMF_Scale.")});
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// Reads a 32-bit number, low byte first. Each character goes through uint8_t, because a signed
// char above 0x7F would fill the upper bits with ones. The sum is built unsigned and turned signed
// at the end: 0xFFFFFF64 gives -156.
int32_t Int32At(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

TEST(MetafileOutputTest, ClipboardHoldsMetafilePictureAndBitmap) {
    // Stands in for the desktop's clipboard while installed is in scope; declared first, so it
    // lives longer than the installation.
    MemoryClipboard clipboard;
    ScopedClipboard installed(clipboard);
    struct Case {
        double widthMM, heightMM;
        int32_t mode, xExt, yExt, bmpWidth, bmpHeight;
    };
    // 100 x 50 mm goes out as mode 8 with its extents in hundredths of a millimetre plus one. 400
    // mm would be 40000, more than a signed 16-bit number holds; there mode 7 is expected, with
    // negative extents that state only the ratio, -156 to -39 or 4:1.
    for (const Case& c : {Case{100, 50, 8, 10001, 5001, 378, 189}, Case{400, 100, 7, -156, -39, 1512, 378}}) {
        SCOPED_TRACE(c.widthMM);
        Metafile m;
        Draw(m, c.widthMM, c.heightMM);
        ASSERT_TRUE(m.CopyToClipboard(nullptr, 0, 0));
        std::vector<ClipboardItem> items = clipboard.Items();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].mimeType, "application/x-metafilepict");
        // Four 32-bit numbers: mode, width and height, which are checked, and a last one that is
        // not.
        ASSERT_EQ(items[0].data.size(), 16u);
        EXPECT_EQ(Int32At(items[0].data, 0), c.mode);
        EXPECT_EQ(Int32At(items[0].data, 4), c.xExt);
        EXPECT_EQ(Int32At(items[0].data, 8), c.yExt);
        EXPECT_EQ(items[1].mimeType, "image/x-wmf");
        ASSERT_GE(items[1].data.size(), 18u);
        // The size field at byte 6 counts words. It starts this early because the clipboard's
        // metafile has no placeable header in front.
        EXPECT_EQ(Int32At(items[1].data, 6) * 2, static_cast<int32_t>(items[1].data.size()));
        EXPECT_EQ(items[2].mimeType, "image/bmp");
        ASSERT_GE(items[2].data.size(), 26u);
        EXPECT_EQ(Int32At(items[2].data, 18), c.bmpWidth);
        // Bitmap files may store the height as negative for rows from the top down, so only its
        // amount counts.
        EXPECT_EQ(std::abs(Int32At(items[2].data, 22)), c.bmpHeight);
    }

    Metafile none;
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(none.CopyToClipboard());
    prompts.ExpectPrompts(
        {Warning(u"Error in Metafile.CopyToClipboard: Cannot get a copy of metafile for the clipboard.")});
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

// A printer whose one page is an image: A4 at 50 dpi with quarter-inch edges, each call recorded.
class ImagePrinter final : public PrintContext {
  public:
    // White is the blank page for Ink(), so the image must be filled before anything is printed on
    // it.
    ImagePrinter()
        : caps_(DeviceCaps::Printer(50, 50, 210, 297, 6.35, 6.35, 24)),
          page_(caps_.HorzRes, caps_.VertRes, QImage::Format_RGB32),
          context_(page_, caps_) {
        page_.fill(Qt::white);
    }
    DeviceContext& Context() override { return context_; }
    int32_t StartDoc(const std::u16string& docName) override {
        calls.push_back("StartDoc " + ToUtf8(docName));
        // errno is set after the call is recorded, as the last thing before returning, so PrintOut
        // finds this error and not one from the bookkeeping.
        if (startFails) errno = EIO;
        return startFails ? 0 : 1;
    }
    bool StartPage() override { return Call("StartPage"); }
    bool EndPage() override {
        // Painting still held back by the context has to reach the image before the page is read.
        context_.Flush();
        return Call("EndPage");
    }
    bool EndDoc() override { return Call("EndDoc"); }
    void AbortDoc() override { Call("AbortDoc"); }

    // The inked box of the page: left, top, right, bottom (inclusive).
    std::vector<int> Ink() const {
        // Starts as an inverted box that the first inked pixel turns round. A blank page keeps -1
        // for right and bottom, which the failure case below relies on.
        int l = page_.width(), t = page_.height(), r = -1, b = -1;
        for (int y = 0; y < page_.height(); ++y) {
            for (int x = 0; x < page_.width(); ++x) {
                // The mask drops the alpha byte, which is 0xFF in this image format.
                if ((page_.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
                l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            }
        }
        return {l, t, r, b};
    }
    const DeviceCaps& Caps() const override { return caps_; }

    std::vector<std::string> calls;
    bool startFails = false;

  private:
    bool Call(const std::string& name) {
        calls.push_back(name);
        return true;
    }
    // The order matters: members are initialised as declared, the page takes its size from caps_,
    // and the context draws on the page.
    DeviceCaps caps_;
    QImage page_;
    RasterContext context_;
};

TEST(MetafileOutputTest, PrintOutCentresNarrowDrawingsAndFitsWideOnes) {
    {
        // 100 mm at 50 dpi: 197 pixels, centred on the printable width.
        ImagePrinter printer;
        Metafile m;
        Draw(m, 100, 50);
        ASSERT_TRUE(m.PrintOut(&printer));
        EXPECT_EQ(printer.calls,
                  (std::vector<std::string>{"StartDoc App - Title", "StartPage", "EndPage", "EndDoc"}));
        const int32_t pageX = printer.Caps().HorzRes;
        // The same arithmetic in float as for the page: pixels across over millimetres across,
        // times the 100 mm of the drawing.
        const int32_t pw =
            static_cast<int32_t>(std::nearbyint(float(pageX) / float(printer.Caps().HorzSizeMM) * 100));
        std::vector<int> ink = printer.Ink();
        EXPECT_NEAR(ink[0], (pageX - pw) / 2, 1);
        // The fitted box is inclusive (ph - 1 high, twice that wide) and a fill leaves out its edges.
        EXPECT_NEAR(ink[2] - ink[0] + 1, pw, 4);
        EXPECT_EQ(ink[1], 0);
        // The drawing is 2:1, so its height is half the width.
        EXPECT_NEAR(ink[3] + 1, pw / 2, 2);
    }
    {
        // Wider than the page: from x = 0, scaled down to the page width with its proportions.
        ImagePrinter printer;
        Metafile m;
        Draw(m, 400, 100);
        // PrintOut(nullptr) asks this source for a context and owns what it gets. A thin wrapper
        // that passes the calls on can be destroyed after printing while the printer and its page
        // stay readable.
        struct Borrowing final : CurrentPrinterSource {
            explicit Borrowing(ImagePrinter& p) : printer(p) {}
            std::unique_ptr<PrintContext> NewContext() override {
                struct Borrowed final : PrintContext {
                    explicit Borrowed(ImagePrinter& p) : p_(p) {}
                    DeviceContext& Context() override { return p_.Context(); }
                    const DeviceCaps& Caps() const override { return p_.Caps(); }
                    int32_t StartDoc(const std::u16string& n) override { return p_.StartDoc(n); }
                    bool StartPage() override { return p_.StartPage(); }
                    bool EndPage() override { return p_.EndPage(); }
                    bool EndDoc() override { return p_.EndDoc(); }
                    void AbortDoc() override { p_.AbortDoc(); }
                    ImagePrinter& p_;
                };
                return std::unique_ptr<PrintContext>(new Borrowed(printer));
            }
            ImagePrinter& printer;
        } borrowing(printer);
        // borrowing is declared before installed, so it outlives the installation. The pointer
        // allows the installation to end right after the print.
        auto installed = std::make_unique<TestHost::Use<CurrentPrinterSource>>(
            TestHost::Instance().currentPrinter_, borrowing);
        ASSERT_TRUE(m.PrintOut(nullptr));
        installed.reset();
        std::vector<int> ink = printer.Ink();
        EXPECT_EQ(ink[0], 0);
        EXPECT_NEAR(ink[2] + 1, printer.Caps().HorzRes, 2);
        // 400 x 100 mm is 4:1, so the height is a quarter of the page width.
        EXPECT_NEAR(ink[3] + 1, printer.Caps().HorzRes / 4, 2);
    }
    {
        ImagePrinter printer;
        printer.startFails = true;
        Metafile m;
        Draw(m, 100, 50);
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbOK);
        EXPECT_FALSE(m.PrintOut(&printer));
        // After a failed StartDoc nothing else may be called, neither a page nor EndDoc or
        // AbortDoc.
        EXPECT_EQ(printer.calls, (std::vector<std::string>{"StartDoc App - Title"}));
        EXPECT_EQ(printer.Ink()[2], -1);
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        // EIO is error 5 on Linux; the message takes number and text from errno.
        EXPECT_EQ(prompts.Prompts()[0].text,
                  u"Error #5: " + DLLError::ErrorText(EIO) + u"\r\nFailed to start print job");
        prompts.ExpectPrompts(prompts.Prompts());
    }
}

}  // namespace
}  // namespace codrovan

/*
 * Appends text, time and free-form chunks to PNG files through PNGText, then checks the bytes on
 * disk and what outside readers make of them. Each test works on a copy in the temp folder, so the
 * fixture stays available for comparison. A PNGText is opened on a path, takes its additions, and
 * ends with CloseFile or its destructor; the file is read back only after that. A refused open
 * must leave both the object and the file without effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "toolkit/drawing/PNGText.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

using imaging_test::Fixture;
using imaging_test::ReadBytes;
using imaging_test::RunCommand;
using imaging_test::RunResult;

// A private copy of a label fixture.
std::string CopyOf(const std::string& name, const std::string& as) {
    const std::string path = testing::TestTempPath(as);
    // With overwrite_existing a copy left by an earlier run is replaced; without it copy_file
    // reports an error when the target exists.
    std::filesystem::copy_file(Fixture("labels/" + name), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

TEST(PNGTextTest, OpenThenCloseLeavesTheFileAsItWas) {
    for (const char* name : {"pillow.png", "magick.png"}) {
        const std::string path = CopyOf(name, std::string("same-") + name);
        PNGText png;
        ASSERT_TRUE(png.OpenFile(FromUtf8(path))) << name;
        EXPECT_TRUE(png.CloseFile());
        // The first close ended the session, so a second has nothing to close and reports false.
        EXPECT_FALSE(png.CloseFile());
        EXPECT_EQ(ReadBytes(path), ReadBytes(Fixture(std::string("labels/") + name))) << name;
    }
}

TEST(PNGTextTest, FilesThatFailTheChecksAreRefusedUnchanged) {
    for (const char* name : {"after-iend.png", "last-not-iend.png", "pillow.gif", "missing.png"}) {
        const std::string path = testing::TestTempPath(std::string("refused-") + name);
        // missing.png is not copied, so its path names no file and OpenFile has to refuse that
        // too.
        if (std::string(name) != "missing.png") CopyOf(name, std::string("refused-") + name);
        const std::vector<uint8_t> before = ReadBytes(path);
        PNGText png;
        EXPECT_FALSE(png.OpenFile(FromUtf8(path))) << name;
        EXPECT_FALSE(png.AddText(u"Title", u"x"));
        EXPECT_FALSE(png.AddText_Auto(u"Title", u"\u20ac"));
        EXPECT_FALSE(png.AddTime());
        EXPECT_FALSE(png.AddDataChunk(u"prVt", 1, {1}));
        EXPECT_FALSE(png.CloseFile());
        EXPECT_EQ(ReadBytes(path), before) << name;
    }
}

TEST(PNGTextTest, ChunksAsWrittenAndReadersSeeThem) {
    const std::string path = CopyOf("pillow.png", "labelled.png");
    const size_t oldSize = ReadBytes(path).size();
    {
        PNGText png;
        ASSERT_TRUE(png.OpenFile(FromUtf8(path)));
        // é exists in Latin-1, so the automatic choice is a tEXt chunk with the single byte E9.
        EXPECT_TRUE(png.AddText_Auto(u"Title", u"Caf\u00e9"));
        // € is outside Latin-1, which forces iTXt with UTF-8. Both CR LF and a lone CR must end up
        // as LF.
        EXPECT_TRUE(png.AddText_Auto(u"Description", u"5 \u20ac\r\nnext\rlast"));
        EXPECT_TRUE(png.AddText(u"Software", u"a\r\nb"));
        EXPECT_TRUE(png.AddTime(DateFunc::DateToSerial({2024, 3, 9, 17, 5, 42})));
        EXPECT_TRUE(png.AddDataChunk(u"zzZz", 0, {}));
        // Three refusals: a type of three letters, a count of 3 for two bytes, and a negative
        // count. None may leave bytes behind, since the expected data goes straight from zzZz to
        // prVt.
        EXPECT_FALSE(png.AddDataChunk(u"zzZ", 0, {}));
        EXPECT_FALSE(png.AddDataChunk(u"zzZz", 3, {1, 2}));
        EXPECT_FALSE(png.AddDataChunk(u"zzZz", -1, {}));
        EXPECT_TRUE(png.AddDataChunk(u"prVt", 2, {7, 8}));
        // Destroying the object closes the file.
    }
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // A PNG ends in a 12-byte IEND chunk: length, type and CRC of four bytes each, with no data.
    // New chunks start where it stood, hence the 12 bytes back.
    std::vector<uint8_t> added(bytes.begin() + static_cast<long>(oldSize) - 12, bytes.end());
    std::vector<uint8_t> expected;
    // Lays a chunk out as PNG stores it: big-endian length of the data alone, type, data, then
    // CRC.
    auto chunk = [&](const std::string& type, const std::vector<uint8_t>& data, uint32_t crc) {
        const uint32_t n = static_cast<uint32_t>(data.size());
        expected.insert(expected.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        expected.insert(expected.end(), type.begin(), type.end());
        expected.insert(expected.end(), data.begin(), data.end());
        expected.insert(expected.end(),
                        {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    };
    // CRCs from zlib.crc32 over type and data.
    chunk("tEXt", Bytes(std::string("Title\0Caf\xE9", 10)), 0xA0999C44);
    // The explicit 31 keeps the embedded zeros: 11 bytes of keyword, 5 zeros (end of keyword,
    // compression flag and method, empty language tag, empty translated keyword) and 15 bytes of
    // text.
    chunk("iTXt",
          Bytes(std::string("Description\0\0\0\0\0"
                            "5 \xE2\x82\xAC\nnext\nlast",
                            31)),
          0x7E91FFD5);
    chunk("tEXt", Bytes(std::string("Software\0a\nb", 12)), 0x05DA7CAE);
    // The year takes two bytes, high one first: 0x07E8 is 2024.
    chunk("tIME", {0x07, 0xE8, 3, 9, 17, 5, 42}, 0xB743F2C1);
    chunk("zzZz", {}, 0x8C245F9E);
    chunk("prVt", {7, 8}, 0xC5F691CA);
    chunk("IEND", {}, 0xAE426082);
    EXPECT_EQ(added, expected);

    RunResult check = RunCommand({"pngcheck", "-v", "-t", path}, true);
    EXPECT_EQ(check.status, 0) << check.out;
    for (const char* shown :
         {"keyword: Title\n    Caf", "keyword: Description", "keyword: Software\n    a\n    b\n"}) {
        EXPECT_NE(check.out.find(shown), std::string::npos) << shown << "\n" << check.out;
    }
    EXPECT_NE(check.out.find("9 Mar 2024"), std::string::npos) << check.out;
    RunResult pil = RunCommand({"/usr/bin/python3", "-c",
                                "import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                "im.load(); print(ascii(im.text['Title']), ascii(im.text['Description']))",
                                path});
    // ascii() escapes é and €, so the expected output doesn't depend on the encoding of Python's
    // output.
    EXPECT_EQ(pil.out, "'Caf\\xe9' '5 \\u20ac\\nnext\\nlast'\n");
}

TEST(PNGTextTest, TimeWithoutArgumentIsNowInUTC) {
    const std::string path = CopyOf("magick.png", "now.png");
    const size_t oldSize = ReadBytes(path).size();
    // Only year and month are compared later, so the seconds that pass before AddTime don't
    // matter.
    const DateTimeParts before = DateFunc::SplitSerial(DateFunc::NowUTC());
    PNGText png;
    ASSERT_TRUE(png.OpenFile(FromUtf8(path)));
    EXPECT_TRUE(png.AddTime());
    EXPECT_TRUE(png.CloseFile());
    const std::vector<uint8_t> bytes = ReadBytes(path);
    // 19 is the 12 bytes around any chunk plus the 7 data bytes of tIME.
    ASSERT_EQ(bytes.size(), oldSize + 19);
    // The new chunk begins at oldSize - 12, and 8 more bytes skip its length and type to reach the
    // data.
    const uint8_t* t = bytes.data() + oldSize - 12 + 8;
    EXPECT_EQ(t[0] << 8 | t[1], before.Year);
    EXPECT_EQ(t[2], before.Month);
}

}  // namespace
}  // namespace codrovan

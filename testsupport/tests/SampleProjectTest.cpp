// The bundled sample project is what later tests and tools/run read as a real VB6 project: check
// that it stays byte-exact as the VB6 IDE writes one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace codrovan {
namespace {

// Binary mode keeps the CR LF pairs as stored. A file that cannot be opened gives an empty string,
// not an error, so callers have to notice that themselves.
std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(CODROVAN_SOURCE_ROOT) + "/samples/Sample/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Reads a little-endian number of at most 4 bytes; at() throws past the end. The cast to uint8_t
// keeps a byte such as 0xF6 from being sign-extended over the higher bytes.
std::uint32_t Number(const std::string& bytes, size_t at, size_t width) {
    std::uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= std::uint32_t(std::uint8_t(bytes.at(at + i))) << (8 * i);
    return value;
}

TEST(SampleProject, TextFilesHaveCrLfLineEnds) {
    for (const char* name : {"Sample.vbp", "frmMain.frm", "modMain.bas", "clsCounter.cls"}) {
        std::string text = ReadSample(name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_TRUE(text.ends_with("\r\n")) << name;
        for (size_t i = 0; i < text.size(); ++i) {
            // The checks for the first and last byte come first, so neither neighbour is read
            // outside the text.
            bool lone = (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ||
                        (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
            ASSERT_FALSE(lone) << name << ": lone line break at byte " << i;
        }
    }
    EXPECT_TRUE(ReadSample("frmMain.frm").starts_with("VERSION 5.00\r\nBegin VB.Form frmMain \r\n"));
    EXPECT_TRUE(ReadSample("clsCounter.cls").starts_with("VERSION 1.0 CLASS\r\nBEGIN\r\n"));
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the "e" would be one.
    EXPECT_NE(ReadSample("frmMain.frm")
                  .find("    Dim Gr\xF6\xDF"
                        "e As Long\r\n"),
              std::string::npos)
        << "the accented identifier is written in Windows-1252";
}

TEST(SampleProject, FormBinaryHoldsTheReferencedPictureAndList) {
    std::string form = ReadSample("frmMain.frm");
    std::string frx = ReadSample("frmMain.frx");
    EXPECT_NE(form.find("Picture         =   \"frmMain.frx\":0000\r\n"), std::string::npos);
    // Picture: value length, then the picture stream "lt" 0 0, picture length, a bitmap file.
    std::uint32_t valueLength = Number(frx, 0, 4);
    // The explicit length keeps the two null bytes, at which the literal would otherwise end.
    ASSERT_EQ(frx.substr(4, 4), std::string("lt\0\0", 4));
    std::uint32_t pictureLength = Number(frx, 8, 4);
    // The value length also counts the 4 marker bytes and the 4 bytes of the picture length.
    EXPECT_EQ(valueLength, pictureLength + 8);
    EXPECT_EQ(frx.substr(12, 2), "BM");
    EXPECT_EQ(Number(frx, 14, 4), pictureLength) << "the bitmap's own size field";
    // List: right behind the picture, as the form names it.
    size_t listOffset = 12 + pictureLength;
    char hex[24];
    // At least four uppercase hex digits: a picture of 100 bytes would put the list at 112,
    // written 0070.
    std::snprintf(hex, sizeof hex, "%04zX", listOffset);
    EXPECT_NE(form.find(std::string("List            =   \"frmMain.frx\":") + hex + "\r\n"),
              std::string::npos);
    ASSERT_EQ(Number(frx, listOffset, 2), 4u);
    // The count takes two bytes and the next two are skipped. Each item is a two-byte length and
    // its text, so "Small" moves on by 7.
    size_t at = listOffset + 4;
    std::string items;
    for (int i = 0; i < 4; ++i) {
        size_t length = Number(frx, at, 2);
        items += frx.substr(at + 2, length) + "|";
        at += 2 + length;
    }
    EXPECT_EQ(items, "Small|Medium|Large|Gr\xF6\xDFte|");
    EXPECT_EQ(at, frx.size());
}

}  // namespace
}  // namespace codrovan

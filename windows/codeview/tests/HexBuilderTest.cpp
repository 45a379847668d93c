// The hex view of a binary file and the library header written above it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/TestTemp.h"
#include "windows/codeview/HexBuilder.h"

namespace codrovan {
namespace {

// Splits at CR LF and keeps what follows the last one. Text that ends in CR LF therefore gives a
// final empty string, and the counts below are one higher than the lines written.
std::vector<std::u16string> Lines(const CString& text) {
    std::vector<std::u16string> lines;
    const std::u16string& all = text.Value();
    size_t start = 0;
    for (size_t end; (end = all.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(all.substr(start, end - start));
    lines.push_back(all.substr(start));
    return lines;
}

// The stream is a temporary, closed at the end of its statement, so the bytes are on disk before
// the path is returned. Binary mode keeps line feed bytes from being translated.
std::u16string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TestTempPath(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return FromUtf8(path);
}

// Letters repeating every 26 bytes make an offset checkable: byte 32 is 'G', since 32 % 26 is 6.
std::string Counting(size_t size) {
    std::string bytes(size, '\0');
    for (size_t n = 0; n < size; ++n) bytes[n] = static_cast<char>('A' + n % 26);
    return bytes;
}

class HexBuilderTest : public ::testing::Test {
  protected:
    // Returns the number of the new record, which is what Process takes.
    int32_t AddFile(const std::u16string& path) {
        FileRecord file;
        file.Path = path;
        file.IsBinary = true;
        return Files().Append(std::move(file));
    }
};

TEST_F(HexBuilderTest, FortyBytesGiveTwoLines) {
    HexBuilder hex;
    ASSERT_TRUE(hex.Dump(WriteFile("forty.bin", Counting(40))));
    const std::vector<std::u16string> lines = Lines(hex.Text());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 12), u"0000: 41 42 ");
    // Six characters for "0000: ", three for each of 32 bytes, then the 32 characters themselves,
    // 134 in all. The character part thus starts at index 6 + 96 = 102.
    EXPECT_EQ(lines[0].size(), 6u + 96 + 32);
    EXPECT_EQ(lines[0].substr(102), u"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEF");
    // Eight bytes are left for the second line. The 72 blanks stand for the 24 missing bytes at
    // three characters each, so the character part starts at index 102 here too.
    EXPECT_EQ(lines[1], u"0020: 47 48 49 4A 4B 4C 4D 4E " + std::u16string(72, u' ') + u"GHIJKLMN");
    EXPECT_EQ(lines[2], u"");
    // Offsets in the line-number colour, characters as comments.
    const HypertextFX& fx = hex.HypertextFX();
    ASSERT_EQ(fx.Hyperlinks, 4);
    std::vector<std::tuple<int32_t, int32_t, int32_t>> links;
    for (int32_t n = 0; n < fx.Hyperlinks; ++n) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        fx.GetLinkFormatData(n, type, color, underline, strike);
        links.emplace_back(fx.HyperlinkRow(n), fx.HyperlinkCol(n), static_cast<int32_t>(type));
    }
    // Rows and columns count from 1, so column 103 is index 102 of the line. Each line has two
    // links: its offset, type 18, and its characters, type 11.
    EXPECT_EQ(links, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{
                         {1, 1, 18}, {1, 103, 11}, {2, 1, 18}, {2, 103, 11}}));
}

TEST_F(HexBuilderTest, BytesShowAsVisibleCharacters) {
    HexBuilder hex;
    // The length is given because the first byte is zero and would otherwise end the string at
    // once.
    ASSERT_TRUE(hex.Dump(WriteFile("special.bin", std::string("\x00\x09\x0A\x0D\x7F\xFF\x01\xA0 ~", 10))));
    // Zero, tab, line feed and carriage return each have a sign of their own, 7F and 01 share the
    // middle dot, and FF, A0, blank and tilde stand for themselves. Every byte gives one
    // character, which keeps the columns aligned.
    EXPECT_EQ(Lines(hex.Text())[0].substr(102), u"\u2022\u2192\u2193\u2190\u00B7\u00FF\u00B7\u00A0 ~");
}

TEST_F(HexBuilderTest, LongFilesAreCutAndOffsetsWiden) {
    // 0x7FFE0 bytes are 524256, exactly 16383 lines of 32. A single byte more is already past the
    // limit and brings the notice.
    struct Case {
        size_t size;
        bool cut;
    } const cases[] = {{0x7FFE0, false}, {0x7FFE1, true}};
    for (const Case& c : cases) {
        HexBuilder hex;
        ASSERT_TRUE(hex.Dump(WriteFile("long.bin", Counting(c.size))));
        const std::vector<std::u16string> lines = Lines(hex.Text());
        // 16383 lines of bytes, the notice if the file was cut, and the empty string after the
        // last CR LF.
        ASSERT_EQ(lines.size(), 16383u + (c.cut ? 1 : 0) + 1) << c.size;
        EXPECT_EQ(lines[0x7FF].substr(0, 6), u"FFE0: ");
        EXPECT_EQ(lines[0x800].substr(0, 7), u"10000: ");
        EXPECT_EQ(lines[0x801].substr(0, 7), u"10020: ");
        EXPECT_EQ(lines[16382].substr(0, 7), u"7FFC0: ");
        EXPECT_EQ(lines[16383], c.cut ? u"... Entire file not displayed ..." : u"");
    }
}

TEST_F(HexBuilderTest, MissingOrEmptyFilesKeepTheHeader) {
    // The first file exists with no bytes, the second is never written.
    const std::u16string paths[] = {WriteFile("empty.dll", ""), FromUtf8(testing::TestTempPath("none.dll"))};
    for (const std::u16string& path : paths) {
        const int32_t nr = AddFile(path);
        HexBuilder hex;
        EXPECT_FALSE(hex.Process(nr));
        // Process reports failure but the header is still there. The first empty string is the
        // blank line that closes the header, the second is what follows the last CR LF.
        EXPECT_EQ(Lines(hex.Text()),
                  (std::vector<std::u16string>{u"' File: " + path.substr(path.rfind(u'/') + 1), u"", u""}));
    }
}

TEST_F(HexBuilderTest, TheLibraryHeaderListsWhatIsKnown) {
    const int32_t nr = AddFile(WriteFile("Shapes.dll", Counting(3)));
    // The record is changed in place through this reference, so the second Process below sees the
    // new file name.
    FileRecord& file = Files()[nr];
    file.FileDescription = u"Shape helpers";
    file.FileVersion = u"1.2.0.3";
    file.OriginalFilename = u"SHAPES";  // the base name: not shown
    file.InternalName = u"shapes";
    file.ProductName = u"Shapes";
    file.ProductVersion = u"1.2";
    file.CompanyName = u"Codrovan fixtures";
    file.ImageCompiled = u"1/2/2003 4:05:06 AM";
    file.ImageType = u"PE32 DLL, Win 4.0 GUI, x86";
    file.ImageBase = u"10000000";
    HexBuilder hex;
    ASSERT_TRUE(hex.Process(nr));
    const std::vector<std::u16string> lines = Lines(hex.Text());
    const std::vector<std::u16string> header{
        u"' File: Shapes.dll",
        u"' Shape helpers",
        u"' v1.2.0.3",
        u"' Internal name: shapes",
        u"' Product: Shapes 1.2",
        u"' Company: Codrovan fixtures",
        u"'",
        u"' Image compiled:     1/2/2003 4:05:06 AM",
        u"' Image type:         PE32 DLL, Win 4.0 GUI, x86",
        u"' Image base address: 10000000 (hex)",
        u"",
    };
    // Guards the slice of 11 lines and lines[11] below, which need at least 12 entries.
    ASSERT_GT(lines.size(), header.size());
    EXPECT_EQ(std::vector<std::u16string>(lines.begin(), lines.begin() + 11), header);
    EXPECT_EQ(lines[11].substr(0, 9), u"0000: 41 ");
    // Another original file name is shown.
    file.OriginalFilename = u"Forms.dll";
    HexBuilder other;
    other.Process(nr);
    // Index 3 held the internal name in the first run; the original file name now stands there.
    EXPECT_EQ(Lines(other.Text())[3], u"' Original filename: Forms.dll");
}

}  // namespace
}  // namespace codrovan

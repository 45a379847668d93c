/*
 * Pins down the behaviour of the reader file helpers: decoding and encoding by code page, charset
 * names, reading files by byte order mark, and resolving and splitting paths. Each test stands
 * alone, and those that touch the disk work in a scratch directory.
 */
#include <gtest/gtest.h>

#include "platform/VBError.h"
#include "readers/ReaderFiles.h"
#include "readers/tests/ReaderTestSupport.h"

namespace codrovan {

using namespace readerfiles;

TEST(ReaderFiles, UndefinedBytesKeepTheirValue) {
    EXPECT_EQ(Decode("\x80\x81\x8D\x8F\x90\x9D\xFC", 1252), u"\u20ac\u0081\u008d\u008f\u0090\u009d\u00fc");
    EXPECT_EQ(Decode("\x98\xC0", 1251), u"\u0098\u0410");
    EXPECT_EQ(Decode("\x80", 0), u"\u20ac");  // the ANSI code page
    EXPECT_EQ(Decode("a\\~", 932), u"a\\~");  // CP932 keeps backslash and tilde
    // A UTF-8 sequence cut short gives one replacement character per byte, not one for the whole.
    EXPECT_EQ(Decode("\xEF\xBB", 65001), u"\uFFFD\uFFFD");
}

TEST(ReaderFiles, EncodesInCodePages) {
    EXPECT_EQ(Encode(u"\u20ac\u00fc", 1252), "\x80\xFC");
    EXPECT_EQ(Encode(u"\u4e00", 1252), "?");
    // The explicit length is needed because the big-endian result starts with a zero byte, which
    // would end a plain literal.
    EXPECT_EQ(Encode(u"A", 1201), std::string("\0A", 2));
    // Checked as a round trip, with a character outside the basic plane that takes two UTF-16
    // units.
    EXPECT_EQ(Decode(Encode(u"Gr\u00fc\u00dfe \U0001F600", 65000), 65000), u"Gr\u00fc\u00dfe \U0001F600");
}

TEST(ReaderFiles, CharsetNames) {
    EXPECT_EQ(IANACodePage(u"UTF-8"), 65001);
    EXPECT_EQ(IANACodePage(u"Windows-1252"), 1252);
    EXPECT_EQ(IANACodePage(u"iso-8859-1"), 28591);
    EXPECT_EQ(IANACodePage(u"437"), 437);
    EXPECT_EQ(IANACodePage(u"x-unknown"), 0);
}

TEST(ReaderFiles, ReadsByByteOrderMarkElseTheDefault) {
    // The literal is split after FE because a hex escape would otherwise swallow the following A.
    // The length of 6 keeps the zero bytes.
    testing::ScratchDir dir;
    testing::Spit(dir / "a.txt", std::string("\xFF\xFE"
                                             "A\0"
                                             "\xE9\0",
                                             6));
    testing::Spit(dir / "b.txt", "A\xE9");
    int used = 0;
    EXPECT_EQ(ReadTextFile(dir / "a.txt", 0, 0, used), u"A\u00e9");
    EXPECT_EQ(used, 1200);
    EXPECT_EQ(ReadTextFile(dir / "b.txt", 0, 0, used), u"A\u00e9");
    // Without a mark the default code page passed in, 0, is reported back.
    EXPECT_EQ(used, 0);
    EXPECT_EQ(ReadTextFile(dir / "b.txt", 1, 0, used), u"A");
    EXPECT_THROW(ReadTextFile(dir / "missing.txt", 0, 0, used), VBError);
}

TEST(ReaderFiles, WindowsPathsAreResolvedWithoutRegardToCase) {
    testing::ScratchDir dir;
    testing::Spit(dir / "Forms/frmMain.frm", "x");
    EXPECT_EQ(GetAbsolutePath(dir.Path(), u"FORMS\\FRMMAIN.FRM"), dir / "Forms/frmMain.frm");
    EXPECT_EQ(GetAbsolutePath(dir / "Forms", u"..\\forms\\.\\frmmain.frm"), dir / "Forms/frmMain.frm");
    // The directory is still matched, while a name not found on disk stays as written. Drive and
    // server paths below come back unchanged.
    EXPECT_EQ(GetAbsolutePath(dir.Path(), u"Forms\\missing.frm"), dir / "Forms/missing.frm");
    EXPECT_EQ(GetAbsolutePath(dir.Path(), u"C:\\VB\\GRID.VBX"), "C:\\VB\\GRID.VBX");
    EXPECT_EQ(GetAbsolutePath(dir.Path(), u"\\\\server\\share\\a.bas"), "\\\\server\\share\\a.bas");
    // Surplus parent steps stop at the root.
    EXPECT_EQ(GetAbsolutePath("/a/b", u"../../../c"), "/c");
}

TEST(ReaderFiles, PathParts) {
    EXPECT_EQ(GetDirectory("/a/b/c.vbp"), "/a/b");
    EXPECT_EQ(GetDirectory("/c.vbp"), "/");
    EXPECT_EQ(GetBaseName("/a/b/c.d.vbp"), "c.d");
    // Only a dot in the last path component counts, so the one in the directory name is ignored
    // and ChangeExtension appends.
    EXPECT_EQ(GetExtension("/a.b/c"), "");
    EXPECT_EQ(ChangeExtension("/a.b/c", "vbw"), "/a.b/c.vbw");
    EXPECT_EQ(ChangeExtension("/a/c.vbp", "vbw"), "/a/c.vbw");
}

}  // namespace codrovan

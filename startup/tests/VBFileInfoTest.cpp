/*
 * Checks how VBFileInfo recognises Visual Basic files from their contents: forms, classes, code
 * modules and binary formats. The tests hand a text to Analyze and compare the version, module
 * name and code start it leaves in the object. Expected positions are mostly found by searching
 * the same text for its first code line, so they follow when a sample changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Utf.h"
#include "startup/VBFileInfo.h"

namespace codrovan {
namespace {

// The bytes of a file as characters 0-255 (the sample files are plain ASCII).
std::u16string ReadBytes(const std::string& path) {
    // Binary mode keeps each CR LF pair as two characters; a translated line end would shift the
    // positions.
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string bytes = buffer.str();
    return std::u16string(bytes.begin(), bytes.end());
}

// The 1-based position of the first occurrence of a text.
std::int32_t PositionOf(std::u16string_view text, std::u16string_view what) {
    // A match at the very start gives 1. A missing text gives 0, because npos plus one wraps
    // round.
    return std::int32_t(text.find(what) + 1);
}

// The nested button has an End of its own, and its name must not replace that of the form. The
// code may start only after the End that closes the outer Begin.
TEST(VBFileInfoTest, FormFindsModuleNameAndCodeStartAfterTheOuterEnd) {
    std::u16string text =
        U16("VERSION 5.00\r\n"
            "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"\r\n"
            "Begin VB.Form frmMain \r\n"
            "   Caption         =   \"Main\"\r\n"
            "   BeginProperty Font \r\n"
            "      Name            =   \"Arial\"\r\n"
            "   EndProperty\r\n"
            "   Begin VB.CommandButton cmdOK \r\n"
            "      Caption         =   \"OK\"\r\n"
            "   End\r\n"
            "End\r\n"
            "Attribute VB_Name = \"frmMain\"\r\n"
            "Option Explicit\r\n");
    VBFileInfo info;
    ASSERT_TRUE(info.Analyze(text));
    EXPECT_FALSE(info.IsBinary);
    EXPECT_EQ(info.InternalFileversion, 5.0f);
    EXPECT_EQ(info.ModuleName, u"frmMain");
    EXPECT_EQ(info.CodeStartPos, PositionOf(text, u"Attribute VB_Name"));
}

TEST(VBFileInfoTest, SampleFormAndClassOfTheBundledProject) {
    const std::string folder = std::string(CODROVAN_SOURCE_ROOT) + "/samples/Sample/";
    VBFileInfo info;
    std::u16string form = ReadBytes(folder + "frmMain.frm");
    ASSERT_TRUE(info.Analyze(form));
    EXPECT_EQ(info.ModuleName, u"frmMain");
    EXPECT_EQ(info.CodeStartPos, PositionOf(form, u"Attribute VB_Name"));

    std::u16string cls = ReadBytes(folder + "clsCounter.cls");
    // The same object is used again, so the empty module name below also shows that "frmMain" from
    // the form does not linger.
    ASSERT_TRUE(info.Analyze(cls));
    EXPECT_EQ(info.InternalFileversion, 1.0f);
    EXPECT_EQ(info.ModuleName, u"");
    EXPECT_EQ(info.CodeStartPos, PositionOf(cls, u"Attribute VB_Name"));
}

// The class block is written in capitals and carries no name, unlike the Begin line of a form.
TEST(VBFileInfoTest, ClassHeaderEndsAtItsEnd) {
    std::u16string text =
        U16("VERSION 1.0 CLASS\r\n"
            "BEGIN\r\n"
            "  MultiUse = -1  'True\r\n"
            "END\r\n"
            "Attribute VB_Name = \"clsA\"\r\n");
    VBFileInfo info;
    ASSERT_TRUE(info.Analyze(text));
    EXPECT_FALSE(info.IsBinary);
    EXPECT_EQ(info.CodeStartPos, PositionOf(text, u"Attribute"));
}

TEST(VBFileInfoTest, CodeModuleStartsAfterLeadingComments) {
    std::u16string text =
        U16("' Module header\r\n'second comment\r\nAttribute VB_Name = \"modA\"\r\nSub A()\r\nEnd Sub\r\n");
    VBFileInfo info;
    ASSERT_TRUE(info.Analyze(text));
    EXPECT_FALSE(info.IsBinary);
    EXPECT_EQ(info.CodeStartPos, PositionOf(text, u"Attribute"));
    // Only comments: the code starts after the text.
    std::u16string comments = U16("' a\r\n' b");
    ASSERT_TRUE(info.Analyze(comments));
    // The text has 3 + 2 + 3 = 8 characters, so the expected start is 9, one past the end.
    EXPECT_EQ(info.CodeStartPos, std::int32_t(comments.size() + 1));
}

TEST(VBFileInfoTest, FormWithoutOuterEndScansToTheEndOfTheText) {
    std::u16string text = U16("VERSION 4.00\r\nBegin VB.Form Form1\r\n   Caption = \"x\"\r\n");
    VBFileInfo info;
    ASSERT_TRUE(info.Analyze(text));
    EXPECT_EQ(info.InternalFileversion, 4.0f);
    EXPECT_EQ(info.ModuleName, u"Form1");
    // Name and version are still expected although the closing End is absent.
    EXPECT_EQ(info.CodeStartPos, std::int32_t(text.size() + 1));
}

TEST(VBFileInfoTest, BinaryHeaders) {
    struct Case {
        std::u16string text;
        float version;
        std::u16string moduleName;
    };
    // Fifteen characters precede the name, which must stop at the line break and leave out "rest".
    std::u16string form2 = {255, 204, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    form2 += u"Form1\r\nrest";
    // The two five-character headers differ only in their second character, 5 or 1, and that
    // decides between version 2 and 1. The last case puts a comment line before the header, which
    // must still be recognised.
    const Case cases[] = {
        {form2, 2.0f, u"Form1"},
        {std::u16string{u'#', 204, 0, 1} + u"x", 1.0f, u""},
        {std::u16string{252, 5, 2, 0, 0}, 2.0f, u""},
        {std::u16string{252, 1, 2, 0, 0}, 1.0f, u""},
        {u"' comment\r\n" + std::u16string{252, 5, 2, 0}, 2.0f, u""},
    };
    for (const Case& c : cases) {
        VBFileInfo info;
        ASSERT_TRUE(info.Analyze(c.text));
        EXPECT_TRUE(info.IsBinary);
        EXPECT_EQ(info.InternalFileversion, c.version);
        EXPECT_EQ(info.ModuleName, c.moduleName);
        // Text positions count from 1, so 0 cannot be mistaken for a code start.
        EXPECT_EQ(info.CodeStartPos, 0);
    }
}

TEST(VBFileInfoTest, TextWithNulAndNoKnownHeaderIsNotRecognised) {
    VBFileInfo info;
    // The explicit length is needed because a string built from the bare literal would end at the
    // first NUL and lose what is being tested.
    EXPECT_FALSE(info.Analyze(std::u16string(u"MZ\0\0\x90", 5)));
    EXPECT_FALSE(VBFileInfo::IsTextFile(std::u16string(u"a\0b", 3)));
    EXPECT_TRUE(VBFileInfo::IsTextFile(u"abc"));
    // Empty text is accepted as a text file, with the code start one past its zero characters.
    EXPECT_TRUE(info.Analyze(u""));
    EXPECT_EQ(info.CodeStartPos, 1);
}

}  // namespace
}  // namespace codrovan

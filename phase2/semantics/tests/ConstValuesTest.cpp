/*
 * Checks the table that recognises numeric literals as rounded or shortened forms of known
 * constants. Entries come from list text, from files in a folder or from lists built into the
 * program, and Find compares a literal with them, using both its text and its value. The text
 * matters because the number of digits written decides whether a literal is precise enough to
 * match. The last test ties the built-in lists to their data files, so both have to change
 * together.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "phase2/semantics/ConstValues.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

// The list text has one entry per line, the value first and then the name, and the lines end in CR
// LF.
ConstValues PiAndE() {
    ConstValues values;
    values.ParseList(u"3.14159265358979 PI\r\n2.71828182845905 E\r\n");
    return values;
}

TEST(ConstValues, FindTable) {
    const ConstValues values = PiAndE();
    // Both the rounded 3.1416 and the cut-off 3.1415 match. 3.140 matches while 3.14 does not,
    // though their values are equal: the trailing zero makes four significant digits. A literal
    // that already has the full listed value gives no hint, and neither sign nor decimal point is
    // adjusted, so -3.1416 and 0.31416 find nothing.
    struct Case {
        const char16_t* literal;
        double value;
        const char16_t* expected;
    } cases[] = {
        {u"3.1416", 3.1416, u"3.1416 ~ 3.14159265358979: PI"},
        {u"3.1415", 3.1415, u"3.1415 ~ 3.14159265358979: PI"},
        {u"3.141", 3.141, u"3.141 ~ 3.14159265358979: PI"},
        {u"3.140", 3.140, u"3.140 ~ 3.14159265358979: PI"},
        {u"3.14", 3.14, u""},
        {u"3.2", 3.2, u""},
        {u"314", 314, u""},
        {u"0.31416", 0.31416, u""},
        {u"2.7183", 2.7183, u"2.7183 ~ 2.71828182845905: E"},
        {u"3.14159265358979", 3.14159265358979, u""},
        {u"-3.1416", -3.1416, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(values.Find(c.literal, c.value)), ToUtf8(c.expected)) << ToUtf8(c.literal);
}

// Leading zeros, the sign and the exponent do not count, but trailing zeros do: "3.1400" has 5
// digits and "1.5E-3" has 2.
TEST(ConstValues, SignificantDigits) {
    EXPECT_EQ(ConstValues::SignificantDigits(u"0.00314"), 3);
    EXPECT_EQ(ConstValues::SignificantDigits(u"3.1400"), 5);
    EXPECT_EQ(ConstValues::SignificantDigits(u"1.5E-3"), 2);
    EXPECT_EQ(ConstValues::SignificantDigits(u"-12.0"), 3);
    EXPECT_EQ(ConstValues::SignificantDigits(u""), 0);
}

TEST(ConstValues, ListFilesSkipCommentsDuplicatesAndBadLines) {
    ConstValues values;
    values.Class_Initialize(CODROVAN_FIXTURES "/lists", false);
    // An assertion that stops the test, because the lines below index the entries.
    ASSERT_EQ(values.Entries().size(), 3u);
    EXPECT_EQ(values.Entries()[0].Name, u"PI");
    EXPECT_EQ(values.Entries()[0].Digits, 15);
    EXPECT_EQ(values.Entries()[1].Name, u"E");
    EXPECT_EQ(values.Entries()[2].Name, u"Sqr(2)");  // from the second file, UTF-8 with BOM
    EXPECT_EQ(values.Find(u"1.4142", 1.4142), u"1.4142 ~ 1.4142135623731: Sqr(2)");
}

// Lines are separated by CR LF only, so this fixture must keep its bare line feeds; converting its
// line endings would make the test fail.
TEST(ConstValues, BareLineFeedsGiveNoEntries) {
    ConstValues values;
    values.Class_Initialize(CODROVAN_FIXTURES "/lflist", false);
    EXPECT_TRUE(values.Entries().empty());
}

TEST(ConstValues, MissingFilesGiveNoMatches) {
    ConstValues values;
    values.Class_Initialize(CODROVAN_FIXTURES "/no-such-folder", false);
    EXPECT_TRUE(values.Entries().empty());
    EXPECT_EQ(values.Find(u"3.1416", 3.1416), u"");
}

TEST(ConstValues, ProgramListIsBuiltInAndMatchesTheDataFiles) {
    for (const char* name : {"constant.txt", "constant2.txt"}) {
        // Binary mode keeps the CR LF pairs as they are on Windows, where text mode would turn
        // them into single line feeds and spoil the byte comparison.
        std::ifstream in(std::string(CODROVAN_SOURCE_ROOT) + "/phase2/semantics/data/" + name,
                         std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that cannot be opened also reads as empty, so this reports it apart from a list
        // that differs.
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(std::string(ConstValues::BuiltInList(name)), bytes)
            << name << ": run phase2/semantics/data/embed.py after editing the list";
    }
    const ConstValues& program = ConstValues::Instance();
    EXPECT_GE(program.Entries().size(), 30u);
    EXPECT_EQ(program.Find(u"3.1416", 3.1416), u"3.1416 ~ 3.14159265358979: PI");
    EXPECT_EQ(program.Find(u"3.14", 3.14), u"");
    EXPECT_EQ(program.Find(u"9.807", 9.807), u"9.807 ~ 9.80665: Standard gravity (m/s^2)");
    for (const auto& entry : program.Entries()) EXPECT_FALSE(entry.Name.empty());
}

}  // namespace
}  // namespace codrovan

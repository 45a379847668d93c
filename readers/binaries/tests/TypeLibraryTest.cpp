#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/CodePage.h"
#include "readers/binaries/LibInfo.h"
#include "readers/binaries/PEImage.h"
#include "readers/binaries/TypeLibrary.h"
#include "readers/binaries/tests/LibInfoTestSupport.h"

using namespace codrovan;
using codrovan::testing::RecordingOwner;

namespace {

using codrovan::testing::ReadFixture;

TEST(PEImage, HeadersAndTypeLibraryResource) {
    for (const auto& [file, plus, machine] : std::vector<std::tuple<std::string, bool, uint16_t>>{
             {"Widgets64.dll", true, 0x8664}, {"Widgets32.dll", false, 0x14C}}) {
        const std::string bytes = ReadFixture(file);
        ASSERT_TRUE(PEImage::LooksLikePE(bytes)) << file;
        const PEImage image(bytes);
        EXPECT_EQ(image.IsPE32Plus(), plus) << file;
        EXPECT_EQ(image.Machine(), machine) << file;
        bool resourceSection = false;
        for (const PEImage::Section& section : image.Sections())
            if (section.Name == std::string(".rsrc\0\0\0", 8)) resourceSection = true;
        EXPECT_TRUE(resourceSection) << file;
        const std::vector<PEImage::Resource> resources = image.Resources();
        ASSERT_EQ(resources.size(), 1u) << file;
        EXPECT_FALSE(resources[0].Type.IsId);
        EXPECT_EQ(resources[0].Type.Name, u"TYPELIB");
        EXPECT_EQ(resources[0].Name.Id, 1);
        const auto data =
            image.FindResource(PEImage::ResourceId::Text(u"typelib"), PEImage::ResourceId::Number(1));
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(*data, ReadFixture("Widgets.tlb").substr(0, data->size()));
        EXPECT_FALSE(
            image.FindResource(PEImage::ResourceId::Text(u"TYPELIB"), PEImage::ResourceId::Number(2)));
    }
    EXPECT_FALSE(PEImage::LooksLikePE(ReadFixture("Widgets.tlb")));
    try {
        PEImage image(ReadFixture("Widgets.tlb"));
        FAIL() << "no PE file";
    } catch (const VBError& error) {
        EXPECT_EQ(error.Number(), 321);
    }
}

TEST(TypeLibrary, GuidTexts) {
    TypeLibGuid guid;
    ASSERT_TRUE(TypeLibGuid::Parse(u"{3e4f7cec-c640-49f1-80d9-8dd42421cb1b}", guid));
    EXPECT_EQ(guid.Text(), u"{3E4F7CEC-C640-49F1-80D9-8DD42421CB1B}");
    EXPECT_FALSE(guid.IsNull());
    EXPECT_TRUE(TypeLibGuid().IsNull());
    for (const char16_t* bad :
         {u"", u"3E4F7CEC-C640-49F1-80D9-8DD42421CB1B", u"{3E4F7CEC-C640-49F1-80D9-8DD42421CB1G}",
          u"{3E4F7CEC+C640-49F1-80D9-8DD42421CB1B}"})
        EXPECT_FALSE(TypeLibGuid::Parse(bad, guid)) << ToUtf8(bad);
}

// Every truncation of a fixture gives an error or a part of the events, never a read outside
// the bytes (the sanitizer build checks that); the whole file gives every event.
TEST(TypeLibrary, TruncatedFilesGiveAnErrorOrPartialEvents) {
    for (const char* file :
         {"SimplyVBUnitType.tlb", "Widgets.tlb", "Gadgets.tlb", "Widgets64.dll", "Widgets32.dll"}) {
        const std::string bytes = ReadFixture(file);
        RecordingOwner whole;
        {
            LibInfo info(&whole);
            info.Component().LoadData(bytes, u"/fixtures/whole");
            EXPECT_TRUE(info.ProcessLib());
        }
        const size_t step = std::max<size_t>(1, bytes.size() / 800);
        int opened = 0, failed = 0;
        for (size_t length = 0; length < bytes.size(); length += step) {
            const std::string cut(bytes.data(), length);
            RecordingOwner owner;
            LibInfo info(&owner);
            try {
                info.Component().LoadData(cut, u"/fixtures/cut");
            } catch (const VBError& error) {
                EXPECT_TRUE(error.Number() == 321 || error.Number() == 62) << file << " " << length;
                ++failed;
                continue;
            }
            ++opened;
            info.ProcessLib();
            EXPECT_LE(owner.lines.size(), whole.lines.size()) << file << " " << length;
        }
        EXPECT_GT(failed, 0) << file;
        if (std::string(file).find(".tlb") != std::string::npos) {
            EXPECT_GT(opened, 0) << file;
        }
    }
}

// A damaged library gives an error when it is loaded, or loads and is walked (the sanitizer build
// checks every read of both).
void LoadAndWalk(const std::string& damaged, bool vbRules) {
    RecordingOwner owner;
    LibInfo info(&owner);
    try {
        info.Component().LoadData(damaged, u"/fixtures/damaged");
    } catch (const VBError&) {
        return;
    }
    info.SetVBRules(vbRules);
    info.ProcessLib();
}

// Damaged offsets and counts inside an otherwise whole library: every single byte of the header,
// segment directory and type infos set to 0xFF in turn.
TEST(TypeLibrary, DamagedBytesGiveAnErrorOrPartialEvents) {
    const std::string bytes = ReadFixture("Widgets.tlb");
    for (size_t at = 0; at < std::min<size_t>(bytes.size(), 0x700); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(0xFF);
        LoadAndWalk(damaged, at % 2 == 0);
    }
}

// Offsets just below the largest a word holds, in every word of the header, segment directory
// and type infos in turn: the reader adds the places of fields to them and must not wrap.
TEST(TypeLibrary, OffsetsAtTheTopOfTheRangeGiveAnErrorOrPartialEvents) {
    const std::string bytes = ReadFixture("Widgets.tlb");
    for (const uint32_t top : {0x7FFFFFFFu, 0x7FFFFFFAu, 0x7FFFFFF4u}) {
        for (size_t at = 0; at + 4 <= std::min<size_t>(bytes.size(), 0x700); at += 4) {
            std::string damaged = bytes;
            for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<char>((top >> (8 * i)) & 0xFF);
            LoadAndWalk(damaged, true);
        }
    }
}

}  // namespace

namespace {

void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The fixture with every type pointed at one block of members made here: its records take 0x18
// bytes, one function record (no parameters, returning a Long) stands at its start, and room is
// left for the tables of the claimed functions (their ids, names and records' places), which each
// test fills from tables on.
struct ClaimedMembers {
    std::string bytes;
    uint32_t typeCount = 0;
    uint32_t tables = 0;
};

ClaimedMembers EveryTypeClaims(uint32_t functions) {
    ClaimedMembers claimed{ReadFixture("Widgets.tlb")};
    std::string& bytes = claimed.bytes;
    claimed.typeCount = static_cast<uint8_t>(bytes[0x20]);
    const uint32_t directory = 0x54 + 4 * claimed.typeCount;
    const uint32_t infos =
        static_cast<uint8_t>(bytes[directory]) | (static_cast<uint8_t>(bytes[directory + 1]) << 8);
    const uint32_t block = static_cast<uint32_t>((bytes.size() + 3) & ~size_t(3));
    bytes.resize(block + 4 + 0x18 + 12 * functions, '\0');
    PutU32(bytes, block, 0x18);                // the records take 0x18 bytes
    PutU32(bytes, block + 4, 0x18);            // one function record of 0x18 bytes, no parameters
    PutU32(bytes, block + 4 + 4, 0x80000003);  // returning a Long
    for (uint32_t t = 0; t < claimed.typeCount; ++t) {
        PutU32(bytes, infos + 0x64 * t + 0x04, block);
        PutU32(bytes, infos + 0x64 * t + 0x18, functions);
    }
    claimed.tables = block + 4 + 0x18;
    return claimed;
}

// Every type claims 65535 functions whose records all share the same few bytes: a small file
// that stands for millions of members. The reader gives a part of them, never more than the
// file could honestly hold.
TEST(TypeLibrary, SharedMemberRecordsAreBounded) {
    const uint32_t functions = 65535;
    ClaimedMembers claimed = EveryTypeClaims(functions);
    for (uint32_t i = 0; i < functions; ++i)
        PutU32(claimed.bytes, claimed.tables + 4 * functions + 4 * i, 0xFFFFFFFF);
    const TypeLibrary library = TypeLibrary::Read(claimed.bytes);
    size_t members = 0;
    for (const TypeInfo& type : library.Types) members += type.Funcs.size() + type.Vars.size();
    EXPECT_GT(members, 0u);
    EXPECT_LE(members, claimed.bytes.size() / 2);
    EXPECT_GT(library.SkippedMembers, 0);
}

// Every type claims the same functions, every other one with a record outside the file: those are
// left out and counted, and the others keep their order and their ids.
TEST(TypeLibrary, UnreadableMemberRecordsAreLeftOut) {
    const uint32_t functions = 10;
    ClaimedMembers claimed = EveryTypeClaims(functions);
    for (uint32_t i = 0; i < functions; ++i) {
        PutU32(claimed.bytes, claimed.tables + 4 * i, 100 + i);
        PutU32(claimed.bytes, claimed.tables + 4 * (functions + i), 0xFFFFFFFF);
        PutU32(claimed.bytes, claimed.tables + 4 * (2 * functions + i), i % 2 == 0 ? 0 : 0x40000000);
    }
    const TypeLibrary library = TypeLibrary::Read(claimed.bytes);
    ASSERT_EQ(library.Types.size(), claimed.typeCount);
    EXPECT_EQ(library.SkippedMembers, static_cast<int32_t>(claimed.typeCount * functions / 2));
    for (const TypeInfo& type : library.Types) {
        ASSERT_EQ(type.Funcs.size(), functions / 2);
        for (uint32_t k = 0; k < functions / 2; ++k) EXPECT_EQ(type.Funcs[k].MemberId, 100 + 2 * k);
    }
}

// A type's name is decoded in the ANSI code page wherever its bytes above ASCII stand: in the
// first eight bytes, after them, or as the two bytes of one character of a multi-byte page.
TEST(TypeLibrary, NamesAreDecodedInTheAnsiCodePage) {
    struct Case {
        int codePage;
        std::string name;
        std::vector<std::pair<size_t, char>> bytes;  // placed into the name
    };
    const std::vector<Case> cases = {
        {1252, "WidgetConstants", {{6, '\x80'}}},
        {1252, "WidgetConstants", {{12, '\x9C'}}},
        {1252, "_WidgetInternals", {{14, '\x8A'}}},
        {1252, "_WidgetInternals", {{0, '\x80'}, {9, '\x9F'}, {15, '\xFF'}}},
        {1251, "WidgetConstants", {{5, '\xE9'}}},
        {1251, "_WidgetInternals", {{8, '\xC4'}, {10, '\xE9'}}},
        {932, "WidgetConstants", {{3, '\x82'}, {4, '\xA0'}}},
        {932, "_WidgetInternals", {{9, '\x82'}, {10, '\xA0'}}},
    };
    const int before = CodePage::SystemAnsiCodePage();
    for (const Case& c : cases) {
        std::string bytes = ReadFixture("Widgets.tlb");
        // The name table's entry: its length four bytes before the characters.
        size_t at = bytes.find(c.name);
        while (at != std::string::npos && (at < 4 || static_cast<uint8_t>(bytes[at - 4]) != c.name.size()))
            at = bytes.find(c.name, at + 1);
        ASSERT_NE(at, std::string::npos) << c.name;
        std::string name = c.name;
        for (const auto& [place, byte] : c.bytes) name[place] = byte;
        bytes.replace(at, name.size(), name);
        CodePage::SetSystemAnsiCodePage(c.codePage);
        const bool set = CodePage::SystemAnsiCodePage() == c.codePage;
        const std::u16string expected = CodePage::Decode(name, c.codePage);
        const TypeLibrary library = TypeLibrary::Read(bytes);
        CodePage::SetSystemAnsiCodePage(before);
        ASSERT_TRUE(set) << c.codePage;
        bool found = false;
        for (const TypeInfo& type : library.Types) found = found || type.Name == expected;
        EXPECT_TRUE(found) << c.codePage << " " << c.name << " " << ToUtf8(expected);
    }
}

}  // namespace

// The PE reader on DLLs linked by clang and lld-link from .def files (expectations taken from
// llvm-readobj --coff-exports --coff-imports --file-headers), on damaged copies of them and on
// wine's DLLs when installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/CaseFold.h"
#include "readers/binaries/PEImage.h"
#include "readers/binaries/PEInfo.h"
#include "readers/binaries/tests/PETestSupport.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using testing::PEFixture;
using testing::PutU32;
using testing::ReadPEFixture;
using testing::WriteScratchFile;

struct Export {
    std::string name, ordinal, nameIndex;
    bool operator==(const Export&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Export& e) {
    return out << "{" << e.name << ", " << e.ordinal << ", " << e.nameIndex << "}";
}

std::vector<Export> Exports(const PEInfo& info, int32_t* returned = nullptr) {
    std::vector<PEInfo::ExportText> rows;
    int32_t count = -1;
    info.EnumerateExportedFunctions(rows, count);
    if (returned) *returned = count;
    std::vector<Export> result;
    for (const auto& row : rows)
        result.push_back({ToUtf8(row.Name), ToUtf8(row.Ordinal), ToUtf8(row.NameIndex)});
    return result;
}

PEInfo& Loaded(PEInfo& info, const std::string& fixture) {
    EXPECT_EQ(info.Load(PEFixture(fixture)), 0) << fixture;
    return info;
}

// Five functions, ordinal base 1, the third and fifth by ordinal only: the same table in the
// 32-bit and the 64-bit image.
TEST(PEInfo, ExportsByNameAndByOrdinalOnly) {
    const std::vector<Export> expected = {{"Alpha", "00001 (&H1)", "0"},
                                          {"Beta", "00002 (&H2)", "1"},
                                          {"", "00003 (&H3)", ""},
                                          {"Delta", "00004 (&H4)", "2"},
                                          {"", "00005 (&H5)", ""}};
    for (const char* fixture : {"Fives32.dll", "Fives64.dll"}) {
        PEInfo info;
        int32_t returned = 0;
        EXPECT_EQ(Exports(Loaded(info, fixture), &returned), expected) << fixture;
        EXPECT_EQ(returned, 5) << fixture;
    }
}

// Decorated C++ names come undecorated; stdcall decoration and plain names stay as they are.
TEST(PEInfo, DecoratedNamesAreUndecorated) {
    PEInfo shapes32, shapes64;
    EXPECT_EQ(
        Exports(Loaded(shapes32, "Shapes32.dll")),
        (std::vector<Export>{{"public: static int __cdecl Shapes::Circle::Area(int)", "00001 (&H1)", "0"},
                             {"int __cdecl Shapes::Count(int, char const *)", "00002 (&H2)", "1"},
                             {"public: int __thiscall Shapes::Circle::Sides(void) const", "00003 (&H3)", "2"},
                             {"LabelA", "00004 (&H4)", "3"},
                             {"Plain", "00005 (&H5)", "4"},
                             {"_AddNumbers@8", "00006 (&H6)", "5"}}));
    const std::vector<Export> wide = Exports(Loaded(shapes64, "Shapes64.dll"));
    ASSERT_EQ(wide.size(), 6u);
    EXPECT_EQ(wide[2].name, "public: int __cdecl Shapes::Circle::Sides(void) const");
    EXPECT_EQ(wide[3].name, "AddNumbers");

    EXPECT_EQ(PEInfo::UnDecorateSymbolName("GetTickCount"), "GetTickCount");
    EXPECT_EQ(PEInfo::UnDecorateSymbolName("?broken"), "?broken");
    // The undecoration buffer holds 259 characters.
    std::string longName = "?";
    for (int i = 0; i < 40; ++i) longName += "Segment" + std::to_string(i) + "@";
    longName += "@YAXXZ";
    EXPECT_EQ(PEInfo::UnDecorateSymbolName(longName).size(), 259u);
}

TEST(PEInfo, HeaderValuesOfBothLayouts) {
    PEInfo narrow, wide, console;
    Loaded(narrow, "Fives32.dll");
    EXPECT_FALSE(narrow.IsPE32Plus());
    EXPECT_EQ(narrow.Machine(), 0x14C);
    EXPECT_EQ(narrow.PreferredBase(), 0x10000000u);
    EXPECT_EQ(narrow.Sections(), 2);
    EXPECT_EQ(narrow.ImageSize(), 2048);
    EXPECT_EQ(narrow.ImageVer(), u"3.7");
    EXPECT_EQ(narrow.SubSystemVer(), u"5.1");
    EXPECT_EQ(narrow.OSVer(), u"5.1");
    EXPECT_EQ(narrow.LinkerVer(), u"14.0");
    EXPECT_EQ(narrow.SubSystem(), u"Win GUI");
    // lld-link /release wrote the checksum; an independent computation gives the same.
    EXPECT_EQ(narrow.Checksum(), 0x2DFF);
    EXPECT_EQ(narrow.RealChecksum(), narrow.Checksum());
    EXPECT_EQ(narrow.TimeStamp(), VBBuiltins::DateSerial(1970, 1, 1));
    EXPECT_EQ(narrow.Filename(), PEFixture("Fives32.dll"));

    Loaded(wide, "Fives64.dll");
    EXPECT_TRUE(wide.IsPE32Plus());
    EXPECT_EQ(wide.Machine(), 0x8664);
    EXPECT_EQ(wide.PreferredBase(), 0x180000000u);
    EXPECT_EQ(wide.SubSystemVer(), u"6.0");
    // TimeDateStamp 3000000000 has the top bit set: it is read unsigned.
    EXPECT_EQ(VBBuiltins::FormatDate(wide.TimeStamp(), u"yyyy-mm-dd hh:nn:ss"), u"2065-01-24 05:20:00");

    EXPECT_EQ(Loaded(console, "Client32.dll").SubSystem(), u"Win Console");
}

TEST(PEInfo, SectionTable) {
    PEInfo info;
    std::vector<PEInfo::SectionText> sections;
    Loaded(info, "Fives32.dll").EnumerateSections(sections);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].Name, std::u16string(u".text\0\0\0", 8));
    EXPECT_EQ(sections[0].Characteristics, u"Contains executable code/Can execute/Can be read");
    EXPECT_EQ(sections[0].Size, u"512");
    EXPECT_EQ(sections[1].Name, std::u16string(u".rdata\0\0", 8));
    EXPECT_EQ(sections[1].Characteristics, u"Contains Initialized Data/Can be read");
}

TEST(PEInfo, SectionCharacteristicsPhrases) {
    const struct {
        uint32_t flags;
        const char16_t* text;
    } cases[] = {
        {0, u""},
        {0x20 | (5u << 20) | 0x20000000 | 0x40000000,
         u"Contains executable code/Align 16 bytes/Can execute/Can be read"},
        {0x80 | (1u << 20), u"Contains Uninitialized Data/Align 1 byte"},
        // Alignment values without a phrase add nothing.
        {(8u << 20) | 0x80000000, u"Can be written"},
        {0x1000 | (7u << 20) | 0x01000000 | 0x02000000 | 0x04000000 | 0x08000000 | 0x10000000,
         u"Contains COMDAT data/Align 64 bytes/Extended relocations/Discardable/Not cached/Not paged/Shared"},
    };
    for (const auto& c : cases) EXPECT_EQ(PEInfo::CharacteristicsText(c.flags), c.text) << c.flags;
}

TEST(PEInfo, ImportsByNameAndOrdinal) {
    for (const char* fixture : {"Client32.dll", "Client64.dll"}) {
        const std::u16string dll = std::u16string(u"Fives") + (fixture[6] == '3' ? u"32" : u"64") + u".dll";
        PEInfo info;
        Loaded(info, fixture);
        std::vector<std::u16string> modules, functions;
        std::vector<int32_t> ordinals;
        int32_t count = 0;
        info.EnumerateImportedModules(modules, count);
        EXPECT_EQ(modules, std::vector<std::u16string>{dll}) << fixture;
        EXPECT_EQ(count, 1);
        // The DLL name is compared without regard to case.
        std::u16string upper = dll;
        for (char16_t& c : upper) c = CaseFold::Upper(c);
        info.EnumerateImportedFunctions(upper, functions, ordinals, count);
        EXPECT_EQ(functions, (std::vector<std::u16string>{u"Alpha", u"Beta", u""})) << fixture;
        EXPECT_EQ(ordinals, (std::vector<int32_t>{1, 2, 3})) << fixture;
        EXPECT_EQ(count, 3);
        info.EnumerateImportedFunctions(u"user32.dll", functions, ordinals, count);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(functions.empty());
    }
    PEInfo none;
    std::vector<std::u16string> modules;
    int32_t count = -1;
    Loaded(none, "Fives32.dll").EnumerateImportedModules(modules, count);
    EXPECT_EQ(count, 0);
}

TEST(PEInfo, LoadResults) {
    PEInfo info;
    EXPECT_EQ(info.Load(PEFixture("Absent.dll")), PEInfo::kFileNotFound);
    EXPECT_EQ(info.Load(PEFixture("NotAPE.dll")), PEInfo::kBadFormat);
    EXPECT_FALSE(info.Loaded());
    EXPECT_EQ(info.Load(FromUtf8(std::string(CODROVAN_FIXTURES) + "/pe")), PEInfo::kAccessDenied);
    EXPECT_EQ(info.Load(WriteScratchFile("Empty.dll", "")), PEInfo::kBadFormat);
    // A name without extension is tried with ".dll".
    EXPECT_EQ(info.Load(PEFixture("Fives32")), 0);
    EXPECT_EQ(info.Filename(), PEFixture("Fives32.dll"));
    info.Unload();
    std::vector<PEInfo::SectionText> sections;
    info.EnumerateSections(sections);
    EXPECT_TRUE(sections.empty());
    int32_t returned = -1;
    EXPECT_TRUE(Exports(info, &returned).empty());
    EXPECT_EQ(returned, 0);
}

// Offsets of the export directory of a fixture, for damaging copies of it.
struct ExportTables {
    size_t directory = 0, names = 0;
};
ExportTables ExportTablesOf(const std::string& bytes) {
    const PEImage image(bytes);
    ExportTables tables;
    tables.directory = *image.RvaToOffset(image.Directory(0).VirtualAddress);
    tables.names = *image.RvaToOffset(testing::GetU32(bytes, tables.directory + 32));
    return tables;
}

// Counts and RVAs taken from a damaged file never reach beyond it: the list is empty or keeps
// what can be read.
TEST(PEInfo, DamagedExportTables) {
    const std::string original = ReadPEFixture("Fives32.dll");
    const ExportTables at = ExportTablesOf(original);
    const struct {
        const char* name;
        size_t offset;
        uint32_t value;
        size_t expected;
    } cases[] = {
        {"Count", at.directory + 20, 0x7FFFFFFF, 0},  // more exports than the directory holds
        {"Names", at.directory + 24, 0x40000000, 0},
        {"Table", at.directory + 28, 0xFFFFFFF0, 0},  // address table outside the image
        {"Header", at.directory, 0, 5},               // a field that is not used
    };
    for (const auto& c : cases) {
        std::string bytes = original;
        PutU32(bytes, c.offset, c.value);
        PEInfo info;
        ASSERT_EQ(info.Load(WriteScratchFile(std::string("Damaged") + c.name + ".dll", bytes)), 0);
        EXPECT_EQ(Exports(info).size(), c.expected) << c.name;
    }
    // Without names the name tables are not looked at: the exports stay, all without a name.
    std::string bytes = original;
    PutU32(bytes, at.directory + 24, 0);
    PutU32(bytes, at.directory + 32, 0xFFFFFFF0);
    PEInfo unnamed;
    ASSERT_EQ(unnamed.Load(WriteScratchFile("Unnamed.dll", bytes)), 0);
    EXPECT_EQ(Exports(unnamed)[0], (Export{"", "00001 (&H1)", ""}));
    // One name pointing outside the image: that name is left out, the table stays.
    bytes = original;
    PutU32(bytes, at.names + 4, 0x7FFFFFF0);
    PEInfo info;
    ASSERT_EQ(info.Load(WriteScratchFile("DamagedName.dll", bytes)), 0);
    const std::vector<Export> exports = Exports(info);
    ASSERT_EQ(exports.size(), 5u);
    EXPECT_EQ(exports[0].name, "Alpha");
    EXPECT_EQ(exports[1].name, "");
}

// Every prefix of a real image loads or is refused, and whatever loads is listed without a read
// outside the bytes.
TEST(PEInfo, TruncatedImages) {
    const std::string original = ReadPEFixture("Client64.dll");
    for (size_t size = 0; size < original.size(); size += 61) {
        PEInfo info;
        if (info.Load(WriteScratchFile("Truncated.dll", original.substr(0, size))) != 0) continue;
        std::vector<std::u16string> modules, functions;
        std::vector<int32_t> ordinals;
        int32_t count = 0;
        Exports(info);
        info.EnumerateImportedModules(modules, count);
        info.EnumerateImportedFunctions(u"Fives64.dll", functions, ordinals, count);
        EXPECT_LE(count, 3);
    }
}

// Wine's DLLs are real images of real size.
TEST(PEInfo, WineKernel32) {
    const char* path = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/kernel32.dll";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "wine is not installed";
    PEInfo info;
    ASSERT_EQ(info.Load(FromUtf8(path)), 0);
    int32_t returned = 0;
    const std::vector<Export> exports = Exports(info, &returned);
    EXPECT_GT(returned, 1000);
    bool found = false;
    for (const Export& e : exports) found |= e.name == "GetModuleFileNameA";
    EXPECT_TRUE(found);
    std::vector<std::u16string> modules;
    info.EnumerateImportedModules(modules, returned);
    EXPECT_GT(returned, 0);
}

}  // namespace
}  // namespace codrovan
